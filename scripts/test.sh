#!/usr/bin/env bash
# Builds everything and runs every test with CTest, headless.
# SANITIZE=1 runs them in a separate AddressSanitizer + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = "1" ]; then
  export BUILD_DIR=${BUILD_DIR:-build-sanitize}
  # Qt and the graphics stack keep allocations until exit by design, and the
  # web engine's bundled Chromium frees some objects with a mismatched size.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$PWD/scripts/ubsan.supp}
  # The runtime does not find the symbolizer on its own here (clang 16 ships
  # none; /usr/bin's is a link to another LLVM's): named, reports show lines.
  if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
    export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
  fi
fi
export BUILD_DIR=${BUILD_DIR:-build}
bash scripts/deps.sh
bash scripts/build.sh
# QML tooling sees every C++ type: a view naming a missing property fails here.
cmake --build "$BUILD_DIR" --target all_qmllint
export QT_QPA_PLATFORM=offscreen
# The tests that draw on an X server start their own: a desktop's display
# left in the environment gives the offscreen platform its OpenGL.
unset DISPLAY WAYLAND_DISPLAY
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
root=$PWD
cd "$BUILD_DIR"
# Four slots a core: a test that computes takes two, one that mostly waits
# takes one, one that plays media four (tests/CMakeLists.txt).
bash "$root/scripts/ctest_twice.sh" --parallel "$(( $(nproc) * 4 ))" "$@"
