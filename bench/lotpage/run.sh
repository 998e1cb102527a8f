#!/usr/bin/env bash
# lotpage.exe beside lotquery.exe under Wine: one 200-item keyword search against lotsite, from
# Search to "End of search", interleaved round by round (./run bench provides Wine and Xvfb).
# usage: bench/lotpage/run.sh [ROUNDS]   (default 3)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build"
: "${DISPLAY:?no X display: run it through ./run bench}" "${WINEPREFIX:?no Wine prefix: run it through ./run bench}"
ROUNDS="${1:-3}"
WIN_BIN="$BUILD/win32/bin"
SITE="$BUILD/linux/bin/lotsite"
for f in "$WIN_BIN/lotpage.exe" "$WIN_BIN/lotquery.exe" "$WIN_BIN/guidrive.exe" "$SITE"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done
dir="$BUILD/bench-lotpage"
mkdir -p "$dir"
CLOCK="2026-01-01 00:00:00"
KEYWORD=vintage  # over 1,000 titles of this catalog hold it: the search stops at 200
if [ ! -f "$dir/catalog.db" ]; then
  "$SITE" generate --db "$dir/catalog.db.new" --items 20000 --seed 7 --clock "$CLOCK" > /dev/null
  mv "$dir/catalog.db.new" "$dir/catalog.db"
fi
echo "Antiques 20" > "$dir/category"
source "$ROOT/tests/lib/server.sh"
spawn_server "$dir/site.out" - - "$SITE" serve --db "$dir/catalog.db" --listen 127.0.0.1:0 --clock "$CLOCK" --threads 2
site_pid=$SERVER_PID
trap 'kill $site_pid 2>/dev/null || true' EXIT
wait_listening "$dir/site.out" "$site_pid" || { echo "lotsite did not start" >&2; exit 1; }
point_hosts_at "$SERVER_ADDRESS"
export LOTPAGE="Z:$WIN_BIN/lotpage.exe" KEYWORD
# SHOW 0 hides the window for the search: what the program costs without Wine's painting.
cat > "$dir/search.gd" <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
enter id:1000 ${KEYWORD}
show ${SHOW}
stopwatch start
click text:Search
wait-status "End of search" 600000
stopwatch print
expect-row-count class:SysListView32 200
close
wait-exit
GD
ms() { echo $(( $(date +%s%N) / 1000000 )); }
best_page=0; best_hidden=0; best_query=0
lotpage_search() {  # SHOW: milliseconds from Search to "End of search"
  (cd "$dir" && SHOW="$1" wine "$WIN_BIN/guidrive.exe" search.gd | sed -n 's/^stopwatch \([0-9]*\) ms$/\1/p')
}
better() { if [ "$1" -eq 0 ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
for round in $(seq "$ROUNDS"); do
  # The start of a console program under Wine, left out of its time: the best of three.
  start=0
  for _ in 1 2 3; do
    t0=$(ms); (cd "$dir" && wine "$WIN_BIN/lotquery.exe" --help > /dev/null); t1=$(ms)
    start=$(better "$start" $((t1 - t0)))
  done
  t0=$(ms); (cd "$dir" && wine "$WIN_BIN/lotquery.exe" --hits 200 --format tsv "$KEYWORD" > query.out); t1=$(ms)
  query=$((t1 - t0 - start))
  items=$(($(wc -l < "$dir/query.out") - 1))
  [ "$items" -eq 200 ] || { echo "lotquery found $items items, not 200" >&2; exit 1; }
  page=$(lotpage_search 1)
  hidden=$(lotpage_search 0)
  [ -n "$page" ] && [ -n "$hidden" ] || { echo "a lotpage search did not end" >&2; exit 1; }
  printf 'round %d: lotquery %d ms (process start %d ms left out), lotpage %d ms, hidden %d ms\n' \
    "$round" "$query" "$start" "$page" "$hidden"
  best_page=$(better "$best_page" "$page")
  best_hidden=$(better "$best_hidden" "$hidden")
  best_query=$(better "$best_query" "$query")
done
awk -v p="$best_page" -v h="$best_hidden" -v q="$best_query" 'BEGIN {
  printf "| 200 items, Search to \"End of search\" | ms | items/s | against lotquery.exe |\n|---|---|---|---|\n"
  printf "| lotquery.exe | %d | %.0f | 1.00 |\n", q, 200000 / q
  printf "| lotpage.exe, window shown | %d | %.0f | %.2f |\n", p, 200000 / p, q / p
  printf "| lotpage.exe, window hidden | %d | %.0f | %.2f |\n", h, 200000 / h, q / h }'
