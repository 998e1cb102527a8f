#!/usr/bin/env bash
# Bounded fuzz runs: fuzz/run.sh SECONDS [TARGET...]
# Configures build/fuzz (clang, -DGAVELRY_FUZZ=ON) if needed, builds the targets, and runs each for
# SECONDS seconds from its seeds in fuzz/corpus/TARGET/. Exit 1 when any target finds a crash, a
# leak, undefined behaviour or a failed check; the input that did it is kept under build/fuzz/.
set -u

usage() {
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
SECONDS_EACH=$1
shift
[[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] && [ "$SECONDS_EACH" -gt 0 ] || usage

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build/fuzz
JOBS=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

mkdir -p "$BUILD"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DGAVELRY_FUZZ=ON >"$BUILD/configure.log" 2>&1 || {
    tail -30 "$BUILD/configure.log" >&2
    rm -f "$BUILD/CMakeCache.txt"  # configure again next time
    echo "fuzz: configuring $BUILD failed" >&2
    exit 1
  }
fi
# Building the fuzzers target re-runs the configure step when a CMakeLists changed, which also
# rewrites the list of targets.
if ! cmake --build "$BUILD" --target fuzzers -- -j"$JOBS" >"$BUILD/build.log" 2>&1; then
  grep -E 'error|Error' "$BUILD/build.log" | head -30 >&2
  echo "fuzz: build failed (full log: $BUILD/build.log)" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  mapfile -t TARGETS < <(grep -v '^$' "$BUILD/fuzz_targets.txt")
fi

# run_one TARGET: the fuzzer's new inputs go to build/fuzz/corpus/TARGET; the seeds stay as they are.
run_one() {
  local target=$1
  local binary=$BUILD/bin/$target
  local work=$BUILD/corpus/$target
  local artifacts=$BUILD/artifacts/$target
  local seeds=$ROOT/fuzz/corpus/$target
  local log=$BUILD/logs/$target.log
  if [ ! -x "$binary" ]; then
    echo "fuzz: no target $target" >&2
    return 1
  fi
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  "$binary" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dirs[@]}" >"$log" 2>&1
}

declare -A PIDS=()
failed=0
finish() {
  local target=$1 pid=$2
  if wait "$pid"; then
    echo "fuzz: $target: clean for ${SECONDS_EACH}s ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$BUILD/logs/$target.log" | grep -o '[0-9]*$') runs)"
  else
    failed=1
    echo "fuzz: $target: FAILED (log: $BUILD/logs/$target.log, inputs: $BUILD/artifacts/$target/)" >&2
    grep -E -A12 'ERROR: |runtime error|check failed|deadly signal' "$BUILD/logs/$target.log" | head -40 >&2
  fi
}

# Up to JOBS targets at once; each runs its full SECONDS.
running=()
for target in "${TARGETS[@]}"; do
  while [ "${#running[@]}" -ge "$JOBS" ]; do
    first=${running[0]}
    running=("${running[@]:1}")
    finish "$first" "${PIDS[$first]}"
  done
  run_one "$target" &
  PIDS[$target]=$!
  running+=("$target")
done
for target in "${running[@]}"; do
  finish "$target" "${PIDS[$target]}"
done
exit "$failed"
