#!/usr/bin/env bash
# Command-line checks of the parse-health report (--health on a search, scrape --health) and of
# the saved-search commands (save, saved, forget, run, history) against the scripted server.
# usage: saved_test.sh LOTQUERY WIRE_SERVE [RUNNER...]   (e.g. RUNNER = wine: the Windows
# build, with its store in %APPDATA%\Gavelry\)
set -u
LOTQUERY="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; WIRE="$2"; shift 2
RUNNER=("$@")
# Wine reads the command line by the locale: names and paths beyond ASCII are given in UTF-8.
if [ "${#RUNNER[@]}" -gt 0 ]; then export WINEDEBUG=${WINEDEBUG:--all} LC_ALL=C.UTF-8; fi
HERE="$(cd "$(dirname "$0")" && pwd)"
CASES="$HERE/saved_cases"
SEARCH_CASES="$HERE/search_cases"
PAGE="$HERE/../../data/blue_vase.html"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
[ -f "$PAGE" ] && [ -d "$CASES" ] && [ -d "$SEARCH_CASES" ] || { echo "FAIL: test data missing" >&2; exit 1; }
source "$HERE/../../lib/expect.sh"
source "$HERE/../../lib/server.sh"

start_server() { start_wire "$WIRE" "$1" "$tmp" || exit 1; }  # CASEFILE: served, the hosts at it
stop_server() { stop_wire "$tmp"; }
# Line ends are the search test's business (CRLF on Windows, csv's CRLF everywhere): here the
# lines are compared without their CRs, the same on both builds.
lotquery() { "${RUNNER[@]}" "$LOTQUERY" "$@" > "$tmp/out" 2> "$tmp/err"; status=$?; sed -i 's/\r$//' "$tmp/out"; }

# --health on a search: a line for each item page, the rates, and a warning for each field under
# 90%. The results on standard output are those of the same search without it.
start_server "$CASES/health_pages.case"
lotquery --format tsv vase
stop_server
cp "$tmp/out" "$tmp/plain.out"
start_server "$CASES/health_pages.case"
lotquery --health --format tsv vase
stop_server
expect_eq "health exit" 0 "$status"
expect_eq "health leaves the results alone" "$(cat "$tmp/plain.out")" "$(cat "$tmp/out")"
expect_eq "health report" "$(printf '%s\n' \
  'health: item 31: markers 9/9, fields 6/6' \
  'health: item 32: markers 8/9, fields 5/6; markers not found: "<b>$"; empty or zero: price' \
  'health: item 33: markers 8/9, fields 5/6; markers not found: "Feedback"; empty or zero: feedback' \
  'health: 3 item pages read' 'health: title 3/3' 'health: price 2/3' 'health: bids 3/3' \
  'health: minutesLeft 3/3' 'health: endDate 3/3' 'health: feedback 2/3' \
  "warning: price read on 66% of 3 item pages (under 90%): the site's item pages may have changed" \
  "warning: feedback read on 66% of 3 item pages (under 90%): the site's item pages may have changed")" \
  "$(grep -E '^(health|warning): ' "$tmp/err")"

# scrape --health over saved pages: the same report on standard output; a file that cannot be
# read makes the exit status 1 and the others are still reported.
sed 's/Time left/Time to go/' "$PAGE" > "$tmp/no_time.html"
lotquery scrape --health "$PAGE" "$tmp/no_time.html"
expect_eq "scrape health exit" 0 "$status"
expect_has "scrape health whole page" "blue_vase.html: markers 9/9, fields 6/6" "$tmp/out"
expect_has "scrape health page without Time left" \
  'no_time.html: markers 8/9, fields 5/6; markers not found: "Time left"; empty or zero: minutesLeft' "$tmp/out"
expect_has "scrape health rate" "minutesLeft 1/2" "$tmp/out"
expect_has "scrape health warning" "warning: minutesLeft read on 50% of 2 item pages" "$tmp/out"
lotquery scrape --health "$PAGE" "$tmp/missing.html"
expect_eq "scrape health missing file exit" 1 "$status"
expect_has "scrape health still reports" "1 item page read" "$tmp/out"
lotquery scrape --health --command S "$PAGE"
expect_eq "scrape health with a command is usage" 2 "$status"

# The store: by default in the data folder ($XDG_DATA_HOME/gavelry/; on Windows the user's
# application data folder, %APPDATA%\Gavelry\, made when missing).
# (Wine sets APPDATA from the prefix, whatever the environment says: the prefix's folder is used,
# and its Gavelry folder made afresh and removed again.)
if [ "${#RUNNER[@]}" -gt 0 ]; then
  DATA="$(winepath -u "$("${RUNNER[@]}" cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)"
  [ -d "$DATA" ] || { echo "FAIL: no application data folder in the Wine prefix" >&2; exit 1; }
  rm -rf "${DATA:?}/Gavelry"
  trap 'rm -rf "$tmp" "${DATA:?}/Gavelry"' EXIT
  DEFAULT_STORE="${DATA%/}/Gavelry/saved-searches.db"
  LOTSITE="$(dirname "$LOTQUERY")/lotsite.exe"
else
  export XDG_DATA_HOME="$tmp/data"
  DEFAULT_STORE="$tmp/data/gavelry/saved-searches.db"
  LOTSITE="$(dirname "$LOTQUERY")/lotsite"
fi
mkdir -p "$tmp/data"
lotquery save jugs --max-price 100 --hits 20 vase
expect_eq "save exit" 0 "$status"
expect_eq "save says what was saved" 'saved "jugs": --max-price 100 --hits 20 vase' "$(cat "$tmp/out")"
[ -s "$DEFAULT_STORE" ] || fail "no store in the data folder: $DEFAULT_STORE"
lotquery saved
expect_eq "saved list" "$(printf 'jugs\t--max-price 100 --hits 20 vase\t0 runs')" "$(cat "$tmp/out")"

# First run: everything new, with the change column; the filters are those saved.
start_server "$SEARCH_CASES/two_items.case"
lotquery run jugs --format tsv
stop_server
expect_eq "first run exit" 0 "$status"
expect_eq "first run" "$(printf 'itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\tchange\n12\tGreen jug\t7.00\t0\t45\t20011219\t3\tnew')" "$(cat "$tmp/out")"
expect_has "run sends the saved search" "maxPrice=100.000000" "$tmp/wire.out"
expect_has "run sends the saved hits" "maxRecordsReturned=20&" "$tmp/wire.out"

# The item host is down: exit 1 as for a search, nothing on standard output, and the next run
# is compared with the run before the failure.
start_server "$SEARCH_CASES/two_items.case"
GAVELRY_ITEM_HOST=127.0.0.1:1 lotquery run jugs --format tsv
stop_server
expect_eq "failed run exit" 1 "$status"
expect_eq "failed run prints no items" "" "$(cat "$tmp/out")"
expect_has "failed run error" "Could not connect to ebay server" "$tmp/err"
start_server "$SEARCH_CASES/two_items.case"
lotquery run jugs --format json
stop_server
expect_eq "run after the failure" '{"title": "Green jug", "price": 7, "bids": 0, "itemNumber": 12, "minutesLeft": 45, "endDate": 20011219, "feedback": 3, "change": "same"}' "$(cat "$tmp/out")"
lotquery history jugs
expect_eq "history runs" "3" "$(tail -n +2 "$tmp/out" | wc -l | tr -d ' ')"
expect_has "history failure" "Could not connect to ebay server" "$tmp/out"
lotquery history jugs --format json
expect_eq "history items" 2 "$(grep -c '"itemNumber": 12' "$tmp/out")"
expect_has "history json" '"run": 3, "seenAt": "' "$tmp/out"

# A run that times out (the second item page never comes) fails the same way and keeps the
# baseline: the item it did read is not taken for the whole catalog.
lotquery save slow --timeout 1 vase
start_server "$SEARCH_CASES/two_items.case"
lotquery run slow --format tsv
stop_server
start_server "$SEARCH_CASES/hold_second_item.case"
lotquery run slow --format tsv
stop_server
expect_eq "timed-out run exit" 1 "$status"
expect_eq "timed-out run prints no items" "" "$(cat "$tmp/out")"
expect_has "timed-out run says so" "the server sent nothing for 1 seconds" "$tmp/err"
start_server "$SEARCH_CASES/two_items.case"
lotquery run slow --format tsv
stop_server
expect_eq "after the timeout" "$(printf 'same\nsame')" "$(tail -n +2 "$tmp/out" | cut -f8)"
lotquery history slow
expect_has "history of the timeout" "the server sent nothing for 1 seconds" "$tmp/out"
lotquery forget slow

# An interrupted run (Ctrl-C, SIGTERM, SIGHUP) prints the items found so far, marked against
# the last good run, exits 128 + the signal, and is recorded as interrupted without becoming
# the baseline: the next whole run is compared with the run before it.
# (Signals reach native runs only.)
if [ "${#RUNNER[@]}" -eq 0 ]; then
  lotquery save cut vase
  start_server "$SEARCH_CASES/two_items.case"
  lotquery run cut --format tsv
  stop_server
  for signal in INT:130 TERM:143 HUP:129; do
    IFS=: read -r name code <<<"$signal"
    start_server "$SEARCH_CASES/hold_second_item.case"
    "$LOTQUERY" run cut --format tsv > "$tmp/out" 2> "$tmp/err" &
    client=$!
    wait_for_text "$tmp/wire.out" 'item=12' "$client" || fail "interrupted run ($name): item 12 was not asked for"
    kill -"$name" "$client"
    wait "$client"; status=$?
    stop_server
    expect_eq "interrupted run ($name) exit" "$code" "$status"
    expect_eq "interrupted run ($name) prints what it found" \
      "$(printf 'itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\tchange\n11\tBlue vase\t5.00\t1\t180\t990520\t5\tprice')" \
      "$(cat "$tmp/out")"
    expect_has "interrupted run ($name) says so" 'lotquery run: "cut" was interrupted; the last run that succeeded stays the baseline' "$tmp/err"
  done
  start_server "$SEARCH_CASES/two_items.case"
  lotquery run cut --format tsv
  stop_server
  expect_eq "after the interrupted runs: compared with the last whole run" "$(printf '11\tsame\n12\tsame')" "$(tail -n +2 "$tmp/out" | cut -f1,8)"
  lotquery history cut
  expect_eq "history of the interrupted runs" "$(printf 'ok\nfailed interrupted\nfailed interrupted\nfailed interrupted\nok')" \
    "$(tail -n +2 "$tmp/out" | awk '{print $4 ($NF == "interrupted" ? " interrupted" : "")}')"
  lotquery forget cut
fi

# A listing is saved as a listing: the path word, the category and the filter come back.
lotquery save going12 --listing going --category 12 --min-feedback 5
start_server "$SEARCH_CASES/listing.case"
lotquery run going12 --format tsv
stop_server
expect_eq "listing run exit" 0 "$status"
expect_eq "listing run" "$(printf '21\tnew\n22\tnew\n23\tnew')" "$(tail -n +2 "$tmp/out" | cut -f1,8)"
expect_has "listing run path" 'GET /aw/listings/going/category12/page2.html' "$tmp/wire.out"
lotquery forget going12
expect_eq "forget listing exit" 0 "$status"

# A category given by name is saved as its number: a run from another folder (cron's) needs no
# category file. csv as a search writes it, with the change column.
printf 'Pottery 7\nGoing_things 12\n' > "$tmp/category"
(cd "$tmp" && "${RUNNER[@]}" "$LOTQUERY" save named --listing going --category Going_things > "$tmp/out" 2> "$tmp/err"); status=$?
expect_eq "save by category name exit" 0 "$status"
lotquery saved
expect_has "saved with the number" "$(printf 'named\t--listing going --category 12\t')" "$tmp/out"
start_server "$SEARCH_CASES/listing.case"
lotquery run named --format csv
stop_server
expect_eq "csv run exit" 0 "$status"
expect_eq "csv run header" "itemNumber,title,price,bids,minutesLeft,endDate,feedback,change" "$(head -n 1 "$tmp/out")"
expect_eq "csv run marks" "$(printf 'new\nnew\nnew')" "$(tail -n +2 "$tmp/out" | cut -d, -f8)"
(cd "$tmp" && "${RUNNER[@]}" "$LOTQUERY" save unnamed --listing going --category No_such > "$tmp/out" 2> "$tmp/err"); status=$?
expect_eq "save with an unknown category name" 2 "$status"
lotquery forget named

# A saved search's run warns of pages read badly even without --health, and tells how far the
# rate fell against the earlier runs.
lotquery save pages vase
start_server "$SEARCH_CASES/two_items.case"
lotquery run pages --new-only
stop_server
expect_lacks "no warning while every page reads" "warning" "$tmp/err"
start_server "$CASES/health_pages.case"
lotquery run pages --new-only
stop_server
expect_eq "warning run exit" 0 "$status"
expect_has "warning on a run" \
  "warning: price read on 66% of 3 item pages (under 90%, down from 100% in earlier runs): the site's item pages may have changed" \
  "$tmp/err"
expect_lacks "no page lines without --health" "health: item" "$tmp/err"

# Bad usage exits 2, a store problem or a name taken 1.
for args in "run" "run nosuch" "run jugs --format xml" "run jugs --bogus" "save" "save -x vase" \
            "save jugs2 --format json vase" "save jugs2 --trace vase" "save jugs2 --health vase" \
            "save jugs2" "history nosuch" "forget" "saved extra" "run jugs --store"; do
  # shellcheck disable=SC2086
  lotquery $args
  expect_eq "usage exit for '$args'" 2 "$status"
  expect_eq "usage is one line for '$args'" 1 "$(wc -l < "$tmp/err" | tr -d ' ')"
done
# The options of each run are not part of a saved search.
lotquery save jugs2 --health vase
expect_has "run's option refused by save" "lotquery save: --health belongs to lotquery run, not to the saved search" "$tmp/err"
lotquery save jugs vase
expect_eq "name taken exit" 1 "$status"
expect_has "name taken says so" 'there is a saved search named "jugs"' "$tmp/err"
# An unknown name is bad usage in each command that takes one, said in one line.
for command in run history forget; do
  lotquery "$command" nosuch
  expect_eq "$command of an unknown name exit" 2 "$status"
  expect_has "$command of an unknown name says so" "lotquery $command: no saved search named \"nosuch\"" "$tmp/err"
done
# A name with a path separator or a control character is refused, and nothing is saved.
for name in "a/b" 'a\b' "$(printf 'a\033[2Jb')" "$(printf 'a\tb')" "$(printf 'a\302\233b')"; do
  lotquery save "$name" vase
  expect_eq "save refuses '$name'" 2 "$status"
  expect_eq "save of '$name' is one line" 1 "$(wc -l < "$tmp/err" | tr -d ' ')"
done
lotquery save "Jugs & vases, cheap" vase
expect_eq "a name with blanks and punctuation" 'saved "Jugs & vases, cheap": vase' "$(cat "$tmp/out")"
lotquery forget "Jugs & vases, cheap"
lotquery run jugs --store "$tmp/no/such/folder/store.db"
expect_eq "unusable store exit" 1 "$status"
# --store naming the site's catalog: refused, and the catalog keeps every byte.
"${RUNNER[@]}" "$LOTSITE" generate --db "$tmp/catalog.db" --items 5 --seed 1 > /dev/null 2>&1 ||
  fail "no catalog to try --store on"
cp "$tmp/catalog.db" "$tmp/catalog.before"
for args in "saved" "save jugs3 vase" "run jugs" "history jugs" "forget jugs"; do
  # shellcheck disable=SC2086
  lotquery $args --store "$tmp/catalog.db"
  expect_eq "catalog as store, $args: exit" 1 "$status"
  expect_has "catalog as store, $args: says so" "catalog.db is not a store of saved searches" "$tmp/err"
done
cmp -s "$tmp/catalog.db" "$tmp/catalog.before" || fail "the catalog was changed through --store"
lotquery forget jugs
expect_eq "forget exit" 0 "$status"
lotquery saved
expect_eq "forgotten" "$(printf 'pages\tvase\t2 runs, last ')" "$(sed 's/last .*/last /' "$tmp/out")"
lotquery run --help
expect_eq "run help exit" 0 "$status"
expect_has "run help" "--new-only" "$tmp/out"
lotquery --help
expect_has "the search's help names the saved searches" "lotquery save|saved|forget|run|history" "$tmp/out"

# A store whose path holds letters beyond ASCII (on Windows: of the ANSI code page, and beyond
# it): made under that very name, and used again.
for name in "bücher-ü" "Καλάθι"; do
  lotquery save jugs vase --store "$tmp/$name.db"
  expect_eq "store named $name: save exit" 0 "$status"
  [ -s "$tmp/$name.db" ] || fail "no store under the name $tmp/$name.db: $(ls "$tmp")"
  lotquery saved --store "$tmp/$name.db"
  expect_eq "store named $name: saved" "$(printf 'jugs\tvase\t0 runs')" "$(cat "$tmp/out")"
done

finish_checks "lotquery health and saved-search checks"
