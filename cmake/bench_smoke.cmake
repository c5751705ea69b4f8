# Runs one benchmark file's first case once in the benchmark program of the
# sanitizer build: -DPROGRAM=<program> -DFAMILIES=<BM_a,BM_b,...> (the file's
# registered families) -DFILE=<its source, for the messages>. Fails when the
# program fails, when the case ends with an error, or when the file registers
# nothing the program lists.
cmake_minimum_required(VERSION 3.20)
if(NOT PROGRAM OR NOT FAMILIES)
  message(FATAL_ERROR "bench_smoke: PROGRAM and FAMILIES are needed (${FILE} registers no BENCHMARK)")
endif()
string(REPLACE "," ";" families "${FAMILIES}")
# The program's list of cases is the same for every entry: the first entry to
# run after the program was built writes it beside the program, under a lock
# the entries running beside it wait on, and the others read it.
set(list_file "${PROGRAM}.cases")
file(LOCK "${list_file}.lock" TIMEOUT 900 RESULT_VARIABLE lock_rc)
if(NOT lock_rc EQUAL 0)
  message(FATAL_ERROR "bench_smoke: ${list_file}.lock: ${lock_rc}")
endif()
if(NOT EXISTS "${list_file}" OR "${PROGRAM}" IS_NEWER_THAN "${list_file}")
  execute_process(COMMAND ${PROGRAM} --benchmark_list_tests=true
    OUTPUT_VARIABLE listed ERROR_VARIABLE listed_err RESULT_VARIABLE listed_rc)
  if(NOT listed_rc EQUAL 0)
    file(LOCK "${list_file}.lock" RELEASE)
    message(FATAL_ERROR "${PROGRAM} --benchmark_list_tests ended with ${listed_rc}:\n${listed_err}")
  endif()
  file(WRITE "${list_file}.part" "${listed}")
  file(RENAME "${list_file}.part" "${list_file}")
else()
  file(READ "${list_file}" listed)
endif()
file(LOCK "${list_file}.lock" RELEASE)
string(REPLACE "\n" ";" names "${listed}")
set(first "")
foreach(name IN LISTS names)
  string(REGEX REPLACE "/.*" "" family "${name}")
  if(family IN_LIST families)
    set(first "${name}")
    break()
  endif()
endforeach()
if(first STREQUAL "")
  message(FATAL_ERROR "${FILE}: none of ${FAMILIES} is registered in ${PROGRAM}")
endif()
# The case's name as a whole-name pattern: every pattern character escaped.
string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" pattern "${first}")
execute_process(COMMAND ${PROGRAM} "--benchmark_filter=^${pattern}$" --benchmark_min_time=0.000001
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FILE}: ${first} ended with ${rc}")
endif()
if(out MATCHES "ERROR OCCURRED" OR err MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${FILE}: ${first} ended with an error")
endif()
if(NOT out MATCHES "${pattern}")
  message(FATAL_ERROR "${FILE}: ${first} did not run")
endif()
