#!/usr/bin/python3
"""Compiles sources of every library and program with clang (syntax only), with the flags the
build gives them, so that code only gcc accepts is caught in the tests and not first by the
fuzz build. Checked per target: its first source, and every source that uses what the two
compilers treat differently (allocation functions, attributes, builtins, compiler checks).

Usage: check-clang-compiles.py CLANGXX BUILD_DIR SOURCE_DIR [JOBS]
Exits 77 (skipped) when CLANGXX is not an executable (CMake's "-NOTFOUND").
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

COMPILER_SENSITIVE = re.compile(
    rb"operator\s+(new|delete)\b|__attribute__|__builtin_|__has_(feature|builtin|attribute|include)"
    rb"|#\s*pragma\s+(GCC|clang)|__GNUC__|__clang__|__SANITIZE_|\basm\b")
TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/")


def target_of(entry):
    found = TARGET.search(entry.get("output", "") or entry["command"])
    return found.group(1) if found else None


def clang_command(clangxx, entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = [clangxx, "-fsyntax-only", "-Wno-unknown-warning-option"]
    rest = iter(args[1:])
    for arg in rest:
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            next(rest, None)
        elif arg in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            pass
        elif arg == "-include":
            # gcc's precompiled header beside it is unreadable to clang: take the header as text.
            out += ["-Xclang", "-include", "-Xclang", next(rest)]
        else:
            out.append(arg)
    return out


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    clangxx, build_dir, source_dir = sys.argv[1:4]
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 3
    if not os.access(clangxx, os.X_OK):
        print("clang++ is not installed: nothing checked")
        return 77
    source_dir = os.path.realpath(source_dir) + os.sep
    build_dir = os.path.realpath(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    chosen = []
    targets = set()
    for entry in entries:
        source = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        target = target_of(entry)
        # Test programs are built in batches over gcc's precompiled headers, and neither they
        # nor the benchmarks are in the fuzz build; generated files (moc) follow the sources
        # they come from.
        generated = not source.startswith(source_dir) or source.startswith(build_dir + os.sep)
        if not target or target.endswith("_tests") or "bench" in target or generated:
            continue
        first = target not in targets
        targets.add(target)
        with open(source, "rb") as f:
            sensitive = COMPILER_SENSITIVE.search(f.read())
        if first or sensitive:
            chosen.append((source, entry))

    def compile_one(item):
        source, entry = item
        result = subprocess.run(clang_command(clangxx, entry), cwd=entry["directory"],
                                capture_output=True, text=True)
        return source, result.returncode, result.stderr

    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, status, errors in pool.map(compile_one, chosen):
            if status != 0:
                failures += 1
                print(f"clang++ rejects {os.path.relpath(source, source_dir)}:\n{errors}")
    print(f"{len(chosen) - failures} of {len(chosen)} sources of {len(targets)} targets compile with clang")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
