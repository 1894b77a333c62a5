#!/usr/bin/env bash
# The test launcher (support/run-test.sh) over stand-in test programs that end as a real one can:
# a lost leak check is run once more and, lost again, ends as not run (77) with the line that
# scripts/test counts; a failure, a leak found or a crash is never run again nor hidden; a listing
# hands ctest one listing only. Then the count of leak checks not run over a ctest log.
#   test-launcher-cases.sh <source folder>
set -uo pipefail
launcher="$1/tests/support/run-test.sh"
count="$1/tests/support/leak-checks-not-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

passed='[  PASSED  ] 1 test.'
lost='==42==LeakSanitizer has encountered a fatal error.
==42==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1'
leak='==42==ERROR: LeakSanitizer: detected memory leaks'

# stand_in <first output> <first exit code> <later output> <later exit code>: a program that
# prints and ends as told, its first run one way and every later run another; it counts its runs
stand_in() {
  local program="$work/program"
  rm -f "$work/runs"
  printf '%s\n' "$1" >"$work/first.out"
  printf '%s\n' "$3" >"$work/later.out"
  cat >"$program" <<STUB
#!/usr/bin/env bash
echo run >>"$work/runs"
if [ "\$(wc -l <"$work/runs")" -eq 1 ]; then cat "$work/first.out"; exit $2; fi
cat "$work/later.out"; exit $4
STUB
  chmod +x "$program"
}

check() {
  local case=$1 want_status=$2 want_runs=$3 want_line=$4 status runs
  shift 4
  "$launcher" "$work/program" "$@" >"$work/output" 2>&1
  status=$?
  runs=$(wc -l <"$work/runs")
  if [ "$status" != "$want_status" ] || [ "$runs" != "$want_runs" ] ||
     { [ -n "$want_line" ] && ! grep -q "^$want_line" "$work/output"; }; then
    echo "FAILED: $case: exit $status after $runs runs, expected $want_status after $want_runs with '$want_line'"
    sed 's/^/    /' "$work/output"
    failures=$((failures + 1))
  else
    echo "ok: $case"
  fi
}

#        first run's output and exit code      later runs'                    status runs line
stand_in "$passed"                 0           "$passed"              0
check "a pass"                                                               0      1    ""
stand_in "[  FAILED  ] A.b"        1           "$passed"              0
check "a failure is not run again"                                           1      1    ""
stand_in "$passed
$lost"                             1           "$passed"              0
check "a lost leak check, then made"                                         0      2    "NOTE: LeakSanitizer's own tracer failed"
stand_in "$passed
$lost"                             1           "$passed
$lost"                                                                    1
check "a leak check lost twice"                                              77     2    "LEAK CHECK NOT RUN"
stand_in "$passed
$leak
$lost"                             23          "$passed"              0
check "a leak found is a failure"                                            23     1    ""
stand_in "[ RUN      ] A.b
$lost"                             1           "$passed"              0
check "a test that did not pass is not run again"                            1      1    ""

# a listing: one listing on the standard output, however many runs it took
stand_in "A.
  b
$lost"                             1           "A.
  b"                                                                      0
"$launcher" "$work/program" --gtest_list_tests >"$work/listing" 2>/dev/null
status=$?
if [ "$status" -ne 0 ] || [ "$(cat "$work/listing")" != "$(printf 'A.\n  b')" ]; then
  echo "FAILED: a listing run again: exit $status, listing:"
  cat "$work/listing"
  failures=$((failures + 1))
else
  echo "ok: a listing run again"
fi

# the count over ctest's log: the names of the tests that ended with the line, each once
cat >"$work/LastTest.log" <<'LOG'
1/3 Testing: Suite.Passes
1/3 Test: Suite.Passes
Output:
[  PASSED  ] 1 test.
2/3 Testing: Suite.LostTwice
2/3 Test: Suite.LostTwice
Output:
LEAK CHECK NOT RUN: the test passed twice, but LeakSanitizer's own tracer failed both times
3/3 Testing: e2e.Run
3/3 Test: e2e.Run
Output:
a line that names LEAK CHECK NOT RUN in passing
LEAK CHECK NOT RUN: every step passed, but LeakSanitizer's own tracer failed as the program ended
LOG
counted=$(bash "$count" "$work/LastTest.log" | tr '\n' ' ')
if [ "$counted" != "Suite.LostTwice e2e.Run " ]; then
  echo "FAILED: leak checks not run counted as '$counted'"
  failures=$((failures + 1))
else
  echo "ok: leak checks not run counted"
fi
[ -z "$(bash "$count" "$work/missing.log")" ] || { echo "FAILED: a missing log counts"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo PASSED
exit $((failures > 0))
