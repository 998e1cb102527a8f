#!/usr/bin/env bash
# Runs the engine's item-phase benchmark (built by ./run bench into build/linux).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cmake --build "$ROOT/build/linux" --target bench_item_phase -- --no-print-directory >/dev/null
"$ROOT/build/linux/bin/bench_item_phase" "${1:-1000}" "${2:-5}"
