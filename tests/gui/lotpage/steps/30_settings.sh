# Each setting taken from its control when the control says so (an edit box when it loses the
# focus, a list on a selection change, the switch on a click), seen in the request lines.
lotpage_case settings
printf 'Antiques 20\nBooks 267\n' > "$CASE_DIR/category"
start_wire_case "$CASES/listing_empty.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
enter id:${ID_KEYWORDS} "blue vase"
click text:Search
wait-status "End of search"
click id:${ID_TITLE_ONLY}
expect checked id:${ID_TITLE_ONLY} 1
enter id:${ID_MAX_PRICE} 50
click text:Search
wait-status "End of search"
# Emptied price: the ceiling is off and the request carries 0; hits 0 is sent as it is.
enter id:${ID_MAX_PRICE} ""
click id:${ID_TITLE_ONLY}
enter id:${ID_MAX_HITS} 0
click text:Search
wait-status "End of search"
enter id:${ID_MAX_HITS} 200
select id:${ID_CATEGORY} 2
enter id:${ID_KEYWORDS} ""
click text:Search
wait-status "End of search"
# Typed text is read only when Search is pressed.
set-text id:${ID_KEYWORDS} "AT&T 100% #1"
click text:Search
wait-status "End of search"
# Dates: each box of a date read whenever one of them loses the focus.
enter child:${ROW_FROM_MONTH} 12
expect status "Start Date:1200"
enter child:${ROW_FROM_DAY} 31
enter child:${ROW_FROM_YEAR} 1999
expect status "Start Date:19991231"
enter child:${ROW_TO_MONTH} 1
enter child:${ROW_TO_DAY} 2
enter child:${ROW_TO_YEAR} 2002
expect status "end Date:20020102"
enter child:${ROW_FROM_MONTH} ""
enter child:${ROW_FROM_DAY} ""
enter child:${ROW_FROM_YEAR} ""
expect status "Start Date:0"
enter child:${ROW_TO_YEAR} x2002
expect status "end Date:102"
# Listing kind and category in category mode; a mode switch changes no setting.
click "text:Category Search"
select id:${ID_LISTING_KIND} text:Completed
click text:Search
wait-status "End of search"
select id:${ID_LISTING_KIND} 0
select id:${ID_CATEGORY} 1
click text:Search
wait-status "End of search"
close
wait-exit
GD
stop_wire_case
form='GET /cgi-bin/texis/ebay/results.html?query=%s&cobrandpartner=&minPrice=0.000000&maxPrice=%s&textonly=y&titleonly=%s&SortProperty=MetaEndSort&maxRecordsReturned=%s&maxRecordsPerPage=100&skip=0\\n\n'
category_form='GET /cgi-bin/texis/ebay/results.html?query=%s&CategoryID=&category2=%s&cobrandpartner=&minPrice=0.000000&maxPrice=%s&textonly=y&titleonly=%s&SortProperty=MetaEndSort&maxRecordsReturned=%s&maxRecordsPerPage=100&skip=0\\n\n'
expect_eq "request lines of the settings" "$(
  printf "$form" 'blue+vase' 10000000000000.000000 y 200
  printf "$form" 'blue+vase' 50.000000 n 200
  printf "$form" 'blue+vase' 0.000000 y 0
  printf "$category_form" '' 267 0.000000 y 200
  printf "$category_form" 'AT%26T+100%25+%231' 267 0.000000 y 200
  printf 'GET /aw/listings/completed/category267/page1.html\\n\n'
  printf 'GET /aw/listings/endtoday/category20/page1.html\\n\n')" "$(cat "$CASE_DIR/requests")"
