# Sourced by build.sh and bench/ci_time.sh: the configure arguments of a
# build in BUILD_DIR. CI's build (CI=true) is unoptimised and without debug
# information: optimising and full debug information were two thirds of a
# cold build, line tables alone a sixth of each compile; CI never starts a
# debugger or symbolises a trace, and the tests prove behaviour, not speed.
# The run script's build keeps -O2 and full debug information, and so does
# the sanitizer build. SANITIZE=1 adds ASan and UBSan.
QUORVINEL_CMAKE_ARGS=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if [ "${CI:-}" = "true" ] && [ "${SANITIZE:-0}" != "1" ]; then
  QUORVINEL_CMAKE_ARGS+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g0 -DNDEBUG")
  # The linked test programs leave line tables and symbols out: nobody
  # debugs them in CI, and each one copied all of the code under test's.
  QUORVINEL_CMAKE_ARGS+=(-DQUORVINEL_TEST_DEBUG_INFO=OFF)
  # A warning fails CI's build (generated sources too: moc, the QML type
  # registrations and compiled views build with their targets' flags); the
  # run script's build keeps warnings as warnings.
  QUORVINEL_CMAKE_ARGS+=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
  # The views' bindings run as byte code, not as the C++ the QML compiler
  # makes of them (see QUORVINEL_QML_BYTECODE_ONLY); the run script's build
  # keeps the C++.
  QUORVINEL_CMAKE_ARGS+=(-DQUORVINEL_QML_BYTECODE_ONLY=ON)
else
  QUORVINEL_CMAKE_ARGS+=(-DQUORVINEL_TEST_DEBUG_INFO=ON)
fi
# CI runs no benchmark, so it builds none unless BENCH=1; every other build
# (the run script's) builds them all, so they keep compiling.
if [ "${CI:-}" = "true" ] && [ "${BENCH:-0}" != "1" ]; then
  QUORVINEL_CMAKE_ARGS+=(-DQUORVINEL_BUILD_BENCH=OFF)
else
  QUORVINEL_CMAKE_ARGS+=(-DQUORVINEL_BUILD_BENCH=ON)
fi
if [ "${SANITIZE:-0}" = "1" ]; then
  QUORVINEL_CMAKE_ARGS+=(-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
                         -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
                         -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined")
fi
