# Shared helpers for the per-folder targets.

set(BV_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(BRAVENTO_WERROR)
  list(APPEND BV_WARNINGS -Werror)
endif()

# bv_add_library(<name> [RECURSE] [DEPS targets...] [PRIVATE_DEPS targets...])
# A library made of every .cpp/.h/.ui/.qrc in the calling folder (not its
# subfolders, unless RECURSE is given). Folders add files without touching
# CMake, so parallel work on one layer does not conflict. DEPS are what the
# library's headers need and pass on to its users; PRIVATE_DEPS only its
# own sources (their headers do not reach the layers above).
function(bv_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  endif()
  set(compiled ${srcs})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT compiled)
    # A layer that has no code yet still exists as a target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_compile_options(${name} PRIVATE ${BV_WARNINGS})
  target_compile_definitions(${name} PRIVATE BV_PROGRAM_DIR_BUILD="${BV_PROGRAM_DIR}")
  bv_precompile(${name})
endfunction()

# Qt headers are the bulk of every translation unit: they are precompiled once,
# in bv_pch, and every target reuses that header instead of building its own.
add_library(bv_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(bv_pch PUBLIC Qt6::Core)
target_compile_options(bv_pch PRIVATE ${BV_WARNINGS})
target_precompile_headers(bv_pch PRIVATE
  <QString> <QStringList> <QList> <QHash> <QMap> <QVariant> <QByteArray>
  <QDebug> <memory> <vector> <string> <functional> <optional>)

function(bv_precompile target)
  target_precompile_headers(${target} REUSE_FROM bv_pch)
endfunction()

# bv_add_test(<name> [LIBREOFFICE] SOURCES files... LIBS targets...)
# A GoogleTest program; every test case becomes one CTest test. Widget tests
# run on the offscreen platform. LIBREOFFICE: its tests convert files in the
# LibreOffice the test programs share, which the run stops after them.
function(bv_add_test name)
  cmake_parse_arguments(ARG "LIBREOFFICE" "" "SOURCES;LIBS" ${ARGN})
  # Every test program runs with settings and user folders of its own.
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/AmbienteProprio.cxx)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} bv_testsupport GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE ${BV_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    BV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    BV_PROGRAM_DIR="${BV_PROGRAM_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  bv_precompile(${name})
  set(fixture)
  if(ARG_LIBREOFFICE)
    set(fixture FIXTURES_REQUIRED LibreOffice)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 300 ${fixture})
endfunction()

# bv_em_outras_linguas(<test program> [FILTER <gtest filter>])
# Runs a test program (the tests the filter names, all without one) once
# more for each desktop language below (LANG and LC_ALL), as the tests
# "<program>.C.UTF-8" and "<program>.en_US.UTF-8": what the program reads and
# writes the Brazilian way must not follow the desktop. (Plain tests: the
# properties of discovered tests take one environment variable only.) The
# program sees the language it was given in BV_LINGUA_DO_AMBIENTE.
function(bv_em_outras_linguas name)
  cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
  set(filtro)
  if(ARG_FILTER)
    set(filtro "--gtest_filter=${ARG_FILTER}")
  endif()
  foreach(lingua C en_US)
    add_test(NAME ${name}.${lingua}.UTF-8 COMMAND ${name} ${filtro})
    set_tests_properties(${name}.${lingua}.UTF-8 PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=${lingua}.UTF-8;LC_ALL=${lingua}.UTF-8;BV_LINGUA_DO_AMBIENTE=${lingua}"
      TIMEOUT 600)
  endforeach()
endfunction()
