#!/bin/sh
# The "browser" of the GUI tests' Wine prefix: notes each address it is handed, one a line, in
# $GAVELRY_BROWSER_LOG, and exits at once as a browser that took the page would.
log="${GAVELRY_BROWSER_LOG:-/dev/null}"
for address in "$@"; do printf '%s\n' "$address" >> "$log"; done
exit 0
