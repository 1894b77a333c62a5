#!/usr/bin/env bash
# Runs one test program as ctest starts it: every unit test, the listing of a suite's tests and the
# fuzz replays go through here. A run that did everything it should but whose leak check did not
# happen, LeakSanitizer's own tracer failing as the program ended, is run once more for its leak
# check; when that one's leak check fails to run too, the test ends as not run (77) with a line
# "LEAK CHECK NOT RUN", which scripts/test counts, never as a pass.
#   run-test.sh <program> <arguments...>
set -u
# a unit test's cases get from ctest no more than the first variable of the tests' environment
# (the discovered cases' properties arrive as one flat list), so the rest is set here as
# scripts/test sets it, for a plain ctest run too
suppressions="$(cd "$(dirname "$0")/.." && pwd)/lsan.supp"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$suppressions:print_suppressions=0}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
output=$(mktemp "${TMPDIR:-/tmp}/trovanta-test.XXXXXX")
errors="$output.err"
trap 'rm -f "$output" "$errors"' EXIT

# the listing of a suite's tests is read by ctest: only the listing of the run that counts goes
# to the standard output, and nothing else
listing=false
[[ " $* " == *" --gtest_list_tests "* ]] && listing=true

run() {
  if $listing; then
    "$@" >"$output" 2>"$errors"
  else
    : >"$errors"
    "$@" 2>&1 | tee "$output"
    return "${PIPESTATUS[0]}"
  fi
}

# the run ended in LeakSanitizer's own fatal error after everything else went well: no failed
# case, no sanitizer report, and a test that passed or a listing
leak_check_lost() {
  grep -q "LeakSanitizer has encountered a fatal error" "$output" "$errors" || return 1
  ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|\[  FAILED  \]" "$output" "$errors" &&
    { $listing || grep -q "^\[  PASSED  \]" "$output"; }
}

finish() {
  if $listing; then
    cat "$output"
    cat "$errors" >&2
  fi
  exit "$1"
}

run "$@"
status=$?
if [ "$status" -eq 0 ] || ! leak_check_lost; then
  finish "$status"
fi
echo "NOTE: LeakSanitizer's own tracer failed as the program ended (exit code $status); once more for the leak check" >&2
run "$@"
status=$?
if [ "$status" -ne 0 ] && ! $listing && leak_check_lost; then
  echo "LEAK CHECK NOT RUN: the test passed twice, but LeakSanitizer's own tracer failed both times"
  exit 77
fi
finish "$status"
