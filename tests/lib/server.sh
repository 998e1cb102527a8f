# Servers for the shell tests and ./run (sourced): start one in the background, wait until it
# listens (its first line of output is "listening on ADDR:PORT"), point the programs' three
# hosts at it; and the engine's scripted server, which plays a case file until its input closes.

point_hosts_at() {  # HOST[:PORT]: the search, item and listings hosts all at one address
  export GAVELRY_SEARCH_HOST="$1" GAVELRY_ITEM_HOST="$1" GAVELRY_LISTINGS_HOST="$1"
}

# CMD in the background, its standard output in OUT, its standard error in ERR and its standard
# input from IN ("-" for either: the caller's error, no input); sets SERVER_PID. A pipe as IN is
# opened by the server, so the caller opens its writing end after this call.
spawn_server() {  # OUT ERR IN CMD...
  local out="$1" err="$2" in="$3"
  shift 3
  [ "$err" != - ] || err=/dev/stderr
  [ "$in" != - ] || in=/dev/null
  : > "$out"
  "$@" < "$in" > "$out" 2> "$err" &
  SERVER_PID=$!
}

# Waits until OUT's first line says where the server listens; sets SERVER_ADDRESS. Fails with a
# message when the server ends first or SECONDS (default 20) pass.
wait_listening() {  # OUT PID [SECONDS]
  local out="$1" pid="$2" tries=$((${3:-20} * 50)) line=""
  SERVER_ADDRESS=""
  while [ "$tries" -gt 0 ]; do
    # read succeeds only on a whole line, never on one half written.
    if IFS= read -r line < "$out" && [ "${line#listening on }" != "$line" ]; then
      SERVER_ADDRESS="${line#listening on }"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || { echo "the server ended before it listened: ${line:-no output}" >&2; return 1; }
    sleep 0.02
    tries=$((tries - 1))
  done
  echo "the server did not say where it listens within ${3:-20} seconds" >&2
  return 1
}

# Waits until a line of FILE holds TEXT, written by the process PID (a client in the background, say,
# before a signal is sent to it). Fails with a message when PID ends first or SECONDS (default 20)
# pass. FILE must be emptied before PID starts: a background command's redirection opens it only
# once the shell's child runs, so what an earlier run left in it would be seen first.
wait_for_text() {  # FILE TEXT PID [SECONDS]
  local file="$1" text="$2" pid="$3" tries=$((${4:-20} * 50))
  while [ "$tries" -gt 0 ]; do
    grep -qF -- "$text" "$file" 2>/dev/null && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      grep -qF -- "$text" "$file" 2>/dev/null && return 0
      echo "the process ended before \"$text\" was in $file" >&2
      return 1
    fi
    sleep 0.02
    tries=$((tries - 1))
  done
  echo "\"$text\" was not in $file within ${4:-20} seconds" >&2
  return 1
}

# The engine's scripted server (wire_serve) playing CASEFILE, its files in DIR (wire.in, the pipe
# that keeps it playing; wire.out, wire.err) and the three hosts pointed at it; sets WIRE_PID and
# WIRE_ADDRESS. The pipe's writing end is descriptor 7 until stop_wire.
start_wire() {  # WIRE_SERVE CASEFILE DIR
  local dir="$3"
  rm -f "$dir/wire.in"
  mkfifo "$dir/wire.in"
  spawn_server "$dir/wire.out" "$dir/wire.err" "$dir/wire.in" "$1" "$2"
  WIRE_PID=$SERVER_PID
  exec 7> "$dir/wire.in"
  wait_listening "$dir/wire.out" "$WIRE_PID" || { echo "wire_serve did not start: $(cat "$dir/wire.err")" >&2; return 1; }
  WIRE_ADDRESS="$SERVER_ADDRESS"
  point_hosts_at "$WIRE_ADDRESS"
}

# Ends the scripted server's case and leaves the request lines it received, escaped, in
# DIR/requests; the status is wire_serve's.
stop_wire() {  # DIR
  local status=0
  [ -n "${WIRE_PID:-}" ] || return 0
  exec 7>&-
  wait "$WIRE_PID" || status=$?
  WIRE_PID=""
  tail -n +2 "$1/wire.out" > "$1/requests"
  return "$status"
}

# For a cleanup trap: ends the scripted server without waiting for its case.
kill_wire() {
  [ -n "${WIRE_PID:-}" ] || return 0
  exec 7>&- 2>/dev/null
  kill "$WIRE_PID" 2>/dev/null || true
  WIRE_PID=""
}
