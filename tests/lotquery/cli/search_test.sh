#!/usr/bin/env bash
# Command-line checks of lotquery's searches against the scripted server: output formats, the
# trace, request lines, exit statuses and Ctrl-C.
# usage: search_test.sh LOTQUERY WIRE_SERVE [RUNNER...]   (e.g. RUNNER = wine)
set -u
LOTQUERY="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; WIRE="$2"; shift 2  # absolute: some checks run elsewhere
RUNNER=("$@")
# Keywords are typed in UTF-8; Wine reads the command line by the locale, so a UTF-8 one it is.
if [ ${#RUNNER[@]} -gt 0 ]; then export LC_ALL=C.UTF-8; fi
CASES="$(cd "$(dirname "$0")" && pwd)/search_cases"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/../../lib/expect.sh"
source "$(dirname "$0")/../../lib/server.sh"

start_server() { start_wire "$WIRE" "$CASES/$1" "$tmp" || exit 1; }  # CASE: served, the hosts at it
stop_server() { stop_wire "$tmp"; }  # leaves the request lines received in $tmp/requests
lotquery() { "${RUNNER[@]}" "$LOTQUERY" "$@" > "$tmp/out" 2> "$tmp/err"; status=$?; }

# tsv: a header, then the seven fields of each item as the engine read them.
start_server two_items.case
lotquery --format tsv blue vase
stop_server
expect_eq "tsv exit" 0 "$status"
# (The line ends are checked byte by byte below; here the text of the lines.)
expect_eq "tsv output" "$(printf 'itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\n11\tBlue vase \xe2\x80\x9csigned\xe2\x80\x9d\t1234.50\t12\t3180\t20011220\t57\n12\tGreen jug\t7.00\t0\t45\t20011219\t3')" "$(tr -d '\r' < "$tmp/out")"
expect_eq "request lines" "$(printf '%s\n' \
  'GET /cgi-bin/texis/ebay/results.html?query=blue+vase&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=200&maxRecordsPerPage=100&skip=0\n' \
  'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=11\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\n')" "$(cat "$tmp/requests")"

# json: one object a line with the seven fields; filters set as the window program sets them.
start_server two_items.case
lotquery --format json --max-price 100 --flavor lotscope --descriptions "AT&T" 100%
stop_server
expect_eq "json exit" 0 "$status"
expect_eq "json output" '{"title": "Green jug", "price": 7, "bids": 0, "itemNumber": 12, "minutesLeft": 45, "endDate": 20011219, "feedback": 3}' "$(tr -d '\r' < "$tmp/out")"
expect_has "lotscope request" 'query=AT%26T+100%25&cobrandpartner=&minPrice=0.000000&maxPrice=100.000000&textonly=y&titleonly=n&SortProperty=MetaEndSort&maxRecordsReturned=100&' "$tmp/requests"

# table: aligned columns with the list's own cell texts.
start_server two_items.case
lotquery vase
stop_server
expect_eq "table exit" 0 "$status"
expect_has "table header" "Time to end" "$tmp/out"
expect_has "table row" '$1234.50' "$tmp/out"
expect_has "table time left" "2 d 5 h 0 min" "$tmp/out"
expect_has "table end date" "12/20/2001" "$tmp/out"

# --trace: every front-end call in order, as JSON lines.
start_server two_items.case
lotquery --trace --format tsv vase
stop_server
expect_eq "trace first" '{"status": "Attempting to connect to ebay server..."}' "$(head -n 1 "$tmp/err")"
expect_has "trace found" '{"status": "Found 2 total items\n"}' "$tmp/err"
expect_has "trace waiting" '{"status": "Waiting for the server to respond...(1/2)"}' "$tmp/err"
expect_eq "trace results" "$(printf '{"result": 0}\n{"result": 1}')" "$(grep '"result"' "$tmp/err")"
expect_eq "trace last" '{"status": "End of search"}' "$(tail -n 1 "$tmp/err")"

# A listing: the path word, the category, pages until one without links.
start_server listing.case
lotquery --listing going --category 12 --format tsv --min-feedback 5
stop_server
expect_eq "listing exit" 0 "$status"
expect_eq "listing items" "$(printf '21\n22\n23')" "$(tail -n +2 "$tmp/out" | cut -f1)"
expect_has "listing page 2" 'GET /aw/listings/going/category12/page2.html\n' "$tmp/requests"

# A search that ends through an error exits 1 and says why.
lotquery --listing going vase-less-listing 2>/dev/null; expect_eq "both modes is usage" 2 "$status"
start_server listing.case
lotquery --listing going --format tsv
stop_server
expect_eq "no category exit" 1 "$status"
expect_has "no category error" "ERROR: Please pick a specific category for the search" "$tmp/err"
GAVELRY_SEARCH_HOST=127.0.0.1:1 lotquery vase
expect_eq "refused exit" 1 "$status"
expect_has "refused error" "ERROR: COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN" "$tmp/err"
GAVELRY_SEARCH_HOST="bad:port:x" lotquery vase
expect_eq "bad host setting exit" 2 "$status"
expect_has "bad host setting named" "GAVELRY_SEARCH_HOST" "$tmp/err"

# Bad usage: exit 2 with the usage text.
for args in "" "--format xml vase" "--listing 9" "--hits"; do
  # shellcheck disable=SC2086
  lotquery $args
  expect_eq "usage exit for '$args'" 2 "$status"
  expect_has "usage text for '$args'" "usage: lotquery" "$tmp/err"
done
lotquery --help
expect_eq "help exit" 0 "$status"
expect_has "help text" "--listing KIND" "$tmp/out"

# Ctrl-C, SIGTERM and SIGHUP: Stop runs, what was found so far stays printed, exit 128 + the
# signal. (Signals reach native runs.)
if [ ${#RUNNER[@]} -eq 0 ]; then
  for signal in INT:130:Ctrl-C TERM:143:SIGTERM HUP:129:SIGHUP; do
    IFS=: read -r name code said <<<"$signal"
    start_server hold_second_item.case
    # Emptied here: the last run's trace holds "(1/2)" too, and the client's own redirection may
    # come after the first look.
    : > "$tmp/out"; : > "$tmp/err"
    "$LOTQUERY" --trace --format tsv vase > "$tmp/out" 2> "$tmp/err" &
    client=$!
    wait_for_text "$tmp/err" 'Waiting for the server to respond...(1/2)' "$client" || fail "$name: the search did not reach the second item"
    kill -"$name" "$client"
    wait "$client"; status=$?
    stop_server
    expect_eq "$name exit" "$code" "$status"
    expect_eq "$name results" "11" "$(tail -n +2 "$tmp/out" | cut -f1)"
    expect_has "$name stops" '{"status": "Search stopped by user"}' "$tmp/err"
  done
  start_server hold_second_item.case
  "$LOTQUERY" --format tsv vase > "$tmp/out" 2> "$tmp/err" &
  client=$!
  wait_for_text "$tmp/wire.out" 'item=12' "$client" || fail "SIGTERM summary: item 12 was not asked for"
  kill -TERM "$client"
  wait "$client"; status=$?
  stop_server
  expect_has "SIGTERM summary" "1 item shown, 1 item page read (0 without a title) in" "$tmp/err"
  expect_has "SIGTERM named" ", stopped by SIGTERM" "$tmp/err"
fi

# --- What a user finds: values, keywords, timeouts, closed output, errors, summary, formats ---

# A bad value is bad usage: exit 2 and one line that says what is wrong, before any request.
while IFS='|' read -r args reason; do
  # shellcheck disable=SC2086
  lotquery $args
  expect_eq "bad value exit for '$args'" 2 "$status"
  expect_eq "one line for '$args'" 1 "$(wc -l < "$tmp/err" | tr -d ' ')"
  expect_has "reason for '$args'" "$reason" "$tmp/err"
done <<'CASES'
--to 12/20/01 vase|with four digits
--from 2/30/2001 vase|is not a date of the calendar
--from 2001-12 vase|M/D/YYYY or YYYY-MM-DD
--hits 0 vase|whole number from 1 to 1000000
--hits 2000000 vase|whole number from 1 to 1000000
--max-price 1e3 vase|plain decimal
--min-feedback abc vase|--min-feedback takes a whole number from 0 to 2147483647, not "abc"
--min-feedback 1x vase|--min-feedback takes a whole number
--min-feedback -1 vase|--min-feedback takes a whole number
--max-minutes 4294967296 vase|--max-minutes takes a whole number from 0 to 2147483647, not "4294967296"
--max-minutes abc vase|--max-minutes takes a whole number
--timeout 0 vase|--timeout takes seconds
--category NoSuchCategory --category-file /nonexistent/category vase|"/nonexistent/category" cannot be read
CASES

# Dates in either form, and a category by its name in the category file.
printf 'Pottery 77\nAntiques 20\n' > "$tmp/category"
start_server two_items.case
cd "$tmp" && lotquery --format tsv --from 2001-12-01 --to 12/31/2001 --category antiques vase; cd - > /dev/null
stop_server
expect_eq "dates and name exit" 0 "$status"
expect_has "category by name" 'category2=20&' "$tmp/requests"
expect_eq "dates keep both items" "$(printf '11\n12')" "$(tail -n +2 "$tmp/out" | cut -f1)"
cd "$tmp" && lotquery --category Antiqes vase; cd - > /dev/null
expect_eq "unknown category exit" 2 "$status"
expect_has "closest names" 'no category "Antiqes" in "category"; the closest: Antiques, Pottery' "$tmp/err"
# The file writes the site's blanks as underscores; the name typed with blanks is the same entry.
printf 'Pottery 77\nAntiques_&_Art:Antiques 20\n' > "$tmp/category"
start_server two_items.case
cd "$tmp" && lotquery --format tsv --category "Antiques & Art:Antiques" vase; cd - > /dev/null
stop_server
expect_eq "category name with blanks exit" 0 "$status"
expect_has "category name with blanks" 'category2=20&' "$tmp/requests"
cd "$tmp" && lotquery --category "Antiques & Art" vase; cd - > /dev/null
expect_has "closest names as the file has them" 'no category "Antiques & Art" in "category"; the closest: Antiques_&_Art:Antiques' "$tmp/err"

# UTF-8 keywords reach the site in Windows-1252; a character outside it is bad usage.
start_server two_items.case
lotquery --format tsv "café" "€5"
stop_server
expect_eq "utf-8 keyword exit" 0 "$status"
expect_has "keyword in windows-1252" 'query=caf\xE9+\x805&' "$tmp/requests"
lotquery "日本"
expect_eq "outside windows-1252 exit" 2 "$status"
expect_has "outside windows-1252 named" '"日" (U+65E5)' "$tmp/err"

# A connection that sends nothing: after --timeout the search ends with an error naming the
# host, exit 1, and the row found before stays printed.
start_server hold_second_item.case
lotquery --timeout 0.5 --format tsv vase
stop_server
expect_eq "timeout exit" 1 "$status"
expect_eq "timeout keeps rows" "11" "$(tail -n +2 "$tmp/out" | cut -f1)"
expect_has "timeout error" "ERROR: the server sent nothing for 0.5 seconds; the search was stopped (item host $GAVELRY_ITEM_HOST)" "$tmp/err"
expect_has "timeout summary" "1 item shown, 1 item page read (0 without a title) in" "$tmp/err"

# A server that resets each connection right after its reply, or at once: every reset ends its
# reply there and then, never after the timeout. Under Wine these resets went unannounced in up
# to all of 16 runs (platform/event_window.h); eight runs of each.
for round in 1 2 3 4 5 6 7 8; do
  start_server reset_after_reply.case
  lotquery --timeout 5 --format tsv vase
  stop_server
  expect_eq "reset after the reply, run $round: exit" 0 "$status"
  expect_eq "reset after the reply, run $round: rows" "$(printf '11\n12')" "$(tail -n +2 "$tmp/out" | cut -f1)"
  start_server reset_at_once.case
  lotquery --timeout 5 --format tsv vase
  stop_server
  expect_eq "reset at once, run $round: exit" 0 "$status"
  if grep -q "sent nothing" "$tmp/err"; then fail "reset at once, run $round: waited for the timeout"; fi
done

# A reader that goes away (head -1 takes the header) stops the search at the next row, long
# before the timeout.
start_server first_item_late.case
"${RUNNER[@]}" "$LOTQUERY" --timeout 20 --format tsv vase 2> "$tmp/err" | head -n 1 > "$tmp/out"
status=${PIPESTATUS[0]}
stop_server
expect_eq "closed output exit" 1 "$status"
expect_has "closed output summary" "stopped: standard output was closed" "$tmp/err"
expect_eq "closed output requests" 2 "$(grep -c 'ViewItem' "$tmp/requests")"  # item 12 asked for, never waited for

# Without --trace an error names the host and port it was about; one summary line ends the run.
GAVELRY_SEARCH_HOST=127.0.0.1:1 lotquery vase
expect_has "error names its host" "DOWN Try again later (search host 127.0.0.1:1)" "$tmp/err"
start_server two_items.case
lotquery vase
stop_server
expect_eq "summary is the last line" "2 items shown, 2 item pages read (0 without a title)" "$(tail -n 1 "$tmp/err" | sed 's/ in [0-9.]* s$//')"
expect_has "feedback heading" "Feedback  Title" "$tmp/out"

# csv (RFC 4180: CRLF, quoted fields) and JSON with a price too large for a number.
start_server csv_titles.case
lotquery --format csv vase
stop_server
expect_eq "csv exit" 0 "$status"
expect_eq "csv output" "$(printf 'itemNumber,title,price,bids,minutesLeft,endDate,feedback\r\n11,"Vase, \xe2\x80\x9cblue\xe2\x80\x9d ""old""",1234.50,2,45,20011220,57\r\n12,Big jug,inf,0,45,20011219,3\r\n')" "$(cat "$tmp/out")"
start_server csv_titles.case
lotquery --format json vase
stop_server
expect_has "json null price" '{"title": "Big jug", "price": null, "bids": 0,' "$tmp/out"
if grep -qiE 'inf|nan' "$tmp/out"; then fail "json writes inf or nan"; cat "$tmp/out" >&2; fi

# Control bytes in a title reach no terminal: U+FFFD in table, tsv and csv; escaped in JSON.
for format in table tsv csv json; do
  start_server control_title.case
  lotquery --format "$format" vase
  stop_server
  expect_eq "control bytes $format exit" 0 "$status"
  if LC_ALL=C grep -q $'[\x01\x07\x1b\x7f]' "$tmp/out"; then fail "control bytes reach the $format output"; od -c "$tmp/out" >&2; fi
done
expect_has "control bytes escaped in json" '"title": "Vase\u001b]0;owned\u0007 \u0001\u007f end"' "$tmp/out"
start_server control_title.case
lotquery --format tsv vase
stop_server
expect_has "control bytes replaced" "$(printf '11\tVase\xef\xbf\xbd]0;owned\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd end\t')" "$tmp/out"

# Line ends, byte by byte: on Windows every format ends its lines with CRLF, as its text files do;
# natively with LF, but csv, which has CRLF everywhere (RFC 4180). No other CR, and no escape byte.
for format in table tsv csv json; do
  start_server two_items.case
  lotquery --format "$format" vase
  stop_server
  expect_eq "$format line ends: exit" 0 "$status"
  lines="$([ "$format" = json ] && echo 2 || echo 3)"
  expect_eq "$format line ends: lines" "$lines" "$(wc -l < "$tmp/out" | tr -d ' ')"
  expect_eq "$format line ends: the file ends with its last line's end" "0a" "$(tail -c 1 "$tmp/out" | od -An -tx1 | tr -d ' ')"
  crlf="$([ ${#RUNNER[@]} -gt 0 ] || [ "$format" = csv ] && echo "$lines" || echo 0)"
  expect_eq "$format line ends: lines ending in CRLF" "$crlf" "$(grep -c $'\r$' "$tmp/out")"
  expect_eq "$format line ends: no other CR" 0 "$(sed 's/\r$//' "$tmp/out" | grep -c $'\r')"
  if LC_ALL=C grep -q $'\x1b' "$tmp/out"; then fail "$format: an escape byte in the output"; od -c "$tmp/out" >&2; fi
done
# The progress line goes to a console only: a file of standard error holds the summary alone.
start_server two_items.case
lotquery vase
stop_server
expect_eq "standard error in a file: the summary line alone" "2 items shown, 2 item pages read (0 without a title)" \
  "$(tr -d '\r' < "$tmp/err" | sed 's/ in [0-9.]* s$//')"

# The table of a search with long titles to a file: whole rows; and cut to 79 columns, what a
# console or terminal 80 columns wide shows of it (the titles cut, never the columns before them).
start_server long_titles.case
lotquery --format table vase
stop_server
expect_has "a file: the title whole" "Antique Weller Vase L@@K signed and dated, from a house clearance in Zanesville" "$tmp/out"
cut -c 1-79 < "$tmp/out" | tr -d '\r' | sed 's/ *$//' > "$tmp/cut"

# Natively, what a terminal receives: the progress line drawn with carriage returns and blanks, no
# escape byte, and once a terminal has applied the carriage returns, the rows and the summary
# alone, with no trace of the progress line. script(1) gives lotquery a terminal (80 columns,
# as it has no size of its own here).
if [ ${#RUNNER[@]} -eq 0 ]; then
  start_server long_titles.case
  script -qec "'$LOTQUERY' vase" /dev/null > "$tmp/terminal" 2>&1 < /dev/null
  stop_server
  if LC_ALL=C grep -q $'\x1b' "$tmp/terminal"; then fail "terminal: an escape byte"; od -c "$tmp/terminal" | head -n 20 >&2; fi
  expect_has "terminal: the progress line shown" "Waiting for the server to respond" "$tmp/terminal"
  # Each line as a terminal shows it: what follows a carriage return is written over what precedes.
  LC_ALL=C awk '{
      sub(/\r$/, ""); n = split($0, part, "\r"); shown = ""
      for (i = 1; i <= n; i++) shown = length(part[i]) >= length(shown) ? part[i] : part[i] substr(shown, length(part[i]) + 1)
      sub(/ +$/, "", shown); print shown
    }' "$tmp/terminal" > "$tmp/terminal.shown"
  expect_eq "terminal: the rows within 79 columns and the summary, nothing of the progress line" \
    "$(cat "$tmp/cut"; echo "3 items shown, 3 item pages read (0 without a title)")" \
    "$(sed 's/ in [0-9.]* s$//' "$tmp/terminal.shown")"
fi

# What a Windows console 80 columns wide shows of a search: the table's rows within 79 columns (the
# long titles cut, the short one whole), the progress line gone without a trace, and no escape byte
# or "[K" on the screen. console_screen.exe runs lotquery.exe in a console of its own and reads the
# console's screen buffer back.
if [ "${RUNNER[0]:-}" = wine ]; then
  screen_exe="$(dirname "$LOTQUERY")/console_screen.exe"
  if [ ! -f "$screen_exe" ]; then
    fail "console_screen.exe is missing beside lotquery.exe: $screen_exe"
  else
    start_server long_titles.case
    "${RUNNER[@]}" "$screen_exe" "$(winepath -w "$tmp/screen")" 80 "$(winepath -w "$LOTQUERY") vase" > "$tmp/screen.out" 2>&1 ||
      fail "console_screen.exe: $(tail -n 3 "$tmp/screen.out")"
    stop_server
    expect_eq "console: lotquery.exe's exit" "exit 0" "$(tail -n 1 "$tmp/screen")"
    sed '$d' "$tmp/screen" > "$tmp/screen.text"
    if LC_ALL=C grep -q $'\x1b' "$tmp/screen.text" || grep -qF '[K' "$tmp/screen.text"; then
      fail "console: an escape sequence on the screen"; od -c "$tmp/screen.text" | head -n 20 >&2
    fi
    expect_eq "console: the widest line" 79 "$(LC_ALL=C awk '{ if (length($0) > w) w = length($0) } END { print w }' "$tmp/screen.text")"
    expect_eq "console: the table's rows, cut to 79 columns, and the summary" \
      "$(cat "$tmp/cut"; echo "3 items shown, 3 item pages read (0 without a title)")" \
      "$(sed 's/ in [0-9.]* s$//' "$tmp/screen.text")"
    expect_has "console: a short title whole" "  Vase" "$tmp/screen.text"
  fi
fi

lotquery --version
expect_eq "version exit" 0 "$status"
grep -qxE 'lotquery [0-9]+\.[0-9]+\.[0-9]+' "$tmp/out" || { fail "version line"; cat "$tmp/out" >&2; }

finish_checks "lotquery search checks"
