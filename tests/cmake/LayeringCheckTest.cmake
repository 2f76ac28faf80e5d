# Runs the build's layering check (CHECK, cmake/CheckLayering.cmake) over small files
# written into WORK, as if they sat in engine/physics, which builds on engine/core only.
# Each case must pass or fail as listed, and a failure must name the file, the line
# and the include.
cmake_minimum_required(VERSION 3.25)

function(run_case name expect_pass expected_text content)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/Probe.cpp "${content}")
  file(WRITE ${dir}/files.txt "${dir}/Probe.cpp\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DMODULE=engine/physics -DALLOWED=engine/physics,engine/core
            -DFILE_LIST=${dir}/files.txt -DSTAMP=${dir}/checked -P ${CHECK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  if(expect_pass)
    if(NOT code EQUAL 0 OR NOT EXISTS ${dir}/checked)
      message(SEND_ERROR "${name}: expected to pass, failed with: ${said}")
    endif()
  else()
    if(code EQUAL 0 OR EXISTS ${dir}/checked)
      message(SEND_ERROR "${name}: expected the check to refuse the file, it passed")
    endif()
    string(FIND "${said}" "${expected_text}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: expected \"${expected_text}\" in: ${said}")
    endif()
  endif()
endfunction()

run_case(clean TRUE "" [[
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/core/Vector2.hpp"
#include "Local.hpp"
#include <box2d/box2d.h>
#include <vector>
// A comment that mentions #include "game/flow/Config.hpp" is not an include.
const char* text = "#include \"game/flow/Config.hpp\"";
int table[2] = {1, 2}; // brackets and semicolons [ ; ] leave the line count alone
]])
run_case(game_code FALSE [[Probe.cpp:3: may not include "game/flow/Config.hpp": that is game code]] [[
int table[2] = {1, 2}; [ ;
#include "engine/core/Vector2.hpp"
#include "game/flow/Config.hpp"
]])
run_case(game_code_in_angles FALSE [[Probe.cpp:1: may not include "game/ui/GameUI.hpp"]] [[
  #  include <game/ui/GameUI.hpp>
]])
run_case(higher_engine_module FALSE [[Probe.cpp:2: may not include "engine/render/Camera.hpp": engine/physics does not build on engine/render]] [[
#include "engine/core/Vector2.hpp"
#include "engine/render/Camera.hpp"
]])
run_case(platform FALSE [[may not include "platform/Analytics.hpp"]] [[
#include "platform/Analytics.hpp"
]])
run_case(climbing_out FALSE [[may not include "../render/Camera.hpp": ".." climbs out]] [[
#include "../render/Camera.hpp"
]])
run_case(lists_what_is_allowed FALSE [[engine/physics may include only from: engine/physics, engine/core]] [[
#include "game/flow/Config.hpp"
]])
