# Every header compiles on its own, with only what its folder's library gives
# (its own and its used folders' headers, its public third-party libraries):
# one generated source per header, no unity batch, only the standard library
# precompiled (below). The check is whether the header parses alone, so it is
# syntax only: no code, no optimisation and no sanitizers (cmake/syntax_only.sh
# leaves an empty object behind for the build tool), a fraction of a full
# compile per header.
#
# With clang the checks also share their parsing: a header that another header
# includes is checked by writing its parsed form (a precompiled header chained
# on the one of the header it includes itself, see below), and the check of the
# including header starts from that instead of parsing the included one's whole
# tree again. Alone, the 764 checks each parsed their tree from the top: the
# headers near the top of the tree (the client's, the game state's) took 3 to
# 7 s each, most of it instantiating the same standard templates on the same
# records in every check.
#
# The chained checks do not go through the compiler cache: what a check
# produces and reads is the parsed files of others, and a hit that came from
# a stale one would pass a header that no longer compiles; they are cheap
# enough to run again.
set(header_check_launcher ${CMAKE_SOURCE_DIR}/cmake/syntax_only.sh)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND header_check_launcher ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# The standard headers our headers include, precompiled once for all the
# checks: parsing them was 0.7 to 3 s of each of the 760 checks, about half
# of the whole check. What the precompiled library hides, a header
# that forgets <vector> and still compiles, the std_includes entry checks
# from the headers' sources. It is built without the fmt define the folders
# add: a check may define a macro its precompiled header did not, never the
# other way round, and no standard header reads it.
set(header_check_std_headers <algorithm> <array> <atomic> <bit> <bitset> <cassert> <charconv> <chrono>
  <cmath> <compare> <concepts> <condition_variable> <cstddef> <cstdint> <cstdlib> <cstring> <deque>
  <expected> <filesystem> <functional> <initializer_list> <iosfwd> <iterator> <limits> <map> <memory>
  <mutex> <new> <optional> <ostream> <ranges> <set> <source_location> <span> <stop_token> <string>
  <string_view> <system_error> <thread> <type_traits> <unordered_map> <unordered_set> <utility>
  <variant> <vector>)
set(header_check_std_source ${CMAKE_BINARY_DIR}/header_check/std_library.cpp)
if(NOT EXISTS ${header_check_std_source})
  file(WRITE ${header_check_std_source} "// The header check's precompiled standard library is built with this source.\n")
endif()
add_library(vanto_header_check_std OBJECT ${header_check_std_source})
target_precompile_headers(vanto_header_check_std PRIVATE ${header_check_std_headers})
get_target_property(options vanto_header_check_std COMPILE_OPTIONS)
list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
set_target_properties(vanto_header_check_std PROPERTIES UNITY_BUILD OFF COMPILE_OPTIONS "${options}")

set(hc_folders ${VANTO_SUBSYSTEMS} sample)
set(hc_all)
foreach(sub IN LISTS hc_folders)
  file(GLOB_RECURSE hc_headers_${sub} CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${sub}/*.hpp)
  list(APPEND hc_all ${hc_headers_${sub}})
endforeach()

set(hc_chain OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(hc_chain ON)
endif()
if(hc_chain)
  # The project headers each header includes itself ("folder/name.hpp", the one
  # form our sources use for them).
  foreach(h IN LISTS hc_all)
    string(MAKE_C_IDENTIFIER ${h} id)
    set(hc_known_${id} ON)
  endforeach()
  foreach(h IN LISTS hc_all)
    string(MAKE_C_IDENTIFIER ${h} id)
    file(STRINGS ${CMAKE_SOURCE_DIR}/src/${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(hc_includes_${id})
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" inc "${line}")
      string(MAKE_C_IDENTIFIER ${inc} inc_id)
      if(hc_known_${inc_id})
        list(APPEND hc_includes_${id} ${inc})
      endif()
    endforeach()
  endforeach()

  # The headers a header brings in, itself and all it includes, through its
  # includes' includes: how much of the tree a check of it parses.
  function(hc_closure h)
    string(MAKE_C_IDENTIFIER ${h} id)
    get_property(known GLOBAL PROPERTY hc_closure_${id} SET)
    if(known)
      return()
    endif()
    # Marked before the includes are walked, so two headers that include each
    # other end the walk instead of recursing.
    set_property(GLOBAL PROPERTY hc_closure_${id} ${h})
    set(closure ${h})
    foreach(inc IN LISTS hc_includes_${id})
      hc_closure(${inc})
      string(MAKE_C_IDENTIFIER ${inc} inc_id)
      get_property(sub GLOBAL PROPERTY hc_closure_${inc_id})
      list(APPEND closure ${sub})
    endforeach()
    list(REMOVE_DUPLICATES closure)
    set_property(GLOBAL PROPERTY hc_closure_${id} ${closure})
  endfunction()

  # Each header's check starts from the check of the header it includes that
  # brings in the most. That is the same parse as the header alone: every
  # header includes its own needs and is guarded, so whether an included
  # header is read first or at its place makes no difference to what the
  # including one sees, and the included one's own check (writing the file the
  # other starts from) is the check of it alone. A header that includes none of
  # ours starts from the standard library alone.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/header_check/parsed)
  foreach(h IN LISTS hc_all)
    string(MAKE_C_IDENTIFIER ${h} id)
    set(best)
    set(best_size 0)
    foreach(inc IN LISTS hc_includes_${id})
      hc_closure(${inc})
      string(MAKE_C_IDENTIFIER ${inc} inc_id)
      get_property(sub GLOBAL PROPERTY hc_closure_${inc_id})
      list(LENGTH sub size)
      if(size GREATER best_size)
        set(best ${inc})
        set(best_size ${size})
      endif()
    endforeach()
    set(hc_base_${id} ${best})
    if(best)
      string(MAKE_C_IDENTIFIER ${best} best_id)
      set(hc_is_base_${best_id} ON)
    endif()
  endforeach()

  # clang 19 crashes reading a parsed file that stands on more than four of
  # ours (every one of 28 such files, whatever the header; all 109 on four or
  # fewer read back). So a parsed file four deep is where a chain ends: a header
  # that starts from it still reads it, but a header that others start from
  # writes its own from the standard library up, the whole parse of its tree
  # once, and the chain goes on from there.
  set(hc_max_depth 4)
  function(hc_depth h)
    string(MAKE_C_IDENTIFIER ${h} id)
    get_property(known GLOBAL PROPERTY hc_depth_${id} SET)
    if(known)
      return()
    endif()
    set(depth 1)
    if(hc_base_${id})
      hc_depth(${hc_base_${id}})
      string(MAKE_C_IDENTIFIER ${hc_base_${id}} base_id)
      get_property(base_depth GLOBAL PROPERTY hc_depth_${base_id})
      if(base_depth LESS hc_max_depth)
        math(EXPR depth "${base_depth} + 1")
        set_property(GLOBAL PROPERTY hc_parsed_from_${id} ${hc_base_${id}})
      endif()
    endif()
    set_property(GLOBAL PROPERTY hc_depth_${id} ${depth})
  endfunction()
endif()

foreach(sub IN LISTS hc_folders)
  if(NOT hc_headers_${sub})
    continue()
  endif()
  set(header_check_sources)
  foreach(h IN LISTS hc_headers_${sub})
    string(MAKE_C_IDENTIFIER ${h} id)
    set(out ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    if(NOT EXISTS ${out})
      file(WRITE ${out} "#include \"${h}\"\n")
    endif()
    list(APPEND header_check_sources ${out})
    if(hc_chain)
      set(options)
      set(from ${hc_base_${id}})
      if(hc_is_base_${id})
        # What this header's own parsed file stands on.
        hc_depth(${h})
        get_property(from GLOBAL PROPERTY hc_parsed_from_${id})
      endif()
      if(from)
        string(MAKE_C_IDENTIFIER ${from} base_id)
        set(base ${CMAKE_BINARY_DIR}/header_check/parsed/${base_id}.pch)
        # In place of the standard library's: this one holds it by reference.
        list(APPEND options -Xclang -include-pch -Xclang ${base})
        set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${base} SKIP_PRECOMPILE_HEADERS ON)
      endif()
      if(hc_is_base_${id})
        set(parsed ${CMAKE_BINARY_DIR}/header_check/parsed/${id}.pch)
        list(APPEND options --emit-parsed=${parsed})
        set_source_files_properties(${out} PROPERTIES OBJECT_OUTPUTS ${parsed})
      endif()
      set_source_files_properties(${out} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
  endforeach()
  add_library(vanto_header_check_${sub} OBJECT ${header_check_sources})
  if(sub STREQUAL "sample")
    vanto_compile_against(vanto_header_check_${sub} ${VANTO_LAYER_USES_sample})
    target_include_directories(vanto_header_check_${sub} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  else()
    target_link_libraries(vanto_header_check_${sub} PRIVATE vanto_${sub})
  endif()
  get_target_property(options vanto_header_check_${sub} COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
  set_target_properties(vanto_header_check_${sub} PROPERTIES UNITY_BUILD OFF
    COMPILE_OPTIONS "${options};-fsyntax-only" CXX_COMPILER_LAUNCHER "${header_check_launcher}")
  target_precompile_headers(vanto_header_check_${sub} REUSE_FROM vanto_header_check_std)
endforeach()

if(hc_chain AND VANTO_TESTS)
  add_test(NAME header_check_fixture COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER}
    -DLAUNCHER=${CMAKE_SOURCE_DIR}/cmake/syntax_only.sh -DSRC=${CMAKE_SOURCE_DIR}/tests/header_check_fixture/src
    -DWORK=${CMAKE_BINARY_DIR}/header_check_fixture -P ${CMAKE_SOURCE_DIR}/cmake/header_check_fixture.cmake)
endif()
