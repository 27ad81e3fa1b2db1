# The layering, checked in the test suite: each case is one line of source, `#include "<header>"`,
# built as the layer's own sources are (its include root, its library). A header from a layer above
# must fail with the header not found; an allowed header must build, so that a failure means the
# include and not the set-up. The cases are built by the tests, one at a time, not by the build.
find_package(GTest REQUIRED)
set(LAYER_CASES
  # layer         header                            expected
  "engine         game/round/GameManager.h          fails"
  "engine         engine/window/Window.h            fails"
  "engine         engine/scene/World.h              builds"
  "window         game/round/GameManager.h          fails"
  "window         engine/window/Window.h            builds"
  "game           content/scenes/StartScene.h       fails"
  "game           engine/window/Window.h            fails"
  "game           game/round/GameManager.h          builds"
  "content        app/App.h                         fails"
  "content        content/scenes/StartScene.h       builds"
  "app            app/App.h                         builds"
  "tests-engine   game/round/GameManager.h          fails"
  "tests-engine   tests/support/TempDir.h           builds"
  "tests-game     content/scenes/StartScene.h       fails")
foreach(case ${LAYER_CASES})
  string(REGEX REPLACE " +" ";" case "${case}")
  list(GET case 0 group)
  list(GET case 1 header)
  list(GET case 2 expected)
  string(MAKE_C_IDENTIFIER "${group}_${header}" stem)
  set(source ${PROJECT_BINARY_DIR}/layer_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
  set(target layer_check_${stem})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  string(REGEX REPLACE "^tests-" "" layer ${group})
  if(group MATCHES "^tests-")
    sixer_layer_includes(${target} ${layer} WITH_TESTS)
    target_link_libraries(${target} PRIVATE GTest::gtest)
  else()
    sixer_layer_includes(${target} ${layer})
  endif()
  target_link_libraries(${target} PRIVATE sixer_${layer} sixer_warnings)
  set(test layering.${group}.${header})
  add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${target})
  # One build at a time in the build tree.
  set_tests_properties(${test} PROPERTIES LABELS layering RESOURCE_LOCK build_tree)
  if(expected STREQUAL "fails")
    string(REPLACE "." "\\." pattern ${header})
    # g++: "<header>: No such file or directory"; clang: "'<header>' file not found".
    set_tests_properties(${test} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}(: No such file or directory|' file not found)")
  endif()
endforeach()
