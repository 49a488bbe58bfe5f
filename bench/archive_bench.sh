#!/bin/sh
# archive_bench: the depot archive on a synthetic fleet (tachosynth fleet;
# default 200 drivers, 150 vehicles, 12 months: ARCHIVE_BENCH_DRIVERS,
# ARCHIVE_BENCH_VEHICLES, ARCHIVE_BENCH_MONTHS choose others):
# - import into SQLite and into PostgreSQL (a private server started by
#   scripts/with-postgres), on one core and on all, against tachodump --jsonl
#   decoding the same files on the same cores;
# - due, gaps and one driver's 12-month HTML report from the SQLite archive;
# - the archive's size against the files' size.
# Arguments are ignored (scripts/bench passes benchmark options to every program).
set -eu
build=$(cd "$(dirname "$0")/.." && pwd)
source_dir="@PROJECT_SOURCE_DIR@"
synth=$build/tools/tachosynth/tachosynth
dump=$build/tools/tachodump/tachodump
archive=$build/tools/corvane-archive/corvane-archive
for tool in "$synth" "$dump" "$archive"; do
    [ -x "$tool" ] || { echo "archive_bench: $tool is missing; build first" >&2; exit 1; }
done
drivers=${ARCHIVE_BENCH_DRIVERS:-200}
vehicles=${ARCHIVE_BENCH_VEHICLES:-150}
months=${ARCHIVE_BENCH_MONTHS:-12}
cores=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/archive-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" CORVANE_REGISTRY="$work/registry.reg"

# Wall seconds of a command (its output discarded).
seconds() {
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$work/last.err" || { cat "$work/last.err" >&2; echo "archive_bench: failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ printf "%.2f", $2 - $1 }'
}
rate() { echo "$1 $2" | awk '{ printf "%.0f", $1 / ($2 > 0 ? $2 : 0.001) }'; }

echo "== archive: fleet of $drivers drivers, $vehicles vehicles, $months months"
"$synth" pki -o "$work/pki" >/dev/null
fleet=$work/fleet
t=$(seconds "$synth" fleet --pki "$work/pki" --drivers "$drivers" --vehicles "$vehicles" --months "$months" -o "$fleet")
files=$(find "$fleet" -name '*.ddd' | wc -l)
bytes=$(find "$fleet" -name '*.ddd' -exec cat {} + | wc -c)
echo "   generated $files files ($bytes bytes) in $t s"
root="--test-root $work/pki/root.bin"

for jobs in 1 "$cores"; do
    # shellcheck disable=SC2086
    t_dump=$(seconds "$dump" $root --jsonl --jobs "$jobs" "$fleet/cards" "$fleet/vus")
    rm -f "$work/sqlite-$jobs.db"*
    # shellcheck disable=SC2086
    t_sqlite=$(seconds "$archive" import --db "$work/sqlite-$jobs.db" $root --jobs "$jobs" "$fleet/cards" "$fleet/vus")
    echo "   $jobs core(s): tachodump --jsonl $t_dump s ($(rate "$files" "$t_dump") files/s), import SQLite $t_sqlite s" \
         "($(rate "$files" "$t_sqlite") files/s, $(echo "$t_sqlite $t_dump" | awk '{ printf "%.2f", $1 / $2 }')x decoding)"
done

db=$work/sqlite-$cores.db
sqlite3 "$db" "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null 2>&1 || true
echo "   SQLite archive: $(wc -c < "$db") bytes for $bytes bytes of files"
card=$("$archive" drivers --db "$db" --json | sed -n 's/.*"\(DF[0-9]*\)".*/\1/p' | head -n 1)
first=$(sed -n 's/.*"first_day": "\([0-9-]*\)".*/\1/p' "$fleet/fleet.json")
end=$(sed -n 's/.*"end": "\([0-9-]*\)".*/\1/p' "$fleet/fleet.json")
if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 2 --min-runs 10 --style basic \
        "$archive due --db $db --at $end" "$archive gaps --db $db" \
        "$archive report --db $db --driver $card --from $first --to $end --format html --tz UTC -o $work/report.html"
else
    for what in "due --at $end" gaps "report --driver $card --from $first --to $end --format html --tz UTC -o $work/report.html"; do
        # shellcheck disable=SC2086
        echo "   $what: $(seconds "$archive" $what --db "$db") s"
    done
fi

if [ -x "$source_dir/scripts/with-postgres" ] && ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
    export ARCHIVE_BENCH_WORK="$work" ARCHIVE_BENCH_FILES="$files" ARCHIVE_BENCH_BYTES="$bytes" ARCHIVE_BENCH_CORES="$cores"
    export ARCHIVE="$archive" ROOT_KEY="$work/pki/root.bin" FLEET="$fleet"
    "$source_dir/scripts/with-postgres" -- sh -c '
        set -eu
        for jobs in 1 $ARCHIVE_BENCH_CORES; do
            psql -q -c "CREATE DATABASE bench_$jobs"
            start=$(date +%s.%N)
            "$ARCHIVE" import --db "postgresql:///bench_$jobs" --test-root "$ROOT_KEY" --jobs "$jobs" "$FLEET/cards" "$FLEET/vus" >/dev/null
            end=$(date +%s.%N)
            size=$(psql -At -d "bench_$jobs" -c "SELECT pg_database_size(current_database())")
            echo "$start $end $jobs $ARCHIVE_BENCH_FILES $size" |
                awk "{ printf \"   %d core(s): import PostgreSQL %.2f s (%.0f files/s), database %d bytes\\n\", \$3, \$2 - \$1, \$4 / (\$2 - \$1), \$5 }"
        done'
else
    echo "   PostgreSQL: not installed, skipped"
fi
