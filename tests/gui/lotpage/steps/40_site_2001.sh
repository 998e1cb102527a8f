# End to end against lotsite on a fixed part of the 2001 auctions: a keyword search and a category listing, every
# row and cell as the catalog says; temp.htm byte for byte; rows opened in the browser.
lotpage_case site_2001
catalog_2001
DB="$CATALOG_2001"
"$LINUX_BIN/lotsite" categories --db "$DB" > "$CASE_DIR/category"
KEYWORD="$("$LINUX_BIN/catalog_expect" "$DB" "$NOW_2001" pick 8)" || { echo "FAIL: no keyword in the 2001 data" >&2; exit 1; }
read -r CATEGORY_ENTRY CATEGORY_NUMBER < <("$LINUX_BIN/catalog_expect" "$DB" "$NOW_2001" pick-category "$CASE_DIR/category")
[ -n "${CATEGORY_NUMBER:-}" ] || { echo "FAIL: no category of 20 to 80 open items" >&2; exit 1; }
CATEGORY_INDEX=$((CATEGORY_ENTRY + 1))  # the list's blank first item comes before the entries
"$LINUX_BIN/catalog_expect" "$DB" "$NOW_2001" keyword "$KEYWORD" > "$CASE_DIR/keyword.expected"
"$LINUX_BIN/catalog_expect" "$DB" "$NOW_2001" listing "$CATEGORY_NUMBER" > "$CASE_DIR/listing.expected"
start_lotsite "$DB" --clock "$CLOCK_2001"
"$LINUX_BIN/catalog_expect" "$DB" "$NOW_2001" keyword "$KEYWORD" page "$SITE_ADDRESS" > "$CASE_DIR/temp.expected"
export KEYWORD CATEGORY_INDEX
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click "text:Keyword Search"
enter id:${ID_KEYWORDS} ${KEYWORD}
click text:Search
wait-status "End of search" 120000
print rows class:SysListView32
echo ---
screenshot results.png
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
activate class:SysListView32 2 double-click
wait-lines Z:${GAVELRY_BROWSER_LOG} 2
activate class:SysListView32 0 double-click
wait-lines Z:${GAVELRY_BROWSER_LOG} 3
click "text:Category Search"
select id:${ID_CATEGORY} ${CATEGORY_INDEX}
select id:${ID_LISTING_KIND} "text:List all items"
click text:Search
wait-status "End of search" 120000
print rows class:SysListView32
close
wait-exit
GD
stop_lotsite
expect_eq "keyword rows (keyword $KEYWORD)" "$(cat "$CASE_DIR/keyword.expected")" "$(sed -n '1,/^---$/p' "$CASE_DIR/drive.out" | sed '$d')"
expect_eq "listing rows (category $CATEGORY_NUMBER)" "$(cat "$CASE_DIR/listing.expected")" "$(sed -n '/^---$/,$p' "$CASE_DIR/drive.out" | sed '1d;$d')"
expect_file "temp.htm of the keyword search" "$CASE_DIR/temp.expected" "$CASE_DIR/temp.htm"
item() { sed -n "$1p" "$CASE_DIR/keyword.expected" | cut -f7; }
expect_eq "browser hand-offs" "$(printf 'file://%s/temp.htm\nhttp://%s/aw-cgi/eBayISAPI.dll?ViewItem&item=%s\nhttp://%s/aw-cgi/eBayISAPI.dll?ViewItem&item=%s' \
  "$CASE_DIR" "$SITE_ADDRESS" "$(item 3)" "$SITE_ADDRESS" "$(item 1)")" "$(cat "$GAVELRY_BROWSER_LOG")"
cp "$CASE_DIR/results.png" "$GAVELRY_ARTIFACTS/" 2>/dev/null || fail "no screenshot with results"
