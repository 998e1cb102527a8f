# Sourced by ./run: the CMake trees of both targets, configured when their options changed, and built.
# shellcheck shell=bash

# Warnings are errors in CI builds (CI set, and not 0 or false), as .ci/run asks.
werror_option() {
  case "${CI:-}" in
    ""|0|false) echo "-DGAVELRY_WERROR=OFF" ;;
    *) echo "-DGAVELRY_WERROR=ON" ;;
  esac
}

# The value the tree's cache holds for NAME, or nothing.
cache_value() {  # DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" | head -n 1
}

# True when the tree's cache holds every -DNAME=VALUE given and, when no toolchain file is among
# them, no toolchain file either.
configured_with() {  # DIR [CMAKE ARGS...]
  local dir="$1" arg name toolchain=""
  shift
  [ -f "$dir/CMakeCache.txt" ] || return 1
  for arg in "$@"; do
    case "$arg" in
      -D*=*)
        name="${arg#-D}"; name="${name%%=*}"; name="${name%%:*}"
        [ "$(cache_value "$dir" "$name")" = "${arg#*=}" ] || return 1
        [ "$name" != CMAKE_TOOLCHAIN_FILE ] || toolchain=yes
        ;;
    esac
  done
  [ -n "$toolchain" ] || [ -z "$(cache_value "$dir" CMAKE_TOOLCHAIN_FILE)" ]
}

# A tree is configured afresh when it has no cache or its cache was made with other options: a
# new cache, since a toolchain file only takes effect in one.
configure() {  # configure DIR [CMAKE ARGS...]
  local dir="$1"; shift
  set -- "$@" "$(werror_option)"
  if ! configured_with "$dir" "$@"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    cmake -S "$ROOT" -B "$dir" "$@" >/dev/null
  fi
}

build_linux() {
  say "building for Linux (build/linux)"
  configure "$BUILD/linux"
  cmake --build "$BUILD/linux" -j "$JOBS" -- --no-print-directory >/dev/null
}

build_win32() {
  say "building for 32-bit Windows (build/win32)"
  # lotsite.exe and lotquery.exe compile SQLite from an npm package (deps/npm-sources.txt); expat
  # comes from Debian's source package (deps/debian-sources.txt).
  command -v npm >/dev/null || install_missing "$ROOT/deps/apt-npm-packages.txt"
  local toolchain="$ROOT/cmake/mingw-i686.cmake"
  # CMake keeps the compilers and link flags of its first run: a tree configured with another
  # toolchain file starts afresh.
  if [ -f "$BUILD/win32/CMakeCache.txt" ] && ! cmp -s "$toolchain" "$BUILD/win32/toolchain.cmake"; then
    rm -rf "$BUILD/win32"
  fi
  configure "$BUILD/win32" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  cp "$toolchain" "$BUILD/win32/toolchain.cmake"
  cmake --build "$BUILD/win32" -j "$JOBS" -- --no-print-directory >/dev/null
}

build_all() {
  install_missing
  build_linux
  build_win32
}
