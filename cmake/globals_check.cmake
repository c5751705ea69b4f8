# Mutable state that outlives every object (cmake/check_globals.cpp): the real tree
# must hold none beyond cmake/globals_allow.txt, and the fixture tree, which holds one
# variable of each kind beside constructs that are not state, must give exactly the
# findings of its expected.txt, with file and line, in that order.
# The checker is a small program of its own, built without the sanitizers whatever
# the build's flags: it reads every source of the tree at each run, and under the
# sanitizers its pattern matching took seven times as long. The build's own level
# serves (-O2 would cost a fifth more to compile for 0.1 s less a run).
add_executable(check_globals ${CMAKE_CURRENT_LIST_DIR}/check_globals.cpp)
foreach(what COMPILE_OPTIONS LINK_OPTIONS)
  get_target_property(options check_globals ${what})
  if(options)
    list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
    set_target_properties(check_globals PROPERTIES ${what} "${options}")
  endif()
endforeach()
set(globals_fixture ${CMAKE_SOURCE_DIR}/tests/globals_fixture)
add_test(NAME globals COMMAND check_globals ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR}/globals_allow.txt)
add_test(NAME globals_fixture COMMAND check_globals ${globals_fixture}/src ${globals_fixture}/allow.txt)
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
