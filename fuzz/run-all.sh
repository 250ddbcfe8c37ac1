#!/bin/sh
# Builds every fuzz target with clang, ASan and UBSan over all libraries (build-fuzz/), then
# runs each for SECONDS, one after another, starting from its seeds. New inputs go to
# build-fuzz/fuzz/work/<target>/, findings to build-fuzz/fuzz/findings/<target>/.
# Usage: fuzz/run-all.sh SECONDS [TARGET...]
set -eu
seconds=${1:?usage: fuzz/run-all.sh SECONDS [TARGET...]}
shift
cd "$(dirname "$0")/.."
targets=${*:-"archive pld project favourites matlib sketch formula profile workbook"}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMEROVAST_FUZZ=ON -DMEROVAST_TESTS=OFF -DMEROVAST_BENCH=OFF >/dev/null
for t in $targets; do
  cmake --build build-fuzz -j "${JOBS:-3}" --target "fuzz_$t"
done
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
status=0
for t in $targets; do
  work=build-fuzz/fuzz/work/$t findings=build-fuzz/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  echo "== fuzz_$t for ${seconds}s"
  build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" || status=1
done
exit $status
