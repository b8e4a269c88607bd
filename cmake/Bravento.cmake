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
  if(BRAVENTO_UNITY)
    bv_unity(${name} ${compiled})
  endif()
endfunction()

# bv_unity(<target> <sources>...)
# Builds the target from unity files of up to BRAVENTO_UNITY_LOTE sources
# each, as the test programs are: the headers shared by the sources of a file
# are read and their templates compiled once. Only sources of one folder
# share a file, so that each layer of a library that holds several (dataentry)
# is still compiled, and checked, apart from the others. Names a source keeps
# for itself (static, anonymous namespace) must differ from those of the
# other sources of its folder.
function(bv_unity target)
  set(por_pasta)
  foreach(f ${ARGN})
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH d ${CMAKE_SOURCE_DIR} ${d})
    string(MAKE_C_IDENTIFIER "${d}" d)
    list(APPEND por_pasta ${d})
    list(APPEND fontes_${d} ${f})
  endforeach()
  list(REMOVE_DUPLICATES por_pasta)
  foreach(d ${por_pasta})
    list(SORT fontes_${d})
    set(i 0)
    foreach(f ${fontes_${d}})
      math(EXPR lote "${i} / ${BRAVENTO_UNITY_LOTE}")
      set_source_files_properties(${f} PROPERTIES UNITY_GROUP ${d}_${lote})
      math(EXPR i "${i} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Qt headers are the bulk of every translation unit: they are precompiled once
# for each kind of target, and every target reuses one of those headers
# instead of parsing them again: bv_pch (Qt Core and the standard library)
# for the layers below the windows, bv_pch_janelas (Qt Gui and Qt Widgets
# besides) for the targets that use widgets, bv_pch_testes (GoogleTest
# besides, in tests/) for the test programs. GCC takes a precompiled header
# only where every macro of the command line that built it is defined alike
# and no other macro it reads is defined: each is built with the Qt modules
# that all its users link, and no more.
set(BV_PCH_BASE
  <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant> <QByteArray>
  <QDebug> <QDir> <QFile> <QFileInfo> <QDate> <QDateTime> <QLocale> <QRegularExpression>
  <QPointer> <QTimer> <QUrl> <algorithm> <memory> <vector> <string> <functional> <optional>)
set(BV_PCH_JANELAS
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox>
  <QRadioButton> <QComboBox> <QGroupBox> <QTabWidget> <QTableView> <QHeaderView> <QTextEdit>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QFormLayout> <QMenu> <QAction> <QPainter>
  <QImage> <QTextDocument> <QTextCursor> <QTextBlock> <QTextTable> <QKeyEvent>)

function(bv_pch_alvo name)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${BV_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

bv_pch_alvo(bv_pch LIBS Qt6::Core HEADERS ${BV_PCH_BASE})
bv_pch_alvo(bv_pch_janelas LIBS Qt6::Widgets HEADERS ${BV_PCH_BASE} ${BV_PCH_JANELAS})

# Whether `alvo` compiles against Qt Widgets as a layer: what it passes on to
# its users brings Qt Widgets. With TUDO (executables, above the layers), also
# what it links for itself.
function(bv_usa_widgets out alvo)
  cmake_parse_arguments(ARG "TUDO" "" "" ${ARGN})
  set(vistos)
  set(fila ${alvo})
  set(r FALSE)
  while(NOT fila STREQUAL "")
    list(POP_FRONT fila t)
    if(NOT TARGET ${t} OR t IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${t})
    get_target_property(aliado ${t} ALIASED_TARGET)
    if(aliado)
      list(APPEND fila ${aliado})
    endif()
    if(t MATCHES "^Qt6?::Widgets$")
      set(r TRUE)
      break()
    endif()
    set(ligados)
    if(t STREQUAL alvo AND ARG_TUDO)
      get_target_property(ligados ${t} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l ${ligados} ${interface})
      if(l MATCHES "-NOTFOUND$")
        continue()
      endif()
      # What a library links only for itself ($<LINK_ONLY:...>) does not
      # reach the compilation of its users.
      if(NOT l MATCHES "^\\$<")
        list(APPEND fila ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# bv_precompile(<target> [TUDO]): the shared precompiled header the target
# reuses, by what it compiles against (TUDO: see bv_usa_widgets).
function(bv_precompile target)
  bv_usa_widgets(janelas ${target} ${ARGN})
  if(janelas)
    target_precompile_headers(${target} REUSE_FROM bv_pch_janelas)
  else()
    target_precompile_headers(${target} REUSE_FROM bv_pch)
  endif()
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
  target_compile_options(${name} PRIVATE ${BV_WARNINGS} ${BV_OTIMIZACAO_TESTES})
  target_compile_definitions(${name} PRIVATE
    BV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    BV_PROGRAM_DIR="${BV_PROGRAM_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_precompile_headers(${name} REUSE_FROM bv_pch_testes)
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
