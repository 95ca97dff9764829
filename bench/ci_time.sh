#!/usr/bin/env bash
# Times a cold configure + build of a clean clone of this checkout's HEAD, as
# CI makes it (CI=true: the lean-debug-info flags), on the first CORES cores
# (default: all), with the compiler cache off. Prints the seconds of each
# step. Packages must be installed (bash scripts/deps.sh).
#
#   bash bench/ci_time.sh 2          # as a 2-core CI machine
#   TESTS=1 bash bench/ci_time.sh 2  # and the ctest step after it
#   KEEP=1 ...                       # keep the clone (its path is printed)
set -euo pipefail
cores=${1:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
clone=$(mktemp -d /tmp/quorvinel-ci-time.XXXXXX)
[ "${KEEP:-0}" = "1" ] || trap 'rm -rf "$clone"' EXIT
git clone -q "$root" "$clone/src"
cd "$clone/src"
pin=(taskset -c "0-$((cores - 1))")
export CCACHE_DISABLE=1 CI=true BUILD_DIR=build

start=$(date +%s.%N)
"${pin[@]}" bash -c 'source scripts/build_config.sh; cmake -S . -B build -G Ninja "${QUORVINEL_CMAKE_ARGS[@]}"' > "$clone/configure.log"
configured=$(date +%s.%N)
"${pin[@]}" cmake --build build --parallel "$cores" > "$clone/build.log"
"${pin[@]}" cmake --build build --target all_qmllint > "$clone/lint.log"
built=$(date +%s.%N)

printf 'cores %s\nconfigure %.0f s\nbuild %.0f s\n' "$cores" \
  "$(echo "$configured - $start" | bc)" "$(echo "$built - $configured" | bc)"
if [ "${TESTS:-0}" = "1" ]; then
  export QT_QPA_PLATFORM=offscreen
  [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
  # As CI runs them: a second pass for the tests that failed.
  (cd build && "${pin[@]}" bash ../scripts/ctest_twice.sh --parallel "$((cores * 4))" > "$clone/ctest.log" 2>&1) || true
  tested=$(date +%s.%N)
  printf 'ctest %.0f s (%s)\n' "$(echo "$tested - $built" | bc)" "$(grep -E 'tests passed|tests failed' "$clone/ctest.log" | tail -1)"
  grep '^RERUN: ' "$clone/ctest.log" || true
fi
[ "${KEEP:-0}" != "1" ] || echo "clone kept in $clone"
