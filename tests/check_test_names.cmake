# Checks the names of the registered tests: every "scripts/test -R PATTERN"
# the README shows selects at least one test, and no parameterised test is
# named by a dump of its case's bytes ("96-byte object <A0-1B ...>").
# cmake -DREADME=<README.md> -DBUILD=<build dir> -DCTEST=<ctest> -P check_test_names.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${CTEST}" -N WORKING_DIRECTORY "${BUILD}"
                RESULT_VARIABLE code OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${err}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" names "${listing}")
list(LENGTH names total)
if(total EQUAL 0)
  message(FATAL_ERROR "ctest -N lists no test")
endif()

set(faults "")
foreach(name ${names})
  if(name MATCHES "[0-9]+-byte object <")
    string(APPEND faults "\n  a name of bytes: ${name}")
  endif()
endforeach()

file(READ "${README}" readme)
string(REGEX MATCHALL "scripts/test -R [^` ]+" examples "${readme}")
if(NOT examples)
  string(APPEND faults "\n  the README shows no example of scripts/test -R")
endif()
foreach(example ${examples})
  string(REGEX REPLACE "^scripts/test -R " "" pattern "${example}")
  execute_process(COMMAND "${CTEST}" -N -R "${pattern}" WORKING_DIRECTORY "${BUILD}" OUTPUT_VARIABLE selected)
  if(NOT selected MATCHES "Total Tests: [1-9]")
    string(APPEND faults "\n  '${example}' selects no test")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "test names:${faults}")
endif()
