# Runs the layer check on a small tree and compares what it reports with
# the tree's expected.txt, line by line: a tree without faults passes the
# check, a tree with faults fails it with exactly those lines.
# cmake -DCHECK=<check_layers.cmake> -DTREE=<fixture> -P expect_layers.cmake
cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${TREE}" -P "${CHECK}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(STRINGS "${TREE}/expected.txt" expected)
string(REGEX MATCHALL "layers: [^\n]*" reported "${out}${err}")

if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n" expected_text "${expected}")
  string(REPLACE ";" "\n" reported_text "${reported}")
  message(FATAL_ERROR "expected:\n${expected_text}\nreported:\n${reported_text}")
endif()
if(expected AND code EQUAL 0)
  message(FATAL_ERROR "the check reported faults but did not fail")
endif()
if(NOT expected AND NOT code EQUAL 0)
  message(FATAL_ERROR "the check failed on a tree without faults:\n${out}${err}")
endif()
