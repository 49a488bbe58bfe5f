#!/bin/sh
# Whole tachodump processes on synthetic files of every kind: CPU time of
# text, pretty JSON and lean JSON, their bytes, a batch of 1,000 driver cards
# as JSON lines on one and two threads, and the start of the process alone.
# Usage: bench/tools.sh BUILD_DIR
set -eu
dir=${1:-build/release}
synth=$dir/tools/tachosynth/tachosynth
dump=$dir/tools/tachodump/tachodump
[ -x "$synth" ] && [ -x "$dump" ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$synth" pki -o "$work/pki" >/dev/null
root="--test-root $work/pki/root.bin"
"$synth" card -o "$work/card-gen1.ddd" >/dev/null
"$synth" card -o "$work/card-gen2.ddd" --gen 2 >/dev/null
"$synth" vu -o "$work/vu-gen1.ddd" --days 28 >/dev/null
"$synth" vu -o "$work/vu-gen2v2.ddd" --gen 3 --days 28 >/dev/null
"$synth" vu -o "$work/vu-gen1-365.ddd" --days 365 --insertions 4 --changes 60 --places 4 --speed-blocks 1440 >/dev/null
"$synth" vu -o "$work/vu-gen2-365.ddd" --gen 2 --days 365 --insertions 4 --changes 60 --places 4 --speed-blocks 1440 >/dev/null

# Mean CPU milliseconds (user + system) of a command over runs.
cpu() {
    runs=$1
    shift
    # shellcheck disable=SC2086
    perf stat -x, -r "$runs" -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ { printf "%.1f", $1 }'
}

echo "== tachodump CPU per file kind (ms, whole process; bytes of output)"
printf "%-16s %9s %8s %8s %8s %10s %10s %10s\n" file bytes text json lean "text B" "json B" "lean B"
for f in card-gen1 card-gen2 vu-gen1 vu-gen2v2 vu-gen1-365 vu-gen2-365; do
    file=$work/$f.ddd
    # shellcheck disable=SC2086
    printf "%-16s %9s %8s %8s %8s %10s %10s %10s\n" "$f" "$(wc -c <"$file")" \
        "$(cpu 10 $dump $root "$file")" "$(cpu 10 $dump $root --json "$file")" "$(cpu 10 $dump $root --json=lean "$file")" \
        "$($dump $root "$file" | wc -c)" "$($dump $root --json "$file" | wc -c)" "$($dump $root --json=lean "$file" | wc -c)"
done

echo "== tachodump start (--version): $(cpu 30 "$dump" --version) ms CPU"

echo "== 1,000 driver cards (50 drivers) as JSON lines to a file (wall seconds)"
mkdir "$work/cards"
for seed in $(seq 1 50); do "$synth" card -o "$work/cards/$seed.ddd" --seed "$seed" >/dev/null; done
for seed in $(seq 1 50); do for copy in $(seq 2 20); do
    cp "$work/cards/$seed.ddd" "$work/cards/$seed-$copy.ddd"
done; done
for jobs in 1 2; do
    start=$(date +%s.%N)
    # shellcheck disable=SC2086
    $dump $root --jsonl --jobs "$jobs" "$work/cards" >"$work/cards.jsonl" 2>/dev/null
    end=$(date +%s.%N)
    echo "--jobs $jobs: $(awk "BEGIN { print $end - $start }") s, $(wc -c <"$work/cards.jsonl") bytes"
done
