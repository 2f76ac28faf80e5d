# Runs the headless race the README shows and fails unless the README's example JSON
# line (wrapped over indented lines) is exactly what PROGRAM prints for it.
file(READ ${README} text)
# The line goes on over lines indented one more space, up to its last brace.
string(REGEX MATCH "\n    \\{\"level\":([^\n]|\n     )*\\}" example "${text}")
if(example STREQUAL "")
  message(FATAL_ERROR "no example JSON line in ${README}")
endif()
string(REGEX REPLACE "\n +" "" example "${example}")
string(REGEX MATCH "\"level\":([0-9]+)" _ "${example}")
set(level ${CMAKE_MATCH_1})
string(REGEX MATCH "\"seed\":([0-9]+)" _ "${example}")
set(seed ${CMAKE_MATCH_1})
execute_process(COMMAND ${PROGRAM} --headless --autoplay --level ${level} --seed ${seed}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(STRIP "${out}" out)
if(NOT code EQUAL 0 OR NOT out STREQUAL example)
  message(FATAL_ERROR "the README shows\n${example}\nbut the game prints (exit ${code})\n${out}\n${err}")
endif()
