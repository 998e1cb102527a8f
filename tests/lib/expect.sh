# Checks for the shell tests (sourced): each failed check prints one "FAIL" line, with what
# differs, and counts in $failures; finish_checks ends the script by that count.
failures=0

fail() {  # MESSAGE...: the case's name in brackets when $CASE_NAME is set
  echo "FAIL${CASE_NAME:+ [$CASE_NAME]}: $*" >&2
  failures=$((failures + 1))
}

expect_eq() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    fail "$1"
    diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -n 40 >&2
  fi
}

expect_has() {  # NAME NEEDLE FILE: a line of FILE holds NEEDLE
  grep -qF -- "$2" "$3" || { fail "$1: no line with '$2'"; head -n 40 "$3" >&2; }
}

expect_lacks() {  # NAME NEEDLE FILE: no line of FILE holds NEEDLE
  if grep -qF -- "$2" "$3"; then fail "$1: a line with '$2'"; head -n 40 "$3" >&2; fi
}

expect_in() {  # NAME NEEDLE TEXT: a line of TEXT holds NEEDLE
  grep -qF -- "$2" <<<"$3" || fail "$1: no line with '$2'"
}

expect_file() {  # NAME EXPECTED_FILE ACTUAL_FILE: byte for byte
  if ! cmp -s "$2" "$3"; then
    fail "$1: $3 differs from what was expected"
    cmp "$2" "$3" >&2 || true
  fi
}

finish_checks() {  # WHAT: exits 1 when a check failed, else says that WHAT passed
  if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
  echo "$1 passed"
}
