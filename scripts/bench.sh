#!/usr/bin/env bash
# Builds a Release tree in build-bench/, makes the benchmark databases in bench-data/ (kept and
# reused by later runs), times `mototaxi-admin demo` and runs every benchmark executable on every
# database, printing their tables. At the end: a table of every figure by database size, with its
# cost per order where it grows, and one line per figure of the largest size ("figure <name>
# <value> <unit>"), plus demo_1m_s and stats_year_2m_ms.
#
# Every benchmark bench/NAME.cpp builds build-bench/bench/bench_NAME, run here as
# `bench_NAME DATABASE` once per size, with BENCH_SIZE and BENCH_QUICK in its environment; it
# prints its tables and its own "figure" lines (a bench that needs no database ignores it). A
# bench named pg_* is run once instead, as `bench_pg_NAME INI`, on a throw-away PostgreSQL
# cluster (scripts/pg-cluster.sh, stopped at the end, also on failure) holding the demo of the
# largest size. A new bench/*.cpp is picked up with nothing to add.
#
# Environment:
#   JOBS         parallel build jobs (default: all cores)
#   BENCH_QUICK  1: small databases and few repetitions, to check the script in a minute or two
#   BENCH_SIZES  the sizes to run, from those below (default: 10k 100k 1m 2m; quick: q1k q10k)
#   BENCH_ONLY   an extended regular expression: only the benchmarks whose name matches
#   BENCH_DEMO   0: do not time mototaxi-admin demo (databases already made are reused anyway)
#   BENCH_PG     0: leave out the PostgreSQL benchmarks
#   BENCH_HUGE   1: also ten years of a busy company (18,000,000 orders, 1,800,000 customers,
#                made once into bench-data/huge.db and kept): the new call, the statistics and
#                the customer list through their windows, a backup, the file's size; its
#                figures are named huge_*
#   BENCH_FIGURES  the Markdown file the table of figures is written to, which the README links
#                (default docs/figures.md; a quick run or a run of some benchmarks only writes
#                none unless this is given)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-bench
data=$root/bench-data

# Each size: the demo options of its database. 2m is a busy company's year.
declare -A shape=(
  [q1k]="--customers 200 --orders 1000 --streets 2000"
  [q10k]="--customers 1000 --orders 10000 --streets 5000 --days 365"
  [10k]="--customers 1000 --orders 10000 --streets 50000"
  [100k]="--customers 10000 --orders 100000 --streets 50000"
  [1m]="--customers 100000 --orders 1000000 --streets 50000"
  [2m]="--customers 200000 --orders 2000000 --streets 50000 --days 365"
)
if [ "${BENCH_QUICK:-0}" != 0 ]; then
  sizes=(${BENCH_SIZES:-q1k q10k})
else
  sizes=(${BENCH_SIZES:-10k 100k 1m 2m})
fi
for s in "${sizes[@]}"; do
  [ -n "${shape[$s]:-}" ] || { echo "unknown size $s (known: ${!shape[*]})" >&2; exit 2; }
done
export BENCH_QUICK=${BENCH_QUICK:-0}
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

started="$(date -u '+%Y-%m-%d %H:%M') UTC"
loadBefore=$(awk '{ print $1, $2, $3 }' /proc/loadavg)
echo "== load: $(uptime)"
bash scripts/install-deps.sh --tests || exit 1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOTOTAXI_WERROR=OFF >/dev/null || exit 1
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" || exit 1
admin=$build/tools/mototaxi-admin
mkdir -p "$data"
figures=$(mktemp)
cluster=""
cleanup() {
  rm -f "$figures" "$data"/timing-*.db*
  if [ -n "$cluster" ]; then bash scripts/pg-cluster.sh stop "$cluster" >/dev/null 2>&1; rm -rf "$cluster"; fi
}
trap cleanup EXIT
status=0

orders_of() { sed -E 's/.*--orders ([0-9]+).*/\1/' <<<"${shape[$1]}"; }

# Times the demo of a size; the database it writes becomes that size's when there is none yet.
demo() {
  local size=$1 out="$data/timing-$1.db"
  rm -f "$out"*
  local start seconds
  start=$(date +%s%N)
  if ! "$admin" demo "$out" ${shape[$size]} >/dev/null; then
    echo "mototaxi-admin demo failed for $size" >&2
    status=1
    return
  fi
  seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", ns / 1e9 }')
  echo "mototaxi-admin demo ${shape[$size]}: $seconds s"
  echo "$size demo_s $seconds s" >>"$figures"
  if [ ! -f "$data/$size.db" ]; then mv "$out" "$data/$size.db"; else rm -f "$out"*; fi
}

for size in "${sizes[@]}"; do
  db=$data/$size.db
  echo
  echo "================ $size: ${shape[$size]}"
  if [ "${BENCH_DEMO:-1}" != 0 ] && [ "$size" != 2m ]; then demo "$size"; fi
  if [ ! -f "$db" ]; then
    echo "making $db"
    "$admin" demo "$db" ${shape[$size]} >/dev/null || { echo "cannot make $db" >&2; status=1; continue; }
  fi
  for src in "$root"/bench/*.cpp; do
    name=bench_$(basename "$src" .cpp)
    [[ "$name" == bench_pg_* ]] && continue
    exe=$build/bench/$name
    [[ -z "${BENCH_ONLY:-}" || "$name" =~ $BENCH_ONLY ]] || continue
    echo
    echo "---- $name ($size)"
    output=$(BENCH_SIZE=$size "$exe" "$db" 2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2))
    rc=$?
    grep -v '^figure ' <<<"$output"
    grep '^figure ' <<<"$output" | sed "s/^figure /$size /" >>"$figures"
    if [ $rc -ne 0 ]; then
      echo "$name failed on $size (exit $rc)" >&2
      status=1
    fi
  done
done

# Ten years: made once (into another name, so that a run cut short leaves no half-made database
# taken for a whole one), then timed through the windows and backed up.
hugeShape="--customers 1800000 --orders 18000000 --streets 50000 --days 3650"
huge() {
  local db=$data/huge.db
  echo
  echo "================ huge: $hugeShape"
  if [ ! -f "$db" ]; then
    echo "making $db (once)"
    rm -f "$data"/huge-making.db*
    "$admin" demo "$data/huge-making.db" $hugeShape >/dev/null && mv "$data/huge-making.db" "$db" ||
      { echo "cannot make $db" >&2; status=1; return; }
  fi
  local name output rc
  for name in bench_window bench_statistics bench_customers; do
    [[ -z "${BENCH_ONLY:-}" || "$name" =~ $BENCH_ONLY ]] || continue
    echo
    echo "---- $name (huge)"
    output=$(BENCH_SIZE=huge "$build/bench/$name" "$db" $([ $name = bench_window ] && echo 200) \
               2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2))
    rc=$?
    grep -v '^figure ' <<<"$output"
    grep '^figure ' <<<"$output" | awk '{
      name = $2
      if (name == "new_call_window_p99_ms") name = "new_call_p99_ms"
      else if (name == "stats_window_worst_ms") name = "stats_year_window_ms"
      else if (name == "stats_all_window_worst_ms") name = "stats_all_window_ms"
      print "huge", "huge_" name, $3, $4 }' >>"$figures"
    [ $rc -eq 0 ] || { echo "$name failed on huge (exit $rc)" >&2; status=1; }
  done
  local copy=$data/huge-backup.db start
  rm -f "$copy"*
  start=$(date +%s%N)
  if "$admin" backup "$db" "$copy" >/dev/null; then
    echo "huge huge_backup_s $(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }') s" >>"$figures"
  else
    echo "mototaxi-admin backup failed on huge" >&2
    status=1
  fi
  rm -f "$copy"*
  echo "huge huge_file_gib $(awk -v b="$(stat -c %s "$db")" 'BEGIN { printf "%.2f", b / 2^30 }') GiB" >>"$figures"
}
[ "${BENCH_HUGE:-0}" = 1 ] && huge

# The PostgreSQL benchmarks, on a server holding the largest size's company.
pg_benches=()
for src in "$root"/bench/pg_*.cpp; do
  [ -f "$src" ] || continue
  name=bench_$(basename "$src" .cpp)
  [[ -z "${BENCH_ONLY:-}" || "$name" =~ $BENCH_ONLY ]] && pg_benches+=("$name")
done
largest=${sizes[-1]}
if [ "${BENCH_PG:-1}" != 0 ] && ((${#pg_benches[@]})); then
  echo
  echo "================ PostgreSQL: ${shape[$largest]}"
  cluster=$(mktemp -d)
  if bash scripts/pg-cluster.sh start "$cluster" >/dev/null &&
     sed 's/^DataBase=.*/DataBase=MotoTaxi/' "$cluster/admin.ini" >"$cluster/bench.ini" &&
     "$admin" server install "$cluster/bench.ini" >/dev/null &&
     "$admin" demo "$cluster/bench.ini" ${shape[$largest]} >/dev/null; then
    sync  # the load on disk before the timing starts, not written back during it
    for name in "${pg_benches[@]}"; do
      echo
      echo "---- $name"
      output=$(BENCH_SIZE=$largest "$build/bench/$name" "$cluster/bench.ini")
      rc=$?
      grep -v '^figure ' <<<"$output"
      grep '^figure ' <<<"$output" | sed "s/^figure /pg /" >>"$figures"
      [ $rc -eq 0 ] || { echo "$name failed (exit $rc)" >&2; status=1; }
    done
  else
    echo "cannot set up the PostgreSQL server for ${pg_benches[*]}" >&2
    status=1
  fi
fi

# The figures by size; the cost per 1,000 orders, between the smallest and the largest size of the
# same shape (the 2m year is another), for a figure that grows with every size and by half at
# least; and the figure lines of the largest size.
goal=${sizes[-1]}
[ "$goal" = 2m ] && [ ${#sizes[@]} -gt 1 ] && goal=${sizes[-2]}
first=${sizes[0]}
echo
echo "== load: $(uptime)"
echo
awk -v order="${sizes[*]}" -v goal="$goal" -v first="$first" \
    -v goalOrders="$(orders_of "$goal")" -v firstOrders="$(orders_of "$first")" '
  { value[$1, $2] = $3; unit[$2] = $4; if (!($2 in seen)) { seen[$2] = 1; names[++n] = $2 } }
  function grows(name,   i, last) {
    last = ""
    for (i = 1; i <= k && size[i] != goal; i++) {
      if (!((size[i], name) in value)) return 0
      if (last != "" && value[size[i], name] <= last) return 0
      last = value[size[i], name]
    }
    return ((goal, name) in value) && value[goal, name] > last && value[goal, name] >= 1.5 * value[first, name]
  }
  END {
    k = split(order, size, " ")
    printf "%-26s", "figure"
    for (i = 1; i <= k; i++) printf " %10s", size[i]
    printf "   %s\n", "per 1,000 orders"
    for (j = 1; j <= n; j++) {
      name = names[j]
      printf "%-26s", name " (" unit[name] ")"
      for (i = 1; i <= k; i++) printf " %10s", ((size[i], name) in value) ? sprintf("%.3f", value[size[i], name]) : "-"
      per = ""
      if (goalOrders > firstOrders && unit[name] != "x" && grows(name))
        per = sprintf("%.4f %s", (value[goal, name] - value[first, name]) * 1000 / (goalOrders - firstOrders), unit[name])
      printf "   %s\n", per
    }
  }' "$figures"
echo
awk -v goal="$goal" '($1 == goal || $1 == "pg" || $1 == "huge") && $2 != "demo_s" { print "figure", $2, $3, $4 }' "$figures"
awk '$1 == "1m" && $2 == "demo_s" { print "figure demo_1m_s", $3, $4 }' "$figures"
awk '$1 == "2m" && $2 == "stats_year_worst_ms" { print "figure stats_year_2m_ms", $3, $4 }' "$figures"

# The same figures as the Markdown table the README links, with each figure's goal.
figuresFile=${BENCH_FIGURES:-}
if [ -z "$figuresFile" ] && [ "$BENCH_QUICK" = 0 ] && [ -z "${BENCH_ONLY:-}" ]; then
  figuresFile=$root/docs/figures.md
fi
cp "$figures" "$data/last-figures.txt"  # the lines of this run, kept beside the databases
if [ -n "$figuresFile" ]; then
  awk -v order="${sizes[*]}" -v started="$started" -v cores="$(nproc)" -v loadBefore="$loadBefore" \
      -v loadAfter="$(awk '{ print $1, $2, $3 }' /proc/loadavg)" -v run="${JOBS:+JOBS=$JOBS }bash scripts/bench.sh" \
      -f scripts/figures-table.awk "$figures" >"$figuresFile.new" && mv "$figuresFile.new" "$figuresFile" &&
    echo "figures written to $figuresFile"
fi
exit $status
