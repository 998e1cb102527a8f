#!/usr/bin/env bash
# Runs the engine's item-phase benchmark: natively (built by ./run bench into build/linux), or
# with --wine the Windows build under Wine in the tree's own prefix (build/wine/prefix).
# usage: bench/engine/run.sh [--wine] [ITEMS] [ROUNDS]
#        bench/engine/run.sh ITEMS ROUNDS CLIENT_CPU [SERVER_CPU]   (natively: threads held on processors)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "${1:-}" = "--wine" ]; then
  shift
  cmake --build "$ROOT/build/win32" --target bench_item_phase -- --no-print-directory >/dev/null
  export WINEPREFIX="$ROOT/build/wine/prefix" WINEARCH=win32 WINEDEBUG=-all
  exec wine "$ROOT/build/win32/bin/bench_item_phase.exe" "${1:-1000}" "${2:-5}"
fi
cmake --build "$ROOT/build/linux" --target bench_item_phase -- --no-print-directory >/dev/null
"$ROOT/build/linux/bin/bench_item_phase" "${1:-1000}" "${2:-5}" "${@:3}"
