#!/usr/bin/env bash
# Runs every benchmark built in build/bench; each prints its own ratios against its baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target benchmarks
status=0
for b in $(find build/bin -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "== $b"
  "$b" || status=1
done
exit $status
