#!/usr/bin/env bash
# lotsite under hostile clients beside wrk: item pages per second over HTTP/1.1 keep-alive and a
# probe's one-line requests, first with no hostile clients, then beside HOSTILE_SLOW slow readers
# (default 200, a byte every 40 s) and HOSTILE_PIPERS pipelining non-readers (default 20), then
# beside the pipers alone; with --wine the Windows build under Wine (build/wine/prefix, made by
# ./run test). Also lotsite's processor use in each phase. Not a test: run it by hand.
# usage: [HOSTILE_SECONDS=20] [HOSTILE_THREADS=16] [HOSTILE_SLOW=200] [HOSTILE_PIPERS=20] [LOTSITE=path]
#        bench/site/hostile.sh [--wine]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SECONDS_PER_PHASE=${HOSTILE_SECONDS:-20}
THREADS=${HOSTILE_THREADS:-16}
SLOW=${HOSTILE_SLOW:-200}
PIPERS=${HOSTILE_PIPERS:-20}
WORK=$ROOT/build/bench-site/hostile
CLOCK="2001-12-20 00:00:01"
NATIVE=$ROOT/build/linux/bin/lotsite
WINE=""
if [ "${1:-}" = "--wine" ]; then
  WINE=wine
  export WINEPREFIX="$ROOT/build/wine/prefix" WINEARCH=win32 WINEDEBUG=-all
  [ -d "$WINEPREFIX/drive_c" ] || { echo "no Wine prefix in $WINEPREFIX: run ./run test wine first" >&2; exit 1; }
  LOTSITE=${LOTSITE:-$ROOT/build/win32/bin/lotsite.exe}
else
  LOTSITE=${LOTSITE:-$NATIVE}
fi
[ -x "$NATIVE" ] && [ -f "$LOTSITE" ] || { echo "build first (./run build): $NATIVE, $LOTSITE" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK"
"$NATIVE" generate --db "$WORK/bench.db" --items 5000 --seed 1 --clock "$CLOCK" 2>/dev/null
python3 -c "import sqlite3,sys; [print('/aw-cgi/eBayISAPI.dll?ViewItem&item=%d' % r[0]) for r in
  sqlite3.connect(sys.argv[1]).execute('select id from items order by id')]" "$WORK/bench.db" >"$WORK/paths.txt"
source "$ROOT/bench/site/wrk_paths.sh"
paths_lua "$WORK/paths.txt" "$WORK/paths.lua"

SITE_PID=
cleanup() {
  if [ -n "$SITE_PID" ]; then kill -INT "$SITE_PID" 2>/dev/null; wait "$SITE_PID" 2>/dev/null; fi
  true
}
trap cleanup EXIT

ulimit -n 8192
source "$ROOT/tests/lib/server.sh"
spawn_server "$WORK/site.out" "$WORK/site.err" - $WINE "$LOTSITE" serve --db "$WORK/bench.db" --listen 127.0.0.1:0 \
  --clock "$CLOCK" --threads "$THREADS"
SITE_PID=$SERVER_PID
wait_listening "$WORK/site.out" "$SITE_PID" 60 || { cat "$WORK/site.err" >&2; exit 1; }
PORT=${SERVER_ADDRESS##*:}
PORT=${PORT%$'\r'}  # lotsite.exe ends its lines with CR LF
# Under Wine the program is a process of its own below wine's; its processor time is what counts.
cpu_ticks() {
  local pid
  pid=$(pgrep -n -f "serve --db $WORK/bench.db")
  awk '{print $14 + $15}' "/proc/$pid/stat"
}
wrk -t4 -c16 -d2s -s "$WORK/paths.lua" "http://127.0.0.1:$PORT/" >/dev/null  # the kept pages filled

phase() {  # NAME [hostile_clients options...]
  local name="$1"; shift
  local before after rate
  before=$(cpu_ticks)
  python3 "$ROOT/bench/site/hostile_clients.py" "$PORT" "$((SECONDS_PER_PHASE + 2))" --paths "$WORK/paths.txt" "$@" \
    >"$WORK/hostile.out" &
  local hostile=$!
  sleep 1
  rate=$(wrk -t4 -c32 -d"${SECONDS_PER_PHASE}s" --timeout 10s -s "$WORK/paths.lua" "http://127.0.0.1:$PORT/" |
         awk '/Requests\/sec/ {printf "%.0f", $2}')
  wait "$hostile" || true
  after=$(cpu_ticks)
  printf '%s\n  wrk: %s requests/s; lotsite used %.1f processor seconds a second\n' "$name" "$rate" \
    "$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$((SECONDS_PER_PHASE + 2))" 'BEGIN {print t / hz / s}')"
  sed 's/^/  /' "$WORK/hostile.out"
}

echo "lotsite ${WINE:+under Wine }($LOTSITE) --threads $THREADS, wrk 4 threads 32 connections, ${SECONDS_PER_PHASE} s a phase"
phase "alone"
phase "beside $SLOW slow readers and $PIPERS pipers" --slow "$SLOW" --pipers "$PIPERS"
phase "beside $PIPERS pipers" --pipers "$PIPERS"
