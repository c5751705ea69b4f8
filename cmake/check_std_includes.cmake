# Fails on a header that names a standard library facility whose standard header
# neither it nor any of our headers it includes (directly or further down) names.
#   cmake -DSRC=<src dir> -P check_std_includes.cmake
# The header check compiles every header alone against a precompiled standard
# library, so there a header that forgets <vector> still compiles; this is the
# check that it does not forget. It is stricter than compiling alone against the
# bare library would be: libstdc++'s headers include each other, so <string>
# alone brings std::size_t and <functional> brings std::vector, and a header may
# rely on neither. Each finding names the file and the line of the first use.
cmake_policy(VERSION 3.25)
if(NOT DEFINED SRC)
  message(FATAL_ERROR "check_std_includes: SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# Name after std:: -> the standard headers that declare it. Only names with a
# home beyond doubt are listed; a name not listed is not checked.
set(homes
  "uint8_t|uint16_t|uint32_t|uint64_t|int8_t|int16_t|int32_t|int64_t|uintptr_t|intptr_t|uintmax_t=cstdint"
  "size_t=cstddef,cstdio,cstdlib,cstring,ctime,cwchar"
  "ptrdiff_t|max_align_t|byte|nullptr_t=cstddef"
  "string|u8string|u32string|to_string=string"
  "string_view|u8string_view|u32string_view=string_view"
  "vector=vector" "array=array" "span|dynamic_extent=span" "deque=deque"
  "optional|nullopt|nullopt_t|make_optional=optional"
  "unique_ptr|shared_ptr|weak_ptr|make_unique|make_shared|construct_at|uninitialized_copy|launder=memory"
  "function|hash|equal_to|less|invoke|reference_wrapper=functional"
  "map|multimap=map" "set|multiset=set" "unordered_map=unordered_map" "unordered_set=unordered_set"
  "variant|monostate|holds_alternative|get_if|visit=variant"
  "pair|move|forward|exchange|swap|in_place_type|in_place_type_t|cmp_less|cmp_greater|unreachable=utility"
  "tuple|tie=tuple"
  "mutex|lock_guard|unique_lock|scoped_lock|once_flag=mutex"
  "atomic|memory_order_relaxed=atomic" "thread|jthread=thread" "condition_variable=condition_variable"
  "numeric_limits=limits" "filesystem=filesystem" "chrono=chrono" "bitset=bitset"
  "memcpy|memset|memcmp|memmove|strlen=cstring"
  "expected|unexpected=expected" "initializer_list=initializer_list"
  "source_location=source_location" "stop_token|stop_source=stop_token"
  "error_code|system_error|errc=system_error"
  "bit_cast|endian|byteswap=bit"
  "floor|ceil|sqrt|round|isfinite|lround=cmath"
  "ostream=ostream" "to_chars|from_chars|chars_format=charconv"
  "min|max|clamp|sort|stable_sort|find|find_if|any_of|all_of|copy_n|equal|inplace_merge=algorithm"
  "back_inserter|reverse_iterator|make_move_iterator|prev|next|random_access_iterator_tag|forward_iterator_tag=iterator"
  "strong_ordering=compare"
  "same_as|integral|unsigned_integral|convertible_to=concepts")
foreach(entry IN LISTS homes)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 names)
  list(GET parts 1 headers)
  string(REPLACE "|" ";" names "${names}")
  string(REPLACE "," ";" headers "${headers}")
  foreach(n IN LISTS names)
    set(home_${n} ${headers})
  endforeach()
endforeach()

# The file's code without its literals and comments: literals first (a "//" in
# a string is no comment), then comments, each blanked but for its newlines so
# line numbers still hold; ";" blanked too, as it would split a CMake list.
function(vanto_code_text path out)
  file(READ "${path}" text)
  string(REGEX REPLACE "'([^'\\\n]|\\\\.)'" "''" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX MATCHALL "/\\*([^*]|\\*+[^*/])*\\*+/" blocks "${text}")
  foreach(b IN LISTS blocks)
    string(REGEX REPLACE "[^\n]" "" keep "${b}")
    string(REPLACE "${b}" "${keep}" text "${text}")
  endforeach()
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE ";" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE headers RELATIVE "${SRC}" "${SRC}/*.hpp")
list(SORT headers)

# Per header: the standard headers it names, our headers it names, and the
# listed std:: names it uses with the line of their first use.
foreach(h IN LISTS headers)
  vanto_code_text("${SRC}/${h}" text)

  file(STRINGS "${SRC}/${h}" include_lines REGEX "^[ \t]*#[ \t]*include")
  set(std_${h})
  set(ours_${h})
  foreach(line IN LISTS include_lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([a-z_0-9]+)>")
      list(APPEND std_${h} ${CMAKE_MATCH_1})
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      get_filename_component(dir "${h}" DIRECTORY)
      if(EXISTS "${SRC}/${inc}")
        list(APPEND ours_${h} "${inc}")
      elseif(dir AND EXISTS "${SRC}/${dir}/${inc}")
        get_filename_component(rel "${SRC}/${dir}/${inc}" ABSOLUTE)
        file(RELATIVE_PATH rel "${SRC}" "${rel}")
        list(APPEND ours_${h} "${rel}")
      endif()
    endif()
  endforeach()

  string(REGEX MATCHALL "std::[a-z_0-9]+" uses "${text}")
  list(REMOVE_DUPLICATES uses)
  set(used_${h})
  foreach(u IN LISTS uses)
    string(SUBSTRING "${u}" 5 -1 name)
    if(DEFINED home_${name})
      list(APPEND used_${h} ${name})
    endif()
  endforeach()
endforeach()

set(findings 0)
foreach(h IN LISTS headers)
  if(NOT used_${h})
    continue()
  endif()
  # Every standard header it reaches through our headers.
  set(reach ${std_${h}})
  set(seen "${h}")
  set(todo ${ours_${h}})
  while(todo)
    list(POP_FRONT todo o)
    if(o IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${o}")
    list(APPEND reach ${std_${o}})
    list(APPEND todo ${ours_${o}})
  endwhile()
  foreach(name IN LISTS used_${h})
    set(found FALSE)
    foreach(home IN LISTS home_${name})
      if(home IN_LIST reach)
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(NOT found)
      list(GET home_${name} 0 first_home)
      # The line of the first use (findings are few: the text is read again).
      vanto_code_text("${SRC}/${h}" text)
      string(FIND "${text}" "std::${name}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      string(REGEX REPLACE "[^\n]" "" newlines "${before}")
      string(LENGTH "${newlines}" line_no)
      math(EXPR line_no "${line_no} + 1")
      message(NOTICE "src/${h}:${line_no}: std::${name} needs <${first_home}>, which neither it nor our headers it includes name")
      math(EXPR findings "${findings} + 1")
    endif()
  endforeach()
endforeach()

if(findings GREATER 0)
  message(FATAL_ERROR "check_std_includes: ${findings} finding(s)")
endif()
list(LENGTH headers count)
message(STATUS "check_std_includes: ${count} headers, every listed standard name has its header")
