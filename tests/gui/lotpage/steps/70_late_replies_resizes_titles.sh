# A late reply after a cut item page still gives its row; a resize between searches
# leaves the list showing exactly what the new arrays hold; titles cannot open tags in temp.htm.
lotpage_case late_reply_after_cut_page
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$CASES/cut_then_late.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
wait-status "End of search"
print rows class:SysListView32
close
wait-exit
GD
stop_wire_case
expect_eq "rows of the cut and the late page" "$(printf '%s\n' \
  'Cut page	$5.00	1	1	7 min	12/20/2001	31' 'Late page	$6.00	2	2	8 min	12/20/2001	32' 'exit 0')" "$(cat "$CASE_DIR/drive.out")"

lotpage_case resize_between_searches
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$GUI_DIR/lotpage/cases/three_items.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
wait-status "End of search"
expect-row-count class:SysListView32 3
enter id:${ID_MAX_HITS} 2
expect-row-count class:SysListView32 2
expect-cell class:SysListView32 1 0 "Green jug"
expect-cell class:SysListView32 1 1 $7.00
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
enter id:${ID_MAX_HITS} 0
expect-row-count class:SysListView32 2
enter id:${ID_MAX_HITS} 200
print rows class:SysListView32
echo ---
click text:Search
wait-status "End of search"
expect-row-count class:SysListView32 3
close
wait-exit
GD
stop_wire_case
expect_eq "rows after the resizes" "$(printf '%s\n' \
  'Blue vase	$1234.50	57	12	2 d 5 h 0 min	12/20/2001	11' 'Green jug	$7.00	3	0	45 min	12/19/2001	12' '---' 'exit 0')" "$(cat "$CASE_DIR/drive.out")"
expect_eq "temp.htm after the resize: two rows" 2 "$(grep -c '<TR>' "$CASE_DIR/temp.htm")"

# A title from the site reaches temp.htm unchanged but for "<" and ">": it cannot open a tag.
lotpage_case title_markup
echo "Antiques 20" > "$CASE_DIR/category"
start_wire_case "$GUI_DIR/lotpage/cases/three_items.case"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
click text:Search
wait-status "End of search"
expect-cell class:SysListView32 2 0 "Red bowl > blue & lid "
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
close
wait-exit
GD
stop_wire_case
grep -qF "ViewItem&item=13\">Red bowl &gt; blue & lid </A>" "$CASE_DIR/temp.htm" || fail "title with markup in temp.htm: $(grep -F 'item=13' "$CASE_DIR/temp.htm")"
