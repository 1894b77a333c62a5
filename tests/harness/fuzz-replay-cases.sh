#!/usr/bin/env bash
# The fuzz replay over a stand-in target: every input of the folder runs, including those beside
# one that crashed; an abort, a sanitizer report and a leak each fail their input by name; the
# run fails when any did, and an empty folder fails too.
#   fuzz-replay-cases.sh <replay program of the stand-in target>
set -uo pipefail
replay=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/inputs/older" "$work/empty"
printf 'fine' >"$work/inputs/a-fine"
printf 'abort' >"$work/inputs/b-abort"
printf 'overflow' >"$work/inputs/c-overflow"
printf 'leak' >"$work/inputs/older/d-leak"
printf 'also fine' >"$work/inputs/older/e-fine"
failures=0
fail() {
  echo "FAILED: $*"
  sed 's/^/    /' "$work/output"
  failures=$((failures + 1))
}

"$replay" "$work/inputs" >"$work/output" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "exit code $status with failing inputs"
for line in "ok      $work/inputs/a-fine" "FAILED  $work/inputs/b-abort: signal Aborted" \
            "FAILED  $work/inputs/c-overflow: exit code" "FAILED  $work/inputs/older/d-leak: exit code" \
            "ok      $work/inputs/older/e-fine" "5 inputs replayed, 3 failed"; do
  grep -qF "$line" "$work/output" || fail "no line '$line'"
done
grep -q "heap-buffer-overflow" "$work/output" || fail "no sanitizer report for the overflow"
grep -q "detected memory leaks" "$work/output" || fail "no leak report"

rm "$work/inputs/b-abort" "$work/inputs/c-overflow" "$work/inputs/older/d-leak"
"$replay" "$work/inputs" >"$work/output" 2>&1 || fail "exit code $? with good inputs only"
"$replay" "$work/empty" >"$work/output" 2>&1 && fail "an empty folder passed"

[ "$failures" -eq 0 ] && echo PASSED
exit $((failures > 0))
