# gs_module(<target> <dir> [RECURSE] LIBS ...)
# One static library per source folder; sources are picked up by glob so that
# adding a class pair needs no edit here.
#
# Layering: a module's files may include only its own headers and those of the modules
# it links (directly or through them). The build checks this before it compiles the
# module (cmake/CheckLayering.cmake), so an engine file that includes game code, or a
# lower engine module that reaches into a higher one, fails the build with the file,
# the line and what that module may include.
set(GS_ENGINE_MODULES "")
set(GS_LAYERING_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)

# The folders under src/ that `target` may include from, itself included.
function(gs_module_layers target out)
  get_property(layers GLOBAL PROPERTY GS_LAYERS_${target})
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# gs_layer_group(<target> [OWN <layer>] <members>...): `target` sees its own layer and
# every layer its members see. An aggregate that stands for several modules (`engine`)
# lends its users all of theirs.
function(gs_layer_group target)
  cmake_parse_arguments(G "" "OWN" "" ${ARGN})
  set(layers ${G_OWN})
  foreach(member IN LISTS G_UNPARSED_ARGUMENTS)
    gs_module_layers(${member} member_layers)
    list(APPEND layers ${member_layers})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set_property(GLOBAL PROPERTY GS_LAYERS_${target} ${layers})
endfunction()

function(gs_module target dir)
  cmake_parse_arguments(M "RECURSE" "" "LIBS" ${ARGN})
  if(M_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  file(${glob} headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.hpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
  if(srcs)
    add_library(${target} STATIC ${srcs})
  else()
    add_library(${target} INTERFACE)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_LIBS})
  else()
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  endif()
  if(target MATCHES "^engine_")
    set(GS_ENGINE_MODULES ${GS_ENGINE_MODULES} ${target} PARENT_SCOPE)
  endif()

  # This module's layer is its folder under src/; it sees its own and its libraries' layers.
  string(REGEX REPLACE "^src/" "" layer "${dir}")
  gs_layer_group(${target} OWN ${layer} ${M_LIBS})
  gs_module_layers(${target} layers)

  set(files ${srcs} ${headers})
  if(files)
    set(check_dir ${CMAKE_CURRENT_BINARY_DIR}/layering)
    list(JOIN files "\n" file_lines)
    file(CONFIGURE OUTPUT ${check_dir}/${target}.files CONTENT "${file_lines}\n")
    list(JOIN layers "," allowed)
    add_custom_command(OUTPUT ${check_dir}/${target}.checked
      COMMAND ${CMAKE_COMMAND} -DMODULE=${layer} -DALLOWED=${allowed}
              -DFILE_LIST=${check_dir}/${target}.files -DSTAMP=${check_dir}/${target}.checked
              -P ${GS_LAYERING_SCRIPT}
      DEPENDS ${files} ${check_dir}/${target}.files ${GS_LAYERING_SCRIPT}
      COMMENT "Checking that ${layer} includes only its own and lower layers"
      VERBATIM)
    # Part of every build, so a header-only module is checked too.
    add_custom_target(${target}_layering ALL DEPENDS ${check_dir}/${target}.checked)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${target} ${target}_layering)
    endif()
  endif()
endfunction()
