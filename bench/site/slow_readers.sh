#!/usr/bin/env bash
# Slow readers against lotsite: SLOW_READERS connections (default 500) that each pipeline
# SLOW_REQUESTS item requests (default 2000) and then read one byte every 5 s. Reports when they
# were cut (all within twice the request timeout), lotsite's resident memory idle, at its highest
# and after they left (growth under 100 MB, and back near idle); exits 1 when either bound fails.
# Not a test: run it by hand. LOTSITE=path measures another build of lotsite.
# usage: [SLOW_READERS=500] [SLOW_REQUESTS=2000] [SLOW_TIMEOUT=10] [SLOW_THREADS=4] bench/site/slow_readers.sh
set -euo pipefail

READERS=${SLOW_READERS:-500}
REQUESTS=${SLOW_REQUESTS:-2000}
TIMEOUT=${SLOW_TIMEOUT:-10}
THREADS=${SLOW_THREADS:-4}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$ROOT/build/bench-site
WORK=$BUILD/slow-readers

if [ -z "${LOTSITE:-}" ]; then
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Optimized >/dev/null
  make -C "$BUILD" -j"$(nproc)" lotsite >/dev/null
  LOTSITE=$BUILD/bin/lotsite
fi

rm -rf "$WORK"
mkdir -p "$WORK"
"$LOTSITE" generate --db "$WORK/slow.db" --items 5000 --seed 1 --clock "2001-12-20 00:00:01" 2>/dev/null

SITE_PID=
cleanup() {
  [ -n "$SITE_PID" ] && kill "$SITE_PID" 2>/dev/null && wait "$SITE_PID" 2>/dev/null
  true
}
trap cleanup EXIT

ulimit -n 4096
source "$ROOT/tests/lib/server.sh"
spawn_server "$WORK/site.out" - - "$LOTSITE" serve --db "$WORK/slow.db" --listen 127.0.0.1:0 \
  --clock "2001-12-20 00:00:01" --threads "$THREADS" --request-timeout "$TIMEOUT"
SITE_PID=$SERVER_PID
wait_listening "$WORK/site.out" "$SITE_PID" || { echo "slow readers: lotsite did not start" >&2; exit 1; }
PORT=${SERVER_ADDRESS##*:}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$SITE_PID/status"; }
# Every item page once, so that the kept pages are filled before the idle figure is taken.
python3 - "$PORT" <<'PY'
import socket, sys
for i in range(1, 5001):
    s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
    s.sendall(b"GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%d\n" % i)
    while s.recv(65536):
        pass
    s.close()
PY
RSS_IDLE=$(rss_kb)
echo "slow readers: lotsite --threads $THREADS --request-timeout $TIMEOUT on port $PORT, $READERS readers"
WATCH=$(awk -v t="$TIMEOUT" 'BEGIN {print 3 * t + 5}')
python3 "$ROOT/bench/site/slow_readers.py" "$PORT" "$SITE_PID" "$READERS" "$REQUESTS" "$WATCH" | tee "$WORK/slow.out" || true
sleep "$(awk -v t="$TIMEOUT" 'BEGIN {print (t / 4 > 1 ? 1 : t / 4) + 1.5}')"  # a sweep or two after they left
RSS_AFTER=$(rss_kb)
PEAK=$(sed -n 's/.*peak resident memory \([0-9]*\) kB.*/\1/p' "$WORK/slow.out")
LAST_CUT=$(sed -n 's/.*all cut after \([0-9.]*\) s.*/\1/p' "$WORK/slow.out")
echo "lotsite resident memory: $RSS_IDLE kB idle, $PEAK kB at the highest (+$(( (PEAK - RSS_IDLE) / 1024 )) MB)," \
     "$RSS_AFTER kB after the readers left"
OK=$(awk -v last="${LAST_CUT:-}" -v t="$TIMEOUT" -v idle="$RSS_IDLE" -v peak="$PEAK" \
  'BEGIN {print (last != "" && last <= 2 * t && peak - idle < 100 * 1024) ? 1 : 0}')
if [ "$OK" -ne 1 ]; then
  echo "slow readers: FAILED (want all $READERS cut within $(( 2 * ${TIMEOUT%.*} )) s and less than 100 MB of growth)" >&2
  exit 1
fi
echo "slow readers: passed"
