# One ctest entry per GoogleTest suite, so `ctest -j` spreads a test program's
# suites over the cores instead of running the program as one serial entry.
#
#   vanto_add_gtest_suites(<target> <subsystems>
#     [ENVIRONMENT <var=value>...]          every entry's environment
#     [DATA_HOME <folder>]                   each entry's own application data
#                                            folder, <folder>/<entry>
#     [SHARDS <sub>.<suite>=<n>...]          a long suite split into n entries
#                                            (GoogleTest's own sharding)
#     [LOCKS <sub>.<suite-regex>=<resource>...]
#                                            RESOURCE_LOCK for matching suites
#     [SUITE_ENVIRONMENT <sub>.<suite>:<var>=<value>...]
#                                            a variable set for one suite's
#                                            entries over the common ones
#     [WAITING <sub>.<suite-regex>...])      suites that mostly wait on a wall
#                                            clock (see below)
#
# A program holds the tests of one or more subsystems (<subsystems> is a list).
# The entries are named <sub>.<suite> (<sub>.<suite>#<i> for shards) and
# labelled <sub>, so `ctest -L client` or `-R '^client\.'` still picks one
# subsystem's tests. A suite belongs to the subsystem whose folder (tests/<sub>/)
# holds the files that define its tests (cmake/gtest_suites_list.cmake); a suite
# whose tests come from two subsystems' folders fails the listing, since one
# filter would run both.
#
# The suites are listed by the program itself after each link (POST_BUILD), into
# a file ctest reads when it runs; configuring never runs a test program, so a
# cold build needs nothing built beforehand. A program not built yet shows as one
# failing entry <sub>.NOT_BUILT (its first subsystem) rather than as no tests.
#
# With DATA_HOME, what a test writes to the player's application data folder
# (XDG_DATA_HOME; LOCALAPPDATA, which comes first, is unset) lands in a folder of
# the entry's own: entries that run at once never write the same file, and no
# test writes into the home folder of whoever runs them.
#
# Every entry asks for the `cores` resource: 4 slots, or 1 for a WAITING suite,
# whose processes mostly sleep on another program's wall clock (a sample server
# road takes a third of a core for a minute). ctest counts resources only when it
# is given a resource file: scripts/test.sh gives it 4 slots a core and 2 more, so
# as many busy entries run as there are cores and the waiting ones run beside
# them instead of holding a core idle. Without the file (a plain `ctest -j N`)
# only -j counts, as before.

set(VANTO_GTEST_SUITES_LISTER ${CMAKE_CURRENT_LIST_DIR}/gtest_suites_list.cmake)

# vanto_gtest_split_row(<out-sub> <out-rest> <row>): "<sub>.<rest>" in two; a
# subsystem's name has no dot, a suite regex may.
function(vanto_gtest_split_row out_sub out_rest row)
  string(FIND "${row}" "." dot)
  if(dot LESS 1)
    message(FATAL_ERROR "entry setting '${row}' does not begin with <sub>.")
  endif()
  string(SUBSTRING "${row}" 0 ${dot} sub)
  math(EXPR from "${dot} + 1")
  string(SUBSTRING "${row}" ${from} -1 rest)
  set(${out_sub} "${sub}" PARENT_SCOPE)
  set(${out_rest} "${rest}" PARENT_SCOPE)
endfunction()

function(vanto_add_gtest_suites target subsystems)
  cmake_parse_arguments(arg "" "DATA_HOME" "ENVIRONMENT;SHARDS;LOCKS;SUITE_ENVIRONMENT;WAITING" ${ARGN})
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/gtest_suites/${target}.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/gtest_suites/${target}_tests.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DOUT=${suites_file}
      "-DSUBSYSTEMS=${subsystems}" -P ${VANTO_GTEST_SUITES_LISTER}
    BYPRODUCTS ${suites_file}
    COMMENT "Listing the test suites of ${target}"
    VERBATIM)

  # The entry properties are fixed at configure time; only the suite names come
  # from the program.
  set(shard_rows "")
  foreach(row IN LISTS arg_SHARDS)
    string(REPLACE "=" ";" pair "${row}")
    list(GET pair 0 entry)
    list(GET pair 1 n)
    string(APPEND shard_rows "set(\"shards_${entry}\" ${n})\n")
  endforeach()
  set(lock_rows "")
  foreach(row IN LISTS arg_LOCKS)
    string(REPLACE "=" ";" pair "${row}")
    list(GET pair 0 pattern)
    list(GET pair 1 resource)
    vanto_gtest_split_row(sub pattern "${pattern}")
    string(APPEND lock_rows "list(APPEND lock_subs ${sub})\nlist(APPEND lock_patterns [==[${pattern}]==])\nlist(APPEND lock_resources ${resource})\n")
  endforeach()
  set(waiting_rows "")
  foreach(pattern IN LISTS arg_WAITING)
    vanto_gtest_split_row(sub pattern "${pattern}")
    string(APPEND waiting_rows "list(APPEND waiting_subs ${sub})\nlist(APPEND waiting_patterns [==[${pattern}]==])\n")
  endforeach()
  # A suite's own variables go through ENVIRONMENT_MODIFICATION, which ctest
  # applies after ENVIRONMENT: they win over the common ones of the same name.
  set(suite_env_rows "")
  foreach(row IN LISTS arg_SUITE_ENVIRONMENT)
    string(FIND "${row}" ":" colon)
    string(SUBSTRING "${row}" 0 ${colon} suite)
    math(EXPR from "${colon} + 1")
    string(SUBSTRING "${row}" ${from} -1 assignment)
    string(FIND "${assignment}" "=" eq)
    if(colon LESS 1 OR eq LESS 1)
      message(FATAL_ERROR "SUITE_ENVIRONMENT row '${row}' is not <sub>.<suite>:<var>=<value>")
    endif()
    string(SUBSTRING "${assignment}" 0 ${eq} var)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${assignment}" ${from} -1 value)
    string(APPEND suite_env_rows "list(APPEND \"suite_env_${suite}\" [==[${var}=set:${value}]==])\n")
  endforeach()
  list(GET subsystems 0 first_sub)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(env [==[${arg_ENVIRONMENT}]==])
set(data_home [==[${arg_DATA_HOME}]==])
set(lock_subs)
set(lock_patterns)
set(lock_resources)
set(waiting_subs)
set(waiting_patterns)
${shard_rows}${lock_rows}${waiting_rows}${suite_env_rows}
if(NOT EXISTS [==[${suites_file}]==])
  add_test([==[${first_sub}.NOT_BUILT]==] [==[${first_sub}.NOT_BUILT]==])
  return()
endif()
include([==[${suites_file}]==])
foreach(entry IN LISTS suites)
  string(FIND \"\${entry}\" \".\" dot)
  string(SUBSTRING \"\${entry}\" 0 \${dot} sub)
  math(EXPR from \"\${dot} + 1\")
  string(SUBSTRING \"\${entry}\" \${from} -1 suite)
  set(locks)
  set(i 0)
  foreach(pattern IN LISTS lock_patterns)
    list(GET lock_subs \${i} lock_sub)
    if(lock_sub STREQUAL sub AND suite MATCHES \"\${pattern}\")
      list(GET lock_resources \${i} resource)
      list(APPEND locks \${resource})
    endif()
    math(EXPR i \"\${i} + 1\")
  endforeach()
  set(cores 4)
  set(i 0)
  foreach(pattern IN LISTS waiting_patterns)
    list(GET waiting_subs \${i} waiting_sub)
    if(waiting_sub STREQUAL sub AND suite MATCHES \"\${pattern}\")
      set(cores 1)
    endif()
    math(EXPR i \"\${i} + 1\")
  endforeach()
  set(n 1)
  if(DEFINED \"shards_\${entry}\")
    set(n \${shards_\${entry}})
  endif()
  math(EXPR last \"\${n} - 1\")
  foreach(shard RANGE \${last})
    set(name \"\${entry}\")
    set(entry_env \${env})
    if(n GREATER 1)
      string(APPEND name \"#\${shard}\")
      list(APPEND entry_env \"GTEST_TOTAL_SHARDS=\${n}\" \"GTEST_SHARD_INDEX=\${shard}\")
    endif()
    if(data_home)
      string(REGEX REPLACE \"[^A-Za-z0-9_.-]\" \"_\" folder \"\${name}\")
      list(APPEND entry_env \"XDG_DATA_HOME=\${data_home}/\${folder}\")
    endif()
    add_test(\"\${name}\" \"\${exe}\" --gtest_brief=1 \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"\${name}\" PROPERTIES
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      LABELS \"\${sub}\"
      RESOURCE_GROUPS \"cores:\${cores}\"
      ENVIRONMENT \"\${entry_env}\")
    set(entry_mods)
    if(data_home)
      list(APPEND entry_mods LOCALAPPDATA=unset:)
    endif()
    if(DEFINED \"suite_env_\${entry}\")
      list(APPEND entry_mods \${suite_env_\${entry}})
    endif()
    if(entry_mods)
      set_tests_properties(\"\${name}\" PROPERTIES ENVIRONMENT_MODIFICATION \"\${entry_mods}\")
    endif()
    if(locks)
      set_tests_properties(\"\${name}\" PROPERTIES RESOURCE_LOCK \"\${locks}\")
    endif()
  endforeach()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
