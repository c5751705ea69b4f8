# cmake -DLISTER=<gtest_suites_list.cmake> -DWORK=<fresh folder> -P gtest_suites_list_check.cmake
# Runs the suite lister against stand-in test programs (shell scripts that print a
# listing and write a JSON one, as GoogleTest does) and checks what it writes:
# each suite sorted to the folder its tests are defined in, disabled suites left
# out, a suite of a shared header given to a one-folder program, and a suite
# whose tests come from two folders of one program refused.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# vanto_fake_program(<name> <listing> <json>): a program that prints <listing>
# for --gtest_list_tests and writes <json> where --gtest_output=json: says.
function(vanto_fake_program name listing json)
  file(WRITE "${WORK}/${name}.txt" "${listing}")
  file(WRITE "${WORK}/${name}.json" "${json}")
  file(WRITE "${WORK}/${name}.sh" "#!/bin/sh
for a in \"$@\"; do
  case \"$a\" in --gtest_output=json:*) cp '${WORK}/${name}.json' \"\${a#--gtest_output=json:}\" ;; esac
done
cat '${WORK}/${name}.txt'
")
  file(CHMOD "${WORK}/${name}.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# vanto_run_lister(<name> <subsystems> <out-status> <out-errors>)
function(vanto_run_lister name subs out_status out_errors)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DEXE=${WORK}/${name}.sh" "-DOUT=${WORK}/${name}.cmake"
    "-DSUBSYSTEMS=${subs}" -P "${LISTER}"
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  # CMake folds a long message over lines.
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_errors} "${errors}" PARENT_SCOPE)
endfunction()

# vanto_expect_listing(<name> <subsystems> <entries>): the lister succeeds and
# writes exactly <entries>.
function(vanto_expect_listing name subs expected)
  vanto_run_lister(${name} "${subs}" status errors)
  if(NOT status EQUAL 0)
    set(failures "${failures}${name}: the lister failed: ${errors}\n" PARENT_SCOPE)
    return()
  endif()
  include("${WORK}/${name}.cmake")
  if(NOT suites STREQUAL "${expected}")
    set(failures "${failures}${name}: got '${suites}', not '${expected}'\n" PARENT_SCOPE)
  endif()
endfunction()

# vanto_expect_refusal(<name> <subsystems> <regex>): the lister fails, saying <regex>.
function(vanto_expect_refusal name subs pattern)
  vanto_run_lister(${name} "${subs}" status errors)
  if(status EQUAL 0 OR NOT errors MATCHES "${pattern}")
    set(failures "${failures}${name}: expected a refusal saying '${pattern}', got ${status}: ${errors}\n" PARENT_SCOPE)
  endif()
endfunction()

set(failures "")

# Two folders in one program; a parameterised suite; a disabled suite and one
# whose only test is disabled.
vanto_fake_program(grouped "Running main()
Decode.
  Header
  Body
Families/Bounds.
  Flood/0  # GetParam() = 0
DISABLED_Old.
  Gone
Rows.
  DISABLED_Skip
  Kept
Quiet.
  DISABLED_Later
" [==[{"testsuites": [
  {"name": "Decode", "testsuite": [
    {"name": "Header", "file": "tests\/net\/decode_test.cpp", "line": 3},
    {"name": "Body", "file": "tests\/net\/decode_test.cpp", "line": 9}]},
  {"name": "Families\/Bounds", "testsuite": [
    {"name": "Flood\/0", "file": "\/home\/me\/tests\/src\/tests\/rules\/bounds_test.cpp", "line": 5}]},
  {"name": "DISABLED_Old", "testsuite": [
    {"name": "Gone", "file": "tests\/net\/old_test.cpp", "line": 1}]},
  {"name": "Rows", "testsuite": [
    {"name": "DISABLED_Skip", "file": "tests\/rules\/rows_test.cpp", "line": 1},
    {"name": "Kept", "file": "tests\/rules\/rows_test.cpp", "line": 7}]},
  {"name": "Quiet", "testsuite": [
    {"name": "DISABLED_Later", "file": "tests\/net\/quiet_test.cpp", "line": 4}]}]}]==])
vanto_expect_listing(grouped "net;rules" "net.Decode;rules.Families/Bounds;rules.Rows")

# A one-folder program whose suite comes from a shared helper header.
vanto_fake_program(single "Shared.
  Works
" [==[{"testsuites": [{"name": "Shared", "testsuite": [
  {"name": "Works", "file": "tests\/support\/shared_cases.hpp", "line": 2}]}]}]==])
vanto_expect_listing(single "client" "client.Shared")

# One suite, tests in two folders of one program: refused, naming both.
vanto_fake_program(split "Numbers.
  A
  B
" [==[{"testsuites": [{"name": "Numbers", "testsuite": [
  {"name": "A", "file": "tests\/game\/numbers_test.cpp", "line": 2},
  {"name": "B", "file": "tests\/hud\/numbers_test.cpp", "line": 2}]}]}]==])
vanto_expect_refusal(split "game;hud" "the suite Numbers has tests in the folders game and hud;")

# A suite of a grouped program defined outside its folders: refused.
vanto_fake_program(stray "Loose.
  One
" [==[{"testsuites": [{"name": "Loose", "testsuite": [
  {"name": "One", "file": "tests\/support\/loose.hpp", "line": 2}]}]}]==])
vanto_expect_refusal(stray "game;hud" "the suite Loose is defined in none of the folders game, hud")

file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "gtest suite lister: 4 cases as expected")
