# Mutable state that outlives every object (cmake/check_globals.cmake): the real tree
# must hold none beyond cmake/globals_allow.txt, and the fixture tree, which holds one
# variable of each kind beside constructs that are not state, must give exactly the
# findings of its expected.txt, with file and line, in that order.
set(globals_check -P ${CMAKE_CURRENT_LIST_DIR}/check_globals.cmake)
set(globals_fixture ${CMAKE_SOURCE_DIR}/tests/globals_fixture)
add_test(NAME globals COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src
  -DALLOW=${CMAKE_CURRENT_LIST_DIR}/globals_allow.txt ${globals_check})
add_test(NAME globals_fixture COMMAND ${CMAKE_COMMAND} -DSRC=${globals_fixture}/src
  -DALLOW=${globals_fixture}/allow.txt ${globals_check})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${globals_fixture}/expected.txt)
file(READ ${globals_fixture}/expected.txt globals_expected)
string(STRIP "${globals_expected}" globals_expected)
string(REGEX MATCHALL "\n" globals_breaks "${globals_expected}")
list(LENGTH globals_breaks globals_count)
math(EXPR globals_count "${globals_count} + 1")
foreach(special "\\" "(" ")" "." "[" "]" "*" "+" "?" "^" "$" "|")
  string(REPLACE "${special}" "\\${special}" globals_expected "${globals_expected}")
endforeach()
set_tests_properties(globals_fixture PROPERTIES PASS_REGULAR_EXPRESSION
  "${globals_expected}\n.*check_globals: ${globals_count} finding")
