#!/usr/bin/env bash
# Every C++ source under tests/ is named by the CMakeLists.txt of its folder or of one above it:
# the lists name their sources, so a test file that none names would never be built or run.
# usage: sources_listed_test.sh TESTS_DIR
set -u
[ $# -eq 1 ] || { echo "usage: $0 TESTS_DIR" >&2; exit 2; }
tests="$1"
status=0

# True when LIST names NAME as a whole path word (after a blank, "/" or "(", before a blank or ")").
names() {  # LIST NAME
  [ -f "$1" ] && grep -qE "(^|[[:space:]/(])${2//./\\.}([[:space:])]|$)" "$1"
}

while IFS= read -r file; do
  rel="${file#"$tests"/}" dir="$(dirname "${file#"$tests"/}")" found=""
  while :; do
    if [ "$dir" = . ]; then
      names "$tests/CMakeLists.txt" "$rel" && found=yes
      break
    fi
    names "$tests/$dir/CMakeLists.txt" "${rel#"$dir"/}" && { found=yes; break; }
    dir="$(dirname "$dir")"
  done
  [ -n "$found" ] || { echo "FAIL: no CMakeLists.txt names tests/$rel" >&2; status=1; }
done < <(find "$tests" -name '*.cpp' | sort)
exit "$status"
