# cmake -DCXX=<clang++> -DLAUNCHER=<syntax_only.sh> -DSRC=<fixture src> -DWORK=<scratch folder>
#   -P header_check_fixture.cmake
# Runs the header check's launcher the way the build does on a small tree:
# a header's parsed file is written, the checks of the headers that include
# it start from it, and a header that does not compile fails its check and
# leaves no parsed file behind.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(flags -std=c++2b -Wall -Wextra -Werror -I${SRC})
set(failures 0)

# check(<name> <header> <expect: pass|fail> [options...]): one check, as the
# build gives it, with the result it must have.
function(check name header expect)
  file(WRITE ${WORK}/${name}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${LAUNCHER} ${CXX} ${flags} -fsyntax-only ${ARGN}
      -MD -MT ${WORK}/${name}.o -MF ${WORK}/${name}.d -o ${WORK}/${name}.o -c ${WORK}/${name}.cpp
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: ${header} failed its check:\n${out}")
  elseif(expect STREQUAL "fail" AND rc EQUAL 0)
    message(SEND_ERROR "${name}: ${header} passed its check")
  elseif(expect STREQUAL "pass" AND NOT EXISTS ${WORK}/${name}.o)
    message(SEND_ERROR "${name}: no object left for the build tool")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

set(ring ${WORK}/ring.pch)
check(ring a/ring.hpp pass --emit-parsed=${ring})
if(NOT EXISTS ${ring})
  message(SEND_ERROR "ring: no parsed file written")
endif()
if(EXISTS ${ring}.part)
  message(SEND_ERROR "ring: the temporary file was left")
endif()
check(queue a/queue.hpp pass -Xclang -include-pch -Xclang ${ring})
check(forgets_slot a/forgets_slot.hpp fail -Xclang -include-pch -Xclang ${ring})
if(NOT last_output MATCHES "Slot")
  message(SEND_ERROR "forgets_slot failed for another reason:\n${last_output}")
endif()
# Two deep: a parsed file that stands on another one.
set(queue_parsed ${WORK}/queue.pch)
check(queue_parsed a/queue.hpp pass -Xclang -include-pch -Xclang ${ring} --emit-parsed=${queue_parsed})
check(queue_again a/queue.hpp pass -Xclang -include-pch -Xclang ${queue_parsed})

# A broken header: its check fails, and the parsed file of an earlier build
# (here a stand-in) goes, so nothing later starts from what no longer compiles.
set(broken ${WORK}/broken.pch)
file(WRITE ${broken} "an earlier build's")
check(broken a/broken.hpp fail -Xclang -include-pch -Xclang ${ring} --emit-parsed=${broken})
if(NOT last_output MATCHES "undeclared_name")
  message(SEND_ERROR "broken failed for another reason:\n${last_output}")
endif()
if(EXISTS ${broken} OR EXISTS ${broken}.part)
  message(SEND_ERROR "broken: a parsed file was left behind")
endif()
file(REMOVE_RECURSE ${WORK})
