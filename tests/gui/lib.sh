# Shell helpers of the GUI tests (sourced by tests/gui/PROGRAM/run.sh): cases in folders of their
# own, the driver under Wine, the local site and the scripted server, and checks.
# ./run provides GAVELRY_ROOT, GAVELRY_BUILD, GAVELRY_ARTIFACTS, DISPLAY and WINEPREFIX.
: "${GAVELRY_ROOT:?}" "${GAVELRY_BUILD:?}" "${GAVELRY_ARTIFACTS:?}" "${DISPLAY:?}" "${WINEPREFIX:?}"
WIN_BIN="$GAVELRY_BUILD/win32/bin"
LINUX_BIN="$GAVELRY_BUILD/linux/bin"
GUI_DIR="$GAVELRY_ROOT/tests/gui"
DATA_2001="$GAVELRY_ROOT/../shared/data/auctions-2001"
CASE_DIR=""
SITE_PID=""
WIRE_PID=""
source "$GAVELRY_ROOT/tests/lib/expect.sh"
source "$GAVELRY_ROOT/tests/lib/server.sh"

# Inputs that must be there: a missing one ends the tests at once.
require() {
  local path
  for path in "$@"; do
    [ -e "$path" ] || { echo "FAIL: missing $path" >&2; exit 1; }
  done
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
    fail "driver: $(grep -v '^wine: \|fixme:' "$CASE_DIR/drive.err" | tail -n 5)"
    return 1
  fi
  return 0
}

start_lotsite() {  # DB [SERVE ARGS...]: lotsite on a free loopback port, requests in $CASE_DIR/site.log
  local db="$1"; shift
  spawn_server "$CASE_DIR/site.out" "$CASE_DIR/site.err" - \
    "$LINUX_BIN/lotsite" serve --db "$db" --listen 127.0.0.1:0 --log "$CASE_DIR/site.log" "$@"
  SITE_PID=$SERVER_PID
  wait_listening "$CASE_DIR/site.out" "$SITE_PID" || { echo "FAIL: lotsite did not start: $(cat "$CASE_DIR/site.err")" >&2; exit 1; }
  SITE_ADDRESS="$SERVER_ADDRESS"
  point_hosts_at "$SITE_ADDRESS"
}

stop_lotsite() {
  [ -n "$SITE_PID" ] || return 0
  kill "$SITE_PID" 2>/dev/null || true
  wait "$SITE_PID" 2>/dev/null || true
  SITE_PID=""
}

# The engine's scripted server plays CASEFILE's serve rules; the hosts point at it.
start_wire_case() {  # CASEFILE
  start_wire "$LINUX_BIN/wire_serve" "$1" "$CASE_DIR" || { echo "FAIL: wire_serve did not start" >&2; exit 1; }
}

# Ends the case's serving; the request lines received, escaped, are left in $CASE_DIR/requests.
stop_wire_case() {
  stop_wire "$CASE_DIR" || true
  if [ -s "$CASE_DIR/wire.err" ]; then fail "wire_serve: $(cat "$CASE_DIR/wire.err")"; fi
}

# The names of a program's controls, rows and commands as its headers give them ("#define NAME
# NUMBER", enumerators "NAME = NUMBER," and "const int NAME = NUMBER;"), exported for the driver's scripts to use as ${NAME}:
# a name that is renumbered follows, and one that goes away fails the script that uses it.
export_ids() {  # HEADER...
  local name value count=0
  while read -r name value; do
    export "$name=$((value))"
    count=$((count + 1))
  done < <(sed -E 's#[[:space:]]*//.*$##' "$@" |
           sed -nE 's/^#define ([A-Z][A-Z0-9_]*) +\(?(-?(0x[0-9A-Fa-f]+|[0-9]+))\)?$/\1 \2/p;
                    s/^ *([A-Z][A-Z0-9_]*) = (-?(0x[0-9A-Fa-f]+|[0-9]+)),?$/\1 \2/p;
                    s/^const int ([A-Z][A-Z0-9_]*) = ([0-9]+);$/\1 \2/p')
  [ "$count" -gt 0 ] || { echo "FAIL: no ids in $*" >&2; exit 1; }
}
export IDOK=1  # Windows's own id of a dialog's OK button

# A Linux path as the Windows programs under Wine see it (drive Z: is the root).
winpath() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }

# The 2001 auctions of a few fixed files in one catalog for both programs' suites, made once
# under build/gui (again when the files named change); sets CATALOG_2001.
CATALOG_2001_FILES="items-0 items-7 items-14 items-21"
catalog_2001() {
  local file files=() stamp
  CATALOG_2001="$GAVELRY_BUILD/gui/auctions-2001-subset.db"
  for file in $CATALOG_2001_FILES; do files+=("$DATA_2001/$file.xml.gz"); done
  require "${files[@]}"
  stamp="$CATALOG_2001.files"
  [ -f "$CATALOG_2001" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$CATALOG_2001_FILES" ] && return 0
  rm -f "$CATALOG_2001" "$CATALOG_2001.new"
  mkdir -p "$(dirname "$CATALOG_2001")"
  "$LINUX_BIN/lotsite" import --db "$CATALOG_2001.new" "${files[@]}" > /dev/null &&
    mv "$CATALOG_2001.new" "$CATALOG_2001" || { echo "FAIL: import of the 2001 auctions" >&2; exit 1; }
  echo "$CATALOG_2001_FILES" > "$stamp"
}

gui_cleanup() {
  stop_lotsite
  kill_wire
}
trap gui_cleanup EXIT

gui_finish() {  # PROGRAM
  if [ "$failures" -ne 0 ]; then
    echo "$1 GUI tests: $failures failure(s); folders under $GAVELRY_ARTIFACTS/cases" >&2
    exit 1
  fi
  echo "$1 GUI tests passed (screenshots in $GAVELRY_ARTIFACTS)"
}
