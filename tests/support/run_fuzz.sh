#!/bin/bash
# One fuzz run of one reader, bounded in time; fails on any crash, leak or time-out.
# usage: run_fuzz.sh <fuzzer> <kept corpus> <work directory> <seconds> <max input length> <seeds>...
# Each <seeds> is a folder of seed inputs (copied) or a program that writes seed inputs into the
# folder it is given.
#
# 1. Every input kept in <kept corpus> (a folder of the source tree: crashes found by earlier
#    runs) is run once first; each must pass.
# 2. The fuzzer runs over fresh seeds and the kept inputs with a seed number it prints;
#    TOLVERA_FUZZ_SEED=<number> runs the same mutations again.
# 3. An input that crashes (or leaks, or hangs) is copied into <kept corpus>, so that every later
#    run replays it first. Commit it together with the fix when it shows a real fault.
set -euo pipefail
fuzzer=$1
kept=$2
work=$3
seconds=$4
max_len=$5
shift 5

rm -rf "$work"
mkdir -p "$work/corpus" "$work/seeds" "$work/findings"
for seeds in "$@"; do
    if [ -d "$seeds" ]; then
        cp -r "$seeds"/. "$work/seeds/"
    else
        "$seeds" "$work/seeds"
    fi
done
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
