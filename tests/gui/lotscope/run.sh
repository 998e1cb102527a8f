#!/usr/bin/env bash
# lotscope.exe under Wine + Xvfb, driven from outside by guidrive.exe as a user would drive it:
# start-up and the ways out, the category file, settings seen in request lines, searches of the
# 2001 data checked cell by cell against the catalog, the viewer's addresses in the site's log,
# the layout, the splitter under real mouse drags, Enter, and Stop, Search during a search, an
# item cut at its limit and closing during a search against the scripted server.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
HERE="$GUI_DIR/lotscope"
EXPECT="$LINUX_BIN/catalog_expect"
require "$WIN_BIN/lotscope.exe" "$WIN_BIN/guidrive.exe" "$WIN_BIN/help/help.html" "$LINUX_BIN/lotsite" \
  "$LINUX_BIN/wire_serve" "$EXPECT" "$DATA_2001/items-0.xml.gz"
NOW_2001=1008806401              # 2001-12-20 00:00:01, the site's frozen clock
CLOCK_2001="2001-12-20 00:00:01"
ART="$GAVELRY_ARTIFACTS"

expect_has() {  # NAME NEEDLE TEXT
  grep -qF -- "$2" <<<"$3" || gui_fail "$1: no line with '$2'"
}
# A Unix path as the programs under Wine name it.
winpath() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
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
  printf '%s\n' 'click id:1011' 'wait-status "End of search" 120000' "echo == $1" 'print rows id:1014' 'echo == end'
}

# --- The dialogs' font and texts under Wine: label_fit.exe makes both dialogs from the templates
# in lotscope.exe and checks that GDI picked "MS Sans Serif", that every label, check box and
# button text fits its control, that the drop-down lists show their letters whole and that the
# date pickers are as wide as a date with a four-digit year asks.
require "$WIN_BIN/label_fit.exe"
new_case label-fit
if ! (cd "$CASE_DIR" && wine "$WIN_BIN/label_fit.exe" lotscope "$LOTSCOPE" > fit.out 2> fit.err); then
  gui_fail "lotscope's texts in the font GDI picks: $(grep -h '^FAIL\|usage' "$CASE_DIR/fit.out" "$CASE_DIR/fit.err" | tr -d '\r' | head -n 5)"
fi

# The 2001 auctions in a catalog, its category file, and the site serving it for the whole run;
# each case looks at the lines its own steps added to the site's request log.
new_case site
SITE_DB="$CASE_DIR/auctions-2001.db"
CATEGORY_2001="$CASE_DIR/category-2001"
"$LINUX_BIN/lotsite" import --db "$SITE_DB" "$DATA_2001"/*.xml.gz > /dev/null || { echo "FAIL: import" >&2; exit 1; }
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
print text id:1012
print text id:1033
print visible id:1007
print visible id:1000
print visible id:1034
print text id:1004
print selection id:1001
print selection id:1007
print status
echo == listing kinds
print items id:1007
echo == categories
print items id:1001
echo == columns
print columns id:1014
echo == end
screenshot $(winpath "$ART/startup-category-mode.png")
click id:1012
echo == keyword mode
print text id:1012
print text id:1033
print visible id:1007
print visible id:1000
print visible id:1034
echo == end
screenshot $(winpath "$ART/keyword-mode.png")
syscommand 16
window title:Gavelry 10000
click id:1
window "title:Gavelry (TM)" 5000
command 32772
window title:Gavelry 10000
echo == about
print text id:-1:2
echo == end
click id:1
window "title:Gavelry (TM)" 5000
command 32771
wait-exit 15000
EOF
expect_eq "start-up mode" "$(printf 'Keyword Search\n\n1\n0\n0\n100\n0\n0\n')" "$(section mode)"
expect_eq "listing kinds" "$(printf 'Ending Today\nNew Today\nList All Items\nGoing, Going,  Gone\nCompleted')" "$(section 'listing kinds')"
expect_eq "categories: a blank item, then the file's names in order" "$(printf '\n'; awk '{print $1}' "$CATEGORY_2001")" "$(section categories)"
expect_eq "columns" "$(printf 'Item Description\t265\nPrice\t60\nBid Count\t80\nTime To End\t100\nEnd Date\t80\nSeller'"'"'s Rank\t80\nItem ID\t80')" "$(section columns)"
expect_eq "keyword mode" "$(printf 'Category Search\nKeywords\n0\n1\n1')" "$(section 'keyword mode')"
expect_eq "About box" "Gavelry" "$(section about)"
expect_has "Exit ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
expect_has "the viewer opens the home page" "GET / HTTP/1.1" "$(log_since "$home_mark")"

# --- The ways out: Escape and the close box end the process like Exit.
for way in "press main escape" "close"; do
  lotscope_case "ending-${way// /-}" "$CATEGORY_2001"; drive <<EOF
start \${LOTSCOPE}
window "title:Gavelry (TM)" 30000
$way
wait-exit 15000
EOF
  expect_has "$way ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
done

# --- The About box by real keys: Enter presses its OK button and Escape closes it, the dialog
# below taking neither; then, four times over, About, Escape, a real click on the first control
# and the keys End and q (once seen to end the program without a window manager): the dialog
# stays, and Escape in the dialog itself still ends the program.
lotscope_case about-keys "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'command 32772' 'window title:Gavelry 10000' \
    'key enter' 'window "title:Gavelry (TM)" 5000' 'sync' 'echo == enter' 'print enabled main' 'print visible main' 'echo == end'
  for round in 1 2 3 4; do
    printf '%s\n' 'command 32772' 'window title:Gavelry 10000' 'key escape' 'sleep 200' 'window "title:Gavelry (TM)" 5000' \
      'mouse-click id:1007' 'key 35' 'key 81' 'sleep 300' "echo == round $round" 'print enabled main' 'print visible main' \
      'print selection id:1007' 'echo == end'
  done
  printf '%s\n' 'press main escape' 'wait-exit 15000'
)
expect_eq "Enter in the About box closes it; the dialog stays" "$(printf '1\n1')" "$(section enter)"
for round in 1 2 3 4; do
  expect_eq "About, Escape, click, End and q, round $round: the dialog stays and took the keys" "$(printf '1\n1\n4')" "$(section "round $round")"
done
expect_has "Escape in the dialog still ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"

# --- The category file: the variants of lotscope's reader; each box is shown and closed in turn.
variants="$ART/category-variants"; mkdir -p "$variants"
: > "$variants/empty"
for i in $(seq 2005); do echo "Category_$i $i"; done > "$variants/2005-entries"
category_case() {  # NAME FILE BOXES MESSAGE ITEMS
  lotscope_case "category-$1" "$2"; drive < <(
    echo 'start ${LOTSCOPE}'
    for _ in $(seq "$3"); do echo "expect-error \"$4\" 30000"; done
    printf '%s\n' 'window "title:Gavelry (TM)" 30000' 'expect-no-error 1000' 'echo == items' 'print items id:1001' \
      'echo == end' 'command 32771' 'wait-exit 15000')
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
  printf '%s\n' 'click id:1011' 'wait-status "End of search" 120000' "echo == $1" 'print rows id:1014' 'echo == end'
}
mark=$(log_mark)
lotscope_case keyword-search "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:1012' 'enter id:1004 500' \
    "set-text id:1000 $KEYWORD_UPPER"
  search_rows plain
  echo "screenshot $(winpath "$ART/results.png")"
  printf '%s\n' 'enter id:1020 20' 'enter id:1005 50'
  search_rows "price and feedback"
  printf '%s\n' 'enter id:1020 ""' 'enter id:1005 ""' 'enter id:1010 1440'
  search_rows minutes
  printf '%s\n' 'enter id:1010 ""' 'click id:1028' 'set-date id:1002 12/21/2001' 'set-date id:1003 12/23/2001'
  search_rows dates
  printf '%s\n' 'click id:1028'
  search_rows "dates off"
  printf '%s\n' 'click id:1034' 'enter id:1020 12.50'
  search_rows "price 12.50 and descriptions"
  printf '%s\n' 'enter id:1020 ""'
  search_rows "price emptied"
  printf '%s\n' 'command 32771' 'wait-exit 15000'
)
all_rows="$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope)"
[ -n "$all_rows" ] || gui_fail "the keyword $keyword matches nothing in the catalog"
expect_eq "keyword rows" "$all_rows" "$(section plain)"
expect_eq "rows under Max Price 20 and Seller Reliability 50" \
  "$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --max-price 20 --min-feedback 50)" "$(section 'price and feedback')"
expect_eq "rows under minutes to end 1440" \
  "$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --max-minutes 1440)" "$(section minutes)"
date_rows="$("$EXPECT" "$SITE_DB" $NOW_2001 keyword "$keyword" lotscope --from 20011221 --to 20011223)"
[ -n "$date_rows" ] || gui_fail "no item of $keyword ends between 12/21/2001 and 12/23/2001"
expect_eq "rows between the pickers' dates (four-digit years)" "$date_rows" "$(section dates)"
expect_eq "rows with Search with Dates off" "$all_rows" "$(section 'dates off')"
requests="$(log_since "$mark" | grep 'results.html.*skip=0')"
expect_eq "keyword searches" 7 "$(grep -c . <<<"$requests")"
first="$(sed -n 1p <<<"$requests")"
expect_has "first request" "query=$KEYWORD_UPPER&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=500&maxRecordsPerPage=100&skip=0" "$first"
expect_has "Max Price 20" "&maxPrice=20.000000&" "$(sed -n 2p <<<"$requests")"
expect_has "Max Price emptied" "&maxPrice=0.000000&" "$(sed -n 3p <<<"$requests")"
expect_has "Max Price 12.50 reads as 12" "&maxPrice=12.000000&" "$(sed -n 6p <<<"$requests")"
expect_has "Search Descriptions" "&titleonly=n&" "$(sed -n 6p <<<"$requests")"
expect_has "Max Price emptied again" "&maxPrice=0.000000&textonly=y&titleonly=n&" "$(sed -n 7p <<<"$requests")"

# --- A category listing of the 2001 data against the catalog; "Completed" is listing kind 4.
read -r category_entry category_number < <("$EXPECT" "$SITE_DB" $NOW_2001 pick-category "$CATEGORY_2001") ||
  { echo "FAIL: no category to list" >&2; exit 1; }
category_index=$((category_entry + 1))  # the list's blank first item comes before the entries
mark=$(log_mark)
lotscope_case listing "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'enter id:1004 500' \
    "select id:1001 $category_index" 'select id:1007 2'
  search_rows listing
  printf '%s\n' 'select id:1007 4' 'click id:1011' 'sleep 2000' 'select id:1001 0' 'click id:1011' \
    'expect-error "Please pick a specific category for the search"' 'command 32771' 'wait-exit 15000'
)
expect_eq "listing rows" "$("$EXPECT" "$SITE_DB" $NOW_2001 listing "$category_number" lotscope)" "$(section listing)"
listings="$(log_since "$mark" | grep '/aw/listings/')"
expect_has "List All Items" "GET /aw/listings/list/category$category_number/page1.html" "$listings"
expect_has "Completed is kind 4" "GET /aw/listings/completed/category$category_number/page1.html" "$listings"

# --- The viewer: nothing opens without a selection; a real double-click on a row opens its
# item's page (seen in the site's log); after Max Hits is lowered the list keeps only the rows
# whose results the arrays still hold.
mark=$(log_mark)
lotscope_case viewer "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'resize 718 450' 'sleep 1500' \
    'echo == before' 'mouse-double-click id:1014 100 60' 'sleep 1500' 'echo == end' \
    'click id:1012' 'enter id:1004 500' "set-text id:1000 $keyword"
  search_rows rows
  printf '%s\n' 'echo == row 0' 'mouse-double-click id:1014 0' 'sleep 2000' 'echo == lowered' 'enter id:1004 10' \
    'expect-row-count id:1014 10' 'mouse-double-click id:1014 5' 'sleep 2000' 'echo == help' 'command 32773' \
    'expect-no-error 1000' 'command 32771' 'wait-exit 15000'
)
viewer_log="$(log_since "$mark" | grep 'HTTP/1')"
expect_eq "the viewer's requests: the home page, then the two rows' items" "$(printf '%s\n' 'GET / HTTP/1.1' \
  "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=$(section rows | sed -n 1p | cut -f7) HTTP/1.1" \
  "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=$(section rows | sed -n 6p | cut -f7) HTTP/1.1")" "$viewer_log"

# --- Layout at a client height of 450, the splitter under real mouse drags, and Enter in every
# control doing nothing (no search, no button, no mode switch, no closing).
lotscope_case layout "$CATEGORY_2001"; drive < <(
  printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'resize 718 450' 'echo == layout' \
    'print rect id:1014' 'print rect id:1031' 'print rect class:msctls_statusbar32' 'print rect id:1001' \
    'echo == drag' 'mouse-drag main 300 270 320' 'print rect id:1014' 'print rect id:1031' \
    'echo == no button' 'mouse-move main 300 320' 'mouse-move main 300 300' 'print rect id:1014' \
    'echo == to the top limit' 'mouse-drag main 300 320 200 2' 'print rect id:1014' 'print rect id:1031' \
    'echo == to the bottom limit' 'mouse-drag main 300 230 345 2' 'print rect id:1014' 'print rect id:1031' \
    'echo == resized' 'resize 718 451' 'resize 718 450' 'print rect id:1014' 'echo == enter'
  for id in 1007 1001 1004 1020 1005 1002 1003 1010 1028 1011 1012 1017 1014; do echo "press id:$id enter"; done
  printf '%s\n' 'click id:1012'
  for id in 1000 1034; do echo "press id:$id enter"; done
  printf '%s\n' 'expect-no-error 1000' 'print status' 'print text id:1012' 'print checked id:1028' \
    'print checked id:1034' 'echo == end' 'command 32771' 'wait-exit 15000'
)
expect_eq "layout at 718 x 450" "$(printf '0 120 718 142\n0 278 718 155\n0 420 718 30')" "$(section layout | head -n 3)"
expect_eq "category list: x 366 to the right edge" "366 12 352" "$(section layout | sed -n 4p | cut -d' ' -f1-3)"
expect_eq "drag to 320" "$(printf '0 120 718 192\n0 327 718 103')" "$(section drag)"
expect_eq "moving over the band without the button moves nothing" "0 120 718 192" "$(section 'no button')"
expect_eq "the band stops before the list would keep 100 pixels or less" "$(printf '0 120 718 102\n0 237 718 193')" "$(section 'to the top limit')"
expect_eq "the band stops before the viewer would keep 95 pixels or less" "$(printf '0 120 718 198\n0 333 718 97')" "$(section 'to the bottom limit')"
expect_eq "a size change lays out afresh" "0 120 718 142" "$(section resized)"
expect_eq "Enter does nothing" "$(printf '\nCategory Search\n0\n0')" "$(section enter)"

# --- Against the scripted server: Stop, Search during a search, an item page cut at its limit
# with a late rest, closing during a search, and a refused connection.
CLI_CASES="$GAVELRY_ROOT/tests/cli/search_cases"
# The viewer's home page stays with the site, so that only the engine talks to the scripted server.
export GAVELRY_HOME_URL="http://$SITE_HOST/"
lotscope_case stop "$CATEGORY_2001"; start_wire "$CLI_CASES/hold_second_item.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:1012' 'set-text id:1000 vase' 'click id:1011' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'click id:1017' 'expect-status "Search stopped."' 'sleep 1000' 'echo == rows' 'print rows id:1014' 'echo == end' \
  'command 32771' 'wait-exit 15000')
stop_wire
expect_eq "Stop keeps the rows found" "$(printf 'Blue vase\t11')" "$(section rows | cut -f1,7)"
expect_eq "Stop: no request after it" "$(printf '%s\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=11\n' 'GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\n')" "$(tail -n 2 "$CASE_DIR/requests")"

lotscope_case search-during-search "$CATEGORY_2001"; start_wire "$HERE/cases/search_during_search.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:1012' 'set-text id:1000 first' 'click id:1011' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'set-text id:1000 second' 'click id:1011' 'wait-status "End of search" 30000' 'sleep 1500' 'echo == rows' \
  'print rows id:1014' 'echo == end' 'command 32771' 'wait-exit 15000')
stop_wire
expect_eq "Search during a search: only the new search's rows" "Second one" "$(section rows | cut -f1)"

lotscope_case cut-item "$CATEGORY_2001"; start_wire "$HERE/cases/cut_item_then_late_rest.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:1012' 'set-text id:1000 long' 'click id:1011' 'wait-status "End of search" 30000' 'sleep 2000' \
  'echo == rows' 'print rows id:1014' 'echo == end' 'command 32771' 'wait-exit 15000')
stop_wire
expect_eq "an item cut at its limit, then its late rest: each item once" "$(printf 'Long page\nNext page')" "$(section rows | cut -f1)"

lotscope_case close-during-search "$CATEGORY_2001"; start_wire "$CLI_CASES/hold_second_item.case"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:1012' 'set-text id:1000 vase' 'click id:1011' 'wait-status "Waiting for the server to respond...(1/2)" 20000' \
  'close' 'wait-exit 15000')
stop_wire
expect_has "closing during a search ends the program" "exit 0" "$(tr -d '\r' < "$CASE_DIR/drive.out")"
expect_eq "closing during a search: nothing of it runs afterwards" "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=12\\n" "$(tail -n 1 "$CASE_DIR/requests")"

point_hosts_at 127.0.0.1:1
lotscope_case refused "$CATEGORY_2001"; drive < <(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' \
  'click id:1012' 'set-text id:1000 vase' 'click id:1011' \
  'expect-error "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN" 30000' 'expect-no-error 1000' \
  'command 32771' 'wait-exit 15000')

# --- Against a fast site: Stop and Search during a search, with real input and sent clicks.
source "$GUI_DIR/fast_site.sh"
FAST_NEW_CASE=new_case
FAST_START="$(printf '%s\n' 'start ${LOTSCOPE}' 'window "title:Gavelry (TM)" 30000' 'click id:1012')"
FAST_KEYWORDS=id:1000 FAST_HITS=id:1004 FAST_SEARCH=id:1011 FAST_STOP=id:1017 FAST_LIST=id:1014
FAST_STOP_TEXT="Search stopped."
FAST_ROWS_OF() { "$EXPECT" "$FAST_DB" "$FAST_NOW" keyword "$1" lotscope; }
fast_site_cases

gui_finish lotscope
