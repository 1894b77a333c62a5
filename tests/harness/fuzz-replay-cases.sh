#!/usr/bin/env bash
# The fuzz replay over a stand-in target: every input of the folder runs, including those beside
# one that crashed; an abort, a sanitizer report and a leak each fail their input by name; the
# run fails when any did, and an empty folder fails too. The overflow and the leak are caught only
# by the sanitizers: a build without them replays the other cases and names the ones it leaves out.
#   fuzz-replay-cases.sh <replay program of the stand-in target> [sanitized: 1 (default) or 0]
set -uo pipefail
replay=$1
sanitized=${2:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/inputs/older" "$work/empty"
printf 'fine' >"$work/inputs/a-fine"
printf 'abort' >"$work/inputs/b-abort"
printf 'also fine' >"$work/inputs/older/e-fine"
if [ "$sanitized" = 1 ]; then
  printf 'overflow' >"$work/inputs/c-overflow"
  printf 'leak' >"$work/inputs/older/d-leak"
fi
failures=0
fail() {
  echo "FAILED: $*"
  sed 's/^/    /' "$work/output"
  failures=$((failures + 1))
}

"$replay" "$work/inputs" >"$work/output" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "exit code $status with failing inputs"
expected=("ok      $work/inputs/a-fine" "FAILED  $work/inputs/b-abort: signal Aborted"
          "ok      $work/inputs/older/e-fine")
if [ "$sanitized" = 1 ]; then
  expected+=("FAILED  $work/inputs/c-overflow: exit code" "FAILED  $work/inputs/older/d-leak: exit code"
             "5 inputs replayed, 3 failed")
else
  expected+=("3 inputs replayed, 1 failed")
fi
for line in "${expected[@]}"; do
  grep -qF "$line" "$work/output" || fail "no line '$line'"
done
if [ "$sanitized" = 1 ]; then
  grep -q "heap-buffer-overflow" "$work/output" || fail "no sanitizer report for the overflow"
  grep -q "detected memory leaks" "$work/output" || fail "no leak report"
else
  echo "SKIPPED: the overflow and the leak cases: this build has no sanitizers to report them"
fi

rm -f "$work/inputs/b-abort" "$work/inputs/c-overflow" "$work/inputs/older/d-leak"
"$replay" "$work/inputs" >"$work/output" 2>&1 || fail "exit code $? with good inputs only"
"$replay" "$work/empty" >"$work/output" 2>&1 && fail "an empty folder passed"

[ "$failures" -eq 0 ] && echo PASSED
exit $((failures > 0))
