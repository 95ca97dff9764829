#!/usr/bin/env bash
# run_fuzzer.sh <work folder> <fuzzer> <seed corpus> <libFuzzer flags...>:
# runs the fuzzer from a fresh work folder, which takes the inputs it finds
# (libFuzzer writes them into its first corpus folder) and any crash or leak,
# so nothing lands in the tree.
set -euo pipefail
work=$1 fuzzer=$2 seeds=$3
shift 3
rm -rf "$work"
mkdir -p "$work/found" "$work/artifacts"
cd "$work"
# The sanitizer runtime does not find clang 16's symbolizer on its own.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi
exec "$fuzzer" -artifact_prefix="$work/artifacts/" "$@" "$work/found" "$seeds"
