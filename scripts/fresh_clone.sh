# Sourced by ./run: the fresh-clone step, ./run lotpage and ./run lotscope as a newcomer meets them.
# shellcheck shell=bash

# ./run lotpage and ./run lotscope --data 2001 as a newcomer meets them: in a fresh clone of the
# committed tree beside this checkout (so that ../shared stands beside it too), before anything
# was built or tested there. Each must build what it needs, make its Wine prefix (parent folders
# included) and show its window on our display; the driver sees the window, checks its fonts
# and category list, closes it, and ./run then ends and stops the site.
FRESH_CLONE=""
test_fresh_clone() {
  say "./run lotpage and ./run lotscope --data 2001 in a fresh clone"
  start_xvfb
  local logs="$BUILD/fresh-clone"
  rm -rf "$logs"; mkdir -p "$logs"
  FRESH_CLONE="$(mktemp -d "$(dirname "$ROOT")/.gavelry-fresh-clone.XXXXXX")"
  git clone -q "$ROOT" "$FRESH_CLONE"
  [ ! -e "$FRESH_CLONE/build" ] || { echo "the fresh clone has a build folder" >&2; exit 1; }
  fresh_clone_program lotpage "class:SEARCH ENGINE" 'expect text main "Gavelry(TM) v1.0"' --
  fresh_clone_program lotscope "title:Gavelry (TM)" 'print items id:1001' -- --data 2001
  local names
  names="$(printf '\n'; awk '{print $1}' "$FRESH_CLONE/build/site/category-2001")"
  if [ "$(tr -d '\r' < "$logs/lotscope.drive")" != "$names" ]; then
    echo "./run lotscope --data 2001: the category list is not the 2001 category file's (see $logs)" >&2; exit 1
  fi
  grep -q '^GET / HTTP/1.1' "$FRESH_CLONE/build/site/requests.log" ||
    { echo "./run lotscope --data 2001: the viewer did not ask the 2001 site for its home page" >&2; exit 1; }
  rm -rf "$FRESH_CLONE"
  FRESH_CLONE=""
}

# One program started by the clone's ./run; the driver waits for WINDOW, runs CHECK, closes it.
fresh_clone_program() {  # PROGRAM WINDOW CHECK -- [ARGS...]
  local program="$1" window="$2" check="$3" logs="$BUILD/fresh-clone"; shift 4
  local log="$logs/$program.log" pid waited=0
  : > "$log"
  (cd "$FRESH_CLONE" && exec setsid ./run "$program" "$@") > "$log" 2>&1 &
  pid=$!
  until grep -q "$program is starting on" "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "./run $program $* in a fresh clone ended early:" >&2; tail -n 20 "$log" >&2; exit 1; }
    [ "$waited" -lt 1800 ] || { kill -- -"$pid" 2>/dev/null; echo "./run $program did not start it (see $log)" >&2; exit 1; }
    sleep 1; waited=$((waited + 1))
  done
  local status=0
  (export WINEPREFIX="$FRESH_CLONE/build/wine/user-prefix" WINEARCH=win32 WINEDEBUG=-all
   cd "$logs" && wine "$BUILD/win32/bin/label_fit.exe" lotpage > "$program.fit" &&
   printf '%s\n' "window \"$window\" 120000" "$check" close | wine "$BUILD/win32/bin/guidrive.exe" - > "$program.drive") ||
    status=$?
  waited=0
  while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 60 ]; do sleep 1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then kill -- -"$pid" 2>/dev/null; status=1; echo "./run $program did not end with its window" >&2; fi
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "./run $program $* in a fresh clone failed (see $logs):" >&2; tail -n 20 "$log" >&2; exit 1
  fi
}
