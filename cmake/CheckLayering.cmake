# Refuses a source file that reaches above its layer. Run as a script:
#
#   cmake -DMODULE=engine/physics -DALLOWED=engine/physics,engine/core -DFILE_LIST=files.txt
#         [-DSTAMP=file] -P CheckLayering.cmake
#
# MODULE is the folder under src/ whose files are checked, FILE_LIST a file naming them
# one per line; ALLOWED lists (with commas) the folders under src/ those files may include
# from: their own and those of the modules they build on.
# An include of any other folder of ours (engine/..., platform/..., game/...), or one
# that climbs out with "..", is an error naming the file, the line and what is allowed.
# Inside the game a folder may be held to some of the others (game/riders, say, to all
# but game/flow): ALLOWED then names those folders one by one.
# Includes of outside libraries (<SDL.h>, <box2d/box2d.h>) are not ours to police.
# On success STAMP is touched, so the build reruns the check only when a file changes.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED MODULE OR NOT DEFINED ALLOWED OR NOT DEFINED FILE_LIST)
  message(FATAL_ERROR "CheckLayering.cmake needs MODULE, ALLOWED and FILE_LIST")
endif()
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
file(STRINGS "${FILE_LIST}" FILES)

set(violations "")
foreach(file IN LISTS FILES)
  if(NOT EXISTS "${file}")
    continue()
  endif()
  # One list item per line: the characters CMake's lists treat specially go first, so
  # that no line is split or merged and the line numbers stay true.
  file(READ "${file}" content)
  string(REGEX REPLACE "[][;\\]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(included "${CMAKE_MATCH_1}")
    set(reason "")
    if(included MATCHES "(^|/)\\.\\./")
      set(reason "\"..\" climbs out of the folder, include by the path under src/")
    elseif(included MATCHES "^(engine/[^/]+|platform|game(/[^/]+)?)/")
      set(layer "${CMAKE_MATCH_1}")
      if(layer IN_LIST ALLOWED OR (layer MATCHES "^game/" AND "game" IN_LIST ALLOWED))
        # its own layer or one it builds on ("game" allows all of the game's folders)
      elseif(layer MATCHES "^game" AND NOT MODULE MATCHES "^game")
        set(reason "that is game code, and ${MODULE} knows nothing of the game")
      else()
        set(reason "${MODULE} does not build on ${layer}")
      endif()
    endif()
    if(reason)
      list(APPEND violations "${file}:${number}: may not include \"${included}\": ${reason}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN ALLOWED ", " allowed_text)
  list(JOIN violations "\n" violations_text)
  message(FATAL_ERROR
    "Layering violation in ${MODULE}:\n${violations_text}\n"
    "${MODULE} may include only from: ${allowed_text}.\n"
    "Move the code to the layer that owns it, or pass what it needs in from above "
    "(an interface or a callback).")
endif()

if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
