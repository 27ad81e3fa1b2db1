# The layering, checked in the test suite: each case is one line of source, `#include "<header>"`
# (or `#include <header>` for a third-party one, written with its <>), built as the layer's own
# sources are (its include root, its library, the third-party libraries it sees: sixer_compile_as).
# A header from a layer above must fail with the header not found, a third-party header the layer
# may not use with the header not found or its fence's message (cmake/Layers.cmake); an allowed
# header must build, so that a failure means the include and not the set-up. The cases are built
# by the tests, one at a time, not by the build.
find_package(GTest REQUIRED)
set(LAYER_CASES
  # layer         header                               expected
  "engine         game/round/GameManager.h             fails"
  "engine         engine/window/Window.h               fails"
  "engine         engine/scene/World.h                 builds"
  "window         game/round/GameManager.h             fails"
  "window         engine/window/Window.h               builds"
  "game           content/scenes/StartScene.h          fails"
  "game           engine/window/Window.h               fails"
  "game           game/round/GameManager.h             builds"
  "content        app/App.h                            fails"
  "content        content/scenes/StartScene.h          builds"
  "app            app/App.h                            builds"
  "tests-engine   game/round/GameManager.h             fails"
  "tests-engine   tests/support/TempDir.h              builds"
  "tests-game     content/scenes/StartScene.h          fails"
  # Third-party headers: SDL and OpenGL in engine/window/ and app/, Bullet in engine/physics/.
  "window         <SDL.h>                              builds"
  "window         <SDL2/SDL.h>                         builds"
  "window         <epoxy/gl.h>                         builds"
  "window         <btBulletDynamicsCommon.h>           fails"
  "app            <SDL2/SDL.h>                         builds"
  "app            <bullet/btBulletDynamicsCommon.h>    fails"
  "physics        <btBulletDynamicsCommon.h>           builds"
  "physics        <SDL2/SDL.h>                         fails"
  "engine         <btBulletDynamicsCommon.h>           fails"
  "engine         <bullet/btBulletDynamicsCommon.h>    fails"
  "engine         <SDL2/SDL.h>                         fails"
  "engine         <GL/gl.h>                            fails"
  "game           <SDL.h>                              fails"
  "game           <SDL2/SDL.h>                         fails"
  "game           <SDL2/SDL_timer.h>                   fails"
  "game           <GL/gl.h>                            fails"
  "game           <epoxy/gl.h>                         fails"
  "game           <btBulletDynamicsCommon.h>           fails"
  "game           <bullet/btBulletDynamicsCommon.h>    fails"
  "content        <SDL2/SDL.h>                         fails"
  "content        <bullet/LinearMath/btVector3.h>      fails"
  "tests-game     <SDL2/SDL.h>                         fails"
  "tests-engine   <bullet/btBulletDynamicsCommon.h>    fails")
foreach(case ${LAYER_CASES})
  string(REGEX REPLACE " +" ";" case "${case}")
  list(GET case 0 group)
  list(GET case 1 header)
  list(GET case 2 expected)
  if(header MATCHES "^<(.*)>$")
    set(header ${CMAKE_MATCH_1})
    set(line "#include <${header}>")
  else()
    set(line "#include \"${header}\"")
  endif()
  string(MAKE_C_IDENTIFIER "${group}_${header}" stem)
  set(source ${PROJECT_BINARY_DIR}/layer_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${line}\n" @ONLY)
  set(target layer_check_${stem})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  sixer_compile_as(${target} ${group})
  set(test layering.${group}.${header})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${target})
  # One build at a time in the build tree.
  set_tests_properties(${test} PROPERTIES LABELS layering RESOURCE_LOCK build_tree)
  if(expected STREQUAL "fails")
    string(REPLACE "." "\\." pattern ${header})
    # g++: "<header>: No such file or directory"; clang: "'<header>' file not found"; a fence:
    # "#error "<<header>>: ... are for ...".
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}(: No such file or directory|' file not found|>: [A-Za-z ]+ headers are for)")
  endif()
endforeach()

# The include check (scripts/check-includes): the source tree passes, and each way round the layers
# the compiler cannot see is refused with its file and line, on a tree of one file made for the case.
# A relative include compiles (it is looked up beside the including file, past the include roots),
# so only the check stops it; the engine's folders share one include root, so only the check keeps
# them to engine/folders.txt.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CHECK_INCLUDES ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-includes)
add_test(NAME layering.includes.source COMMAND ${CHECK_INCLUDES} --root ${PROJECT_SOURCE_DIR})
set(INCLUDE_CASES
  # name | file | its text | what the check must say
  "up|game/round/Door.cpp|#include \"../../content/scenes/StartScene.h\"|game/round/Door.cpp:1: .* climbs by a relative path"
  "here|game/round/Door.cpp|#include \"./GameManager.h\"|Door.cpp:1: .* climbs"
  "midway|game/round/Door.cpp|#include \"engine/scene/../../content/scenes/StartScene.h\"|Door.cpp:1: .* climbs"
  "angle|game/round/Door.cpp|// a door\n  #  include <../content/scenes/StartScene.h>|Door.cpp:2: #include <\\.\\./content/scenes/StartScene.h> climbs"
  "absolute|game/round/Door.cpp|#include \"/usr/include/SDL2/SDL.h\"|Door.cpp:1: .* is an absolute path"
  "edge|engine/time/Clock.cpp|#include \"engine/scene/World.h\"|engine/time/Clock.cpp:1: engine/time may not include engine/scene"
  "unlisted|engine/gadgets/Gadget.cpp|#include \"engine/core/Log.h\"|engine/gadgets is not in engine/folders.txt"
  "allowed|engine/physics/Step.cpp|#include \"engine/scene/World.h\"\n#include <vector>|no include climbs"
  "cycle|engine/folders.txt|core:\ntime: scene\nscene: core time|engine/time uses engine/scene, which is not listed above it")
foreach(case ${INCLUDE_CASES})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 file)
  list(GET case 2 text)
  list(GET case 3 expected)
  set(root ${PROJECT_BINARY_DIR}/include_check/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${file} "${text}\n")
  set(graph ${PROJECT_SOURCE_DIR}/engine/folders.txt)
  if(file STREQUAL "engine/folders.txt")
    set(graph ${root}/${file})
  endif()
  set(test layering.includes.${name})
  add_test(NAME ${test} COMMAND ${CHECK_INCLUDES} --root ${root} --graph ${graph})
  set_tests_properties(${test} PROPERTIES LABELS layering PASS_REGULAR_EXPRESSION "${expected}")
endforeach()
set_tests_properties(layering.includes.source PROPERTIES LABELS layering)
