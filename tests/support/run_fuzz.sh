#!/bin/bash
# One fuzz run of one reader, bounded in time; fails on any crash.
# usage: run_fuzz.sh <fuzzer> <seed writer> <kept corpus> <work directory> <seconds> <max input length>
#
# 1. Every input kept in <kept corpus> (a folder of the source tree: crashes found by earlier
#    runs) is run once first; each must pass.
# 2. Fresh seeds are written, and the fuzzer runs over them and the kept inputs with a seed number
#    it prints; TOLVERA_FUZZ_SEED=<number> runs the same mutations again.
# 3. An input that crashes (or leaks, or hangs) is copied into <kept corpus>, so that every later
#    run replays it first. Commit it together with the fix when it shows a real fault.
set -euo pipefail
fuzzer=$1
seeds=$2
kept=$3
work=$4
seconds=$5
max_len=$6

rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds" "$work/findings"
cd "$work"
options=(-timeout=10 -rss_limit_mb=2048 -max_len="$max_len" -artifact_prefix="$work/findings/")

keep_findings() {
    shopt -s nullglob
    local found=("$work"/findings/*)
    for f in "${found[@]}"; do
        mkdir -p "$kept"
        cp "$f" "$kept/"
        echo "Kept $kept/$(basename "$f"): it is replayed first from now on."
    done
}

shopt -s nullglob
replay=("$kept"/*)
shopt -u nullglob
corpora=(corpus seeds)
if [ ${#replay[@]} -gt 0 ]; then
    corpora+=("$kept")
    echo "Replaying ${#replay[@]} kept input(s) of $kept"
    if ! "$fuzzer" "${options[@]}" "${replay[@]}"; then
        echo "A kept input fails again."
        exit 1
    fi
fi

"$seeds" "$work/seeds"
seed=${TOLVERA_FUZZ_SEED:-$(( (RANDOM << 15 | RANDOM) + 1 ))}
echo "Fuzz seed $seed (TOLVERA_FUZZ_SEED=$seed runs the same mutations again)"
status=0
"$fuzzer" "${options[@]}" -seed="$seed" -max_total_time="$seconds" -print_final_stats=1 \
    "${corpora[@]}" || status=$?
if [ $status -ne 0 ]; then
    keep_findings
    echo "Fuzz seed was $seed."
fi
exit $status
