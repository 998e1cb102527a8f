#!/usr/bin/env bash
# The Windows download as a user meets it, under Wine: the zip unpacked into an empty folder
# outside the build tree, its lotsite.exe serving its own catalog, its programs started there
# searching it (lotquery.exe, and lotscope.exe and lotpage.exe through the GUI driver), each
# with the rows of the native lotquery against the native lotsite on the same catalog; then the
# installer, silent, into a folder of its own and into its default folder: the files, the
# Start-menu shortcuts and their working folders, a search from the installed folder, and the
# uninstaller. Nothing of the build is used but the test tools (guidrive.exe, lnkinfo.exe,
# console_start.exe) and the native programs the rows are compared with.
# usage: run.sh ZIP SETUP   (./run provides what tests/gui/lib.sh wants)
set -u
ZIP="$1"; SETUP="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../gui/lib.sh"
export_ids "$GAVELRY_ROOT/lotscope/resource.h" "$GAVELRY_ROOT/lotpage/lotpage_ids.h"
require "$ZIP" "$SETUP" "$WIN_BIN/guidrive.exe" "$WIN_BIN/lnkinfo.exe" "$WIN_BIN/console_start.exe" "$LINUX_BIN/lotquery" "$LINUX_BIN/lotsite"
ART="$GAVELRY_ARTIFACTS"
VERSION="$("$LINUX_BIN/lotquery" --version | awk '{print $2}')"
NAME="gavelry-$VERSION"
# Keywords and category names are typed in UTF-8; Wine reads the command line by the locale.
export LC_ALL=C.UTF-8
# Wine's menu builder would copy the installer's shortcuts into this machine's own menus.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-};winemenubuilder.exe=d"
no_hosts() { unset GAVELRY_SEARCH_HOST GAVELRY_ITEM_HOST GAVELRY_LISTINGS_HOST GAVELRY_HOME_URL; }
no_hosts

# What every search of the download is checked with: a keyword search and a category listing of
# the 2001 auctions, the category given by its name in the download's category file.
KEYWORD=pez
CATEGORY=Music
LISTING=(--listing list --category "$CATEGORY")
# The files of the package, and of an installed one.
PACKAGE_FILES="README.txt catalog.db category help help.htm help/help.html lotpage.exe lotquery.exe lotscope.exe lotsite.exe"

listing_of() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
# Lines of the driver's output between "== NAME" and the next "== " marker.
section() { tr -d '\r' < "$CASE_DIR/drive.out" | awk -v want="== $1" '$0 == want {on = 1; next} /^== / {on = 0} on'; }

# A driver script (standard input) run with DIR as its working folder, so that the programs it
# starts start there, as from a double-click in that folder; script and output stay in the case.
drive_in() {  # DIR
  local script="$CASE_DIR/script.${DRIVE_COUNT:=0}.gd"
  DRIVE_COUNT=$((DRIVE_COUNT + 1))
  cat > "$script"
  if ! (cd "$1" && timeout 300 wine "$WIN_BIN/guidrive.exe" "$(winpath "$script")" > "$CASE_DIR/drive.out" 2> "$CASE_DIR/drive.err"); then
    fail "driver: $(grep -v '^wine: \|fixme:' "$CASE_DIR/drive.err" | tail -n 5)"
  fi
}

# lotsite.exe serve started in DIR under Wine; SITE_EXE_LINE is the first line it printed.
SITE_EXE_PID=""
start_site_exe() {  # DIR [SERVE ARGS...]
  local dir="$1"; shift
  local fifo="$CASE_DIR/site-exe.fifo"
  rm -f "$fifo"; mkfifo "$fifo"
  (cd "$dir" && exec wine "$dir/lotsite.exe" serve "$@") > "$fifo" 2> "$CASE_DIR/site-exe.err" &
  SITE_EXE_PID=$!
  exec 6< "$fifo"
  SITE_EXE_LINE=""
  read -r -t 60 SITE_EXE_LINE <&6 || true
  SITE_EXE_LINE="${SITE_EXE_LINE%$'\r'}"
}
stop_site_exe() {
  [ -n "$SITE_EXE_PID" ] || return 0
  kill "$SITE_EXE_PID" 2>/dev/null || true
  local _
  for _ in $(seq 50); do grep -qs '^State:[[:space:]]*[^Z]' "/proc/$SITE_EXE_PID/status" || break; sleep 0.1; done
  kill -9 "$SITE_EXE_PID" 2>/dev/null || true
  wait "$SITE_EXE_PID" 2>/dev/null || true
  exec 6<&-
  SITE_EXE_PID=""
}
# The address of a lotsite.exe started with --listen, from its line; the hosts pointed at it.
site_exe_at() {
  SITE_EXE_ADDRESS="${SITE_EXE_LINE#listening on }"
  if [ -z "$SITE_EXE_ADDRESS" ] || [ "$SITE_EXE_ADDRESS" = "$SITE_EXE_LINE" ]; then
    echo "FAIL: lotsite.exe did not start: '$SITE_EXE_LINE' $(tail -n 3 "$CASE_DIR/site-exe.err")" >&2
    exit 1
  fi
  point_hosts_at "$SITE_EXE_ADDRESS"
}

# lotquery.exe of DIR run in DIR: $out is its standard output without carriage returns (and
# without the header line for --format tsv), $status its exit status.
lotquery_exe() {  # DIR ARGS...
  local dir="$1"; shift
  (cd "$dir" && wine "$dir/lotquery.exe" "$@") > "$CASE_DIR/lotquery.out" 2> "$CASE_DIR/lotquery.err"
  status=$?
  out="$(tr -d '\r' < "$CASE_DIR/lotquery.out")"
  if [ "$1" = --format ] && [ "$2" = tsv ]; then out="$(tail -n +2 <<<"$out")"; fi
}

# The rows in lotquery's tsv fields, from a window program's list (cells as the program shows
# them): item number, title, price, bids, minutes left, end date YYYYMMDD, feedback.
gui_rows_as_tsv() {  # lotscope|lotpage
  awk -F'\t' -v program="$1" '
    function minutes(text,   n, a, i, m) {
      n = split(text, a, " "); m = 0
      for (i = 1; i < n; i += 2) m += a[i] * (a[i + 1] == "d" ? 1440 : a[i + 1] == "h" ? 60 : 1)
      return m
    }
    function day(text,   d) { split(text, d, "/"); return sprintf("%04d%02d%02d", d[3], d[1], d[2]) }
    function price(text) { gsub(/[$, ]/, "", text); return text }
    {
      if (program == "lotscope") { p = $2; b = $3; t = $4; e = $5; f = $6 }
      else { p = $2; f = $3; b = $4; t = $5; e = $6 }
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", $7, $1, price(p), b, minutes(t), day(e), f
    }'
}

# --- The reference: the native lotsite on a copy of the download's catalog (on the clock the
# catalog carries), searched by the native lotquery.
new_case unpacked
UNPACK="$(mktemp -d /tmp/gavelry-download.XXXXXX)"
gui_cleanup_package() { stop_site_exe; gui_cleanup; rm -rf "$UNPACK"; }
trap gui_cleanup_package EXIT
unzip -q "$ZIP" -d "$UNPACK" || { echo "FAIL: unzip $ZIP" >&2; exit 1; }
PKG="$UNPACK/$NAME"
expect_eq "the zip holds one folder" "$NAME" "$(ls -A "$UNPACK")"
expect_eq "the package's files" "$PACKAGE_FILES" "$(listing_of "$PKG")"
expect_eq "README.txt: every line ends in CRLF" "0" "$(grep -vc $'\r$' "$PKG/README.txt")"
expect_in "README.txt: the two steps" "lotsite serve" "$(cat "$PKG/README.txt")"
expect_eq "category: the catalog's categories" "$("$LINUX_BIN/lotsite" categories --db "$PKG/catalog.db")" "$(cat "$PKG/category")"
cp "$PKG/catalog.db" "$CASE_DIR/catalog.db"
cp "$PKG/category" "$CASE_DIR/category"
start_lotsite "$CASE_DIR/catalog.db"
native() { (cd "$CASE_DIR" && "$LINUX_BIN/lotquery" "$@" 2> /dev/null); }
native "$KEYWORD" > "$ART/native-keyword"
native --format tsv "$KEYWORD" | tail -n +2 > "$ART/native-keyword.tsv"
native --format tsv "${LISTING[@]}" | tail -n +2 > "$ART/native-listing.tsv"
native --flavor lotscope --format tsv "$KEYWORD" | tail -n +2 > "$ART/native-keyword-lotscope.tsv"
native --flavor lotscope --format tsv "${LISTING[@]}" | tail -n +2 > "$ART/native-listing-lotscope.tsv"
stop_lotsite
no_hosts
for f in native-keyword.tsv native-listing.tsv; do
  [ -s "$ART/$f" ] || { echo "FAIL: the native reference $f is empty: no rows to compare" >&2; exit 1; }
done

# --- lotsite.exe on a free port, lotquery.exe beside it.
start_site_exe "$PKG" --listen 127.0.0.1:0
site_exe_at
lotquery_exe "$PKG" "$KEYWORD"
expect_eq "lotquery.exe: keyword rows" "$(cat "$ART/native-keyword")" "$out"
expect_eq "lotquery.exe: keyword exit" 0 "$status"
lotquery_exe "$PKG" --format tsv "${LISTING[@]}"
expect_eq "lotquery.exe: listing rows, the category by its name" "$(cat "$ART/native-listing.tsv")" "$out"
expect_eq "lotquery.exe: listing exit" 0 "$status"

# --- lotscope.exe started in the unpacked folder: the keyword search and the listing.
category_line="$(grep -n "^$CATEGORY " "$PKG/category" | cut -d: -f1)"
new_case lotscope
drive_in "$PKG" <<EOF
start $(winpath "$PKG/lotscope.exe")
window "title:Gavelry (TM)" 30000
click id:${IDC_MODE}
set-text id:${IDC_KEYWORDS} $KEYWORD
click id:${IDC_SEARCH}
wait-status "End of search" 120000
echo == keyword
print rows id:${IDC_RESULTS}
echo == end
screenshot $(winpath "$ART/lotscope-download.png")
click id:${IDC_MODE}
select id:${IDC_CATEGORY} $category_line
select id:${IDC_LISTING_KIND} 2
click id:${IDC_SEARCH}
wait-status "End of search" 120000
echo == listing
print rows id:${IDC_RESULTS}
echo == end
command ${ID_FILE_EXIT}
wait-exit 15000
EOF
expect_eq "lotscope.exe: keyword rows" "$(cat "$ART/native-keyword-lotscope.tsv")" "$(section keyword | gui_rows_as_tsv lotscope)"
expect_eq "lotscope.exe: listing rows" "$(cat "$ART/native-listing-lotscope.tsv")" "$(section listing | gui_rows_as_tsv lotscope)"

# The driver's lines for lotpage.exe of DIR: a keyword search, its rows, then "Browser".
lotpage_keyword_search() {  # DIR
  cat <<EOF
start $(winpath "$1/lotpage.exe")
window "class:SEARCH ENGINE" 30000
click "text:Keyword Search"
enter id:${ID_KEYWORDS} $KEYWORD
click text:Search
wait-status "End of search" 120000
echo == keyword
print rows class:SysListView32
echo == end
click text:Browser
wait-lines $(winpath "$GAVELRY_BROWSER_LOG") 1
EOF
}

# --- lotpage.exe started in the unpacked folder: the same, and "Browser" writes temp.htm there.
new_case lotpage
drive_in "$PKG" <<EOF
$(lotpage_keyword_search "$PKG")
click "text:Category Search"
select id:${ID_CATEGORY} ${category_line}
select id:${ID_LISTING_KIND} "text:List all items"
click text:Search
wait-status "End of search" 120000
echo == listing
print rows class:SysListView32
echo == end
close
wait-exit 15000
EOF
expect_eq "lotpage.exe: keyword rows" "$(cat "$ART/native-keyword.tsv")" "$(section keyword | gui_rows_as_tsv lotpage)"
expect_eq "lotpage.exe: listing rows" "$(cat "$ART/native-listing.tsv")" "$(section listing | gui_rows_as_tsv lotpage)"
expect_eq "lotpage.exe: temp.htm in its working folder" "file://$PKG/temp.htm" "$(cat "$GAVELRY_BROWSER_LOG")"
[ -s "$PKG/temp.htm" ] || fail "lotpage.exe wrote no temp.htm into the unpacked folder"
stop_site_exe
no_hosts
rm -f "$PKG/temp.htm"

# --- lotsite.exe with no options: catalog.db of the folder on 127.0.0.1:80, on its own clock, and
# lotquery.exe with no variable set. Only when port 80 is free and ours to take.
new_case port-80
unprivileged="$(cat /proc/sys/net/ipv4/ip_unprivileged_port_start 2>/dev/null || echo 1024)"
if (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null || { [ "$(id -u)" -ne 0 ] && [ "$unprivileged" -gt 80 ]; }; then
  echo "package tests: port 80 is taken or not ours to take: lotsite.exe with no options is left out" >&2
else
  start_site_exe "$PKG"
  if [ -z "$SITE_EXE_LINE" ] && (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null && ! kill -0 "$SITE_EXE_PID" 2>/dev/null; then
    echo "package tests: port 80 was taken meanwhile: lotsite.exe with no options is left out" >&2
  else
    expect_in "lotsite.exe with no options: its line" "127.0.0.1:80" "$SITE_EXE_LINE"
    lotquery_exe "$PKG" "$KEYWORD"
    expect_eq "lotquery.exe, nothing configured: keyword rows" "$(cat "$ART/native-keyword")" "$out"
    expect_eq "lotquery.exe, nothing configured: exit" 0 "$status"
  fi
  stop_site_exe
fi
# --- lotsite.exe double-clicked: started with nothing in a console window of its own, it serves the
# folder's catalog.db on 127.0.0.1:80; when it cannot (no catalog.db, port 80 taken) its window
# stays open with the reason until Enter (a missing catalog.db named before the port is tried). From a command prompt, or from a script, no arguments
# still mean usage and exit 2. console_start.exe starts it as Explorer does and reads its window.
new_case double-click
double_click() {  # DIR COMMAND-LINE: $screen is what the window showed, lines joined; $status the exit
  (cd "$1" && timeout 120 wine "$WIN_BIN/console_start.exe" "$(winpath "$CASE_DIR/screen.txt")" "$2") \
    > "$CASE_DIR/console_start.out" 2>&1 || fail "console_start.exe: $(tail -n 3 "$CASE_DIR/console_start.out")"
  screen="$(tr -d '\r' < "$CASE_DIR/screen.txt" | sed '$d' | tr -d '\n')"
  status="$(tail -n 1 "$CASE_DIR/screen.txt" | tr -d '\r')"
}
# Port 80 kept from lotsite.exe for the two starts that must fail, whoever has it: another program
# of this machine, or else the native lotsite; where it is free and not ours to take, lotsite.exe
# cannot take it either. So the failures are checked whatever the state of port 80.
port_80_taken() { (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null; }
port_80_ours() { [ "$(id -u)" -eq 0 ] || [ "$unprivileged" -le 80 ]; }
HOLDER_PID=""
keep_port_80() {
  if port_80_taken || ! port_80_ours; then return 0; fi
  cp "$PKG/catalog.db" "$CASE_DIR/holder.db"
  spawn_server "$CASE_DIR/holder.out" "$CASE_DIR/holder.err" - \
    "$LINUX_BIN/lotsite" serve --db "$CASE_DIR/holder.db" --listen 127.0.0.1:80
  HOLDER_PID=$SERVER_PID
  if ! wait_listening "$CASE_DIR/holder.out" "$HOLDER_PID" 10 2>/dev/null; then
    HOLDER_PID=""
    port_80_taken || fail "port 80 could not be kept for the failing starts: $(cat "$CASE_DIR/holder.err")"
  fi
}
free_port_80() {
  [ -n "$HOLDER_PID" ] || return 0
  kill "$HOLDER_PID" 2>/dev/null || true
  wait "$HOLDER_PID" 2>/dev/null || true
  HOLDER_PID=""
}
gui_cleanup_double_click() { free_port_80; gui_cleanup_package; }
trap gui_cleanup_double_click EXIT
keep_port_80
ALONE="$UNPACK/lotsite-alone"
mkdir "$ALONE" && cp "$PKG/lotsite.exe" "$ALONE/"
double_click "$ALONE" lotsite.exe
expect_eq "double-clicked, no catalog.db and port 80 taken: the catalog is the reason, and the window waits" \
  "lotsite: cannot open catalog catalog.db: unable to open database filePress Enter to close this window." "$screen"
expect_eq "double-clicked, no catalog.db: exit after Enter" "exit 1" "$status"
double_click "$ALONE" "cmd /c lotsite.exe"
expect_eq "lotsite.exe typed in a command prompt: usage" "exit 2" "$status"
rm -rf "$ALONE"
(cd "$PKG" && wine "$PKG/lotsite.exe") > "$CASE_DIR/script.out" 2> "$CASE_DIR/script.err"
expect_eq "lotsite.exe with no arguments from a script: usage" 2 "$?"
expect_in "lotsite.exe with no arguments from a script: the reason" "no command given" "$(cat "$CASE_DIR/script.err")"
double_click "$PKG" lotsite.exe
expect_in "double-clicked, port 80 taken: the port is the reason" "lotsite: cannot listen on 127.0.0.1:80: " "$screen"
expect_in "double-clicked, port 80 taken: the window waits" "Press Enter to close this window." "$screen"
expect_eq "double-clicked, port 80 taken: exit after Enter" "exit 1" "$status"
free_port_80
# Serving needs port 80 itself: free, and ours to take.
if port_80_taken || ! port_80_ours; then
  echo "package tests: port 80 is taken or not ours to take: lotsite.exe double-clicked is not seen serving" >&2
else
  double_click "$PKG" lotsite.exe
  if grep -qF "cannot listen on 127.0.0.1:80" <<<"$screen" && port_80_taken; then
    echo "package tests: port 80 was taken meanwhile: lotsite.exe double-clicked is not seen serving" >&2
  else
    expect_eq "double-clicked: serves the folder's catalog on port 80 on its clock" \
      "listening on 127.0.0.1:80serving catalog.db at http://127.0.0.1/ on the catalog's clock, frozen at 2001-12-20 00:00:01; Ctrl-C stops it" \
      "$screen"
    expect_eq "double-clicked: exit after Ctrl-C" "exit 0" "$status"
  fi
fi

expect_eq "the unpacked folder after its programs ran" "$PACKAGE_FILES" "$(listing_of "$PKG")"

# --- The installer, silent, into a fresh folder of the prefix.
# The Windows names of the user's folders, and where they are here.
user_folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
APPDATA_WIN="$(user_folder APPDATA)"
LOCALAPPDATA_WIN="$(user_folder LOCALAPPDATA)"
SYSTEM_WIN="$(user_folder SystemRoot)\\system32"
MENU_WIN="$APPDATA_WIN\\Microsoft\\Windows\\Start Menu\\Programs\\Gavelry"
MENU="$(winepath -u "$MENU_WIN" 2>/dev/null)"
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gavelry'
[ -n "$APPDATA_WIN" ] && [ -n "$LOCALAPPDATA_WIN" ] && [ -n "$MENU" ] || { echo "FAIL: no user folders in the prefix" >&2; exit 1; }

# The installed folder holds the package's files, byte for byte, and the uninstaller; the four
# shortcuts start in it.
check_installed() {  # UNIX_DIR WINDOWS_DIR
  local dir="$1" win="$2" file
  expect_eq "installed files and nothing else" "$(tr ' ' '\n' <<<"$PACKAGE_FILES uninstall.exe" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" "$(listing_of "$dir")"
  for file in $PACKAGE_FILES; do
    [ -d "$PKG/$file" ] || cmp -s "$PKG/$file" "$dir/$file" || fail "installed $file differs from the zip's"
  done
  expect_eq "the Start menu's shortcuts" "Gavelry help.lnk Gavelry site.lnk lotpage.lnk lotscope.lnk" "$(listing_of "$MENU")"
  local links
  links="$( (cd "$CASE_DIR" && wine "$WIN_BIN/lnkinfo.exe" "$MENU_WIN\\lotscope.lnk" "$MENU_WIN\\lotpage.lnk" \
             "$MENU_WIN\\Gavelry site.lnk" "$MENU_WIN\\Gavelry help.lnk") 2> "$CASE_DIR/lnkinfo.err" | tr -d '\r')"
  expect_eq "the shortcuts: targets, arguments, working folders" "$(printf '%s\n' \
    "target $win\\lotscope.exe" "arguments " "folder $win" \
    "target $win\\lotpage.exe" "arguments " "folder $win" \
    "target $SYSTEM_WIN\\cmd.exe" "arguments /k lotsite.exe serve" "folder $win" \
    "target $win\\help.htm" "arguments " "folder $win")" "$links"
  expect_in "the uninstaller in the list of programs" "$win" "$(wine reg query "$UNINSTALL_KEY" /v InstallLocation 2>/dev/null | tr -d '\r')"
}

# The uninstaller, silent: it hands over to a copy of itself and returns at once, so wait until
# the copy has removed its entry in the list of programs, its last step.
uninstall() {  # UNIX_DIR
  wine "$1/uninstall.exe" /S > "$CASE_DIR/uninstall.out" 2>&1 || fail "uninstall.exe /S failed"
  local _
  for _ in $(seq 120); do
    wine reg query "$UNINSTALL_KEY" > /dev/null 2>&1 || break
    sleep 0.5
  done
  if wine reg query "$UNINSTALL_KEY" > /dev/null 2>&1; then fail "the uninstaller left its entry in the list of programs"; fi
  [ ! -e "$MENU" ] || fail "the uninstaller left the Start menu's folder: $(listing_of "$MENU")"
}

new_case install
INSTALL_WIN='C:\gavelry-test-install'
INSTALL="$(winepath -u "$INSTALL_WIN" 2>/dev/null)"
INSTALL="${INSTALL%/}"
rm -rf "$INSTALL" "$MENU"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S /D= failed"
check_installed "$INSTALL" "$INSTALL_WIN"
# A search from the installed folder: its site, lotquery.exe, and lotpage.exe, which writes temp.htm.
start_site_exe "$INSTALL" --listen 127.0.0.1:0
site_exe_at
lotquery_exe "$INSTALL" --format tsv "${LISTING[@]}"
expect_eq "installed lotquery.exe: listing rows" "$(cat "$ART/native-listing.tsv")" "$out"
drive_in "$INSTALL" <<EOF
$(lotpage_keyword_search "$INSTALL")
close
wait-exit 15000
EOF
expect_eq "installed lotpage.exe: keyword rows" "$(cat "$ART/native-keyword.tsv")" "$(section keyword | gui_rows_as_tsv lotpage)"
[ -s "$INSTALL/temp.htm" ] || fail "installed lotpage.exe wrote no temp.htm into the install folder"
stop_site_exe
no_hosts
# The uninstaller takes what was installed and temp.htm, and leaves a file of the user's own.
echo "mine" > "$INSTALL/notes.txt"
uninstall "$INSTALL"
expect_eq "after the uninstaller: only the user's own file" "notes.txt" "$(listing_of "$INSTALL")"
rm -rf "$INSTALL"

# --- Folders setup refuses, silent: exit 2 and nothing written (no folder, no entry, no shortcut).
new_case refused-folder
DEFAULT_WIN="$LOCALAPPDATA_WIN\\Gavelry"
DEFAULT="$(winepath -u "$DEFAULT_WIN" 2>/dev/null)"
DEFAULT="${DEFAULT%/}"
A_FILE_WIN='C:\gavelry-test-file'
A_FILE="$(winepath -u "$A_FILE_WIN" 2>/dev/null)"
LONG_WIN="C:\\$(printf 'f%.0s' $(seq 300))"
refused() {  # WHAT FOLDER
  rm -rf "$DEFAULT" "$MENU"
  wine "$SETUP" /S "/D=$2" > "$CASE_DIR/setup.out" 2>&1
  expect_eq "setup /S into $1: exit" 2 "$?"
  [ ! -e "$DEFAULT" ] || fail "setup /S into $1 installed into the default folder: $(listing_of "$DEFAULT")"
  [ ! -e "$MENU" ] || fail "setup /S into $1 made the Start menu's folder"
  if wine reg query "$UNINSTALL_KEY" > /dev/null 2>&1; then fail "setup /S into $1 wrote an uninstall entry"; fi
}
refused "a drive's root" 'C:\'
echo "mine" > "$A_FILE"
refused "an existing file" "$A_FILE_WIN"
expect_eq "the existing file is left as it was" "mine" "$(cat "$A_FILE")"
rm -f "$A_FILE"
refused "a path of ${#LONG_WIN} characters" "$LONG_WIN"
[ ! -e "$(winepath -u "$LONG_WIN" 2>/dev/null)" ] || fail "setup made the folder of ${#LONG_WIN} characters"

# What an installed folder holds: each file's name and checksum.
folder_state() { (cd "$1" && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2); }

# --- Setup and the uninstaller with one of Gavelry's programs running from the folder: each says
# so (silent: exit 3) and changes nothing. The silent uninstaller runs in place (_?=) so that its
# exit status comes back; run plainly it hands over to a copy of itself and returns at once.
new_case running
rm -rf "$INSTALL" "$MENU"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S /D= failed"
PROGRAM_PID=""
start_installed() {  # PROGRAM: started from the install folder; back once Wine has mapped its file
  (cd "$INSTALL" && case "$1" in
     lotsite) exec wine "$INSTALL/lotsite.exe" serve --listen 127.0.0.1:0 ;;
     lotquery) exec wine "$INSTALL/lotquery.exe" --timeout 600 vase ;;
     *) exec wine "$INSTALL/$1.exe" ;;
   esac) > "$CASE_DIR/$1.out" 2>&1 &
  PROGRAM_PID=$!
  local _
  for _ in $(seq 300); do
    grep -qs "gavelry-test-install/$1.exe" "/proc/$PROGRAM_PID/maps" && return 0
    sleep 0.1
  done
  fail "$1.exe did not start from the install folder"
}
stop_installed() {
  kill "$PROGRAM_PID" 2>/dev/null
  local _
  for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$PROGRAM_PID" 2>/dev/null
  wait "$PROGRAM_PID" 2>/dev/null
}
start_wire_case "$GAVELRY_ROOT/tests/lotquery/cli/search_cases/hold_second_item.case"  # lotquery's search waits
before="$(folder_state "$INSTALL")"
for program in lotsite lotscope lotpage lotquery; do
  start_installed "$program"
  wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1
  expect_eq "setup /S with $program.exe running: exit" 3 "$?"
  expect_eq "setup /S with $program.exe running: the folder unchanged" "$before" "$(folder_state "$INSTALL")"
  wine "$INSTALL/uninstall.exe" /S "_?=$INSTALL_WIN" > "$CASE_DIR/uninstall.out" 2>&1
  expect_eq "uninstall /S with $program.exe running: exit" 3 "$?"
  expect_eq "uninstall /S with $program.exe running: the folder unchanged" "$before" "$(folder_state "$INSTALL")"
  wine reg query "$UNINSTALL_KEY" > /dev/null 2>&1 || fail "uninstall /S with $program.exe running removed the entry"
  [ -e "$MENU/lotscope.lnk" ] || fail "uninstall /S with $program.exe running removed the shortcuts"
  stop_installed
done
stop_wire_case
no_hosts
# A file setup cannot write (a folder stands in its place): exit 4, and no success is claimed.
rm -f "$INSTALL/help.htm" && mkdir "$INSTALL/help.htm"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1
expect_eq "setup /S that cannot write help.htm: exit" 4 "$?"
rmdir "$INSTALL/help.htm"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S over the install failed"
expect_eq "setup again once nothing runs: the folder as installed" "$before" "$(folder_state "$INSTALL")"

# --- The entry in the list of programs, and the folder remembered: setup without /D= proposes
# (and, silent, takes) the folder of the last install.
new_case entry
entry() { wine reg query "$UNINSTALL_KEY" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'; }
size_kb=$(find "$PKG" -type f -printf '%s\n' | awk '{n += $1} END {printf "%d", (n + 1023) / 1024}')
expect_eq "entry: Publisher" "Gavelry" "$(entry Publisher)"
expect_eq "entry: DisplayVersion" "$VERSION" "$(entry DisplayVersion)"
expect_eq "entry: DisplayIcon" "$INSTALL_WIN\\lotscope.exe,0" "$(entry DisplayIcon)"
expect_eq "entry: EstimatedSize (KB)" "$(printf '0x%x' "$size_kb")" "$(entry EstimatedSize)"
rm -rf "$DEFAULT"
wine "$SETUP" /S > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S without /D= failed"
[ ! -e "$DEFAULT" ] || fail "setup without /D= forgot the folder of the last install and took the default"
check_installed "$INSTALL" "$INSTALL_WIN"

# --- A reinstall keeps a catalog.db the user changed (and puts this version's beside it); an
# unchanged one is replaced, also without the stamp the last install recorded; the uninstaller
# leaves the user's catalog.
new_case catalog
sqlite3 "$INSTALL/catalog.db" 'CREATE TABLE mine(x); INSERT INTO mine VALUES (17000)' || fail "sqlite3 could not change the catalog"
cp "$INSTALL/catalog.db" "$CASE_DIR/changed.db"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1
expect_eq "reinstall over a changed catalog: exit" 0 "$?"
cmp -s "$CASE_DIR/changed.db" "$INSTALL/catalog.db" || fail "the reinstall replaced the catalog the user changed"
cmp -s "$PKG/catalog.db" "$INSTALL/catalog-shipped.db" || fail "the reinstall put no catalog-shipped.db beside the changed one"
uninstall "$INSTALL"
expect_eq "after the uninstaller: the changed catalog stays" "catalog.db" "$(listing_of "$INSTALL")"
rm -rf "$INSTALL"
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S failed"
wine reg delete 'HKCU\Software\Gavelry' /v CatalogStamp /f > /dev/null 2>&1
wine "$SETUP" /S "/D=$INSTALL_WIN" > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S over the install failed"
[ ! -e "$INSTALL/catalog-shipped.db" ] || fail "the reinstall took the shipped catalog for one the user changed"
check_installed "$INSTALL" "$INSTALL_WIN"
uninstall "$INSTALL"
[ ! -e "$INSTALL" ] || fail "the uninstaller left the folder: $(listing_of "$INSTALL")"

# --- The installer's default folder: the user's own local application data, no rights needed.
new_case install-default
wine reg delete 'HKCU\Software\Gavelry' /f > /dev/null 2>&1  # no folder remembered
rm -rf "$DEFAULT" "$MENU"
wine "$SETUP" /S > "$CASE_DIR/setup.out" 2>&1 || fail "setup.exe /S failed"
check_installed "$DEFAULT" "$DEFAULT_WIN"
uninstall "$DEFAULT"
[ ! -e "$DEFAULT" ] || fail "the uninstaller left the default folder: $(listing_of "$DEFAULT")"

gui_finish "the download's"
