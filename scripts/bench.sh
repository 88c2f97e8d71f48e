#!/usr/bin/env bash
# Runs every benchmark built in build/bench. Each prints its ratios against its baseline, with
# "met" or "MISSED" where a ratio has a target, and exits non-zero when one missed; this script
# then names the benchmarks that missed and fails. Figures without a target never fail.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target benchmarks
missed=()
for b in $(find build/bin -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $b"
  "$b" || missed+=("$(basename "$b")")
done
if [ ${#missed[@]} -gt 0 ]; then
  echo "make bench: a target was missed (see MISSED above) by: ${missed[*]}"
  exit 1
fi
echo "make bench: every target was met"
