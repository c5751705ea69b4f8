# cmake -DEXE=<test program> -DOUT=<file> -P gtest_suites_list.cmake
# Writes `set(suites ...)`, the GoogleTest suites of the program (from
# --gtest_list_tests), for the ctest entries of cmake/gtest_suites.cmake. A
# suite whose tests are all disabled gets no entry (its filter would run none).
# The file is rewritten only when the list changes (file(CONFIGURE)).
execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
set(live FALSE)
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends its name with a dot; the
  # test lines below it are indented. Either may carry a "# TypeParam = ..." or
  # "# GetParam() = ..." comment.
  string(REGEX REPLACE "[ ]+#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    if(live)
      list(APPEND suites "${suite}")
    endif()
    set(suite "${CMAKE_MATCH_1}")
    set(live FALSE)
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND NOT suite STREQUAL "")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      set(live TRUE)
    endif()
  endif()
endforeach()
if(live)
  list(APPEND suites "${suite}")
endif()
if(NOT suites)
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "set(suites [==[${suites}]==])\n" @ONLY)
