# The program is built in layers, one folder of src/ each. A folder builds one library of logic,
# brindlewick_<folder>, and, where it draws, one library of drawing on top of it,
# brindlewick_<folder>_drawing. The layers make the rules of the code base fail the build when
# broken:
#   - A library sees the headers of its own folder and of the folders it uses, and no other: each
#     folder is reached through an include root of its own that links to it, and a library gets the
#     roots of the libraries it links only. An include of a higher folder is a missing file.
#   - An include by a relative path that climbs out of its folder ("../persistence/world_file.h"), or
#     by an absolute path, would get past the roots: the build checks every file of src/ for one
#     first (cmake/CheckIncludes.cmake) and fails.
#   - Logic calls no raylib function: every raylib function is poisoned in logic sources (a call is a
#     compile error), and logic links no raylib. It may use raylib's plain types (Color, Vector2,
#     Texture2D), so it sees raylib.h.

set(BRINDLEWICK_LAYER_ROOTS "${CMAKE_BINARY_DIR}/layers")

# A header that includes raylib.h and then poisons the name of every function it declares.
function(brindlewick_write_raylib_poison output)
  get_target_property(raylib_includes raylib INTERFACE_INCLUDE_DIRECTORIES)
  find_file(BRINDLEWICK_RAYLIB_HEADER raylib.h PATHS ${raylib_includes} NO_DEFAULT_PATH NO_CACHE REQUIRED)
  file(STRINGS "${BRINDLEWICK_RAYLIB_HEADER}" declarations REGEX "^RLAPI ")
  set(names "")
  foreach(declaration IN LISTS declarations)
    if(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\(")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names " " poisoned)
  file(CONFIGURE OUTPUT "${output}" CONTENT
"// Made by CMake from raylib.h: the program's logic may use raylib's types but call none of its functions.
#pragma once
#include \"raylib.h\"
#pragma GCC poison ${poisoned}
")
endfunction()

set(BRINDLEWICK_RAYLIB_POISON "${CMAKE_BINARY_DIR}/generated/raylib_calls_poisoned.h")
brindlewick_write_raylib_poison("${BRINDLEWICK_RAYLIB_POISON}")

# Every library of src/ waits for the check of its includes.
file(GLOB_RECURSE BRINDLEWICK_SOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.h" "${CMAKE_SOURCE_DIR}/src/*.cpp")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/generated/includes_checked.stamp"
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src"
          "-DSTAMP=${CMAKE_BINARY_DIR}/generated/includes_checked.stamp" -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
  DEPENDS ${BRINDLEWICK_SOURCE_FILES} "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
  COMMENT "Checking that no include climbs out of its folder")
add_custom_target(brindlewick_includes_checked DEPENDS "${CMAKE_BINARY_DIR}/generated/includes_checked.stamp")

# The include root through which a folder's headers are reached as "<folder>/<header>".
function(brindlewick_folder_root folder out)
  set(root "${BRINDLEWICK_LAYER_ROOTS}/${folder}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# Defines the logic library of a folder, brindlewick_<folder>, linking the logic libraries of the
# folders it uses and the outside libraries it links, and compiled with the options given.
function(brindlewick_logic_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES;LINKS;OPTIONS")
  set(name brindlewick_${folder})
  brindlewick_folder_root(${folder} root)
  if(arg_SOURCES)
    list(TRANSFORM arg_SOURCES PREPEND "${CMAKE_SOURCE_DIR}/src/${folder}/")
    add_library(${name} STATIC ${arg_SOURCES})
    add_dependencies(${name} brindlewick_includes_checked)
    target_include_directories(${name} PUBLIC "${root}" $<TARGET_PROPERTY:raylib,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${name} PRIVATE ${arg_OPTIONS} "SHELL:-include ${BRINDLEWICK_RAYLIB_POISON}")
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    add_dependencies(${name} brindlewick_includes_checked)
    target_include_directories(${name} INTERFACE "${root}" $<TARGET_PROPERTY:raylib,INTERFACE_INCLUDE_DIRECTORIES>)
    set(scope INTERFACE)
  endif()
  foreach(used IN LISTS arg_USES)
    target_link_libraries(${name} ${scope} brindlewick_${used})
  endforeach()
  if(arg_LINKS)
    target_link_libraries(${name} ${scope} ${arg_LINKS})
  endif()
endfunction()

# brindlewick_folder(FOLDER [LOGIC sources...] [DRAWING sources...] [USES folders...] [LINKS targets...])
# Sources are named relative to src/FOLDER. Drawing sources, and only they, call raylib; they are
# named *_raylib.cpp (window, input, textures) or *_drawing.cpp. LINKS names outside libraries that
# the folder's logic uses (simdjson).
function(brindlewick_folder folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LOGIC;DRAWING;USES;LINKS")
  brindlewick_logic_library(${folder} SOURCES ${arg_LOGIC} USES ${arg_USES} LINKS ${arg_LINKS}
                            OPTIONS ${brindlewick_warnings} ${brindlewick_sanitizers})
  if(arg_LOGIC)
    target_link_options(brindlewick_${folder} INTERFACE ${brindlewick_sanitizers})
  endif()
  if(arg_DRAWING)
    set(name brindlewick_${folder}_drawing)
    list(TRANSFORM arg_DRAWING PREPEND "${CMAKE_SOURCE_DIR}/src/${folder}/")
    add_library(${name} STATIC ${arg_DRAWING})
    # Without the program, a drawing library is built only for what asks for it.
    if(NOT BRINDLEWICK_PROGRAM)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
    add_dependencies(${name} brindlewick_includes_checked)
    target_link_libraries(${name} PUBLIC brindlewick_${folder} raylib OpenGL::GL)
    foreach(used IN LISTS arg_USES)
      if(TARGET brindlewick_${used}_drawing)
        target_link_libraries(${name} PUBLIC brindlewick_${used}_drawing)
      endif()
    endforeach()
    brindlewick_target_options(${name})
  endif()
endfunction()
