#!/bin/sh
# Fails, listing them, when a symbol is exported by more than one of the program's libraries
# as a strong definition: which copy would run would then depend on the load order. Weak
# definitions (inline functions, template instances) may be shared.
dir=${1:?usage: check-exported-once.sh <program folder>}
set -- "$dir"/lib*.so
[ -e "$1" ] || { echo "no libraries in $dir"; exit 1; }
for lib in "$@"; do
  nm -DC --defined-only "$lib" | sed -n 's/^[0-9a-f]* \([A-Za-z]\) \(.*\)$/\1\t\2/p' | sed "s|^|$(basename "$lib")\t|"
done | awk -F'\t' '
  $3 ~ /^(_init|_fini|_edata|_end|__bss_start)$/ { next }
  { key = $3
    if (!((key, $1) in seen)) { seen[key, $1] = 1; libs[key] = libs[key] " " $1; n[key]++ }
    if ($2 !~ /^[VWvwu]$/) strong[key] = 1 }
  END {
    bad = 0
    for (k in n) if (n[k] > 1 && (k in strong)) { print "exported twice: " k " (" substr(libs[k], 2) ")"; bad = 1 }
    exit bad
  }'
