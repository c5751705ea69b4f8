# Replays one fuzz target's seed corpus with the temporary folder at a fresh
# folder of its own, and fails when the replay fails or leaves anything there
# (a harness's scratch folder it never removed, say).
#   cmake -DREPLAY=<fuzz_replay> -DTARGET=<name> -DCORPUS=<folder> -DTMP=<fresh folder> -P fuzz_replay_seeds.cmake
cmake_policy(VERSION 3.25)
foreach(var REPLAY TARGET CORPUS TMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "fuzz_replay_seeds: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${TMP}")
file(MAKE_DIRECTORY "${TMP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "TMPDIR=${TMP}" "${REPLAY}" "${TARGET}" "${CORPUS}"
  RESULT_VARIABLE rc)
file(GLOB left LIST_DIRECTORIES true "${TMP}/*" "${TMP}/.*")
file(REMOVE_RECURSE "${TMP}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzz_replay ${TARGET} ended with ${rc}")
endif()
if(left)
  list(JOIN left "\n  " shown)
  message(FATAL_ERROR "fuzz_replay ${TARGET} left in its temporary folder:\n  ${shown}")
endif()
