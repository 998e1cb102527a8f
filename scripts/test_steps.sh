# Sourced by ./run: the deps, shipped, native, sanitizer, Wine, GUI and fuzz test steps (the fresh
# clone's is in fresh_clone.sh, the download's in package.sh).
# shellcheck shell=bash

# UNIT_TESTS: the unit-test programs of a build tree, as its CMake wrote them down
# (tests/CMakeLists.txt).
unit_test_programs() {  # TREE
  [ -s "$1/unit_tests.txt" ] || { echo "no list of unit-test programs in $1" >&2; exit 1; }
  mapfile -t UNIT_TESTS < "$1/unit_tests.txt"
}

test_linux() {
  say "native tests"
  # A test without a TIMEOUT of its own gets this one.
  (cd "$BUILD/linux" && ctest --output-on-failure -j "$JOBS" --timeout 900)
  # The Windows tree's checks that run on this machine (what the programs' files hold).
  (cd "$BUILD/win32" && ctest --output-on-failure -L host --timeout 300)
}

# No report in a sanitizer's log folder (log_path=FOLDER/NAME writes NAME.PID for each process).
no_sanitizer_reports() {  # FOLDER WHAT
  if [ -n "$(ls -A "$1")" ]; then
    echo "$2 reported:" >&2
    cat "$1"/* >&2
    exit 1
  fi
}

# The unit and wire tests once more under ASan and UBSan, LeakSanitizer on (build/asan),
# then lotquery's end-to-end scripts and lotquery against lotsite with those builds.
test_sanitizers() {
  say "unit and wire tests, lotquery and lotsite under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)"
  configure "$BUILD/asan" -DGAVELRY_SANITIZE=ON
  cmake --build "$BUILD/asan" -j "$JOBS" --target unit_tests lotquery lotsite wire_serve e2e_search_tests \
    -- --no-print-directory >/dev/null
  local reports="$BUILD/asan/reports" program
  rm -rf "$reports"; mkdir -p "$reports"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:log_path=$reports/asan"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
  local bin="$BUILD/asan/bin"
  unit_test_programs "$BUILD/asan"
  for program in "${UNIT_TESTS[@]}"; do
    timeout 900 "$bin/$program" --gtest_brief=1
  done
  bash "$ROOT/tests/lotquery/cli/search_test.sh" "$bin/lotquery" "$bin/wire_serve"
  bash "$ROOT/tests/lotquery/cli/saved_test.sh" "$bin/lotquery" "$bin/wire_serve"
  "$bin/e2e_search_tests" --gtest_brief=1
  no_sanitizer_reports "$reports" "AddressSanitizer or UndefinedBehaviorSanitizer"
}

# lotsite's threaded server under ThreadSanitizer (build/tsan): the limit and request tests (servers
# of two threads in the test process, pipelining clients, many clients at once), then lotsite
# serving a generated catalog on four threads to eight clients at once.
test_tsan() {
  say "lotsite under ThreadSanitizer (build/tsan)"
  configure "$BUILD/tsan" -DGAVELRY_TSAN=ON
  cmake --build "$BUILD/tsan" -j "$JOBS" --target lotsite site_load_client lotsite_tests -- --no-print-directory >/dev/null
  local bin="$BUILD/tsan/bin" work="$BUILD/tsan/load" reports="$BUILD/tsan/reports"
  rm -rf "$reports" "$work"; mkdir -p "$reports" "$work"
  export TSAN_OPTIONS="halt_on_error=1:log_path=$reports/tsan"
  "$bin/lotsite_tests" --gtest_brief=1 --gtest_filter='Limits.*:LimitsOfReaders.*:LimitsOfDescriptors.*:Requests.*:CachedPages.*'
  "$bin/lotsite" generate --db "$work/catalog.db" --items 500 --seed 17 >/dev/null
  printf '%s\n' / /aw/listings/list/category0/page1.html /aw/listings/endtoday/category0/page2.html \
    '/cgi-bin/texis/ebay/results.html?query=a&titleonly=n' '/aw-cgi/eBayISAPI.dll?ViewItem&item=3' > "$work/paths"
  "$bin/lotsite" serve --db "$work/catalog.db" --listen 127.0.0.1:0 --threads 4 --log "$work/requests.log" \
    --access-log "$work/access.log" > "$work/serve.out" &
  local site=$! waited=0 address=""
  until address="$(sed -n 's/^listening on //p' "$work/serve.out")"; [ -n "$address" ]; do
    kill -0 "$site" 2>/dev/null && [ "$waited" -lt 300 ] || { echo "lotsite (ThreadSanitizer) did not start" >&2; exit 1; }
    sleep 0.1; waited=$((waited + 1))
  done
  local status=0
  "$bin/site_load_client" "${address##*:}" 8 3 "$work/paths" 100 || status=$?
  kill -TERM "$site"
  wait "$site" || status=$?
  no_sanitizer_reports "$reports" "ThreadSanitizer"
  [ "$status" -eq 0 ] || { echo "lotsite under load (ThreadSanitizer) failed: $status" >&2; exit 1; }
}

test_wine() {
  say "Windows tests under Wine"
  wine_env
  local program
  unit_test_programs "$BUILD/win32"
  for program in "${UNIT_TESTS[@]}"; do
    wine "$BUILD/win32/bin/$program.exe" --gtest_brief=1
  done
  bash "$ROOT/tests/lotquery/cli/scrape_test.sh" "$BUILD/win32/bin/lotquery.exe" wine
  bash "$ROOT/tests/lotquery/cli/search_test.sh" "$BUILD/win32/bin/lotquery.exe" "$BUILD/linux/bin/wire_serve" wine
  bash "$ROOT/tests/lotquery/cli/saved_test.sh" "$BUILD/win32/bin/lotquery.exe" "$BUILD/linux/bin/wire_serve" wine
  bash "$ROOT/tests/lotsite/wine_site_test.sh" "$BUILD/linux" "$BUILD/win32/bin/lotsite.exe"
}

# GUI programs tested under Wine + Xvfb, each by tests/gui/PROGRAM/run.sh, which must exist.
GUI_PROGRAMS=(lotpage lotscope)
gui_tests() {
  local program script
  wine_env
  for program in "${GUI_PROGRAMS[@]}"; do
    script="$ROOT/tests/gui/$program/run.sh"
    if [ ! -f "$script" ]; then
      echo "the GUI tests of $program are missing: $script" >&2
      exit 1
    fi
    say "GUI tests of $program under Wine"
    mkdir -p "$BUILD/gui/$program"
    GAVELRY_ROOT="$ROOT" GAVELRY_BUILD="$BUILD" GAVELRY_ARTIFACTS="$BUILD/gui/$program" \
      bash "$script"
  done
}

# The shipped Windows programs (build/win32/ship, what the packages hold) load on XP SP3: the
# headers, the version block and every import against tests/ship/imports.txt.
test_shipped() {
  say "shipped Windows programs against what Windows XP SP3 loads (build/win32/ship)"
  local version
  version="$("$BUILD/linux/bin/lotquery" --version | awk '{print $2}')"
  bash "$ROOT/tests/ship/shipped_programs_test.sh" "$BUILD/win32/ship" "$version" "$BUILD/win32/bin"
}

test_fuzz() {
  # The fuzz runs are part of the tests: a missing script must fail, not skip them.
  [ -x "$ROOT/fuzz/run.sh" ] || { echo "fuzz/run.sh is missing or not executable" >&2; exit 1; }
  say "short fuzz runs"
  "$ROOT/fuzz/run.sh" "${1:-20}"
}

# A package that the build or the tests were seen to use and that a new machine would not have:
# neither its image nor a list of deps/ brings it. ../shared/tools/install-check decides, after the
# build; it stands beside the checkout, as on CI machines, and without it the step cannot check.
test_deps() {
  say "packages a new machine would lack (../shared/tools/install-check)"
  local check="$ROOT/../shared/tools/install-check"
  if [ ! -f "$check" ]; then
    echo "the deps step needs ../shared/tools/install-check beside the checkout ($check is missing)" >&2
    exit 1
  fi
  # The tool walks the checkout with patterns that follow symbolic links, and a Wine prefix under
  # build/ links z: to the whole file system: it reads a view of the checkout instead, its files
  # and of build/ the CMake trees alone, which hold what the builds used.
  local view entry status=0
  view="$(mktemp -d)"
  mkdir "$view/build"
  for entry in "$ROOT"/* "$ROOT"/.ci; do
    [ "$entry" = "$BUILD" ] || ln -s "$entry" "$view/"
  done
  for entry in "$BUILD"/*/CMakeCache.txt; do
    [ -f "$entry" ] && ln -s "$(dirname "$entry")" "$view/build/"
  done
  (cd "$view" && python3 "$check") || status=$?
  rm -rf "$view"
  return "$status"
}
