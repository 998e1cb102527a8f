#!/usr/bin/env bash
# lotscope.exe beside lotquery.exe under Wine: one 200-item keyword search of the demo catalog
# served by lotsite, each program in the same run, a few rounds; prints items per second.
# lotscope is timed from its Search click to "End of search" (the GUI driver's stopwatch);
# lotquery by its whole run less the run of a search that finds nothing (Wine's start-up).
# usage: bench/lotscope/run.sh [ROUNDS]   (needs ./run build and the Wine prefix of ./run test;
# uses $DISPLAY when set, else an X display of its own)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
ROUNDS="${1:-3}"
HITS=200
WIN="$BUILD/win32/bin" NATIVE="$BUILD/linux/bin"
cmake --build "$BUILD/linux" --target lotsite catalog_expect -- --no-print-directory >/dev/null
cmake --build "$BUILD/win32" --target lotscope lotquery guidrive -- --no-print-directory >/dev/null
work="$BUILD/bench/lotscope"
mkdir -p "$work"
export WINEPREFIX="$BUILD/wine/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree="
[ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix: run ./run test once" >&2; exit 1; }

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wineserver -k 2>/dev/null || true' EXIT
if [ -z "${DISPLAY:-}" ]; then  # ./run bench gives its own display; alone, the script makes one
  fifo="$work/xvfb.fifo"; rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  read -r display <"$fifo"; rm -f "$fifo"
  export DISPLAY=":$display"
fi

if [ ! -f "$work/catalog.db" ]; then
  "$NATIVE/lotsite" generate --db "$work/catalog.db" --items 20000 --seed 7 --clock "2001-12-20 00:00:01" >/dev/null
fi
"$NATIVE/lotsite" categories --db "$work/catalog.db" > "$work/category"
source "$ROOT/tests/lib/server.sh"
spawn_server "$work/site.out" - - "$NATIVE/lotsite" serve --db "$work/catalog.db" --listen 127.0.0.1:0 --clock "2001-12-20 00:00:01"
pids+=("$SERVER_PID")
wait_listening "$work/site.out" "$SERVER_PID" || { echo "lotsite did not start" >&2; exit 1; }
point_hosts_at "$SERVER_ADDRESS"
keyword="$("$NATIVE/catalog_expect" "$work/catalog.db" 1008806401 pick 250)"

now_ms() { date +%s%3N; }
lotquery_ms() {  # KEYWORD: milliseconds of one lotquery.exe run
  local start; start=$(now_ms)
  wine "$WIN/lotquery.exe" --flavor lotscope --hits "$HITS" --format tsv "$1" > "$work/lotquery.out" 2>/dev/null || true
  echo $(($(now_ms) - start))
}
lotscope_ms() {  # KEYWORD: milliseconds from the Search click to "End of search"; rows in $work/rows
  printf '%s\n' "start Z:${WIN//\//\\}\\lotscope.exe" 'window "title:Gavelry (TM)" 30000' 'click id:1012' \
    "enter id:1004 $HITS" "set-text id:1000 $1" 'stopwatch start' 'click id:1011' \
    'wait-status "End of search" 300000' 'stopwatch print' 'expect-row-count id:1014 '"$HITS" 'command 32771' 'wait-exit 15000' \
    > "$work/bench.gd"
  (cd "$work" && wine "$WIN/guidrive.exe" bench.gd) > "$work/drive.out" 2>"$work/drive.err" ||
    { echo "the lotscope run failed: $(tail -n 2 "$work/drive.err")" >&2; exit 1; }
  tr -d '\r' < "$work/drive.out" | awk '$1 == "stopwatch" {print $2}'
}

lotquery_ms zzzznothingmatches > /dev/null  # Wine's first start-up is slower than the others
echo "keyword \"$keyword\", $HITS items, $ROUNDS rounds (items per second; best round)"
best_scope=0 best_query=0
for round in $(seq "$ROUNDS"); do
  empty=$(lotquery_ms zzzznothingmatches)
  full=$(lotquery_ms "$keyword")
  [ "$(($(wc -l < "$work/lotquery.out") - 1))" -eq "$HITS" ] || { echo "lotquery found fewer than $HITS items" >&2; exit 1; }
  scope=$(lotscope_ms "$keyword")
  query=$((full - empty))
  rate_scope=$((HITS * 1000 / scope)) rate_query=$((HITS * 1000 / (query > 0 ? query : 1)))
  echo "round $round: lotscope $scope ms ($rate_scope items/s), lotquery $query ms ($rate_query items/s)"
  [ "$rate_scope" -gt "$best_scope" ] && best_scope=$rate_scope
  [ "$rate_query" -gt "$best_query" ] && best_query=$rate_query
done
echo "best: lotscope $best_scope items/s, lotquery $best_query items/s, ratio $(awk -v a="$best_scope" -v b="$best_query" 'BEGIN {printf "%.2f", a / b}')"
