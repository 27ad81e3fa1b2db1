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
endfunction()
