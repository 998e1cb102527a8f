# The window from the keyboard, with real keys: Tab and Shift+Tab through the controls in the
# order they stand on the window, a filter taken when Tab leaves its box, Enter starting the
# search of the mode shown, the menu bar's mnemonics, the number boxes' digits; the blank
# category entry; the ERROR box owned by the window, which takes no click while it is open.

# The tab stops top to bottom and left to right: the mode buttons, the keyword box (in category
# mode the listing kind list in its place), the category list, the three start date boxes, the
# three end date boxes, minutes to end, maximum price, seller reliability, maximum hits, the
# title-only switch, Search, Browser, Stop, the result list; then round again.
TAB_KEYWORD_MODE="5 6 3 8 10 12 14 16 18 20 21 24 26 28 0 29 30 33 31 5"
TAB_CATEGORY_MODE="5 6 32 8 10 12 14 16 18 20 21 24 26 28 29 30 33 31 5"
lotpage_case tab_order
echo "Antiques 20" > "$CASE_DIR/category"
{
  printf '%s\n' 'start ${LOTPAGE}' 'window "class:SEARCH ENGINE"' 'click "text:Keyword Search"' 'focus child:${ROW_KEYWORD_MODE}' 'echo == keyword mode'
  for _ in ${TAB_KEYWORD_MODE#5 }; do printf '%s\n' 'key tab' 'print focus'; done
  printf '%s\n' 'echo == backwards' 'key shift+tab' 'print focus' 'key shift+tab' 'print focus' 'key shift+tab' 'print focus'
  printf '%s\n' 'click "text:Category Search"' 'focus child:${ROW_KEYWORD_MODE}' 'echo == category mode'
  for _ in ${TAB_CATEGORY_MODE#5 }; do printf '%s\n' 'key tab' 'print focus'; done
  printf '%s\n' 'echo == end' 'close' 'wait-exit'
} > "$CASE_DIR/tab.gd"
drive < "$CASE_DIR/tab.gd"
section_of() { tr -d '\r' < "$CASE_DIR/drive.out" | awk -v want="== $1" '$0 == want {on = 1; next} /^== / {on = 0} on'; }
as_children() { local r; for r in "$@"; do echo "child:$r"; done; }
# shellcheck disable=SC2086
expect_eq "Tab in keyword mode" "$(as_children ${TAB_KEYWORD_MODE#5 })" "$(section_of 'keyword mode')"
expect_eq "Shift+Tab goes back, round the end" "$(as_children 31 33 30)" "$(section_of backwards)"
# shellcheck disable=SC2086
expect_eq "Tab in category mode" "$(as_children ${TAB_CATEGORY_MODE#5 })" "$(section_of 'category mode')"

# "50", Tab, "7" in the maximum price box: 50 there, 7 in the next box, and the price taken when
# Tab left its box (the search's request carries it).
lotpage_case tab_takes_filter
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$GUI_DIR/lotscope/cases/prices.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
set-text id:${ID_KEYWORDS} vase
mouse-click id:${ID_MAX_PRICE}
type 50
key tab
type 7
expect text id:${ID_MAX_PRICE} 50
expect text id:${ID_MIN_FEEDBACK} 7
expect focus child:${ROW_MIN_FEEDBACK}
click text:Search
wait-status "End of search"
close
wait-exit
GD
stop_wire_case
expect_in "the price taken on Tab" "&maxPrice=50.000000&" "$(grep -F results.html "$CASE_DIR/requests")"

# Enter in a box starts the search of the mode shown, with the value typed in the box that has
# the focus; Enter on the Search button too.
lotpage_case enter_searches
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$GUI_DIR/lotscope/cases/prices.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
set-text id:${ID_KEYWORDS} vase
press id:${ID_KEYWORDS} enter
wait-status "End of search"
mouse-click id:${ID_MAX_PRICE}
type 5.99
key enter
wait-status "End of search"
echo == priced
print rows class:SysListView32
echo == end
set-text id:${ID_MAX_HITS} ""
mouse-click id:${ID_MAX_HITS}
type 2
key enter
wait-status "End of search"
press text:Search enter
wait-status "End of search"
click "text:Category Search"
select id:${ID_CATEGORY} 1
press id:${ID_MAX_HITS} enter
wait-status "End of search"
close
wait-exit
GD
stop_wire_case
results='GET /cgi-bin/texis/ebay/results.html?query=vase&cobrandpartner=&minPrice=0.000000&maxPrice=%s&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=%s&maxRecordsPerPage=100&skip=0\\n'
expect_eq "Enter in the keyword, price and hits boxes and on Search: keyword searches with the boxes' values" \
  "$(printf "$results\n" 10000000000000.000000 200 5.990000 200 5.990000 2 5.990000 2)" "$(grep -F results.html "$CASE_DIR/requests")"
expect_eq "maximum price 5.99 keeps the \$5.95 and \$5.99 items" "$(printf 'Under\nAt')" "$(section_of priced | cut -f1)"
expect_eq "Enter in category mode lists the category" "GET /aw/listings/endtoday/category20/page1.html\\n" \
  "$(grep -F listings "$CASE_DIR/requests" | head -n 1)"

# The number boxes take typed digits only; a maximum hits text without a number (pasted) keeps
# the count, and the box shows it again.
lotpage_case number_boxes
echo "Antiques 20" > "$CASE_DIR/category"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
set-text id:${ID_MAX_HITS} ""
mouse-click id:${ID_MAX_HITS}
type a2b
mouse-click id:${ID_MIN_FEEDBACK}
type x7.
mouse-click id:${ID_MAX_MINUTES}
type -90
mouse-click id:${ID_KEYWORDS}
echo == digits
print text id:${ID_MAX_HITS}
print text id:${ID_MIN_FEEDBACK}
print text id:${ID_MAX_MINUTES}
echo == end
set-text id:${ID_MAX_HITS} ""
clipboard abc
mouse-click id:${ID_MAX_HITS}
key ctrl+v
mouse-click id:${ID_KEYWORDS}
echo == kept
print text id:${ID_MAX_HITS}
print status
echo == end
close
wait-exit
GD
expect_eq "the number boxes take digits only" "$(printf '2\n7\n90')" "$(section_of digits)"
expect_eq "a maximum hits text without a number keeps the count" "$(printf '2\nMaximum hits takes a whole number: kept 2')" "$(section_of kept)"

# The menu bar's commands by Alt and their letters, from a box that has the focus.
lotpage_case menu_mnemonics
echo "Antiques 20" > "$CASE_DIR/category"
cp "$WIN_BIN/help.htm" "$CASE_DIR/"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
focus id:${ID_MAX_HITS}
key alt+k
expect visible id:${ID_KEYWORDS} 1
expect visible id:${ID_LISTING_KIND} 0
key alt+c
expect visible id:${ID_KEYWORDS} 0
expect visible id:${ID_LISTING_KIND} 1
key alt+h
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
close
wait-exit
GD
expect_in "Alt+H opens the help page" "help.htm" "$(cat "$GAVELRY_BROWSER_LOG")"

# The blank entry means no category: choosing it after a category sets the search back to none.
lotpage_case blank_category
printf 'Antiques 20\nBooks 267\n' > "$CASE_DIR/category"
start_wire_case "$CASES/listing_empty.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 2
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 0
click text:Search
wait-status "End of search"
click "text:Category Search"
click text:Search
expect-error "Please pick a specific category for the search"
close
wait-exit
GD
stop_wire_case
expect_eq "no category, Books, the blank again" "$(printf '%s\n' none 267 none)" \
  "$(grep -F results.html "$CASE_DIR/requests" | sed 's/.*category2=\([0-9]*\).*/\1/; /results/s/.*/none/')"

# An ERROR box is owned by the window (the driver checks the owner of every box): while it is
# open (here: no site to connect to), a real click on the window's "Keyword Search" button does
# nothing.
lotpage_case error_box_owner
echo "Antiques 20" > "$CASE_DIR/category"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click text:Search
mouse-click "text:Keyword Search" 10 12
expect enabled main 0
expect-error "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later"
expect visible id:${ID_KEYWORDS} 0
expect enabled main 1
close
wait-exit
GD
