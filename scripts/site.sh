# Sourced by ./run: the local site on the demo catalog or the 2001 auctions, the demo, and the
# window programs on the user's display against it.
# shellcheck shell=bash

# The demo catalog and its category file, made once under build/demo/.
demo_catalog() {
  local dir="$BUILD/demo" site="$BUILD/linux/bin/lotsite"
  mkdir -p "$dir"
  if [ ! -f "$dir/catalog.db" ]; then
    say "generating the demo catalog (build/demo/catalog.db)"
    "$site" generate --db "$dir/catalog.db.new" --items 5000 --seed 2001 && mv "$dir/catalog.db.new" "$dir/catalog.db"
  fi
  if [ ! -s "$dir/category" ]; then
    "$site" categories --db "$dir/catalog.db" > "$dir/category.new" && mv "$dir/category.new" "$dir/category"
  fi
}

# Where the local site listens: port 80 when we may and it is free, any free port otherwise.
site_listen_address() {
  if [ "$(id -u)" -eq 0 ] && ! (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null; then echo "127.0.0.1:80"; else echo "127.0.0.1:0"; fi
}

# lotsite serving a catalog (DB and serve arguments), its request log in FOLDER, the three hosts
# pointed at it and SITE_ADDRESS set; ./run's cleanup stops it.
source "$ROOT/tests/lib/server.sh"
start_site() {  # FOLDER DB [SERVE ARGS...]
  local folder="$1" db="$2"; shift 2
  spawn_server "$folder/site.out" - - "$BUILD/linux/bin/lotsite" serve --db "$db" --listen "$(site_listen_address)" "$@" \
    --log "$folder/requests.log"
  SITE_PID=$SERVER_PID
  wait_listening "$folder/site.out" "$SITE_PID" 10 || { echo "the local site did not start" >&2; exit 1; }
  SITE_ADDRESS="$SERVER_ADDRESS"
  point_hosts_at "$SITE_ADDRESS"
}

# ./run site, lotpage and lotscope take "--data 2001" for the auctions of 2001 instead of the demo
# catalog: SITE_DATA is demo or 2001. Any other argument is bad usage.
data_option() {  # ARGS...
  SITE_DATA="demo"
  while [ $# -gt 0 ]; do
    case "$1" in
      --data) [ $# -ge 2 ] || { usage; exit 2; }; SITE_DATA="$2"; shift 2 ;;
      *) usage; exit 2 ;;
    esac
  done
  case "$SITE_DATA" in
    demo|2001) ;;
    *) echo "--data wants 2001 (or nothing for the demo catalog), not $SITE_DATA" >&2; exit 2 ;;
  esac
}

# The catalog of SITE_DATA, made once, and its category file: SITE_DB, SITE_CATEGORY and the
# serve arguments SITE_SERVE_ARGS (the 2001 auctions on a clock frozen as they stood then).
site_catalog() {
  local site="$BUILD/linux/bin/lotsite"
  SITE_SERVE_ARGS=()
  case "$SITE_DATA" in
    demo)
      demo_catalog
      SITE_DB="$BUILD/demo/catalog.db" SITE_CATEGORY="$BUILD/demo/category"
      ;;
    2001)
      local dir="$BUILD/site"
      SITE_DB="$dir/auctions-2001.db" SITE_CATEGORY="$dir/category-2001"
      mkdir -p "$dir"
      if [ ! -f "$SITE_DB" ]; then
        local files=("$ROOT"/../shared/data/auctions-2001/items-*.xml.gz)
        [ -f "${files[0]}" ] || { echo "no auction files in ../shared/data/auctions-2001/" >&2; exit 1; }
        say "importing the auctions of 2001 (build/site/auctions-2001.db)"
        rm -f "$SITE_DB.new"
        "$site" import --db "$SITE_DB.new" "${files[@]}" && mv "$SITE_DB.new" "$SITE_DB"
      fi
      if [ ! -s "$SITE_CATEGORY" ]; then
        "$site" categories --db "$SITE_DB" > "$SITE_CATEGORY.new" && mv "$SITE_CATEGORY.new" "$SITE_CATEGORY"
      fi
      SITE_SERVE_ARGS=(--clock "2001-12-20 00:00:01")
      ;;
  esac
}

demo() {
  install_missing
  build_linux
  local dir="$BUILD/demo" query="$BUILD/linux/bin/lotquery"
  demo_catalog
  start_site "$dir" "$dir/catalog.db"
  say "the local site is at http://$SITE_ADDRESS/ (requests in build/demo/requests.log)"
  local status=0
  if [ $# -gt 0 ]; then
    say "lotquery $*"
    "$query" --hits 25 "$@" || status=$?
  else
    local category
    category="$(head -n 1 "$dir/category" | awk '{print $2}')"
    say "lotquery --listing endtoday --category $category (first category: $(head -n 1 "$dir/category" | awk '{print $1}'))"
    "$query" --listing endtoday --category "$category" --hits 25 || status=$?
  fi
  return "$status"
}

# ./run site [--data 2001]: the local site for a browser, until Ctrl-C.
site() {
  data_option "$@"
  install_missing
  build_linux
  local dir="$BUILD/site"
  mkdir -p "$dir"
  site_catalog
  start_site "$dir" "$SITE_DB" "${SITE_SERVE_ARGS[@]}" --access-log "$dir/access.log"
  say "the local site is at http://$SITE_ADDRESS/ (open it in a browser; Ctrl-C stops it)"
  say "requests in build/site/requests.log, the access log in build/site/access.log"
  wait "$SITE_PID" || true
  SITE_PID=""
}

# A window program (lotpage, lotscope) on the user's display against the local site, on the demo
# catalog or with --data 2001 the auctions of 2001: the catalog's category file in the program's
# working folder (build/run/PROGRAM), its own Wine prefix for people (the test prefix hands pages
# to a recorder), the site's requests logged beside its catalog, the site stopped when the
# window closes.
run_gui_program() {  # PROGRAM [--data 2001]
  local program="$1"; shift
  data_option "$@"
  if [ -z "${DISPLAY:-}" ]; then
    echo "no display: ./run $program shows a window on your X display. Run it in a desktop session," >&2
    echo "over ssh -X, or set DISPLAY (for example DISPLAY=:0 ./run $program)." >&2
    exit 1
  fi
  build_all
  site_catalog
  local folder="$BUILD/run/$program" logs
  mkdir -p "$folder"
  cp "$SITE_CATEGORY" "$folder/category"
  # lotscope's Help shows help\help.html under its working folder.
  if [ "$program" = lotscope ]; then rm -rf "$folder/help" && cp -r "$ROOT/help" "$folder/help"; fi
  use_wine_prefix "$BUILD/wine/user-prefix"
  logs="$(dirname "$SITE_DB")"
  start_site "$logs" "$SITE_DB" "${SITE_SERVE_ARGS[@]}"
  say "the local site is at http://$SITE_ADDRESS/ (requests in ${logs#"$ROOT"/}/requests.log)"
  say "$program is starting on $DISPLAY; close its window to stop the site"
  if [ "$program" = lotscope ]; then say "under Wine the viewer stays blank unless Wine's HTML engine is installed"; fi
  (cd "$folder" && wine "$BUILD/win32/bin/$program.exe") || true
}
