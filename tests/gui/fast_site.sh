# Stop and Search during a search against a fast site (lotsite on loopback), with real input and
# with a click sent at the moment a reply completes; each case runs five times in one program.
# Sourced by tests/gui/PROGRAM/run.sh after lib.sh; the script sets these before it calls
# fast_site_cases: FAST_NEW_CASE (makes a case folder for the program), FAST_START (driver lines
# that start the program and switch it to keyword mode), FAST_KEYWORDS, FAST_HITS, FAST_SEARCH,
# FAST_STOP, FAST_LIST (controls), FAST_STOP_TEXT, and FAST_ROWS_OF WORD (the rows the program
# shows for a search of WORD, as catalog_expect prints them).
FAST_RUNS=5
FAST_CLOCK="2001-12-20 00:00:01"
FAST_NOW=1008806401
FAST_LONG=mint     # about 2,400 open items: a search of many seconds
FAST_SHORT=chair   # about 160

# A catalog of 20,000 generated auctions, made once for both programs, served for one case, and
# its category file in the case's folder.
fast_site_start() {
  stop_lotsite
  local db="$GAVELRY_ARTIFACTS/../fast-site.db"
  if [ ! -f "$db" ]; then
    "$LINUX_BIN/lotsite" generate --db "$db.new" --items 20000 --seed 7 --clock "$FAST_CLOCK" > /dev/null &&
      mv "$db.new" "$db" || { echo "FAIL: lotsite generate" >&2; exit 1; }
  fi
  FAST_DB="$db"
  "$LINUX_BIN/lotsite" categories --db "$db" > "$CASE_DIR/category"
  start_lotsite "$db" --clock "$FAST_CLOCK"
  export GAVELRY_HOME_URL="http://$SITE_ADDRESS/"
}

# Item numbers of the item requests in the site's log between the Nth and the next keyword search
# request (runs counted from 1), or after the last one.
fast_items_of_run() {  # N
  awk -v run="$1" '/results\.html/ && /skip=0/ {n++; next} n == run && /ViewItem/ {sub(/.*item=/, ""); print}' \
    "$CASE_DIR/site.log"
}
fast_section() { tr -d '\r' < "$CASE_DIR/drive.out" | awk -v want="== $1" '$0 == want {on = 1; next} /^== / {on = 0} on'; }

# The lines that start a search of many items and wait until it is well under way.
fast_long_search() {
  printf '%s\n' "set-text $FAST_KEYWORDS $FAST_LONG" "click $FAST_SEARCH" "wait-rows $FAST_LIST 20+ 30000"
}

# Stop during the search, pressed with the mouse (real input, so it waits behind the program's
# other messages as a user's click does) or sent to the button from another thread the moment a
# reply is complete ("N bytes read" is the last status before the engine passes the reply on).
# The Stop must be taken at once: the rows stay as they were within one item, no item is
# requested afterwards, the status is the Stop text. The rows are counted right after the click
# is given: the program answers at its next look at its messages, which is where it takes the
# click too (or one item later, when that look is the engine's own).
fast_stop_case() {  # NAME real|sent
  "$FAST_NEW_CASE" "$1"
  fast_site_start
  drive < <(
    printf '%s\n' "$FAST_START" "enter $FAST_HITS 3000"
    for run in $(seq $FAST_RUNS); do
      fast_long_search
      if [ "$2" = real ]; then
        printf '%s\n' "mouse-down $FAST_STOP" "mouse-up" "echo == before $run" "print count $FAST_LIST" \
          "wait-status \"$FAST_STOP_TEXT\" 2000"
      else
        printf '%s\n' "click-on-status $FAST_STOP \" bytes read\" 5000" "wait-status \"$FAST_STOP_TEXT\" 2000" \
          "echo == before $run" "print count $FAST_LIST"
      fi
      printf '%s\n' "echo == stopped $run" "print count $FAST_LIST" 'sleep 1500' "echo == after $run" \
        "print count $FAST_LIST" 'print status'
    done
    printf '%s\n' 'echo == end' 'close' 'wait-exit 15000')
  stop_lotsite
  local run before stopped after requested
  for run in $(seq $FAST_RUNS); do
    before="$(fast_section "before $run")"; stopped="$(fast_section "stopped $run")"
    after="$(fast_section "after $run")"; requested="$(fast_items_of_run "$run" | wc -l)"
    [ -n "$before" ] && [ -n "$stopped" ] || { fail "run $run did not come to its Stop"; continue; }
    [ "$stopped" -le $((before + 1)) ] || fail "run $run: $before rows when Stop was pressed, $stopped when it was taken"
    expect_eq "run $run: rows and status a moment after Stop" "$(printf '%s\n%s' "$stopped" "$FAST_STOP_TEXT")" "$after"
    [ "$requested" -le $((stopped + 1)) ] || fail "run $run: $requested items requested for $stopped rows"
    [ "$stopped" -lt 2000 ] || fail "run $run: the search had ended before Stop"
  done
}

# Search pressed with the mouse during a search: the new search begins at once (the old one
# requests at most a few more items than it showed just before the click) and only its rows are
# shown.
fast_search_case() {  # NAME
  "$FAST_NEW_CASE" "$1"
  fast_site_start
  drive < <(
    printf '%s\n' "$FAST_START" "enter $FAST_HITS 3000"
    for run in $(seq $FAST_RUNS); do
      fast_long_search
      printf '%s\n' "set-text $FAST_KEYWORDS $FAST_SHORT" "mouse-down $FAST_SEARCH" "echo == before $run" \
        "print count $FAST_LIST" "mouse-up" 'wait-status "End of search" 20000' 'sleep 500' "echo == rows $run" \
        "print rows $FAST_LIST"
    done
    printf '%s\n' 'echo == end' 'close' 'wait-exit 15000')
  stop_lotsite
  local expected run before requested
  expected="$(FAST_ROWS_OF "$FAST_SHORT")"
  [ -n "$expected" ] || fail "no rows for $FAST_SHORT in the catalog"
  for run in $(seq $FAST_RUNS); do
    before="$(fast_section "before $run")"
    [ -n "$before" ] || { fail "run $run did not come to its second Search"; continue; }
    requested="$(fast_items_of_run $((2 * run - 1)) | wc -l)"
    # The item in flight, the one the click may meet, one more for the driver's own pace.
    [ "$requested" -le $((before + 3)) ] || fail "run $run: $before rows at the second Search, but the first search requested $requested items"
    expect_eq "run $run: only the second search's rows" "$expected" "$(fast_section "rows $run")"
  done
}

# While a search runs, the list and the status bar are painted again and again, also in the item
# phase, where the notifications never stop coming: pictures taken without asking the program to
# paint differ, of the status bar 1.5 s into the search and 600 ms later, of the list as the
# search begins and at the second picture of the status bar.
fast_paint_case() {  # NAME STATUS_BAR
  "$FAST_NEW_CASE" "$1"
  fast_site_start
  local w="Z:${CASE_DIR//\//\\}"
  drive < <(printf '%s\n' "$FAST_START" "enter $FAST_HITS 3000" "set-text $FAST_KEYWORDS $FAST_LONG" \
    "click $FAST_SEARCH" "capture $FAST_LIST $w\\list-1.bmp" 'sleep 1500' "capture $2 $w\\status-1.bmp" \
    'sleep 600' "capture $FAST_LIST $w\\list-2.bmp" "capture $2 $w\\status-2.bmp" "click $FAST_STOP" 'close' \
    'wait-exit 15000')
  stop_lotsite
  local part
  for part in list status; do
    [ -s "$CASE_DIR/$part-1.bmp" ] || { fail "no picture of the $part"; continue; }
    ! cmp -s "$CASE_DIR/$part-1.bmp" "$CASE_DIR/$part-2.bmp" || fail "the $part was not painted during the search"
  done
}

fast_site_cases() {
  fast_stop_case fast-stop-real-click real
  fast_stop_case fast-stop-sent-click sent
  fast_search_case fast-search-during-search
  fast_paint_case fast-painting class:msctls_statusbar32
}
