#!/usr/bin/env bash
# Runs every benchmark built in build/bin. Each times our code and its floor alternately and
# prints the ratios with their goals; this script fails when any goal was missed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target benchmarks
status=0
missed=()
for b in $(find build/bin -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $b"
  "$b" || { status=1; missed+=("$(basename "$b")"); }
done
if [ $status -ne 0 ]; then
  echo "goals missed in: ${missed[*]}"
fi
exit $status
