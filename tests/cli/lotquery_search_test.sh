#!/usr/bin/env bash
# Command-line checks of lotquery's searches against the scripted server: output formats, the
# trace, request lines, exit statuses and Ctrl-C.
# usage: lotquery_search_test.sh LOTQUERY WIRE_SERVE [RUNNER...]   (e.g. RUNNER = wine)
set -u
LOTQUERY="$1"; WIRE="$2"; shift 2
RUNNER=("$@")
CASES="$(cd "$(dirname "$0")" && pwd)/search_cases"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() {  # name expected actual
  if [ "$2" != "$3" ]; then fail "$1"; diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") >&2; fi
}
expect_has() {  # name needle file
  grep -qF -- "$2" "$3" || { fail "$1: no line with '$2'"; cat "$3" >&2; }
}

start_server() {  # CASE: serves it, points the three hosts at it
  rm -f "$tmp/in"; mkfifo "$tmp/in"
  "$WIRE" "$CASES/$1" < "$tmp/in" > "$tmp/server.out" 2> "$tmp/server.err" &
  SERVER=$!
  exec 7> "$tmp/in"
  for _ in $(seq 200); do grep -q '^listening' "$tmp/server.out" && break; sleep 0.02; done
  local address; address="$(sed -n 's/^listening on //p' "$tmp/server.out")"
  export GAVELRY_SEARCH_HOST="$address" GAVELRY_ITEM_HOST="$address" GAVELRY_LISTINGS_HOST="$address"
}
stop_server() {  # leaves the request lines received in $tmp/requests
  exec 7>&-
  wait "$SERVER"
  tail -n +2 "$tmp/server.out" > "$tmp/requests"
}
lotquery() { "${RUNNER[@]}" "$LOTQUERY" "$@" > "$tmp/out" 2> "$tmp/err"; status=$?; }

# tsv: a header, then the seven fields of each item as the engine read them.
start_server two_items.case
lotquery --format tsv blue vase
stop_server
expect_eq "tsv exit" 0 "$status"
expect_eq "tsv output" "$(printf 'itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\n11\tBlue vase \xe2\x80\x9csigned\xe2\x80\x9d\t1234.50\t12\t3180\t20011220\t57\n12\tGreen jug\t7.00\t0\t45\t20011219\t3')" "$(cat "$tmp/out")"
expect_eq "request lines" "$(printf '%s\n' \
  'GET /cgi-bin/texis/ebay/results.html?query=blue+vase&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=200&maxRecordsPerPage=100&skip=0\n' \
  'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=11\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\n')" "$(cat "$tmp/requests")"

# json: one object a line with the seven fields; filters set as the window program sets them.
start_server two_items.case
lotquery --format json --max-price 100 --flavor lotscope --descriptions "AT&T" 100%
stop_server
expect_eq "json exit" 0 "$status"
expect_eq "json output" '{"title": "Green jug", "price": 7, "bids": 0, "itemNumber": 12, "minutesLeft": 45, "endDate": 20011219, "feedback": 3}' "$(cat "$tmp/out")"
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

# Ctrl-C: Stop runs, what was found so far stays printed, exit 130. (Signals reach native runs.)
if [ ${#RUNNER[@]} -eq 0 ]; then
  start_server hold_second_item.case
  "$LOTQUERY" --trace --format tsv vase > "$tmp/out" 2> "$tmp/err" &
  client=$!
  for _ in $(seq 250); do grep -q '(1/2)' "$tmp/err" 2>/dev/null && break; sleep 0.02; done
  kill -INT "$client"
  wait "$client"; status=$?
  stop_server
  expect_eq "interrupt exit" 130 "$status"
  expect_eq "interrupt results" "11" "$(tail -n +2 "$tmp/out" | cut -f1)"
  expect_has "interrupt stops" '{"status": "Search stopped by user"}' "$tmp/err"
fi

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "lotquery search checks passed"
