#!/usr/bin/env bash
# Checks the shipped Windows programs of a folder against what XP SP3 loads: 32-bit, stripped,
# the subsystem and version fields, the version block, icons, and every import against the table.
# usage: check_shipped.sh SHIP_DIR VERSION [IMPORT_TABLE]
# SHIP_DIR/programs.txt names each program and its subsystem (GUI or CONSOLE), one a line.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ship="$1" version="$2" table="${3:-$here/imports.txt}"
objdump=i686-w64-mingw32-objdump nm=i686-w64-mingw32-nm windres=i686-w64-mingw32-windres
# The programs every package holds; others (lotsite) are checked when programs.txt lists them.
required=(lotscope lotpage lotquery)
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Versions in order; a program may import what XP SP3 has.
rank() {
  case "$1" in
    2000) echo 1 ;; XP) echo 2 ;; XPSP1) echo 3 ;; XPSP2) echo 4 ;; XPSP3) echo 5 ;;
    Vista) echo 6 ;; 7) echo 7 ;; 8) echo 8 ;; 8.1) echo 9 ;; 10) echo 10 ;; *) echo "" ;;
  esac
}
XPSP3_RANK=5
ALLOWED_DLLS=" kernel32.dll user32.dll gdi32.dll comctl32.dll shell32.dll ole32.dll oleaut32.dll advapi32.dll wsock32.dll ws2_32.dll msvcrt.dll "

# The table: "dll function" -> version, checked as it is read.
declare -A first
while read -r dll function when _; do
  case "$dll" in ''|'#'*) continue ;; esac
  if [ -z "$function" ] || [ -z "$when" ]; then fail "$table: a row without function or version: $dll"; continue; fi
  [[ "$ALLOWED_DLLS" == *" $dll "* ]] || fail "$table: $dll is not a system DLL the programs may import"
  [ -n "$(rank "$when")" ] || fail "$table: $dll $function: unknown version $when"
  [ -z "${first["$dll $function"]:-}" ] || fail "$table: $dll $function is listed twice"
  first["$dll $function"]="$when"
done < "$table"

check_imports() {  # FILE NAME
  local file="$1" name="$2" dll="" line vma hint function when
  local imports
  imports="$("$objdump" -p "$file" | awk '
    /^\tDLL Name: / { dll = tolower($3); inblock = 1; next }
    inblock && /^\tvma:/ { next }
    inblock && /^[ \t]*$/ { inblock = 0; next }
    inblock { if (NF >= 3) print dll, $3; else print dll, "#ordinal" $2 }')"
  [ -n "$imports" ] || { fail "$name: no imports found"; return; }
  while read -r dll function; do
    if [[ "$function" == '#ordinal'* ]]; then
      fail "$name: imports $dll by ordinal ${function#\#ordinal}, which the table cannot vouch for"
      continue
    fi
    if [[ "$ALLOWED_DLLS" != *" $dll "* ]]; then
      fail "$name: imports $function from $dll, which is not a system DLL of every Windows"
      continue
    fi
    if [ "$dll" = msvcrt.dll ] && { [[ "$function" == *_s ]] || [[ "$function" =~ ^_(get|set)_.*handler$ ]]; }; then
      fail "$name: imports $function from msvcrt.dll, which XP's msvcrt.dll does not have"
      continue
    fi
    when="${first["$dll $function"]:-}"
    if [ -z "$when" ]; then
      fail "$name: imports $dll $function, which the import table ($table) lacks"
    elif [ "$(rank "$when")" -gt "$XPSP3_RANK" ]; then
      fail "$name: imports $dll $function, which Windows $when brought: newer than XP SP3"
    fi
  done <<<"$imports"
}

check_headers() {  # FILE NAME SUBSYSTEM
  local file="$1" name="$2" subsystem="$3" headers
  headers="$("$objdump" -p "$file")"
  grep -q 'file format pei-i386' <<<"$headers" || fail "$name: not a 32-bit (i386) Windows program"
  grep -qP '^Magic\t+010b' <<<"$headers" || fail "$name: not a PE32 image"
  local want
  case "$subsystem" in
    GUI) want='(Windows GUI)' ;;
    CONSOLE) want='(Windows CUI)' ;;
    *) fail "$name: programs.txt names subsystem $subsystem (GUI or CONSOLE)"; return ;;
  esac
  grep -P '^Subsystem\t' <<<"$headers" | grep -qF "$want" || fail "$name: not a $subsystem program"
  local field major minor
  for field in Subsystem OSystem; do
    major="$(awk -v f="Major${field}Version" '$1 == f { print $2 }' <<<"$headers")"
    minor="$(awk -v f="Minor${field}Version" '$1 == f { print $2 }' <<<"$headers")"
    if [ -z "$major" ] || [ -z "$minor" ] || [ $((major * 100 + minor)) -gt 501 ]; then
      fail "$name: ${field} version ${major:-?}.${minor:-?} is above 5.1, so XP refuses to load it"
    fi
  done
  local debug
  debug="$("$objdump" -h "$file" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')"
  [ -z "$debug" ] || fail "$name: not stripped (sections $debug)"
  "$nm" "$file" 2>&1 | grep -q 'no symbols' || fail "$name: not stripped (it has a symbol table)"
}

check_resources() {  # FILE NAME SUBSYSTEM
  local file="$1" name="$2" subsystem="$3" rc
  rc="$("$windres" -i "$file" -O rc 2>/dev/null)" || { fail "$name: its resources cannot be read"; return; }
  local key value
  for key in FileVersion ProductVersion ProductName FileDescription OriginalFilename; do
    value="$(sed -n "s/^ *VALUE \"$key\", \"\(.*\)\"\$/\1/p" <<<"$rc" | head -n 1)"
    case "$key" in
      FileVersion|ProductVersion) [ "$value" = "$version" ] || fail "$name: $key is \"$value\", not \"$version\"" ;;
      ProductName) [ "$value" = Gavelry ] || fail "$name: ProductName is \"$value\", not \"Gavelry\"" ;;
      FileDescription) [[ "$value" == *"$name"* ]] || fail "$name: FileDescription \"$value\" does not say which program it is" ;;
      OriginalFilename) [ "$value" = "$name.exe" ] || fail "$name: OriginalFilename is \"$value\"" ;;
    esac
  done
  if [ "$subsystem" = GUI ] && ! grep -q 'RT_GROUP_ICON' <<<"$rc"; then fail "$name: has no icon"; fi
}

list="$ship/programs.txt"
if [ ! -f "$list" ]; then
  fail "$list is missing"
else
  declare -A listed
  while read -r name subsystem _; do
    [ -n "$name" ] || continue
    listed[$name]=1
    file="$ship/$name.exe"
    if [ ! -f "$file" ]; then fail "$name: $file is missing"; continue; fi
    check_headers "$file" "$name" "$subsystem"
    check_resources "$file" "$name" "$subsystem"
    check_imports "$file" "$name"
  done < "$list"
  for name in "${required[@]}"; do
    [ -n "${listed[$name]:-}" ] || fail "$name is not among the shipped programs ($list)"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures problem(s) in the shipped programs of $ship"
  exit 1
fi
echo "shipped programs of $ship: $(awk 'NF { printf "%s ", $1 }' "$list")load on XP SP3 by their import tables"
