# Run after a test program links (quorvinel_discover_tests in
# tests/CMakeLists.txt): lists its cases and writes the CTest file that adds
# one test per suite, named "<program>:<Suite>", or one per case with
# EACH_CASE=ON, named "<Suite>.<case>".
#
#   -DPROGRAM=<name> -DEXECUTABLE= -DWORKING_DIR= -DCTEST_FILE= -DCASE_TIMEOUT=<s>
#   -DEACH_CASE=ON|OFF -DPROPERTIES=<list> -DCOST_PER_CASE=ON|OFF
#   -DLANES=<locks>: each test takes the next of these resource locks in turn
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Names in bracket arguments: no escaping needed unless they hold "]=]".
function(_quorvinel_quote value out)
  if(value MATCHES "\\]==\\]")
    message(FATAL_ERROR "test name ${value} holds ]==]")
  endif()
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^  ")
    # "Suite." or "Prefix/Suite/0.  # TypeParam = ..."
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    list(APPEND suites "${suite}")
    set(cases_${suite} "")
  else()
    string(STRIP "${line}" case)
    string(REGEX REPLACE " +#.*" "" case "${case}")
    list(APPEND cases_${suite} "${case}")
  endif()
endforeach()

list(JOIN PROPERTIES " " properties)
set(script "")
list(LENGTH LANES lane_count)
set(lane_index 0)
# The next lane's lock, as properties to add (none without lanes).
macro(_quorvinel_next_lane out)
  set(${out} "")
  if(lane_count GREATER 0)
    math(EXPR _lane "${lane_index} % ${lane_count}")
    list(GET LANES ${_lane} _lock)
    set(${out} " RESOURCE_LOCK ${_lock}")
    math(EXPR lane_index "${lane_index} + 1")
  endif()
endmacro()
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(count EQUAL 0)
    continue()
  endif()
  if(EACH_CASE)
    foreach(case IN LISTS cases_${suite})
      _quorvinel_quote("${suite}.${case}" name)
      _quorvinel_quote("--gtest_filter=${suite}.${case}" filter)
      _quorvinel_next_lane(lane)
      string(APPEND script
        "add_test(${name} \"${EXECUTABLE}\" ${filter})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" TIMEOUT ${CASE_TIMEOUT}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] ${properties}${lane})\n")
    endforeach()
  else()
    # No skip pattern: CTest would take a suite with one case skipped and
    # another failed for skipped. Each case keeps its own deadline (--case_timeout, watched in the
    # program); CTest's is the sum of them, for a program that hangs
    # between cases. One minute more for the program's start and end.
    math(EXPR timeout "${CASE_TIMEOUT} * ${count} + 60")
    set(cost "")
    if(COST_PER_CASE)
      # CTest starts the costliest first: a clean clone has no timings, and
      # the suites with the most cases are likely the longest.
      set(cost COST ${count})
    endif()
    # Programs share suite names (ScreenStateConstruction): the program's
    # name comes first.
    _quorvinel_quote("${PROGRAM}:${suite}" name)
    _quorvinel_quote("--gtest_filter=${suite}.*" filter)
    _quorvinel_next_lane(lane)
    string(APPEND script
      "add_test(${name} \"${EXECUTABLE}\" ${filter} --case_timeout=${CASE_TIMEOUT})\n"
      "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY \"${WORKING_DIR}\" TIMEOUT ${timeout} ${cost} ${properties}${lane})\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
