#!/usr/bin/env bash
# Item pages per second over loopback, lotsite beside nginx serving the same pages as static files:
# one-line requests (our load client) and HTTP/1.1 (wrk), at 1, 4 and 64 connections, each case
# run ROUNDS times by turns, the best of each server kept; then lotsite's keyword result pages.
# usage: bench/site/run.sh [SECONDS_PER_RUN] [ROUNDS]   (default 3 and 3)
set -euo pipefail

SECONDS_PER_RUN=${1:-3}
ROUNDS=${2:-3}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$ROOT/build/bench-site
WORK=$BUILD/run
THREADS=$(( $(nproc) < 16 ? $(nproc) : 16 ))
CLOCK="2024-03-10 12:00:00"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Optimized >/dev/null
make -C "$BUILD" -j"$(nproc)" lotsite site_load_client >/dev/null
LOTSITE=$BUILD/bin/lotsite
LOAD=$BUILD/bin/site_load_client

rm -rf "$WORK"
mkdir -p "$WORK/nginx/html/items" "$WORK/nginx/logs" "$WORK/nginx/temp"
"$LOTSITE" generate --db "$WORK/bench.db" --items 5000 --seed 1 --clock "$CLOCK" 2>/dev/null

SITE_PID=
NGINX_PID=
cleanup() {
  [ -n "$SITE_PID" ] && kill "$SITE_PID" 2>/dev/null && wait "$SITE_PID" 2>/dev/null
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  true
}
trap cleanup EXIT

source "$ROOT/tests/lib/server.sh"
spawn_server "$WORK/site.out" - - "$LOTSITE" serve --db "$WORK/bench.db" --listen 127.0.0.1:0 --clock "$CLOCK" \
  --threads "$THREADS"
SITE_PID=$SERVER_PID
wait_listening "$WORK/site.out" "$SITE_PID" || { echo "bench: lotsite did not start" >&2; exit 1; }
SITE_PORT=${SERVER_ADDRESS##*:}

# 1000 items; the same pages, fetched from lotsite, become nginx's static files.
sqlite_ids() {
  python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); [print(r[0]) for r in c.execute('select id from items order by id limit 1000')]" "$1"
}
sqlite_ids "$WORK/bench.db" >"$WORK/ids.txt"
: >"$WORK/paths.txt"
while read -r id; do
  echo "/aw-cgi/eBayISAPI.dll?ViewItem&item=$id" >>"$WORK/paths.txt"
  exec 3<>"/dev/tcp/127.0.0.1/$SITE_PORT"
  printf 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%s\n' "$id" >&3
  cat <&3 >"$WORK/nginx/html/items/$id.html"
  exec 3<&-
done <"$WORK/ids.txt"
MIN_BYTES=$(for f in "$WORK"/nginx/html/items/*.html; do stat -c %s "$f"; done | sort -n | head -1)

NGINX_PORT=$(python3 -c "import socket; s=socket.socket(); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])")
cat >"$WORK/nginx/nginx.conf" <<CONF
daemon off;
worker_processes $THREADS;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $WORK/nginx/temp/body;
  proxy_temp_path $WORK/nginx/temp/proxy;
  fastcgi_temp_path $WORK/nginx/temp/fastcgi;
  uwsgi_temp_path $WORK/nginx/temp/uwsgi;
  scgi_temp_path $WORK/nginx/temp/scgi;
  sendfile on;
  tcp_nodelay on;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $WORK/nginx/html;
    default_type "text/html; charset=windows-1252";
    location = /aw-cgi/eBayISAPI.dll { try_files /items/\$arg_item.html =404; }
  }
}
CONF
/usr/sbin/nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -e "$WORK/nginx/logs/error.log" &
NGINX_PID=$!
sleep 0.5

source "$ROOT/bench/site/wrk_paths.sh"
paths_lua "$WORK/paths.txt" "$WORK/paths.lua"

# Keyword result pages as the client asks for them: one word of an item's title, up to 100 hits.
python3 -c "
import re, sqlite3, sys
seen = []
for (title,) in sqlite3.connect(sys.argv[1]).execute('select title from items order by id limit 400'):
    for word in re.findall('[A-Za-z]{3,}', title)[1:2]:
        if word.lower() not in seen: seen.append(word.lower())
for word in seen:
    print('/cgi-bin/texis/ebay/results.html?query=' + word + '&cobrandpartner=&minPrice=0.000000'
          '&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort'
          '&maxRecordsReturned=100&maxRecordsPerPage=100&skip=0')
" "$WORK/bench.db" >"$WORK/keywords.txt"
paths_lua "$WORK/keywords.txt" "$WORK/keywords.lua"

# Requests per second of one run: PORT CONNECTIONS [PATHS_FILE LUA_FILE MIN_BYTES]
one_line() {
  "$LOAD" "$1" "$2" "$SECONDS_PER_RUN" "${3:-$WORK/paths.txt}" "${5:-$MIN_BYTES}" | sed 's/ requests\/s.*//'
}
http11() {
  local threads=$(( $2 < THREADS ? $2 : THREADS ))
  wrk -t"$threads" -c"$2" -d"${SECONDS_PER_RUN}s" -s "${4:-$WORK/paths.lua}" "http://127.0.0.1:$1/" |
    awk '/Requests\/sec/ {printf "%.0f", $2} /Non-2xx/ {print "non-2xx replies" > "/dev/stderr"}'
}
best() { printf '%s\n' "$@" | sort -n | tail -1; }

echo "item pages per second over loopback; lotsite --threads $THREADS, nginx worker_processes $THREADS;"
echo "5000-item generated catalog, 1000 item pages in turn, ${SECONDS_PER_RUN} s per run, best of $ROUNDS rounds"
printf '%-10s %5s %12s %12s %7s\n' protocol conns lotsite nginx ratio
for proto in one-line http/1.1; do
  for c in 1 4 64; do
    site=() web=()
    for _ in $(seq "$ROUNDS"); do
      if [ "$proto" = one-line ]; then site+=("$(one_line "$SITE_PORT" "$c")"); web+=("$(one_line "$NGINX_PORT" "$c")");
      else site+=("$(http11 "$SITE_PORT" "$c")"); web+=("$(http11 "$NGINX_PORT" "$c")"); fi
    done
    s=$(best "${site[@]}") n=$(best "${web[@]}")
    printf '%-10s %5s %12s %12s %7s\n' "$proto" "$c" "$s" "$n" "$(awk -v a="$s" -v b="$n" 'BEGIN {printf "%.2f", a / b}')"
  done
done

echo
echo "lotsite keyword result pages per second, $(wc -l <"$WORK/keywords.txt") one-word queries in turn, up to 100 hits each"
for proto in one-line http/1.1; do
  runs=()
  for _ in $(seq "$ROUNDS"); do
    if [ "$proto" = one-line ]; then runs+=("$(one_line "$SITE_PORT" 64 "$WORK/keywords.txt" "" 1000)");
    else runs+=("$(http11 "$SITE_PORT" 64 "$WORK/keywords.txt" "$WORK/keywords.lua")"); fi
  done
  printf '%-10s %5s %12s\n' "$proto" 64 "$(best "${runs[@]}")"
done
