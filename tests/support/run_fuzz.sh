#!/bin/bash
# Runs one fuzz target for a bounded time over a fresh corpus grown from its seed directories;
# fails on any crash, leak or time-out it finds (they land in the work directory for a look).
# usage: run_fuzz.sh <fuzzer> <work directory> <seconds> <seed directory>...
set -euo pipefail
fuzzer=$1
work=$2
seconds=$3
shift 3

rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds"
for seeds in "$@"; do
    cp -r "$seeds"/. "$work/seeds/"
done
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 corpus seeds
