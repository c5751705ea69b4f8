# Reads the folder order (cmake/layers.txt) for the build and for the layer check,
# so both follow one file.
#   vanto_read_layers(<file>) sets, in the caller's scope:
#     VANTO_LAYER_FOLDERS        every folder, lowest rank first
#     VANTO_LAYER_RANK_<f>       its rank
#     VANTO_LAYER_PEERS_<f>      TRUE when its rank's line ends with "peers"
#     VANTO_LAYER_HAS_USES_<f>   TRUE when it has a uses line
#     VANTO_LAYER_USES_<f>       the folders its uses line names
#     VANTO_LAYER_CONFINED       the confined header prefixes
#     VANTO_LAYER_CONFINE_<p>    the folders that may include headers under <p>
#   vanto_layer_closure(<out> <folder>...) the folders given and all they use, directly
#     or through other used folders.
function(vanto_read_layers file)
  file(STRINGS "${file}" lines)
  set(folders)
  set(confined)
  set(uses_seen)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(GET words 0 first)
    list(REMOVE_AT words 0)
    if(first STREQUAL "confine")
      list(GET words 0 prefix)
      list(REMOVE_AT words 0)
      list(APPEND confined "${prefix}")
      set(VANTO_LAYER_CONFINE_${prefix} ${words} PARENT_SCOPE)
    elseif(first STREQUAL "uses")
      list(GET words 0 user)
      list(REMOVE_AT words 0)
      set(VANTO_LAYER_HAS_USES_${user} TRUE PARENT_SCOPE)
      set(VANTO_LAYER_USES_${user} ${words} PARENT_SCOPE)
      set(uses_${user} ${words})
      list(APPEND uses_seen ${user})
    else()
      set(peers FALSE)
      if("peers" IN_LIST words)
        set(peers TRUE)
        list(REMOVE_ITEM words peers)
      endif()
      foreach(f IN LISTS words)
        set(VANTO_LAYER_RANK_${f} ${first} PARENT_SCOPE)
        set(VANTO_LAYER_PEERS_${f} ${peers} PARENT_SCOPE)
        list(APPEND folders ${f})
      endforeach()
    endif()
  endforeach()
  set(VANTO_LAYER_FOLDERS ${folders} PARENT_SCOPE)
  set(VANTO_LAYER_CONFINED ${confined} PARENT_SCOPE)
  set(VANTO_LAYER_USERS ${uses_seen} PARENT_SCOPE)
endfunction()

function(vanto_layer_closure out)
  set(result)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST result)
      continue()
    endif()
    list(APPEND result ${f})
    list(APPEND todo ${VANTO_LAYER_USES_${f}})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
