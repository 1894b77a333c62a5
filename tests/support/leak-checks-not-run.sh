#!/usr/bin/env bash
# The tests of ctest's last run whose leak check did not run, one name a line: every test's output
# is in ctest's log under a line "<n>/<total> Testing: <name>", and run-test.sh and the end-to-end
# runs end such a test with a line "LEAK CHECK NOT RUN".
#   leak-checks-not-run.sh <build folder>/Testing/Temporary/LastTest.log
[ -f "$1" ] || exit 0
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } /^LEAK CHECK NOT RUN/ && name != "" { print name }' "$1" | sort -u
