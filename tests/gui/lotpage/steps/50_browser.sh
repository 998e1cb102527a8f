# The Browser and Help commands: temp.htm written and handed over (empty, twice, during a
# search, when it cannot be written), help.htm with and without the file, and the ERROR boxes.
lotpage_case browser_empty
echo "Antiques 20" > "$CASE_DIR/category"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
click text:Browser
wait-lines Z:${GAVELRY_BROWSER_LOG} 2
menu Help
expect-error "${BROWSER_ERROR}"
close
wait-exit
GD
printf '<HTML>\r\n<HEAD>\r\n<TITLE> Search Results </TITLE>\r\n<BODY><BR><BR>\r\n<TABLE WIDTH="100%%" CELLSPACING="5" BORDER="2" ></TABLE>\r\n</BODY>\r\n</HTML>' > "$CASE_DIR/empty.expected"
expect_file "empty temp.htm" "$CASE_DIR/empty.expected" "$CASE_DIR/temp.htm"
expect_eq "empty page size" 139 "$(stat -c %s "$CASE_DIR/temp.htm")"
expect_eq "Browser twice, Help without help.htm" "$(printf 'file://%s/temp.htm\nfile://%s/temp.htm' "$CASE_DIR" "$CASE_DIR")" "$(cat "$GAVELRY_BROWSER_LOG")"

lotpage_case browser_help
echo "Antiques 20" > "$CASE_DIR/category"
cp "$WIN_BIN/help.htm" "$CASE_DIR/"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
menu Help
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
close
wait-exit
GD
expect_eq "Help with help.htm" "file://$CASE_DIR/help.htm" "$(cat "$GAVELRY_BROWSER_LOG")"
grep -qi '<script' "$WIN_BIN/help.htm" && fail "help.htm holds a script"

# temp.htm cannot be written (another program holds it open without sharing): the box, the old
# page left as it was, and the shell still asked to open "temp.htm".
lotpage_case browser_unwritable
echo "Antiques 20" > "$CASE_DIR/category"
printf 'old page' > "$CASE_DIR/temp.htm"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
hold-file temp.htm
click text:Browser
expect-error "Could not write the html file"
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
release-files
close
wait-exit
GD
expect_eq "old page kept" "old page" "$(cat "$CASE_DIR/temp.htm")"
expect_eq "old page opened" "file://$CASE_DIR/temp.htm" "$(cat "$GAVELRY_BROWSER_LOG")"

# The disk fills up while temp.htm is written (the file is the full device): one box, and the cut
# page is not handed to the browser. Help, asked for next, is the only hand-off.
lotpage_case browser_disk_full
echo "Antiques 20" > "$CASE_DIR/category"
cp "$WIN_BIN/help.htm" "$CASE_DIR/"
ln -s /dev/full "$CASE_DIR/temp.htm"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
click text:Browser
expect-error "Could not write the html file"
menu Help
wait-lines Z:${GAVELRY_BROWSER_LOG} 1
close
wait-exit
GD
expect_eq "disk full: only Help handed over" "file://$CASE_DIR/help.htm" "$(cat "$GAVELRY_BROWSER_LOG")"
