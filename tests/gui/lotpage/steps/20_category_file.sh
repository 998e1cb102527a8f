# The category file: missing, 2000, 2001 and 2005 entries (one message for lotpage), number
# forms, two words before a number, a 300-character name; the numbers seen in request lines.
entries() { local i; for ((i = 0; i < $1; i++)); do printf 'Cat%d %d\n' "$i" "$((1000 + i))"; done; }

for count in missing 2000 2001 2005; do
  lotpage_case "category_$count"
  [ "$count" = missing ] || entries "$count" > "$CASE_DIR/category"
  # The blank first entry is there and selected whatever the file gave.
  if [ "$count" = missing ]; then
    error='expect-error "Could not load the category file"'; items=0
  elif [ "$count" = 2000 ]; then
    error=''; items=2000
  else
    error='expect-error "Maximum supported categories are 2000"'; items=2000
  fi
  selection=0
  drive <<GD
start \${LOTPAGE}
$error
window "class:SEARCH ENGINE"
expect-no-error 500
expect selection id:${ID_CATEGORY} $selection
print items id:${ID_CATEGORY}
close
wait-exit
GD
  expect_eq "$count entries: list items" "$items" "$(grep -c '^Cat' "$CASE_DIR/drive.out")"
  expect_eq "$count entries: the blank first item" "" "$(tr -d '\r' < "$CASE_DIR/drive.out" | head -n 1)"
  [ "$count" = missing ] || expect_eq "$count entries: last item" "Cat1999" "$(grep '^Cat' "$CASE_DIR/drive.out" | tail -n 1)"
done

lotpage_case category_forms
long="L$(printf 'o%.0s' $(seq 298))n"
printf 'Octal 020\nHex 0x20\nDecimal 20\nAntique Toys 21\n%s 7\nAfter 8\n' "$long" > "$CASE_DIR/category"
start_wire_case "$CASES/listing_empty.case"
export LONG_NAME="${long:0:255}"
drive <<'GD'
start ${LOTPAGE}
window "class:SEARCH ENGINE"
expect items id:${ID_CATEGORY} "\nOctal\nHex\nDecimal\nAntique\nToys\n${LONG_NAME}\nAfter"
# Right after start-up the list shows its blank entry: no category is chosen.
click text:Search
expect-error "Please pick a specific category for the search"
select id:${ID_CATEGORY} 1
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 2
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 3
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 4
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 5
click text:Search
wait-status "End of search"
select id:${ID_CATEGORY} 6
click text:Search
wait-status "End of search"
close
wait-exit
GD
stop_wire_case
# The search without a category opens a connection and sends nothing on it.
expect_eq "category numbers in listing requests" "$(printf '\n'; printf 'GET /aw/listings/endtoday/category%s/page1.html\\n\n' 16 32 20 20 21 7)" \
  "$(cat "$CASE_DIR/requests")"
