# Stop in mid-search, Browser during a search, Search during a search, and the boxes of a
# refused connection and of a host that cannot be resolved.
lotpage_case search_control
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$CASES/held_items.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
enter id:${ID_KEYWORDS} lot
click text:Search
wait-status "Waiting for the server to respond...(1/3)"
wait-rows class:SysListView32 1
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
click text:Stop
expect status "Search stopped by user"
sleep 500
expect status "Search stopped by user"
expect-row-count class:SysListView32 1
# A new search while item 22 is held again: the old rows go, the old connection is closed,
# and nothing of the old search comes back.
click text:Search
wait-status "Waiting for the server to respond...(1/3)"
wait-rows class:SysListView32 1
click text:Search
wait-status "End of search"
sleep 500
print rows class:SysListView32
close
wait-exit
GD
stop_wire_case
expect_eq "rows after Search during a search" "$(printf '%s\n' \
  'First lot	$10.00	5	1	3 d 4 h 0 min	12/21/2001	21' \
  'Second lot	$20.00	6	2	2 h 5 min	12/20/2001	22' \
  'Third lot	$30.00	7	3	7 min	12/20/2001	23' 'exit 0')" "$(cat "$CASE_DIR/drive.out")"
keyword='GET /cgi-bin/texis/ebay/results.html?query=lot&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000&textonly=y&titleonly=y&SortProperty=MetaEndSort&maxRecordsReturned=200&maxRecordsPerPage=100&skip=0\n'
item='GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%s\\n\n'
expect_eq "request lines" "$(printf '%s\n' "$keyword"; printf "$item" 21 22; printf '%s\n' "$keyword"; printf "$item" 21 22;
  printf '%s\n' "$keyword"; printf "$item" 21 22 23)" "$(cat "$CASE_DIR/requests")"
expect_eq "temp.htm during the search: one row" 1 "$(grep -c '<TR>' "$CASE_DIR/temp.htm")"

lotpage_case connect_errors
echo "Antiques 20" > "$CASE_DIR/category"
point_hosts_at 127.0.0.1:1
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
expect-error "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later"
expect-no-error
select id:${ID_CATEGORY} 1
click "text:Category Search"
click text:Search
expect-error "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later"
close
wait-exit
GD

lotpage_case unresolvable_host
echo "Antiques 20" > "$CASE_DIR/category"
point_hosts_at gavelry-no-such-host.invalid
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
expect-error "COULD NOT RESOLVE HOST..TRY AGAIN LATER"
expect-no-error
close
wait-exit
GD
