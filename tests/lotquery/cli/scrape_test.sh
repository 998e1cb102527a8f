#!/usr/bin/env bash
# Command-line checks of `lotquery scrape FILE [--command CMD] [--count N]`: output byte for byte,
# exit status, and what goes to standard error.
#
# usage: scrape_test.sh LOTQUERY [RUNNER...]
#   LOTQUERY  the lotquery binary (or lotquery.exe)
#   RUNNER    optional prefix that runs it, e.g. `wine` for the Windows build
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 LOTQUERY [RUNNER...]" >&2
  exit 2
fi
LOTQUERY=$1
shift
RUNNER=("$@")
if [ "${#RUNNER[@]}" -gt 0 ]; then
  export WINEDEBUG=${WINEDEBUG:--all}   # keep Wine's own diagnostics off standard error
fi

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DATA=$(cd "$HERE/../../data" && pwd)
PAGE=$DATA/blue_vase.html
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

source "$HERE/../../lib/expect.sh"
checks=0

# run ARGS...: runs lotquery, leaving $WORK/out, $WORK/err and $status.
run() {
  "${RUNNER[@]}" "$LOTQUERY" "$@" >"$WORK/out" 2>"$WORK/err"
  status=$?
}

# expect NAME STATUS STDOUT-FILE STDERR-FILE|-  (- : standard error must be empty)
expect() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  checks=$((checks + 1))
  [ "$status" -eq "$want_status" ] || fail "$name: exit status $status, expected $want_status"
  if ! cmp -s "$WORK/out" "$want_out"; then
    fail "$name: standard output differs"
    diff <(od -c "$want_out") <(od -c "$WORK/out") | head -20 >&2
  fi
  if [ "$want_err" = - ]; then
    [ -s "$WORK/err" ] && { fail "$name: unexpected standard error"; head -5 "$WORK/err" >&2; }
  elif ! cmp -s "$WORK/err" "$want_err"; then
    fail "$name: standard error differs"
    diff "$want_err" "$WORK/err" | head -20 >&2
  fi
}

# expect_usage NAME ARGS...: exit 2, nothing on standard output, a usage text on standard error.
expect_usage() {
  local name=$1
  shift
  checks=$((checks + 1))
  run "$@"
  [ "$status" -eq 2 ] || fail "$name: exit status $status, expected 2"
  [ -s "$WORK/out" ] && fail "$name: standard output not empty"
  grep -q '^usage: lotquery scrape FILE \[--command CMD\] \[--count N\]' "$WORK/err" ||
    fail "$name: no usage text on standard error"
}

rule=------------------------------------------------------
size=$(wc -c <"$PAGE" | tr -d ' ')

# The record after the item page command over the Blue vase page, nine slots of each table.
{
  echo "$rule"
  echo "Data Length:$size"
  echo "Command Length:20"
  echo "$rule"
  echo "Input Strings:"
  echo "0) <b>"
  echo "1) <b>\$"
  echo "2) # of bids"
  echo "3) Time left"
  echo "4) Ends"
  echo "5) =2>"
  echo "6) Seller"
  echo "7) Feedback"
  echo "8) >("
  echo "$rule"
  echo "Output Strings:"
  echo "0) Blue vase"
  for i in 1 2 3 4 5 6 7 8; do echo "$i) (null)"; done
  echo "$rule"
  echo "Integer:"
  echo "0) 12"
  echo "1) 3180"
  echo "2) 990520"
  echo "3) 57"
  for i in 4 5 6 7 8; do echo "$i) 0"; done
  echo "$rule"
  echo "Floats:"
  echo "0) 1234.500000"
  for i in 1 2 3 4 5 6 7 8; do echo "$i) 0.000000"; done
} >"$WORK/blue_vase.dump"

run scrape "$PAGE"
expect "Blue vase page, defaults" 0 "$WORK/blue_vase.dump" -

run scrape "$PAGE" --count 9
expect "--count 9 is the default" 0 "$WORK/blue_vase.dump" -

run scrape --count 9 "$PAGE"
expect "options before FILE" 0 "$WORK/blue_vase.dump" -

run scrape "$PAGE" --command "SC<SFSs0ISs0DSSZSSSI"
expect "--command with the item page command" 0 "$WORK/blue_vase.dump" -

# --count 0: the two lengths and the four headings, each behind its rule line.
printf '%s\nData Length:%s\nCommand Length:20\n%s\nInput Strings:\n%s\nOutput Strings:\n%s\nInteger:\n%s\nFloats:\n' \
  "$rule" "$size" "$rule" "$rule" "$rule" "$rule" >"$WORK/count0.dump"
run scrape "$PAGE" --count 0
expect "--count 0" 0 "$WORK/count0.dump" -

# --count 2: the first two lines of each table.
{
  printf '%s\nData Length:%s\nCommand Length:20\n' "$rule" "$size"
  printf '%s\nInput Strings:\n0) <b>\n1) <b>$\n' "$rule"
  printf '%s\nOutput Strings:\n0) Blue vase\n1) (null)\n' "$rule"
  printf '%s\nInteger:\n0) 12\n1) 3180\n' "$rule"
  printf '%s\nFloats:\n0) 1234.500000\n1) 0.000000\n' "$rule"
} >"$WORK/count2.dump"
run scrape "$PAGE" --count 2
expect "--count 2" 0 "$WORK/count2.dump" -

# --command "": a valid empty command; nothing is read, the markers are still the input strings.
sed -e 's/^Command Length:20$/Command Length:0/' -e 's/^0) Blue vase$/0) (null)/' \
  -e 's/^0) 12$/0) 0/' -e 's/^1) 3180$/1) 0/' -e 's/^2) 990520$/2) 0/' -e 's/^3) 57$/3) 0/' \
  -e 's/^0) 1234.500000$/0) 0.000000/' "$WORK/blue_vase.dump" >"$WORK/empty.dump"
run scrape "$PAGE" --command ""
expect "--command \"\"" 0 "$WORK/empty.dump" -

# Another command: capture the title, then read the price with a named float slot.
sed -e 's/^Command Length:20$/Command Length:6/' -e 's/^0) 12$/0) 0/' -e 's/^1) 3180$/1) 0/' \
  -e 's/^2) 990520$/2) 0/' -e 's/^3) 57$/3) 0/' -e 's/^0) 1234.500000$/0) 0.000000/' \
  -e 's/^3) 0.000000$/3) 1234.500000/' "$WORK/blue_vase.dump" >"$WORK/custom.dump"
run scrape "$PAGE" --command "SC<Sf3"
expect "--command SC<Sf3" 0 "$WORK/custom.dump" -

# Unknown command bytes: one error line each on standard error, the run goes on, exit 0.
sed -e 's/^Command Length:20$/Command Length:4/' -e 's/^0) Blue vase$/0) (null)/' \
  -e 's/^0) 12$/0) 0/' -e 's/^1) 3180$/1) 0/' -e 's/^2) 990520$/2) 0/' -e 's/^3) 57$/3) 0/' \
  -e 's/^0) 1234.500000$/0) 0.000000/' "$WORK/blue_vase.dump" >"$WORK/unknown.dump"
printf 'ERROR: UNKNOWN COMMAND\nERROR: UNKNOWN COMMAND\nERROR: UNKNOWN COMMAND\n' >"$WORK/unknown.err"
run scrape "$PAGE" --command "SX0q"
expect "--command SX0q" 0 "$WORK/unknown.dump" "$WORK/unknown.err"

# A page with carriage returns: text mode may shorten it on Windows, but the walk is the same.
sed 's/$/\r/' "$PAGE" >"$WORK/crlf.html"
run scrape "$WORK/crlf.html" --count 4
checks=$((checks + 1))
[ "$status" -eq 0 ] || fail "CRLF page: exit status $status"
grep -q '^0) Blue vase$' "$WORK/out" && grep -q '^1) 3180$' "$WORK/out" && grep -q '^2) 990520$' "$WORK/out" ||
  fail "CRLF page: values not read"

# An empty file: an empty text.
: >"$WORK/empty.html"
sed -e 's/^Data Length:.*/Data Length:0/' "$WORK/empty.dump" >"$WORK/emptyfile.dump"
run scrape "$WORK/empty.html" --command ""
expect "empty file" 0 "$WORK/emptyfile.dump" -

# A missing file: exit 1, "FILE ERROR\n" on standard output (the loader's own words) and one line
# on standard error that says which file and why.
printf 'FILE ERROR\n' >"$WORK/file_error.out"
printf 'lotquery scrape: cannot open "%s": No such file or directory\n' "$WORK/no_such_page.html" >"$WORK/file_error.err"
run scrape "$WORK/no_such_page.html"
expect "missing file" 1 "$WORK/file_error.out" "$WORK/file_error.err"
run scrape "$WORK/no_such_page.html" --count 0 --command ""
expect "missing file with options" 1 "$WORK/file_error.out" "$WORK/file_error.err"

# What opens but cannot be read as a page is the same error, not a dump of an empty page: a
# folder, and (natively) a pipe, whose size no seek can tell.
run scrape "$WORK"
checks=$((checks + 1))
[ "$status" -eq 1 ] || fail "folder: exit status $status, expected 1"
cmp -s "$WORK/out" "$WORK/file_error.out" || fail "folder: standard output is not FILE ERROR"
grep -qx "lotquery scrape: cannot [a-z ]* \"$WORK\": .*" "$WORK/err" && [ "$(wc -l <"$WORK/err")" -eq 1 ] ||
  { fail "folder: no one line that says why"; cat "$WORK/err" >&2; }
if [ "${#RUNNER[@]}" -eq 0 ]; then
  printf 'lotquery scrape: cannot read "%s": Is a directory\n' "$WORK" >"$WORK/folder.err"
  run scrape "$WORK"
  expect "folder, natively" 1 "$WORK/file_error.out" "$WORK/folder.err"
  printf 'lotquery scrape: cannot tell the size of "/dev/stdin": Illegal seek\n' >"$WORK/pipe.err"
  "$LOTQUERY" scrape /dev/stdin < <(cat "$PAGE") >"$WORK/out" 2>"$WORK/err"
  status=$?
  expect "pipe" 1 "$WORK/file_error.out" "$WORK/pipe.err"
fi

# Bad usage: exit 2 with the usage text.
expect_usage "no FILE" scrape
expect_usage "only options" scrape --count 3
expect_usage "--count without a value" scrape "$PAGE" --count
expect_usage "--command without a value" scrape "$PAGE" --command
expect_usage "--count not a number" scrape "$PAGE" --count abc
expect_usage "--count with trailing text" scrape "$PAGE" --count 3x
expect_usage "--count empty" scrape "$PAGE" --count ""
expect_usage "unknown option" scrape "$PAGE" --verbose
expect_usage "two files" scrape "$PAGE" "$PAGE"

if [ "$failures" -gt 0 ]; then
  echo "lotquery scrape: $failures of $checks checks failed" >&2
  exit 1
fi
echo "lotquery scrape: all $checks checks passed"
