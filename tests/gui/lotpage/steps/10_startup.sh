# Start-up, the two modes by button and by menu, the layout, the control table.
lotpage_case startup
printf 'Antiques 20\nBooks 267\nCoins 11116\n' > "$CASE_DIR/category"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
expect text main "Gavelry(TM) v1.0"
expect menu "&Keyword Search=2000\t&Category Search=2001\t&Help=10000"
# A blank first entry, no category, selected at start; the file's names follow it.
expect items id:${ID_CATEGORY} "\nAntiques\nBooks\nCoins"
expect selection id:${ID_CATEGORY} 0
expect items id:${ID_LISTING_KIND} "Ending Today\nNew Today\nList all items\nGoing Going Gone\nCompleted"
expect selection id:${ID_LISTING_KIND} 0
expect text id:${ID_MAX_HITS} 200
expect status ""
expect columns class:SysListView32 "Item\t205\nPrice\t63\nSeller Reliability\t63\nBids\t63\nTime to end\t63\nEnd date\t63\nID\t63"
# Category mode at start: the title-only switch, its label, the Keywords label and box hidden.
expect visible child:${ROW_TITLE_ONLY} 0
expect visible child:1 0
expect visible child:2 0
expect visible child:${ROW_KEYWORDS} 0
expect visible child:4 1
expect visible child:${ROW_LISTING_KIND} 1
expect visible child:${ROW_CATEGORY} 1
expect visible child:${ROW_STATUS} 1
# A drop-down list is as high as its selection field, made so that its text clears the list's
# sizing border (MS Sans Serif: 24).
expect rect child:${ROW_LISTING_KIND} "50 40 200 24"
screenshot category-mode.png
click "text:Keyword Search"
expect visible child:${ROW_TITLE_ONLY} 1
expect visible child:${ROW_KEYWORDS} 1
expect visible child:${ROW_LISTING_KIND} 0
expect visible child:${ROW_RESULT_LIST} 1
screenshot keyword-mode.png
menu "Category Search"
expect visible child:${ROW_KEYWORDS} 0
expect visible child:${ROW_TITLE_ONLY} 0
expect visible child:${ROW_LISTING_KIND} 1
menu "Keyword Search"
expect visible child:${ROW_KEYWORDS} 1
expect visible child:${ROW_LISTING_KIND} 0
click "text:Category Search"
expect visible child:${ROW_KEYWORDS} 0
expect visible child:${ROW_LISTING_KIND} 1
# The rows in table order, with the table's positions where the layout leaves them.
expect class child:${ROW_TITLE_ONLY} Button
expect text child:1 "Search descriptions"
expect class child:${ROW_CATEGORY} ComboBox
expect text child:22 "minutes to end"
expect text child:29 Search
expect text child:30 Browser
expect class child:${ROW_RESULT_LIST} SysListView32
expect text child:33 Stop
expect class child:${ROW_STATUS} msctls_statusbar32
expect-missing child:${CONTROL_COUNT}
expect rect child:${ROW_KEYWORDS} "50 40 200 20"
expect rect child:${ROW_FROM_MONTH} "50 75 20 20"
expect rect child:${ROW_MAX_HITS} "70 145 40 20"
expect rect child:29 "100 170 100 30"
expect rect child:33 "300 170 100 30"
resize 600 400
expect rect child:4 "0 0 600 30"
expect rect child:5 "0 0 300 25"
expect rect child:6 "300 0 300 25"
expect rect child:${ROW_RESULT_LIST} "0 210 600 170"
expect columns class:SysListView32 "Item\t210\nPrice\t64\nSeller Reliability\t64\nBids\t64\nTime to end\t64\nEnd date\t64\nID\t64"
print rect child:${ROW_STATUS}
print rect child:${ROW_CATEGORY}
resize 601 230
expect rect child:5 "0 0 300 25"
expect rect child:6 "300 0 300 25"
expect rect child:${ROW_RESULT_LIST} "0 210 601 0"
expect columns class:SysListView32 "Item\t210\nPrice\t65\nSeller Reliability\t65\nBids\t65\nTime to end\t65\nEnd date\t65\nID\t65"
print rect child:${ROW_STATUS}
print rect child:${ROW_CATEGORY}
resize 250 150
expect rect child:${ROW_RESULT_LIST} "0 210 250 0"
print rect child:${ROW_CATEGORY}
close
wait-exit
GD
# The status line sits on the bottom edge at the full width (the bar keeps its own height),
# and the category list reaches the right edge from x 300; in a window narrower than 300 it is
# given width 0 (the frame keeps the few pixels of its borders).
expect_eq "layout read back" "$(printf '%s\n' 'status 600 400' 'category 300 300' 'status 601 230' 'category 300 301' 'category 300 narrow' 'exit 0')" \
  "$(awk 'NR==1 {split($0,a," "); printf "status %d %d\n", a[3], a[2]+a[4]} NR==2 {split($0,a," "); printf "category %d %d\n", a[1], a[3]}
          NR==3 {split($0,a," "); printf "status %d %d\n", a[3], a[2]+a[4]} NR==4 {split($0,a," "); printf "category %d %d\n", a[1], a[3]}
          NR==5 {split($0,a," "); printf "category %d %s\n", a[1], (a[3] >= 0 && a[3] <= 10) ? "narrow" : a[3]} NR==6 {print}' "$CASE_DIR/drive.out")"
cp "$CASE_DIR/category-mode.png" "$CASE_DIR/keyword-mode.png" "$GAVELRY_ARTIFACTS/" 2>/dev/null || fail "no screenshots"
