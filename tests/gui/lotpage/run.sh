#!/usr/bin/env bash
# lotpage.exe under Wine + Xvfb, driven from outside by guidrive.exe: start-up, modes, layout,
# the category file, each setting as the request lines show it, searches end to end against
# lotsite on a fixed part of the 2001 auctions and against the scripted server, the browser
# hand-offs, the mends.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
HERE="$GUI_DIR/lotpage"
CASES="$HERE/cases"
require "$WIN_BIN/lotpage.exe" "$WIN_BIN/guidrive.exe" "$WIN_BIN/help.htm" "$LINUX_BIN/lotsite" \
  "$LINUX_BIN/wire_serve" "$LINUX_BIN/catalog_expect" "$DATA_2001"
export_ids "$GAVELRY_ROOT/lotpage/lotpage_ids.h" "$GAVELRY_ROOT/lotpage/control_table.h"
NOW_2001=1008806401              # 2001-12-20 00:00:01, the site's frozen clock
CLOCK_2001="2001-12-20 00:00:01"
export CONNECT_ERROR='COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later'
export BROWSER_ERROR='Could not open the browser. Please make sure a browser is specifed with an *.htm extension'

# Each case runs its own copy of the program from its folder, as a user starts it from the
# folder that holds it: the shell looks for "temp.htm" and "help.htm" beside the program before
# the working directory, so the two are one folder here. help.htm is copied only where wanted.
lotpage_case() {  # NAME
  new_case "$1"
  cp "$WIN_BIN/lotpage.exe" "$CASE_DIR/"
  export LOTPAGE="Z:$CASE_DIR/lotpage.exe"
}

# The steps of this one suite, in the order of their numbers, each read into this shell.
for step in "$HERE"/steps/*.sh; do
  source "$step"
done

# Against a fast site: Stop and Search during a search, with real input and sent clicks.
source "$GUI_DIR/fast_site.sh"
FAST_NEW_CASE=lotpage_case
FAST_START="$(printf '%s\n' 'start ${LOTPAGE}' 'window "class:SEARCH ENGINE"' 'click "text:Keyword Search"')"
FAST_KEYWORDS=id:${ID_KEYWORDS} FAST_HITS=id:${ID_MAX_HITS} FAST_SEARCH=text:Search FAST_STOP=text:Stop FAST_LIST=class:SysListView32
FAST_STOP_TEXT="Search stopped by user"
FAST_ROWS_OF() { "$LINUX_BIN/catalog_expect" "$FAST_DB" "$FAST_NOW" keyword "$1"; }
fast_site_cases

# The rows on the screen as they arrive, at any speed of the site.
source "$GUI_DIR/rows_painted.sh"
rows_painted_cases

gui_finish lotpage
