#!/usr/bin/env bash
# Runs CTest in the current build folder, then once more for the tests that
# failed, so a hiccup of a busy machine does not fail a run. Every test that
# needed the second pass is printed as "RERUN: <name>"; a test that fails in
# both passes fails the run. The arguments go to both passes.
#
# A CTest test is mostly a whole GoogleTest suite (tests/CMakeLists.txt):
# the names printed are its cases that failed, crashed or ran out of time,
# as the programs report them, or the test's own when none is named.
set -uo pipefail
failed_log=Testing/Temporary/LastTestsFailed.log
output=$(mktemp)
trap 'rm -f "$output"' EXIT
# Failed output up to 4 MB a test, so a suite's verdicts at its end are kept.
size=(--test-output-size-failed 4194304)

# "<test>\t<case>" for each case a pass's output names as failed in the
# output of a failed test ("[  FAILED  ] Suite.Case (5 ms)", "[  CRASHED ]
# Suite.Case (signal 11)", "[  TIMEOUT ] Suite.Case ran past ...").
failed_cases() {
  awk '
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
      test = ""
      if ($0 ~ /\*\*\*/) { test = $0; sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /, "", test); sub(/ .*/, "", test) }
      next
    }
    /^ +Start +[0-9]+: / { test = ""; next }
    test != "" && match($0, /^\[  (FAILED|CRASHED|TIMEOUT) *\] [^ ]+\.[^ ]+/) {
      name = substr($0, RSTART, RLENGTH); sub(/^\[[^]]*\] /, "", name)
      if (!seen[test "\t" name]++) print test "\t" name
    }' "$1"
}

# Prints "<prefix><case>" for each failed case of each test in the failed
# log, or "<prefix><test>" for a test whose output named none.
name_failures() {
  local prefix=$1 cases line test found
  cases=$(failed_cases "$output")
  # Lines are "<number>:<name>".
  while IFS= read -r line; do
    test=${line#*:}
    found=$(awk -F '\t' -v t="$test" '$1 == t { print $2 }' <<<"$cases")
    if [ -n "$found" ]; then
      sed "s/^/$prefix/" <<<"$found"
    else
      echo "$prefix$test"
    fi
  done < "$failed_log"
}

rm -f "$failed_log"
ctest --output-on-failure "${size[@]}" "$@" 2>&1 | tee "$output"
first=${PIPESTATUS[0]}
[ "$first" -eq 0 ] && exit 0
if [ ! -s "$failed_log" ]; then
  # CTest failed without naming a failed test (no tests, a bad argument).
  echo "ctest failed (exit $first) before any test failed" >&2
  exit "$first"
fi
name_failures "RERUN: "
ctest --output-on-failure "${size[@]}" --rerun-failed "$@" 2>&1 | tee "$output"
second=${PIPESTATUS[0]}
if [ "$second" -ne 0 ]; then
  echo "Tests that failed twice:" >&2
  [ -s "$failed_log" ] && name_failures "  " >&2
fi
exit "$second"
