#!/usr/bin/env bash
# Configures and builds the client and its tests into build/.
# SANITIZE=1 builds into build-sanitize/ with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${SANITIZE:-0}" = "1" ]; then
  BUILD_DIR=${BUILD_DIR:-build-sanitize}
fi
BUILD_DIR=${BUILD_DIR:-build}
source scripts/build_config.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja "${QUORVINEL_CMAKE_ARGS[@]}"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
