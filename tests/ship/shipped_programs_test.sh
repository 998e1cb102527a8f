#!/usr/bin/env bash
# The shipped-program check on the real programs, then on copies spoiled one way each, which it
# must refuse with a message that names the fault.
# usage: shipped_programs_test.sh SHIP_DIR VERSION BIN_DIR (BIN_DIR: the unstripped build output)
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ship="$1" version="$2" bin="$3"
check="$here/check_shipped.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

echo "== the shipped programs"
if ! bash "$check" "$ship" "$version"; then
  failed=1
fi

# A copy of the shipped folder and the table that one case may spoil.
fresh() {
  rm -rf "$work/ship" "$work/imports.txt"
  cp -r "$ship" "$work/ship"
  cp "$here/imports.txt" "$work/imports.txt"
}

expect_refused() {  # DESCRIPTION EXPECTED_TEXT [VERSION]
  local output
  output="$(bash "$check" "$work/ship" "${3:-$version}" "$work/imports.txt" 2>&1)"
  if [ $? -eq 0 ]; then
    echo "FAIL: $1: passed"; failed=1
  elif ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL: $1: refused without naming it (wanted: $2)"; echo "$output" | sed 's/^/    /'; failed=1
  else
    echo "ok: $1"
  fi
}

echo "== faults the check must name"
fresh; cp "$bin/lotquery.exe" "$work/ship/lotquery.exe"
expect_refused "a program with its debug sections" "lotquery: not stripped"

fresh; sed -i '/^kernel32.dll *GetLastError /d' "$work/imports.txt"
expect_refused "an import the table lacks" "imports kernel32.dll GetLastError, which the import table"

fresh; sed -i 's/^\(user32.dll *MessageBoxA *\)2000/\1Vista/' "$work/imports.txt"
expect_refused "an import newer than XP SP3" "imports user32.dll MessageBoxA, which Windows Vista brought"

fresh; sed -i 's/^lotquery CONSOLE$/lotquery GUI/' "$work/ship/programs.txt"
expect_refused "a console program where a window program belongs" "lotquery: not a GUI program"

fresh; i686-w64-mingw32-objcopy --subsystem console:6.0 "$work/ship/lotquery.exe"
expect_refused "a subsystem version XP does not load" "lotquery: Subsystem version 6.0 is above 5.1"

fresh; sed -i '/^lotpage /d' "$work/ship/programs.txt"
expect_refused "a program missing from the list" "lotpage is not among the shipped programs"

fresh; rm "$work/ship/lotscope.exe"
expect_refused "a program missing from the folder" "lotscope: $work/ship/lotscope.exe is missing"

fresh
expect_refused "a version block of another version" "FileVersion is \"$version\", not \"0.0.1\"" 0.0.1

fresh; printf 'libwinpthread-1.dll pthread_create 2000\n' >> "$work/imports.txt"
expect_refused "a table row for a DLL outside Windows" "libwinpthread-1.dll is not a system DLL"

exit "$failed"
