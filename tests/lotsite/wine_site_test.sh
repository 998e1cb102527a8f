#!/usr/bin/env bash
# The site's tests against lotsite.exe under Wine: the native site test programs, with
# LOTSITE_SERVE_EXE naming the .exe, start it wherever they start a server; the saved searches'
# tests also run lotquery.exe beside it (LOTQUERY_EXE). Catalogs are made by
# the native lotsite (the same file on both systems). Run by ./run's Wine step, inside its prefix.
# usage: wine_site_test.sh BUILD_LINUX LOTSITE_EXE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_LINUX LOTSITE_EXE" >&2; exit 2; }
bin="$1/bin"
export LOTSITE_SERVE_EXE="$2"
for program in "$bin/lotsite_tests" "$bin/lotsite_exe_tests" "$bin/e2e_saved_search_tests" "$LOTSITE_SERVE_EXE" \
               "$(dirname "$LOTSITE_SERVE_EXE")/lotquery.exe"; do
  [ -f "$program" ] || { echo "missing: $program" >&2; exit 1; }
done
# Left out: the limit of descriptors (ulimit -n, a Linux limit) and the tests that run the native
# server inside the test program.
"$bin/lotsite_tests" --gtest_brief=1 --gtest_filter='-LimitsOfDescriptors.*:LimitsOfReaders.*'
"$bin/lotsite_exe_tests" --gtest_brief=1
# The saved searches of lotquery.exe beside it, against the same site.
LOTQUERY_EXE="$(dirname "$LOTSITE_SERVE_EXE")/lotquery.exe" "$bin/e2e_saved_search_tests" --gtest_brief=1
