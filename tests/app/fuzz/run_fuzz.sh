#!/bin/bash
# Fuzzes the contact book's readers for a bounded time over a fresh seed corpus; fails on any
# crash.
# usage: run_fuzz.sh <seed writer> <fuzzer> <work directory> [seconds]
set -euo pipefail
seeds=$1
fuzzer=$2
work=$3
seconds=${4:-60}

rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds"
"$seeds" "$work/seeds"
cd "$work"
# Findings (crash-*, leak-*) land in the work directory for a look afterwards. Inputs up to four
# database records long.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 corpus seeds
