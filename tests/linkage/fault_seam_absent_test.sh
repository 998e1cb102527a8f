#!/usr/bin/env bash
# The fault seam is in the engine's test build only: the programs users run hold none of its
# functions. usage: fault_seam_absent_test.sh NM SEAM_HEADERS_DIR TEST_PROGRAM PROGRAM...
# TEST_PROGRAM is linked with the seam, so that a check that cannot see the names fails.
set -u
nm_tool=$1 headers=$2 seamed=$3
shift 3

# Every function the seam's headers declare, by name.
mapfile -t names < <(sed -n 's/^[A-Za-z_][A-Za-z0-9_ ]*[ *]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' \
  "$headers/fault_seam.h" "$headers/fault_seam_calls.h" | sort -u)
[ "${#names[@]}" -ge 4 ] || { echo "FAIL: no seam functions read from $headers" >&2; exit 1; }
pattern="$(IFS='|'; echo "(${names[*]})")"

status=0
symbols_of() { "$nm_tool" "$1" 2>/dev/null; }
if ! symbols_of "$seamed" | grep -Eq "$pattern"; then
  echo "FAIL: $seamed shows none of the seam's functions ($pattern): the check sees nothing" >&2
  status=1
fi
for program in "$@"; do
  table="$(symbols_of "$program")"
  if [ -z "$table" ]; then
    echo "FAIL: $program has no symbols to look at" >&2
    status=1
  elif found="$(grep -E "$pattern" <<<"$table")"; then
    echo "FAIL: $program holds the fault seam:" >&2
    echo "$found" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no fault seam in: $*"
exit "$status"
