# Sourced by ./run: the table of test steps and the runner that runs each under its time limit.
# shellcheck shell=bash

# The steps of ./run test in the order they run: name, time limit in seconds, what runs. A new
# step is one more row.
TEST_STEPS=(
  "deps          60 test_deps"
  "shipped      300 test_shipped"
  "native      1200 test_linux"
  "sanitizers  1200 test_sanitizers"
  "tsan         600 test_tsan"
  "wine         900 test_wine"
  "gui         1800 gui_tests"
  "package      900 test_package"
  "fresh-clone 1800 test_fresh_clone"
  "fuzz         900 test_fuzz 20"
)

test_step_row() {  # NAME: the step's row, or nothing
  local row
  for row in "${TEST_STEPS[@]}"; do
    [ "${row%% *}" = "$1" ] && { echo "$row"; return 0; }
  done
  return 1
}

run_test_step() {  # NAME
  local row
  row="$(test_step_row "${1:-}")" || { echo "no test step \"${1:-}\"" >&2; exit 2; }
  # shellcheck disable=SC2086
  set -- $row
  shift 2
  "$@"
}

# Each step in a process of its own under timeout, which ends the step and all it started
# (Wine, Xvfb, servers) when its time is up. Steps are checked by name before anything is built.
run_tests() {  # [STEP...]: the ones named, or all
  local names=("$@") name row limit status step
  if [ ${#names[@]} -eq 0 ]; then
    for row in "${TEST_STEPS[@]}"; do names+=("${row%% *}"); done
  fi
  for name in "${names[@]}"; do
    row="$(test_step_row "$name")"
    read -r _ limit _ <<<"$row"
    status=0
    timeout -k 30 "$limit" "$ROOT/run" test-step "$name" &
    step=$!
    # timeout leads a process group of its own; an interrupted ./run ends the whole group.
    trap 'kill -TERM -- -'"$step"' 2>/dev/null; exit 130' INT TERM
    wait "$step" || status=$?
    trap - INT TERM
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
      echo "the $name tests did not end within $limit seconds" >&2
    fi
    [ "$status" -eq 0 ] || exit "$status"
  done
  if [ $# -eq 0 ]; then say "all tests passed"; else say "tests passed: ${names[*]}"; fi
}

check_test_steps() {  # [STEP...]: exit 2 at a name that is no step
  local name
  for name in "$@"; do
    test_step_row "$name" >/dev/null || { echo "no test step \"$name\" (steps: $(test_step_names))" >&2; exit 2; }
  done
}

test_step_names() {
  local row names=()
  for row in "${TEST_STEPS[@]}"; do names+=("${row%% *}"); done
  echo "${names[*]}"
}
