# Sourced by ./run: our own Wine prefixes and our own X display for the Windows programs.
# shellcheck shell=bash

# Our own Wine prefixes inside build/, never the user's, and our own X display for GUI programs.
# A prefix keeps Wine's mshtml (it registers the .htm and http associations that ShellExecuteA
# needs); only Mono's installer is kept out. Wine's own fonts go into its windows\Fonts: Debian
# ships them in /usr/share/wine/fonts (fonts-wine) but its Wine does not put them where a prefix
# looks, and without them GDI answers "MS Sans Serif" with a wider Linux face that wraps and cuts
# the programs' labels. A stamp marks prefixes made this way, so an older one is made again.
PREFIX_STAMP="gavelry-prefix-3"
WINE_FONTS=/usr/share/wine/fonts
use_wine_prefix() {  # PREFIX: WINEPREFIX set and the prefix made when it lacks the stamp
  export WINEPREFIX="$1" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree="
  [ ! -f "$WINEPREFIX/$PREFIX_STAMP" ] || return 0
  say "creating the Wine prefix ${WINEPREFIX#"$ROOT"/}"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"  # wine makes the prefix itself, but not its parents
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
  [ -d "$WINEPREFIX/drive_c/windows" ] || { echo "wineboot did not make $WINEPREFIX" >&2; exit 1; }
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp "$WINE_FONTS"/* "$WINEPREFIX/drive_c/windows/Fonts/"
  touch "$WINEPREFIX/$PREFIX_STAMP"
}
XVFB_PID=""
start_xvfb() {  # our own display; -displayfd picks a free one and says so once it is ready
  [ -z "$XVFB_PID" ] || return 0
  local fifo="$BUILD/wine/xvfb.$$" display=""
  mkdir -p "$BUILD/wine"
  rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r -t 30 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$display"
}

wine_prefix() {  # WINEPREFIX ready, with the settings the GUI tests rely on
  use_wine_prefix "$BUILD/wine/prefix"
  # Unmanaged windows close at once (managed ones take about 2 s each under Xvfb), and the
  # shell's browser is our recorder, which notes what it was handed in $GAVELRY_BROWSER_LOG.
  local browser="$ROOT/tests/gui/browser_recorder.sh"
  if ! grep -qF "\"Browsers\"=\"$browser\"" "$WINEPREFIX/user.reg" 2>/dev/null ||
     ! grep -qF '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$browser" /f >/dev/null 2>&1
    wineserver -w || true
  fi
}

wine_env() {
  start_xvfb
  wine_prefix
}
