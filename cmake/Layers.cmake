# The layers as the compiler sees them. Each layer compiles against an include root of its own
# under the build tree that holds links to only the layers it may use, so an include of a layer
# above it ("game/..." in engine/, "content/..." in game/, "app/..." in content/) is a compile
# error: the file is simply not there. engine/window/ is a layer of its own: the rest of engine/
# sees engine/ without it. Test programs get their layer's root plus tests/.
#
#   root      holds
#   engine    engine/ but window/
#   window    engine/
#   game      engine/ but window/, game/
#   content   engine/ but window/, game/, content/
#   app       engine/, game/, content/, app/
set(SIXER_LAYERS engine window game content app)
set(SIXER_LAYER_engine engine-core)
set(SIXER_LAYER_window engine)
set(SIXER_LAYER_game engine-core game)
set(SIXER_LAYER_content engine-core game content)
set(SIXER_LAYER_app engine game content app)
set(SIXER_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

file(GLOB ENGINE_PARTS CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/engine
  ${PROJECT_SOURCE_DIR}/engine/*)

# A link left by an earlier configure is kept only while it points at this source tree (a build
# folder copied from another checkout would otherwise compile against that checkout's headers).
function(sixer_link_folder from to)
  if(IS_SYMLINK ${to})
    file(READ_SYMLINK ${to} target)
    if(target STREQUAL from)
      return()
    endif()
    file(REMOVE ${to})
  endif()
  file(CREATE_LINK ${from} ${to} SYMBOLIC)
endfunction()

# Makes the root <name> from a layer's list, with tests/ too when WITH_TESTS is given.
function(sixer_make_root name layer)
  set(root ${SIXER_LAYER_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  set(parts ${SIXER_LAYER_${layer}})
  if(ARGN STREQUAL "WITH_TESTS")
    list(APPEND parts tests)
  endif()
  foreach(part ${parts})
    if(part STREQUAL "engine-core")
      file(MAKE_DIRECTORY ${root}/engine)
      foreach(sub ${ENGINE_PARTS})
        if(NOT sub STREQUAL "window")
          sixer_link_folder(${PROJECT_SOURCE_DIR}/engine/${sub} ${root}/engine/${sub})
        endif()
      endforeach()
    else()
      sixer_link_folder(${PROJECT_SOURCE_DIR}/${part} ${root}/${part})
    endif()
  endforeach()
endfunction()

foreach(layer ${SIXER_LAYERS})
  sixer_make_root(${layer} ${layer})
  sixer_make_root(tests-${layer} ${layer} WITH_TESTS)
endforeach()

# Third-party headers, kept to the layers that may use them: SDL2 and OpenGL to engine/window/ and
# app/, Bullet to engine/physics/. Bullet's own folder and SDL2's are include paths that only those
# layers get (engine/CMakeLists.txt), but the compiler's own folders (/usr/include) hold
# <SDL2/SDL.h>, <GL/gl.h>, <epoxy/gl.h> and <bullet/...> for anyone. So a layer that may not use a
# family gets a fence: a folder searched before the compiler's own, holding for each of the family's
# headers one of the same name that stops the build and says why. (Natively; the browser build
# compiles the same files.)
#
#   fence    families                                   the layers fenced from them
#   sdl-gl   SDL2 GL GLES GLES2 GLES3 EGL KHR epoxy     engine (physics/ too), game, content
#   bullet   bullet                                     all (physics/ reaches Bullet by its own path)
set(SIXER_FENCE_sdl-gl SDL2 GL GLES GLES2 GLES3 EGL KHR epoxy)
set(SIXER_FENCE_MESSAGE_sdl-gl "SDL and OpenGL headers are for engine/window/ and app/ only (cmake/Layers.cmake)")
set(SIXER_FENCE_bullet bullet)
set(SIXER_FENCE_MESSAGE_bullet "Bullet headers are for engine/physics/ only (cmake/Layers.cmake)")
set(SIXER_LAYER_FENCES_engine sdl-gl bullet)
set(SIXER_LAYER_FENCES_window bullet)
set(SIXER_LAYER_FENCES_game sdl-gl bullet)
set(SIXER_LAYER_FENCES_content sdl-gl bullet)
set(SIXER_LAYER_FENCES_app bullet)
if(NOT EMSCRIPTEN)
  foreach(fence sdl-gl bullet)
    foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
      foreach(family ${SIXER_FENCE_${fence}})
        if(NOT IS_DIRECTORY ${dir}/${family})
          continue()
        endif()
        file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/${family}/*)
        foreach(header ${headers})
          file(CONFIGURE OUTPUT ${SIXER_LAYER_ROOTS}/fence-${fence}/${header}
            CONTENT "#error \"<${header}>: ${SIXER_FENCE_MESSAGE_${fence}}\"\n" @ONLY)
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endif()

# Gives target the include root of layer (engine, window, game, content, app); with WITH_TESTS, the
# root that also holds tests/.
function(sixer_layer_includes target layer)
  if(NOT layer IN_LIST SIXER_LAYERS)
    message(FATAL_ERROR "${target}: no layer called ${layer}")
  endif()
  set(root ${layer})
  if(ARGN STREQUAL "WITH_TESTS")
    set(root tests-${layer})
  endif()
  target_include_directories(${target} PRIVATE ${SIXER_LAYER_ROOTS}/${root})
  if(NOT EMSCRIPTEN)
    foreach(fence ${SIXER_LAYER_FENCES_${layer}})
      target_include_directories(${target} PRIVATE ${SIXER_LAYER_ROOTS}/fence-${fence})
    endforeach()
  endif()
endfunction()

# Makes target compile as the files of group do: a layer (engine, window, game, content, app),
# physics (engine/physics/, in the engine's root) or tests-<layer> (a test folder of that layer):
# its include root, its layer's library, and the third-party libraries the group's own files see.
# For the header and layering checks.
function(sixer_compile_as target group)
  string(REGEX REPLACE "^tests-" "" layer ${group})
  if(layer STREQUAL "physics")
    set(layer engine)
  endif()
  if(group MATCHES "^tests-")
    sixer_layer_includes(${target} ${layer} WITH_TESTS)
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
    target_compile_definitions(${target} PRIVATE SIXER_TEST_DIR="${PROJECT_SOURCE_DIR}/tests")
  else()
    sixer_layer_includes(${target} ${layer})
  endif()
  target_link_libraries(${target} PRIVATE sixer_${layer} sixer_warnings)
  if(group STREQUAL "engine")
    target_link_libraries(${target} PRIVATE sixer_engine_libraries)
  elseif(group STREQUAL "physics")
    target_link_libraries(${target} PRIVATE sixer_physics_libraries)
  elseif(group STREQUAL "window")
    target_link_libraries(${target} PRIVATE sixer_window_libraries)
  endif()
endfunction()

# A layer's library, sixer_<layer>, from every .cpp under the calling folder, compiled against the
# layer's root and on top of `below` (the library of the layer beneath, which its users get too);
# an interface library while the folder has no sources.
function(sixer_layer_library layer below)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target sixer_${layer})
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${below})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  sixer_layer_includes(${target} ${layer})
  target_link_libraries(${target} PUBLIC ${below} PRIVATE sixer_warnings)
endfunction()
