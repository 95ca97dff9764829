#!/usr/bin/env bash
# Runs CTest in the current build folder, then once more for the tests that
# failed, so a hiccup of a busy machine does not fail a run. Every test that
# needed the second pass is printed as "RERUN: <name>"; a test that fails in
# both passes fails the run. The arguments go to both passes.
set -uo pipefail
failed_log=Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
ctest --output-on-failure "$@"
first=$?
[ "$first" -eq 0 ] && exit 0
if [ ! -s "$failed_log" ]; then
  # CTest failed without naming a failed test (no tests, a bad argument).
  echo "ctest failed (exit $first) before any test failed" >&2
  exit "$first"
fi
# Lines are "<number>:<name>".
while IFS= read -r line; do
  echo "RERUN: ${line#*:}"
done < "$failed_log"
ctest --output-on-failure --rerun-failed "$@"
second=$?
if [ "$second" -ne 0 ]; then
  echo "Tests that failed twice:" >&2
  [ -s "$failed_log" ] && sed 's/^[0-9]*:/  /' "$failed_log" >&2
fi
exit "$second"
