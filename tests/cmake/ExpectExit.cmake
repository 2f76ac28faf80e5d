# Runs PROGRAM with ARGS (a list) and fails unless it exits with EXPECTED and says why.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "expected exit code ${EXPECTED}, got ${code}\n${out}${err}")
endif()
if(err STREQUAL "")
  message(FATAL_ERROR "exit code ${code} without a message on stderr")
endif()
message(STATUS "exit ${code}: ${err}")
