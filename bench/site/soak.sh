#!/usr/bin/env bash
# Soak: lotsite under HTTP/1.1 load (wrk, 64 connections) over item, keyword and listing pages on
# the real clock, with a few hundred slow clients at the side, for SOAK_SECONDS. Reports the
# errors (must be 0) and the server's resident memory at the start and the end (flat within 10%);
# exits 1 when either fails. The start is taken SOAK_WARMUP seconds into the load, once the
# bounded caches (kept pages, each thread's SQLite pages) have filled. Not a test: run it by hand.
# usage: [SOAK_SECONDS=600] [SOAK_WARMUP=60] [SOAK_SLOW_CLIENTS=300] [SOAK_THREADS=4] bench/site/soak.sh
set -euo pipefail

SOAK_SECONDS=${SOAK_SECONDS:-600}
WARMUP=${SOAK_WARMUP:-60}
SLOW=${SOAK_SLOW_CLIENTS:-300}
THREADS=${SOAK_THREADS:-4}   # lotsite's threads; wrk gets half as many
CONNECTIONS=64
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$ROOT/build/bench-site
WORK=$BUILD/soak

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Optimized >/dev/null
make -C "$BUILD" -j"$(nproc)" lotsite >/dev/null
LOTSITE=$BUILD/bin/lotsite

rm -rf "$WORK"
mkdir -p "$WORK"
"$LOTSITE" generate --db "$WORK/soak.db" --items 5000 --seed 1 2>/dev/null

SITE_PID=
SLOW_PID=
cleanup() {
  [ -n "$SLOW_PID" ] && kill "$SLOW_PID" 2>/dev/null
  [ -n "$SITE_PID" ] && kill "$SITE_PID" 2>/dev/null && wait "$SITE_PID" 2>/dev/null
  true
}
trap cleanup EXIT

ulimit -n 4096
source "$ROOT/tests/lib/server.sh"
spawn_server "$WORK/site.out" - - "$LOTSITE" serve --db "$WORK/soak.db" --listen 127.0.0.1:0 --threads "$THREADS"
SITE_PID=$SERVER_PID
wait_listening "$WORK/site.out" "$SITE_PID" || { echo "soak: lotsite did not start" >&2; exit 1; }
PORT=${SERVER_ADDRESS##*:}

# Every item page; keyword pages (a word of an item's title, up to 100 hits); the first pages
# of the five listings of every category. Keyword and listing pages three times over, shuffled.
python3 - "$WORK/soak.db" >"$WORK/paths.txt" <<'PY'
import random, re, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
items = ["/aw-cgi/eBayISAPI.dll?ViewItem&item=%d" % i for (i,) in db.execute("select id from items")]
words = []
for (title,) in db.execute("select title from items order by id limit 400"):
    for word in re.findall("[A-Za-z]{3,}", title)[1:2]:
        if word.lower() not in words: words.append(word.lower())
keywords = ["/cgi-bin/texis/ebay/results.html?query=%s&cobrandpartner=&minPrice=0.000000"
            "&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort"
            "&maxRecordsReturned=100&maxRecordsPerPage=100&skip=0" % w for w in words]
categories = [0] + [c for (c,) in db.execute("select distinct category from item_categories")]
listings = ["/aw/listings/%s/category%d/page%d.html" % (kind, c, page)
            for kind in ("endtoday", "newtoday", "list", "going", "completed")
            for c in categories for page in (1, 2)]
paths = items + 3 * keywords + 3 * listings
random.Random(1).shuffle(paths)
print("\n".join(paths))
PY
source "$ROOT/bench/site/wrk_paths.sh"
paths_lua "$WORK/paths.txt" "$WORK/paths.lua"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$SITE_PID/status"; }
load() {  # SECONDS OUTPUT
  wrk -t$(( THREADS > 1 ? THREADS / 2 : 1 )) -c"$CONNECTIONS" -d"$1s" --timeout 5s -s "$WORK/paths.lua" \
    "http://127.0.0.1:$PORT/" >"$2"
}
# Errors in a wrk report: socket errors of every kind and replies other than 2xx/3xx.
errors() {
  awk '/Socket errors:/ {gsub(",", ""); n += $4 + $6 + $8 + $10} /Non-2xx/ {n += $NF} END {print n + 0}' "$1"
}

echo "soak: lotsite --threads $THREADS on port $PORT, $(wc -l <"$WORK/paths.txt") paths, $CONNECTIONS HTTP/1.1" \
     "connections and $SLOW slow clients for ${SOAK_SECONDS} s, memory from ${WARMUP} s on"
RSS_IDLE=$(rss_kb)
python3 "$ROOT/bench/site/slow_clients.py" "$PORT" "$SLOW" $(( SOAK_SECONDS + 5 )) >"$WORK/slow.out" &
SLOW_PID=$!
(
  sleep "$WARMUP"
  rss_kb >"$WORK/rss.start"
  for _ in $(seq $(( (SOAK_SECONDS - WARMUP) / 60 ))); do
    sleep 60
    echo "$(date +%T) rss $(rss_kb) kB" >>"$WORK/rss.log"
  done
) &
SAMPLER=$!
load "$SOAK_SECONDS" "$WORK/soak.out"
kill "$SAMPLER" 2>/dev/null || true
RSS_END=$(rss_kb)
RSS_START=$(cat "$WORK/rss.start")
wait "$SLOW_PID" && SLOW_OK=1 || SLOW_OK=0
SLOW_PID=

ERRORS=$(errors "$WORK/soak.out")
REQUESTS=$(awk '/requests in/ {print $1}' "$WORK/soak.out")
RATE=$(awk '/Requests\/sec/ {printf "%.0f", $2}' "$WORK/soak.out")
GROWTH=$(awk -v a="$RSS_START" -v b="$RSS_END" 'BEGIN {printf "%+.1f", (b - a) * 100 / a}')
echo "requests: $REQUESTS in ${SOAK_SECONDS} s ($RATE/s), errors: $ERRORS"
grep -E 'Socket errors|Non-2xx' "$WORK/soak.out" || true
cat "$WORK/slow.out"
echo "lotsite resident memory: $RSS_IDLE kB idle, $RSS_START kB at ${WARMUP} s, $RSS_END kB at the end ($GROWTH%)"
[ -f "$WORK/rss.log" ] && sed 's/^/  /' "$WORK/rss.log"
FLAT=$(awk -v a="$RSS_START" -v b="$RSS_END" 'BEGIN {d = b - a; if (d < 0) d = -d; print (d * 10 <= a) ? 1 : 0}')
if [ "$ERRORS" -ne 0 ] || [ "$FLAT" -ne 1 ] || [ "$SLOW_OK" -ne 1 ]; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: passed"
