#!/usr/bin/env bash
# lotscope.exe under Wine + Xvfb, driven from outside by guidrive.exe as a user would drive it:
# start-up and the ways out, the category file, settings seen in request lines, searches of a
# fixed part of the 2001 auctions checked cell by cell against the catalog, the viewer's
# addresses in the site's log, the layout, the splitter under real mouse drags, Enter, and Stop,
# Search during a search, an item cut at its limit and closing during a search against the
# scripted server.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
HERE="$GUI_DIR/lotscope"
EXPECT="$LINUX_BIN/catalog_expect"
export_ids "$GAVELRY_ROOT/lotscope/resource.h"
require "$WIN_BIN/lotscope.exe" "$WIN_BIN/guidrive.exe" "$WIN_BIN/help/help.html" "$LINUX_BIN/lotsite" \
  "$LINUX_BIN/wire_serve" "$EXPECT" "$DATA_2001"
NOW_2001=1008806401              # 2001-12-20 00:00:01, the site's frozen clock
CLOCK_2001="2001-12-20 00:00:01"
ART="$GAVELRY_ARTIFACTS"

# A Unix path as the programs under Wine name it.
export LOTSCOPE; LOTSCOPE="$(winpath "$WIN_BIN/lotscope.exe")"

# A case: its own folder as the working directory, with the category file given ("-": none).
lotscope_case() {  # NAME CATEGORY_FILE|-
  new_case "$1"
  [ "$2" = "-" ] || cp "$2" "$CASE_DIR/category"
}
# Lines of the driver's output between "== NAME" and the next "== " marker.
section() { tr -d '\r' < "$CASE_DIR/drive.out" | awk -v want="== $1" '$0 == want {on = 1; next} /^== / {on = 0} on'; }
# Search, wait for its end, and print the rows in a section of that name.
search_rows() {
  printf '%s\n' 'click id:${IDC_SEARCH}' 'wait-status "End of search" 120000' "echo == $1" 'print rows id:${IDC_RESULTS}' 'echo == end'
}

# --- The dialogs' font and texts under Wine: label_fit.exe makes both dialogs from the templates
# in lotscope.exe and checks that GDI picked "MS Sans Serif", that every label, check box and
# button text fits its control, that the drop-down lists show their letters whole and that the
# date pickers are as wide as a date with a four-digit year asks.
require "$WIN_BIN/label_fit.exe"
new_case label-fit
if ! (cd "$CASE_DIR" && wine "$WIN_BIN/label_fit.exe" lotscope "$LOTSCOPE" > fit.out 2> fit.err); then
  fail "lotscope's texts in the font GDI picks: $(grep -h '^FAIL\|usage' "$CASE_DIR/fit.out" "$CASE_DIR/fit.err" | tr -d '\r' | head -n 5)"
fi

# A catalog of a fixed part of the 2001 auctions, its category file, and the site serving it for
# the whole run; each case looks at the lines its own steps added to the site's request log.
new_case site
catalog_2001
SITE_DB="$CATALOG_2001"
CATEGORY_2001="$CASE_DIR/category-2001"
"$LINUX_BIN/lotsite" categories --db "$SITE_DB" > "$CATEGORY_2001"
start_lotsite "$SITE_DB" --clock "$CLOCK_2001"
SITE_LOG="$CASE_DIR/site.log"
SITE_HOST="$SITE_ADDRESS"
log_mark() { wc -l < "$SITE_LOG"; }
log_since() { tail -n "+$(($1 + 1))" "$SITE_LOG"; }

# --- Start-up: category mode, the lists, the columns, the About box two ways, the menu's Exit.
home_mark=$(log_mark)
lotscope_case startup "$CATEGORY_2001"; drive <<EOF
start \${LOTSCOPE}
window "title:Gavelry (TM)" 30000
echo == mode
print text id:${IDC_MODE}
print text id:${IDC_KEYWORDS_LABEL}
print visible id:${IDC_LISTING_KIND}
print visible id:${IDC_KEYWORDS}
print visible id:${IDC_SEARCH_DESCRIPTIONS}
print text id:${IDC_MAX_HITS}
print selection id:${IDC_CATEGORY}
print selection id:${IDC_LISTING_KIND}
print status
echo == listing kinds
print items id:${IDC_LISTING_KIND}
echo == categories
print items id:${IDC_CATEGORY}
echo == columns
print columns id:${IDC_RESULTS}
echo == end
screenshot $(winpath "$ART/startup-category-mode.png")
click id:${IDC_MODE}
echo == keyword mode
print text id:${IDC_MODE}
print text id:${IDC_KEYWORDS_LABEL}
print visible id:${IDC_LISTING_KIND}
print visible id:${IDC_KEYWORDS}
print visible id:${IDC_SEARCH_DESCRIPTIONS}
echo == end
screenshot $(winpath "$ART/keyword-mode.png")
syscommand ${IDM_ABOUTBOX}
window title:Gavelry 10000
click id:${IDOK}
window "title:Gavelry (TM)" 5000
command ${ID_HELP_ABOUT}
window title:Gavelry 10000
echo == about
print text id:${IDC_STATIC}:2
echo == end
click id:${IDOK}
window "title:Gavelry (TM)" 5000
command ${ID_FILE_EXIT}
wait-exit 15000
EOF
expect_eq "start-up mode" "$(printf 'Keyword Search\n\n1\n0\n0\n100\n0\n0\n')" "$(section mode)"
expect_eq "listing kinds" "$(printf 'Ending Today\nNew Today\nList All Items\nGoing, Going,  Gone\nCompleted')" "$(section 'listing kinds')"
expect_eq "categories: a blank item, then the file's names in order" "$(printf '\n'; awk '{print $1}' "$CATEGORY_2001")" "$(section categories)"
expect_eq "columns" "$(printf 'Item Description\t265\nPrice\t60\nBid Count\t80\nTime To End\t100\nEnd Date\t80\nSeller'"'"'s Rank\t80\nItem ID\t80')" "$(section columns)"
expect_eq "keyword mode" "$(printf 'Category Search\nKeywords\n0\n1\n1')" "$(section 'keyword mode')"
expect_eq "About box" "Gavelry" "$(section about)"
expect_in "Exit ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
expect_in "the viewer opens the home page" "GET / HTTP/1.1" "$(log_since "$home_mark")"

# --- The ways out: Escape and the close box end the process like Exit.
for way in "press main escape" "close"; do
  lotscope_case "ending-${way// /-}" "$CATEGORY_2001"; drive <<EOF
start \${LOTSCOPE}
window "title:Gavelry (TM)" 30000
$way
wait-exit 15000
EOF
  expect_in "$way ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
done

# --- The About box by real keys: Enter presses its OK button and Escape closes it, the dialog
# below taking neither; then, four times over, About, Escape, a real click on the first control
# and the keys End and q (once seen to end the program without a window manager): the dialog
# stays, and Escape in the dialog itself still ends the program.
lotscope_case about-keys "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'command ${ID_HELP_ABOUT}' 'window title:Gavelry 10000' \
    'key enter' 'window "title:Gavelry (TM)" 5000' 'sync' 'echo == enter' 'print enabled main' 'print visible main' 'echo == end'
  for round in 1 2 3 4; do
    printf '%s\n' 'command ${ID_HELP_ABOUT}' 'window title:Gavelry 10000' 'key escape' 'wait-gone title:Gavelry 5000' 'window "title:Gavelry (TM)" 5000' \
      'mouse-click id:${IDC_LISTING_KIND}' 'key 35' 'key 81' 'sleep 300' "echo == round $round" 'print enabled main' 'print visible main' \
      'print selection id:${IDC_LISTING_KIND}' 'echo == end'
  done
  printf '%s\n' 'press main escape' 'wait-exit 15000'
)
expect_eq "Enter in the About box closes it; the dialog stays" "$(printf '1\n1')" "$(section enter)"
for round in 1 2 3 4; do
  expect_eq "About, Escape, click, End and q, round $round: the dialog stays and took the keys" "$(printf '1\n1\n4')" "$(section "round $round")"
done
expect_in "Escape in the dialog still ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"

# --- The category file: the variants of lotscope's reader; each box is shown and closed in turn.
variants="$ART/category-variants"; mkdir -p "$variants"
: > "$variants/empty"
for i in $(seq 2005); do echo "Category_$i $i"; done > "$variants/2005-entries"
category_case() {  # NAME FILE BOXES MESSAGE ITEMS
  lotscope_case "category-$1" "$2"; drive < <(
    echo 'start ${LOTSCOPE}'
    for _ in $(seq "$3"); do echo "expect-error \"$4\" 30000"; done
    printf '%s\n' 'window "title:Gavelry (TM)" 30000' 'expect-no-error 1000' 'echo == items' 'print items id:${IDC_CATEGORY}' \
      'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000')
  expect_eq "category file $1: items of the category list" "$5" "$(section items | wc -l)"
}
category_case missing - 1 "Could not load the category file" 1
category_case empty "$variants/empty" 0 "" 1
category_case limit "$variants/2005-entries" 5 "Maximum supported categories are 2000" 2001

# --- A keyword search of the 2001 data, then the filters one by one, each checked row by row and
# cell by cell against the catalog; the settings' request lines in the site's log.
keyword="$("$EXPECT" "$SITE_DB" $NOW_2001 pick 20)" || { echo "no keyword to search for" >&2; exit 1; }
KEYWORD_UPPER="$(tr '[:lower:]' '[:upper:]' <<<"$keyword")"
search_rows() {  # NAME: Search, wait for its end, print the rows in a section NAME
  printf '%s\n' 'click id:${IDC_SEARCH}' 'wait-status "End of search" 120000' "echo == $1" 'print rows id:${IDC_RESULTS}' 'echo == end'
}
mark=$(log_mark)
lotscope_case keyword-search "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:${IDC_MODE}' 'enter id:${IDC_MAX_HITS} 500' \
    "set-text id:${IDC_KEYWORDS} $KEYWORD_UPPER"
  search_rows plain
  echo "screenshot $(winpath "$ART/results.png")"
  printf '%s\n' 'enter id:${IDC_MAX_PRICE} 20' 'enter id:${IDC_SELLER_RELIABILITY} 50'
  search_rows "price and feedback"
  printf '%s\n' 'enter id:${IDC_MAX_PRICE} ""' 'enter id:${IDC_SELLER_RELIABILITY} ""' 'enter id:${IDC_MINUTES_TO_END} 1440'
  search_rows minutes
  printf '%s\n' 'enter id:${IDC_MINUTES_TO_END} ""' 'click id:${IDC_SEARCH_WITH_DATES}' 'set-date id:${IDC_START_DATE} 12/21/2001' 'set-date id:${IDC_END_DATE} 12/23/2001'
  search_rows dates
  printf '%s\n' 'click id:${IDC_SEARCH_WITH_DATES}'
  search_rows "dates off"
  printf '%s\n' 'click id:${IDC_SEARCH_DESCRIPTIONS}' 'enter id:${IDC_MAX_PRICE} 12.50'
  search_rows "price 12.50 and descriptions"
  printf '%s\n' 'enter id:${IDC_MAX_PRICE} ""'
  search_rows "price emptied"
  printf '%s\n' 'command ${ID_FILE_EXIT}' 'wait-exit 15000'
)
all_rows="$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope)"
[ -n "$all_rows" ] || fail "the keyword $keyword matches nothing in the catalog"
expect_eq "keyword rows" "$all_rows" "$(section plain)"
expect_eq "rows under Max Price 20 and Seller Reliability 50" \
  "$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --max-price 20 --min-feedback 50)" "$(section 'price and feedback')"
expect_eq "rows under minutes to end 1440" \
  "$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --max-minutes 1440)" "$(section minutes)"
date_rows="$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --from 20011221 --to 20011223)"
[ -n "$date_rows" ] || fail "no item of $keyword ends between 12/21/2001 and 12/23/2001"
expect_eq "rows between the pickers' dates (four-digit years)" "$date_rows" "$(section dates)"
expect_eq "rows with Search with Dates off" "$all_rows" "$(section 'dates off')"
requests="$(log_since "$mark" | grep 'results.html.*skip=0')"
expect_eq "keyword searches" 7 "$(grep -c . <<<"$requests")"
first="$(sed -n 1p <<<"$requests")"
expect_in "first request" "query=$KEYWORD_UPPER&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=500&maxRecordsPerPage=100&skip=0" "$first"
expect_in "Max Price 20" "&maxPrice=20.000000&" "$(sed -n 2p <<<"$requests")"
expect_in "Max Price emptied" "&maxPrice=0.000000&" "$(sed -n 3p <<<"$requests")"
expect_in "Max Price 12.50 reads as dollars and cents" "&maxPrice=12.500000&" "$(sed -n 6p <<<"$requests")"
expect_in "Search Descriptions" "&titleonly=n&" "$(sed -n 6p <<<"$requests")"
expect_in "Max Price emptied again" "&maxPrice=0.000000&textonly=y&titleonly=n&" "$(sed -n 7p <<<"$requests")"

# --- A category listing of the 2001 data against the catalog; "Completed" is listing kind 4.
read -r category_entry category_number < <("$EXPECT" "$SITE_DB" $NOW_2001 pick-category "$CATEGORY_2001") ||
  { echo "FAIL: no category to list" >&2; exit 1; }
category_index=$((category_entry + 1))  # the list's blank first item comes before the entries
mark=$(log_mark)
lotscope_case listing "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'enter id:${IDC_MAX_HITS} 500' \
    "select id:${IDC_CATEGORY} $category_index" 'select id:${IDC_LISTING_KIND} 2'
  search_rows listing
  printf '%s\n' 'select id:${IDC_LISTING_KIND} 4' 'click id:${IDC_SEARCH}' 'wait-status "End of search" 120000' 'select id:${IDC_CATEGORY} 0' 'click id:${IDC_SEARCH}' \
    'expect-error "Please pick a specific category for the search"' 'command ${ID_FILE_EXIT}' 'wait-exit 15000'
)
expect_eq "listing rows" "$("$EXPECT" "$SITE_DB" $NOW_2001 listing "$category_number" lotscope)" "$(section listing)"
listings="$(log_since "$mark" | grep '/aw/listings/')"
expect_in "List All Items" "GET /aw/listings/list/category$category_number/page1.html" "$listings"
expect_in "Completed is kind 4" "GET /aw/listings/completed/category$category_number/page1.html" "$listings"

# --- The viewer: nothing opens without a selection; a real double-click on a row opens its
# item's page (seen in the site's log); after Max Hits is lowered the list keeps only the rows
# whose results the arrays still hold.
mark=$(log_mark)
row_item() { sed -n "$(($1 + 1))p" <<<"$all_rows" | cut -f7; }  # ROW: its item number
export SITE_LOG_WINE; SITE_LOG_WINE="$(winpath "$SITE_LOG")"
lotscope_case viewer "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'resize 718 450' \
    "wait-lines \${SITE_LOG_WINE} $((mark + 1)) 10000" \
    'echo == before' 'mouse-double-click id:${IDC_RESULTS} 100 60' 'echo == end' \
    'click id:${IDC_MODE}' 'enter id:${IDC_MAX_HITS} 500' "set-text id:\${IDC_KEYWORDS} $keyword"
  search_rows rows
  printf '%s\n' 'echo == row 0' 'mouse-double-click id:${IDC_RESULTS} 0' \
    "wait-text \${SITE_LOG_WINE} \"ViewItem&item=$(row_item 0) HTTP/1.1\" 10000" 'echo == lowered' \
    'enter id:${IDC_MAX_HITS} 10' 'expect-row-count id:${IDC_RESULTS} 10' 'mouse-double-click id:${IDC_RESULTS} 5' \
    "wait-text \${SITE_LOG_WINE} \"ViewItem&item=$(row_item 5) HTTP/1.1\" 10000" 'echo == help' 'command ${ID_HELP_HELP}' \
    'expect-no-error 1000' 'command ${ID_FILE_EXIT}' 'wait-exit 15000'
)
viewer_log="$(log_since "$mark" | grep 'HTTP/1')"
expect_eq "the viewer's requests: the home page, then the two rows' items" "$(printf '%s\n' 'GET / HTTP/1.1' \
  "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=$(section rows | sed -n 1p | cut -f7) HTTP/1.1" \
  "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=$(section rows | sed -n 6p | cut -f7) HTTP/1.1")" "$viewer_log"

# --- Layout at a client height of 450, the splitter under real mouse drags, the category list's
# field and list heights through resizes, and Enter in every control that is neither a box nor a
# button doing nothing (no search, no mode switch, no closing).
lotscope_case layout "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'echo == dropped at start' 'print dropped id:${IDC_CATEGORY}' \
    'resize 718 450' 'echo == layout' \
    'print rect id:${IDC_RESULTS}' 'print rect id:${IDC_VIEWER}' 'print rect class:msctls_statusbar32' 'print rect id:${IDC_CATEGORY}' \
    'echo == drag' 'mouse-drag main 300 270 320' 'print rect id:${IDC_RESULTS}' 'print rect id:${IDC_VIEWER}' \
    'echo == no button' 'mouse-move main 300 320' 'mouse-move main 300 300' 'print rect id:${IDC_RESULTS}' \
    'echo == to the top limit' 'mouse-drag main 300 320 200 2' 'print rect id:${IDC_RESULTS}' 'print rect id:${IDC_VIEWER}' \
    'echo == to the bottom limit' 'mouse-drag main 300 230 345 2' 'print rect id:${IDC_RESULTS}' 'print rect id:${IDC_VIEWER}' \
    'echo == resized' 'resize 718 451' 'resize 718 450' 'print rect id:${IDC_RESULTS}' \
    'echo == dropped after resizes' 'print dropped id:${IDC_CATEGORY}' 'resize 500 300' 'print dropped id:${IDC_CATEGORY}' \
    'resize 718 450' 'echo == enter'
  for id in IDC_LISTING_KIND IDC_CATEGORY IDC_START_DATE IDC_END_DATE IDC_SEARCH_WITH_DATES IDC_RESULTS; do
    echo "press id:\${$id} enter"
  done
  printf '%s\n' 'click id:${IDC_MODE}'
  for id in IDC_SEARCH_DESCRIPTIONS; do echo "press id:\${$id} enter"; done
  printf '%s\n' 'expect-no-error 1000' 'print status' 'print text id:${IDC_MODE}' 'print checked id:${IDC_SEARCH_WITH_DATES}' \
    'print checked id:${IDC_SEARCH_DESCRIPTIONS}' 'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000'
)
expect_eq "layout at 718 x 450" "$(printf '0 120 718 142\n0 278 718 155\n0 420 718 30')" "$(section layout | head -n 3)"
expect_eq "category list: x 366 to the right edge" "366 12 352" "$(section layout | sed -n 4p | cut -d' ' -f1-3)"
expect_eq "drag to 320" "$(printf '0 120 718 192\n0 327 718 103')" "$(section drag)"
expect_eq "moving over the band without the button moves nothing" "0 120 718 192" "$(section 'no button')"
expect_eq "the band stops before the list would keep 100 pixels or less" "$(printf '0 120 718 102\n0 237 718 193')" "$(section 'to the top limit')"
expect_eq "the band stops before the viewer would keep 95 pixels or less" "$(printf '0 120 718 198\n0 333 718 97')" "$(section 'to the bottom limit')"
expect_eq "a size change lays out afresh" "0 120 718 142" "$(section resized)"
expect_eq "Enter outside the boxes and buttons does nothing" "$(printf '\nCategory Search\n0\n0')" "$(section enter)"
# The field keeps the height the system gave it at start (the layout's 12 is its place), and the
# list below it keeps room for ten rows or more.
read -r field0 dropped0 row0 <<< "$(section 'dropped at start')"
[ "${field0:-0}" -gt 12 ] && [ "$dropped0" -ge $((field0 + 10 * row0)) ] ||
  fail "category list at start: field, field and list, row: $(section 'dropped at start')"
while read -r field dropped row; do
  expect_eq "category field after a resize" "$field0" "$field"
  [ "$dropped" -ge $((field + 10 * row)) ] || fail "category list after a resize: $dropped high for rows of $row"
done <<< "$(section 'dropped after resizes')"

# --- Against the scripted server: Stop, Search during a search, an item page cut at its limit
# with a late rest, closing during a search, and a refused connection.
CLI_CASES="$GAVELRY_ROOT/tests/lotquery/cli/search_cases"
# The viewer's home page stays with the site, so that only the engine talks to the scripted server.
export GAVELRY_HOME_URL="http://$SITE_HOST/"
# --- The keyboard against the scripted server, with real keys: Enter in the boxes starts the
# search of the mode shown (Search is the default button) with the value of the box that has the
# focus, and Max Price takes dollars and cents.
lotscope_case enter "$CATEGORY_2001"; start_wire_case "$HERE/cases/prices.case"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} vase' \
    'press id:${IDC_KEYWORDS} enter' 'wait-status "End of search" 20000' \
    'mouse-click id:${IDC_MAX_PRICE}' 'type 5.99' 'key enter' 'wait-status "End of search" 20000' 'echo == priced' \
    'print text id:${IDC_MAX_PRICE}' 'print rows id:${IDC_RESULTS}' 'echo == end' \
    'set-text id:${IDC_MAX_HITS} ""' 'mouse-click id:${IDC_MAX_HITS}' 'type 2' 'key enter' 'wait-status "End of search" 20000' \
    'click id:${IDC_MODE}' 'select id:${IDC_CATEGORY} 1' 'press id:${IDC_SELLER_RELIABILITY} enter' 'wait-status "End of search" 20000' \
    'echo == listed' 'print rows id:${IDC_RESULTS}' 'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000')
stop_wire_case
results='GET /cgi-bin/texis/ebay/results.html?query=vase&cobrandpartner=&minPrice=0.000000&maxPrice=%s&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=%s&maxRecordsPerPage=100&skip=0\\n'
expect_eq "Enter in the boxes: keyword searches with the box's values" "$(printf "$results\n" 10000000000000.000000 100 5.990000 100 5.990000 2)" \
  "$(grep -F 'results.html' "$CASE_DIR/requests")"
expect_eq "Max Price 5.99 keeps the \$5.95 and \$5.99 items" "$(printf '5.99\nUnder\nAt')" "$(section priced | cut -f1)"
expect_eq "Enter in category mode lists the category" "$(printf 'Under\nAt')" "$(section listed | cut -f1)"
expect_in "Enter in category mode: the listing request" "GET /aw/listings/" "$(grep -F 'listings' "$CASE_DIR/requests" | head -n 1)"

# The number boxes take typed digits only; a Max Hits text without a number (pasted) keeps the
# count, and the box shows it again.
lotscope_case number-boxes "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:${IDC_MODE}' \
    'set-text id:${IDC_MAX_HITS} ""' 'mouse-click id:${IDC_MAX_HITS}' 'type a2b' 'mouse-click id:${IDC_SELLER_RELIABILITY}' 'type x7.' \
    'mouse-click id:${IDC_MINUTES_TO_END}' 'type -90' 'mouse-click id:${IDC_KEYWORDS}' 'echo == digits' 'print text id:${IDC_MAX_HITS}' \
    'print text id:${IDC_SELLER_RELIABILITY}' 'print text id:${IDC_MINUTES_TO_END}' 'echo == end' \
    'set-text id:${IDC_MAX_HITS} ""' 'clipboard abc' 'mouse-click id:${IDC_MAX_HITS}' 'key ctrl+v' 'mouse-click id:${IDC_KEYWORDS}' \
    'echo == kept' 'print text id:${IDC_MAX_HITS}' 'print status' 'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000')
expect_eq "the number boxes take digits only" "$(printf '2\n7\n90')" "$(section digits)"
expect_eq "a Max Hits text without a number keeps the count" "$(printf '2\nMax Hits takes a whole number: kept 2')" "$(section kept)"

# The menus by Alt and their letters: Help's About, File's Exit.
lotscope_case menu-keys "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'focus id:${IDC_MAX_HITS}' \
    'key alt+h' 'key a' 'window title:Gavelry 10000' 'key escape' 'wait-gone title:Gavelry 5000' 'window "title:Gavelry (TM)" 5000' \
    'focus id:${IDC_MAX_HITS}' 'key alt+f' 'key x' 'wait-exit 15000')
expect_in "Alt+H, a opens the About box; Alt+F, x: the File menu's Exit ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"

lotscope_case stop "$CATEGORY_2001"; start_wire_case "$CLI_CASES/hold_second_item.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} vase' 'click id:${IDC_SEARCH}' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'click id:${IDC_STOP}' 'expect-status "Search stopped."' 'sleep 1000' 'echo == rows' 'print rows id:${IDC_RESULTS}' 'echo == end' \
  'command ${ID_FILE_EXIT}' 'wait-exit 15000')
stop_wire_case
expect_eq "Stop keeps the rows found" "$(printf 'Blue vase\t11')" "$(section rows | cut -f1,7)"
expect_eq "Stop: no request after it" "$(printf '%s\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=11\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\n')" "$(tail -n 2 "$CASE_DIR/requests")"

lotscope_case search-during-search "$CATEGORY_2001"; start_wire_case "$HERE/cases/search_during_search.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} first' 'click id:${IDC_SEARCH}' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'set-text id:${IDC_KEYWORDS} second' 'click id:${IDC_SEARCH}' 'wait-status "End of search" 30000' 'sleep 1500' 'echo == rows' \
  'print rows id:${IDC_RESULTS}' 'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000')
stop_wire_case
expect_eq "Search during a search: only the new search's rows" "Second one" "$(section rows | cut -f1)"

lotscope_case cut-item "$CATEGORY_2001"; start_wire_case "$HERE/cases/cut_item_then_late_rest.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} long' 'click id:${IDC_SEARCH}' 'wait-status "End of search" 30000' 'sleep 2000' \
  'echo == rows' 'print rows id:${IDC_RESULTS}' 'echo == end' 'command ${ID_FILE_EXIT}' 'wait-exit 15000')
stop_wire_case
expect_eq "an item cut at its limit, then its late rest: each item once" "$(printf 'Long page\nNext page')" "$(section rows | cut -f1)"

lotscope_case close-during-search "$CATEGORY_2001"; start_wire_case "$CLI_CASES/hold_second_item.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} vase' 'click id:${IDC_SEARCH}' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'close' 'wait-exit 15000')
stop_wire_case
expect_in "closing during a search ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
expect_eq "closing during a search: nothing of it runs afterwards" "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\\n" "$(tail -n 1 "$CASE_DIR/requests")"

point_hosts_at 127.0.0.1:1
lotscope_case refused "$CATEGORY_2001"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:${IDC_MODE}' 'set-text id:${IDC_KEYWORDS} vase' 'click id:${IDC_SEARCH}' \
  'expect-error "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN" 30000' 'expect-no-error 1000' \
  'command ${ID_FILE_EXIT}' 'wait-exit 15000')

# --- Against a fast site: Stop and Search during a search, with real input and sent clicks.
source "$GUI_DIR/fast_site.sh"
FAST_NEW_CASE=new_case
FAST_START="$(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:${IDC_MODE}')"
FAST_KEYWORDS=id:${IDC_KEYWORDS} FAST_HITS=id:${IDC_MAX_HITS} FAST_SEARCH=id:${IDC_SEARCH} FAST_STOP=id:${IDC_STOP} FAST_LIST=id:${IDC_RESULTS}
FAST_STOP_TEXT="Search stopped."
FAST_ROWS_OF() { "$EXPECT" "$FAST_DB" "$FAST_NOW" keyword "$1" lotscope; }
fast_site_cases

# The rows on the screen as they arrive, at any speed of the site.
source "$GUI_DIR/rows_painted.sh"
rows_painted_cases

gui_finish lotscope
