# Sourced by build.sh and bench/ci_time.sh: the configure arguments of a
# build in BUILD_DIR. CI's build keeps line tables only (-g1): full debug
# information costs a third of a cold build and CI never starts a debugger;
# the run script's build keeps it. SANITIZE=1 adds ASan and UBSan.
QUORVINEL_CMAKE_ARGS=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if [ "${CI:-}" = "true" ]; then
  QUORVINEL_CMAKE_ARGS+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
if [ "${SANITIZE:-0}" = "1" ]; then
  QUORVINEL_CMAKE_ARGS+=(-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
                         -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
                         -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined")
fi
