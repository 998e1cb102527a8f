# Shell helpers of the GUI tests (sourced by tests/gui/PROGRAM/run.sh): cases in folders of their
# own, the driver under Wine, the local site and the scripted server, and checks.
# ./run provides GAVELRY_ROOT, GAVELRY_BUILD, GAVELRY_ARTIFACTS, DISPLAY and WINEPREFIX.
: "${GAVELRY_ROOT:?}" "${GAVELRY_BUILD:?}" "${GAVELRY_ARTIFACTS:?}" "${DISPLAY:?}" "${WINEPREFIX:?}"
WIN_BIN="$GAVELRY_BUILD/win32/bin"
LINUX_BIN="$GAVELRY_BUILD/linux/bin"
GUI_DIR="$GAVELRY_ROOT/tests/gui"
DATA_2001="$GAVELRY_ROOT/../shared/data/auctions-2001"
failures=0
CASE_DIR=""
SITE_PID=""
WIRE_PID=""

gui_fail() { echo "FAIL [${CASE_NAME:-}]: $*" >&2; failures=$((failures + 1)); }

# Inputs that must be there: a missing one ends the tests at once.
require() {
  local path
  for path in "$@"; do
    [ -e "$path" ] || { echo "FAIL: missing $path" >&2; exit 1; }
  done
}

expect_eq() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    gui_fail "$1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -20 >&2
  fi
}

expect_file() {  # NAME EXPECTED_FILE ACTUAL_FILE: byte for byte
  if ! cmp -s "$2" "$3"; then
    gui_fail "$1: $3 differs from what was expected"
    cmp "$2" "$3" >&2 || true
  fi
}

# A fresh folder for a case, the program's working directory; the browser recorder writes there.
new_case() {  # NAME
  CASE_NAME="$1"
  CASE_DIR="$GAVELRY_ARTIFACTS/cases/$1"
  rm -rf "$CASE_DIR"
  mkdir -p "$CASE_DIR"
  export GAVELRY_BROWSER_LOG="$CASE_DIR/browser.log"
  : > "$GAVELRY_BROWSER_LOG"
}

# Runs a driver script (standard input) in the case's folder; its output is left in
# $CASE_DIR/drive.out. A failing script counts as a failure of the case.
drive() {
  local script="$CASE_DIR/script.${DRIVE_COUNT:=0}.gd"
  DRIVE_COUNT=$((DRIVE_COUNT + 1))
  cat > "$script"
  if ! (cd "$CASE_DIR" && timeout 300 wine "$WIN_BIN/guidrive.exe" "$(basename "$script")" > drive.out 2> drive.err); then
    gui_fail "driver: $(grep -v '^wine: \|fixme:' "$CASE_DIR/drive.err" | tail -n 5)"
    return 1
  fi
  return 0
}

# The site's hosts for the program: all three at one address.
point_hosts_at() {  # HOST[:PORT]
  export GAVELRY_SEARCH_HOST="$1" GAVELRY_ITEM_HOST="$1" GAVELRY_LISTINGS_HOST="$1"
}

start_lotsite() {  # DB [SERVE ARGS...]: lotsite on a free loopback port, requests in $CASE_DIR/site.log
  local db="$1"; shift
  local fifo="$CASE_DIR/site.fifo" line=""
  rm -f "$fifo"; mkfifo "$fifo"
  "$LINUX_BIN/lotsite" serve --db "$db" --listen 127.0.0.1:0 --log "$CASE_DIR/site.log" "$@" > "$fifo" 2> "$CASE_DIR/site.err" &
  SITE_PID=$!
  exec 8< "$fifo"
  read -r -t 20 line <&8 || true
  SITE_ADDRESS="${line#listening on }"
  [ -n "$SITE_ADDRESS" ] && [ "$SITE_ADDRESS" != "$line" ] || { echo "FAIL: lotsite did not start" >&2; exit 1; }
  point_hosts_at "$SITE_ADDRESS"
}

stop_lotsite() {
  [ -n "$SITE_PID" ] || return 0
  kill "$SITE_PID" 2>/dev/null || true
  wait "$SITE_PID" 2>/dev/null || true
  exec 8<&-
  SITE_PID=""
}

start_wire() {  # CASEFILE: the engine's scripted server plays the case's serve rules
  local fifo="$CASE_DIR/wire.in"
  rm -f "$fifo"; mkfifo "$fifo"
  "$LINUX_BIN/wire_serve" "$1" < "$fifo" > "$CASE_DIR/wire.out" 2> "$CASE_DIR/wire.err" &
  WIRE_PID=$!
  exec 7> "$fifo"
  local _
  for _ in $(seq 250); do grep -q '^listening' "$CASE_DIR/wire.out" && break; sleep 0.02; done
  WIRE_ADDRESS="$(sed -n 's/^listening on //p' "$CASE_DIR/wire.out")"
  [ -n "$WIRE_ADDRESS" ] || { echo "FAIL: wire_serve did not start: $(cat "$CASE_DIR/wire.err")" >&2; exit 1; }
  point_hosts_at "$WIRE_ADDRESS"
}

stop_wire() {  # leaves the request lines received, escaped, in $CASE_DIR/requests
  [ -n "$WIRE_PID" ] || return 0
  exec 7>&-
  wait "$WIRE_PID" || true
  WIRE_PID=""
  tail -n +2 "$CASE_DIR/wire.out" > "$CASE_DIR/requests"
  if [ -s "$CASE_DIR/wire.err" ]; then gui_fail "wire_serve: $(cat "$CASE_DIR/wire.err")"; fi
}

gui_cleanup() {
  stop_lotsite
  if [ -n "$WIRE_PID" ]; then exec 7>&- 2>/dev/null; kill "$WIRE_PID" 2>/dev/null || true; fi
}
trap gui_cleanup EXIT

gui_finish() {  # PROGRAM
  if [ "$failures" -ne 0 ]; then
    echo "$1 GUI tests: $failures failure(s); folders under $GAVELRY_ARTIFACTS/cases" >&2
    exit 1
  fi
  echo "$1 GUI tests passed (screenshots in $GAVELRY_ARTIFACTS)"
}
