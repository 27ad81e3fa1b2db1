# Every header must compile on its own: one generated .cpp per header that includes only that
# header, built with the rest, so a header that leans on its includer's includes fails the build.
# Each header is compiled in its own layer (tests/ headers in their folder's), against that
# layer's include root, so a header that includes a layer above its own fails too.
find_package(GTest REQUIRED)

file(GLOB_RECURSE CHECKED_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/content/*.h
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tests/*.h)
foreach(layer ${SIXER_LAYERS})
  set(HEADER_CHECK_${layer} "")
  set(HEADER_CHECK_tests-${layer} "")
endforeach()
set(HEADER_CHECK_physics "")
foreach(header ${CHECKED_HEADERS})
  string(MAKE_C_IDENTIFIER ${header} stem)
  set(source ${PROJECT_BINARY_DIR}/header_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
  if(header MATCHES "^engine/window/")
    set(group window)
  elseif(header MATCHES "^engine/physics/")
    set(group physics)
  elseif(header MATCHES "^(engine|game|content|app)/")
    set(group ${CMAKE_MATCH_1})
  elseif(header MATCHES "^tests/(support/[^/]+|[^/]+)/")
    sixer_test_layer(${CMAKE_MATCH_1} layer)
    set(group tests-${layer})
  endif()
  list(APPEND HEADER_CHECK_${group} ${source})
endforeach()

add_custom_target(sixer_header_check ALL)
foreach(group ${SIXER_LAYERS} physics tests-engine tests-window tests-game tests-content tests-app)
  if(NOT HEADER_CHECK_${group})
    continue()
  endif()
  set(target sixer_header_check_${group})
  add_library(${target} OBJECT ${HEADER_CHECK_${group}})
  sixer_compile_as(${target} ${group})
  add_dependencies(sixer_header_check ${target})
endforeach()
