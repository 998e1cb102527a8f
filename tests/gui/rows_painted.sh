# The rows on the screen while a search runs: against lotsite at full speed and behind a relay that
# holds each reply 3 ms and 10 ms, at the window's size at start and maximised, the list's pixels
# are read from the screen (nothing asks the program to paint) several times during a search of
# 2000 hits; each look must show every row the program had added half a second before, as many
# as the list has room for. Sourced after fast_site.sh, whose FAST_ settings and site it uses.
require "$LINUX_BIN/delay_proxy"
PAINT_LOOKS=12
PAINT_EVERY_MS=200
PAINT_LATE_MS=500
PAINT_HITS=2000
SC_MAXIMIZE=61488
PROXY_PID=""
trap 'stop_delay_proxy; gui_cleanup' EXIT

stop_delay_proxy() {
  [ -n "$PROXY_PID" ] || return 0
  kill "$PROXY_PID" 2>/dev/null || true
  wait "$PROXY_PID" 2>/dev/null || true
  PROXY_PID=""
}

# The three hosts pointed at a relay to the running site that holds each reply MS milliseconds.
start_delay_proxy() {  # MS
  spawn_server "$CASE_DIR/proxy.out" "$CASE_DIR/proxy.err" - "$LINUX_BIN/delay_proxy" "$SITE_ADDRESS" "$1"
  PROXY_PID=$SERVER_PID
  wait_listening "$CASE_DIR/proxy.out" "$PROXY_PID" || { echo "FAIL: delay_proxy did not start" >&2; exit 1; }
  point_hosts_at "$SERVER_ADDRESS"
}

rows_painted_case() {  # DELAY_MS normal|maximised
  "$FAST_NEW_CASE" "rows-painted-$1ms-$2"
  fast_site_start
  [ "$1" -eq 0 ] || start_delay_proxy "$1"
  local size=""
  [ "$2" = normal ] || size="syscommand $SC_MAXIMIZE"
  # The window's size is taken again after the looks: a maximised window may take its new size
  # a moment after the command.
  drive < <(printf '%s\n' "$FAST_START" 'echo == size at start' 'print client' "$size" 'echo == looks' \
    "enter $FAST_HITS $PAINT_HITS" "set-text $FAST_KEYWORDS $FAST_LONG" "click $FAST_SEARCH" \
    "expect-painted $FAST_LIST $PAINT_LOOKS $PAINT_EVERY_MS $PAINT_LATE_MS" 'echo == size' 'print client' \
    "click $FAST_STOP" 'close' 'wait-exit 15000')
  stop_delay_proxy
  stop_lotsite
  if [ "$2" != normal ] && [ "$(fast_section "size at start")" = "$(fast_section size)" ]; then
    fail "$CASE_NAME: the window did not change its size when maximised"
  fi
  # Only a look during the search with rows that must show tells anything: at full speed the
  # first 1000 items take about a second under Wine, so a few of the looks fall there.
  local telling
  telling="$(tr -d '\r' < "$CASE_DIR/drive.out" | grep '^look ' | grep -v '; status End of search$' |
    grep -c -v ' rows, 0 of them ')"
  [ "$telling" -ge 2 ] || fail "$CASE_NAME: only $telling looks during the search with rows to show"
}

rows_painted_cases() {
  local delay size
  for delay in 0 3 10; do
    for size in normal maximised; do
      rows_painted_case "$delay" "$size"
    done
  done
}
