#!/usr/bin/env bash
# Builds everything and runs every test with CTest, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
# QML tooling sees every C++ type: a view naming a missing property fails here.
cmake --build "${BUILD_DIR:-build}" --target all_qmllint
export QT_QPA_PLATFORM=offscreen
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "${BUILD_DIR:-build}"
ctest --output-on-failure --parallel "$(nproc)" "$@"
