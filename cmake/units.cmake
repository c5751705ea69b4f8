# Loose source files that sit beside the folder libraries rather than in one: the
# sample generators (src/sample) and the test helpers (tests/support). Each file is
# a unit of its own, and what it needs is read from its includes: the src folders
# it includes (with all they use) and the other units whose headers it includes.
# A program links exactly the units whose needs lie within the folders it links,
# so a test of a low folder never pulls a helper that builds on a higher one. The
# units of one set of needs always go together, so they are one OBJECT library,
# compiled in unity batches. (Static archives cannot do this here: every object
# carries weak copies of standard-library templates, and a linker takes an
# archive member for any of them.)
#
#   vanto_declare_units(<group> <root>): the group's files are <root>/<group>/*.
#   vanto_add_units(<group>) reads the needs of each <name>.cpp (unit vanto_<group>_<name>)
#     and compiles the units of one set of needs together, as vanto_<group>_units_<n>.
#   vanto_link_units(<target> <group> <folder>...) links the group's units whose
#     needs lie within the closure of the folders given; a unit of another group
#     it builds on must be linked through that group's own call.

# Folders and unit headers a file names in its includes, following the unit
# headers (within the same unit folders) it includes.
function(vanto_unit_scan out_folders out_headers file)
  set(folders)
  set(headers)
  set(todo "${file}")
  set(seen)
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST seen OR NOT EXISTS "${f}")
      continue()
    endif()
    list(APPEND seen "${f}")
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "\"(([a-z_]+)/[^\"]+)\"")
        continue()
      endif()
      set(path "${CMAKE_MATCH_1}")
      set(top "${CMAKE_MATCH_2}")
      if(DEFINED VANTO_UNIT_DIR_${top})
        list(APPEND headers "${path}")
        list(APPEND todo "${VANTO_UNIT_DIR_${top}}/${path}")
      else()
        list(APPEND folders ${top})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  list(REMOVE_DUPLICATES headers)
  set(${out_folders} ${folders} PARENT_SCOPE)
  set(${out_headers} ${headers} PARENT_SCOPE)
endfunction()

# <root>/<group> holds the group's files, included as "<group>/name.hpp". Declare
# every group before adding any, so each sees the others' headers as units.
macro(vanto_declare_units group root)
  set(VANTO_UNIT_DIR_${group} "${root}")
endmacro()

function(vanto_add_units group)
  set(dir "${VANTO_UNIT_DIR_${group}}/${group}")
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(units)
  foreach(src IN LISTS sources)
    get_filename_component(name "${src}" NAME_WE)
    set(unit vanto_${group}_${name})
    vanto_unit_scan(folders headers "${src}")
    set(unit_deps)
    foreach(h IN LISTS headers)
      # Two steps: the match variables are expanded before a one-line if runs.
      if(h MATCHES "^([a-z_]+)/([^/.]+)\\.hpp$")
        if(EXISTS "${VANTO_UNIT_DIR_${CMAKE_MATCH_1}}/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.cpp")
          set(dep_unit vanto_${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
          if(NOT dep_unit STREQUAL unit)
            list(APPEND unit_deps ${dep_unit})
          endif()
        endif()
      endif()
    endforeach()
    vanto_layer_closure(needs ${folders})
    set_property(GLOBAL PROPERTY VANTO_UNIT_SOURCE_${unit} "${src}")
    set_property(GLOBAL PROPERTY VANTO_UNIT_FOLDERS_${unit} ${needs})
    set_property(GLOBAL PROPERTY VANTO_UNIT_DEPS_${unit} ${unit_deps})
    list(APPEND units ${unit})
  endforeach()
  # A program links every unit whose needs lie within its folders, so the units
  # of one set of needs are always linked together: they are compiled together,
  # in unity batches like the folders' sources, instead of each file parsing its
  # headers alone (609 processor seconds for the 127 files alone, 319 in 25
  # batches). The files of a batch share one anonymous namespace: their own
  # names must differ.
  set(keys)
  foreach(unit IN LISTS units)
    vanto_unit_needs(needs ${unit})
    list(SORT needs)
    string(REPLACE ";" "," key "${needs}")
    if(key STREQUAL "")
      set(key "-")
    endif()
    if(NOT key IN_LIST keys)
      list(APPEND keys "${key}")
      set(needs_of_${key} ${needs})
      set(sources_of_${key})
    endif()
    get_property(src GLOBAL PROPERTY VANTO_UNIT_SOURCE_${unit})
    list(APPEND sources_of_${key} "${src}")
  endforeach()
  set(batches)
  set(index 0)
  foreach(key IN LISTS keys)
    set(batch vanto_${group}_units_${index})
    math(EXPR index "${index} + 1")
    add_library(${batch} OBJECT ${sources_of_${key}})
    target_include_directories(${batch} PUBLIC "${VANTO_UNIT_DIR_${group}}")
    set_target_properties(${batch} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VANTO_UNIT_BATCH})
    vanto_compile_against(${batch} ${needs_of_${key}})
    set_property(GLOBAL PROPERTY VANTO_UNIT_FOLDERS_${batch} ${needs_of_${key}})
    set_property(GLOBAL PROPERTY VANTO_UNIT_DEPS_${batch})
    list(APPEND batches ${batch})
  endforeach()
  set_property(GLOBAL PROPERTY VANTO_UNITS_${group} ${batches})
endfunction()

# The folders a unit needs, its own and those of the units it builds on.
function(vanto_unit_needs out unit)
  set(result)
  set(todo ${unit})
  set(seen)
  while(todo)
    list(POP_FRONT todo u)
    if(u IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${u})
    get_property(f GLOBAL PROPERTY VANTO_UNIT_FOLDERS_${u})
    get_property(d GLOBAL PROPERTY VANTO_UNIT_DEPS_${u})
    list(APPEND result ${f})
    list(APPEND todo ${d})
  endwhile()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vanto_link_units target group)
  vanto_layer_closure(allowed ${ARGN})
  get_property(units GLOBAL PROPERTY VANTO_UNITS_${group})
  foreach(u IN LISTS units)
    vanto_unit_needs(needs ${u})
    set(fits TRUE)
    foreach(f IN LISTS needs)
      if(NOT f IN_LIST allowed)
        set(fits FALSE)
        break()
      endif()
    endforeach()
    if(fits)
      target_link_libraries(${target} PRIVATE ${u})
    endif()
  endforeach()
endfunction()
