# Every header must compile on its own: one generated .cpp per header that includes only that
# header, built with the rest, so a header that leans on its includer's includes fails the build.
pkg_check_modules(HC_BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(HC_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HC_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(HC_EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(GTest REQUIRED)

file(GLOB_RECURSE CHECKED_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/content/*.h
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tests/*.h)
set(HEADER_CHECK_SOURCES "")
foreach(header ${CHECKED_HEADERS})
  string(MAKE_C_IDENTIFIER ${header} stem)
  set(source ${PROJECT_BINARY_DIR}/header_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
  list(APPEND HEADER_CHECK_SOURCES ${source})
endforeach()
add_library(sixer_header_check OBJECT ${HEADER_CHECK_SOURCES})
target_link_libraries(sixer_header_check PRIVATE sixer_app sixer_warnings PkgConfig::HC_BULLET
  PkgConfig::HC_FREETYPE PkgConfig::HC_SDL2 PkgConfig::HC_EPOXY GTest::gtest GTest::gmock)
target_compile_definitions(sixer_header_check PRIVATE SIXER_TEST_DIR="${PROJECT_SOURCE_DIR}/tests"
  SIXER_BINARY="$<TARGET_FILE:sixer>")
