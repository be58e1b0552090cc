# Build helpers shared by every folder.
#
# rir5_folder_library(<folder> [QT <components>] [LINKS <targets>])
#   One static library per src/<folder>, named rir5_<folder>, from the folder's *.cpp files.
#   Model folders link Qt Core (and Gui where they draw into images) only; a stray widget include
#   then fails the build. Widget folders name Widgets in QT.
# rir5_gtest(<name> LINKS <targets>)
#   One GoogleTest executable from tests/<folder>/*_test.cpp, each case its own CTest test.
#   The shared main and test environment are compiled once (tests/CMakeLists.txt) and linked in.
# rir5_qtests(LINKS <targets> [LABELS <labels>] [ALONE <file names>])
#   The QtTest files tests/<folder>/*_qtest.cpp linked into one program, <folder>_qtests, with a
#   shared main (tests/support/QtTestMain.h); each file is its own CTest test, named after the
#   file, which runs the file's class alone in its own process on the offscreen platform. A file
#   named in ALONE (without .cpp) is a program of its own, named after it, for a file that links
#   what the others must not (a static initialiser that changes every test of the program).
#   One program per folder instead of one per file: a clean build runs a quarter as many
#   test programs' moc steps, meta-object compilations and links (25 against 93).
# rir5_jack_test(<name> <source> [QTEST] LINKS <targets>)
#   One test program over the JACK server of the test script (label "jack").

set(RIR5_WARNINGS -Wall -Wextra)
# In a batch (RIR5_UNITY) a file is included by the batch's own file, so GCC takes it for a header
# and warns of every class that holds a type of the file's unnamed namespace: a warning about
# headers shared between files, which a batch is not.
if(RIR5_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND RIR5_WARNINGS -Wno-subobject-linkage)
endif()
# Single-precision arithmetic must come out the same on every machine: no fused multiply-add.
set(RIR5_FP_FLAGS -ffp-contract=off)
# Test code is compiled for a short build rather than fast running (it takes half the time): the
# code under test lives in the folder libraries, which keep the release flags.
set(RIR5_TEST_FLAGS "$<$<NOT:$<CONFIG:Debug>>:-O1;-g0>")

# Precompiled headers (GCC, and clang in the fuzz build): the Qt, STL and test-framework headers
# that nearly every file includes are parsed once per kind of target (model library, widget
# library, GoogleTest program, QtTest program) instead of once per file: a clean build takes
# about a third less CPU time (the fuzz build, whose files are otherwise mostly Qt's headers,
# about 45 % less). The headers are few on purpose: GCC pays for every declaration of a
# precompiled header in every file that loads it, so whole Qt modules would cost more than they
# save. Each kind has one owner target whose flags its users share; GCC checks that they match
# (a mismatch only costs the time: -Winvalid-pch says so and the header is parsed as usual);
# clang may refuse a mismatch outright, so it takes them only in the fuzz build, whose flags
# are the same for every target. A file still includes what it uses: a build without them
# (RIR5_PCH=OFF) must compile too.
option(RIR5_PCH "Precompile the common headers (GCC builds and the clang fuzz build)" ON)
set(RIR5_USE_PCH FALSE)
if(RIR5_PCH AND (CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
                 OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND RIR5_FUZZ)))
  set(RIR5_USE_PCH TRUE)
endif()

# Qt's test library without its per-folder test-data definitions (QT_TESTCASE_SOURCEDIR and
# ..._BUILDDIR differ in every test folder, which would make one precompiled header per folder;
# no test looks its data up through them: the vectors folder has its own definition).
add_library(rir5_qttest INTERFACE)
target_link_libraries(rir5_qttest INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Widgets)
target_include_directories(rir5_qttest SYSTEM INTERFACE
                           $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(rir5_qttest INTERFACE QT_TESTLIB_LIB)

if(RIR5_USE_PCH)
  # Some targets get -pthread through RtMidi or GoogleTest and some not; a header compiled one
  # way is refused the other (it defines _REENTRANT), so every target is compiled with it.
  add_compile_options(-pthread)
  add_library(rir5_pch_model OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(rir5_pch_model PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS})
  target_link_libraries(rir5_pch_model PRIVATE Qt6::Core)
  target_precompile_headers(rir5_pch_model PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/model.h)
  set_target_properties(rir5_pch_model PROPERTIES AUTOMOC OFF)

  add_library(rir5_pch_widgets OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(rir5_pch_widgets PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS})
  target_link_libraries(rir5_pch_widgets PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(rir5_pch_widgets PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/widgets.h)
  set_target_properties(rir5_pch_widgets PROPERTIES AUTOMOC OFF)

  add_library(rir5_pch_gtest OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(rir5_pch_gtest PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS} ${RIR5_TEST_FLAGS})
  target_link_libraries(rir5_pch_gtest PRIVATE GTest::gtest Qt6::Core)
  target_precompile_headers(rir5_pch_gtest PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/gtest.h)
  set_target_properties(rir5_pch_gtest PROPERTIES AUTOMOC OFF)

  add_library(rir5_pch_qtest OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_compile_options(rir5_pch_qtest PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS} ${RIR5_TEST_FLAGS})
  target_link_libraries(rir5_pch_qtest PRIVATE rir5_qttest Qt6::Widgets)
  target_precompile_headers(rir5_pch_qtest PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/qtest.h)
  set_target_properties(rir5_pch_qtest PROPERTIES AUTOMOC OFF)
endif()

# rir5_use_pch(<target> <kind>): the target takes the precompiled header of its kind.
function(rir5_use_pch target kind)
  if(RIR5_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM rir5_pch_${kind})
    # A test program's meta-object code is included by its own source, so the generated file
    # that gathers the target's moc output is nearly empty there: loading the header would cost
    # it more than it saves. A library's gathers the moc output of all its classes.
    if(kind STREQUAL "gtest" OR kind STREQUAL "qtest")
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                  TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
endfunction()

function(rir5_folder_library folder)
  cmake_parse_arguments(ARG "" "" "QT;LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(_t rir5_${folder})
  add_library(${_t} STATIC ${_src})
  target_include_directories(${_t} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${_t} PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS})
  if(NOT ARG_QT)
    set(ARG_QT Core)
  endif()
  foreach(c ${ARG_QT})
    target_link_libraries(${_t} PUBLIC Qt6::${c})
  endforeach()
  if(ARG_LINKS)
    target_link_libraries(${_t} PUBLIC ${ARG_LINKS})
  endif()
  if("Widgets" IN_LIST ARG_QT)
    rir5_use_pch(${_t} widgets)
  else()
    rir5_use_pch(${_t} model)
  endif()
  # Static libraries of this project may reference each other both ways (the program model
  # and the catalogue, for example); the linker walks the group a few times.
  set_property(TARGET ${_t} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
  set_property(GLOBAL APPEND PROPERTY RIR5_FOLDER_LIBS ${_t})
endfunction()

include(GoogleTest)

function(rir5_test_environment out)
  set(_home ${CMAKE_BINARY_DIR}/test-home)
  set(${out}
    "QT_QPA_PLATFORM=offscreen"
    "HOME=${_home}"
    "XDG_CONFIG_HOME=${_home}/config"
    "XDG_DATA_HOME=${_home}/data"
    "XDG_RUNTIME_DIR=${_home}/runtime"
    "RIR5_VECTORS_DIR=${RIR5_VECTORS_DIRS}"
    "RIR5_TEST_OUTPUT_DIR=${CMAKE_BINARY_DIR}/test-output"
    PARENT_SCOPE)
endfunction()

# The test home, vectors and output folders, compiled in so that a test run outside CTest is
# just as safe (see tests/support/TestEnvironment.cpp).
function(rir5_test_definitions target)
  target_compile_definitions(${target} PRIVATE
    RIR5_TEST_HOME="${CMAKE_BINARY_DIR}/test-home"
    RIR5_TEST_VECTORS="${RIR5_VECTORS_DIRS}"
    RIR5_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
endfunction()

# LOCK names a resource (a store file in the shared test home) that the cases of this program
# use one at a time: CTest runs each case as its own process, in parallel.
function(rir5_gtest name)
  cmake_parse_arguments(ARG "" "LOCK" "LINKS;LABELS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  rir5_test_definitions(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_compile_options(${name} PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS} ${RIR5_TEST_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} rir5_gtest_main rir5_testenv rir5_testsupport
                        GTest::gtest Qt6::Core)
  rir5_use_pch(${name} gtest)
  rir5_test_environment(_env)
  # gtest_discover_tests flattens its PROPERTIES list, so the environment list is escaped.
  string(REPLACE ";" "\\;" _env "${_env}")
  set(_props ENVIRONMENT "${_env}")
  if(ARG_LABELS)
    list(APPEND _props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_LOCK)
    list(APPEND _props RESOURCE_LOCK "${ARG_LOCK}")
  endif()
  # Each case is named after its program too ("midi_tests.Suite.Case"), so that `ctest -R
  # midi_tests` runs a whole program and `ctest -R Suite.Case` one case of it.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    TEST_PREFIX "${name}." PROPERTIES ${_props})
endfunction()

# rir5_jack_test(<name> <source> [QTEST] LINKS <targets>)
#   A test program that talks over the JACK server the test script starts (label "jack", run
#   alone): GoogleTest, or QtTest with QTEST (for windows). One CTest test for the whole program,
#   so that the full test environment reaches it; it fails, never skips, when the server is not
#   there.
function(rir5_jack_test name source)
  cmake_parse_arguments(ARG "QTEST" "" "LINKS" ${ARGN})
  add_executable(${name} ${source})
  rir5_test_definitions(${name})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_compile_options(${name} PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS})
  target_link_libraries(${name} PRIVATE rir5_jack_test_support)
  if(ARG_QTEST)
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} rir5_testenv rir5_testsupport rir5_qttest Qt6::Widgets)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} rir5_gtest_main rir5_testenv rir5_testsupport GTest::gtest Qt6::Core)
  endif()
  rir5_test_environment(_env)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" LABELS jack RUN_SERIAL TRUE)
endfunction()

function(rir5_qtests)
  cmake_parse_arguments(ARG "" "" "LINKS;LABELS;ALONE" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
  if(NOT _src)
    return()
  endif()
  rir5_test_environment(_env)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_shared)
  set(_programs)
  foreach(f ${_src})
    get_filename_component(_n ${f} NAME_WE)
    # Each file names its class for the shared main; a file written for a program of its own
    # would bring a second main into the folder's program.
    file(STRINGS ${f} _main REGEX "^[ \t]*RIR5_QTEST\\([A-Za-z_0-9]+\\)")
    if(NOT _main)
      message(FATAL_ERROR "${f}: a QtTest file ends with RIR5_QTEST(<test class>) in place of "
                          "QTEST_MAIN(<test class>), and includes \"support/QtTestMain.h\"")
    endif()
    if(_n IN_LIST ARG_ALONE)
      list(APPEND _programs ${_n})
      set(_program_of_${_n} ${_n})
    else()
      list(APPEND _shared ${f})
      set(_program_of_${_n} ${_folder}_qtests)
    endif()
  endforeach()
  if(_shared)
    list(APPEND _programs ${_folder}_qtests)
  endif()
  foreach(_p ${_programs})
    if(_p STREQUAL "${_folder}_qtests")
      add_executable(${_p} ${_shared})
    else()
      add_executable(${_p} ${CMAKE_CURRENT_SOURCE_DIR}/${_p}.cpp)
    endif()
    rir5_test_definitions(${_p})
    target_include_directories(${_p} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
    target_compile_options(${_p} PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS} ${RIR5_TEST_FLAGS})
    target_link_libraries(${_p} PRIVATE ${ARG_LINKS} rir5_qtest_main rir5_testenv rir5_testsupport rir5_qttest
                          Qt6::Widgets)
    # Above the widgets the controls draw the core's resource pictures, as in the editor.
    if(NOT _folder MATCHES "^(widgets|params)$")
      target_link_libraries(${_p} PRIVATE rir5_test_pictures)
    endif()
    rir5_use_pch(${_p} qtest)
  endforeach()
  foreach(f ${_src})
    get_filename_component(_n ${f} NAME_WE)
    add_test(NAME ${_n} COMMAND ${_program_of_${_n}} ${_n})
    set_tests_properties(${_n} PROPERTIES ENVIRONMENT "${_env}" LABELS "${ARG_LABELS}")
  endforeach()
endfunction()

# rir5_ui_library(<folder> [LINKS <targets>])
#   The widget half of a model folder: src/<folder>/ui/*.cpp as rir5_<folder>_ui (Qt Widgets).
function(rir5_ui_library folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(NOT _src)
    set(_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(_t rir5_${folder}_ui)
  add_library(${_t} STATIC ${_src})
  target_include_directories(${_t} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${_t} PRIVATE ${RIR5_WARNINGS} ${RIR5_FP_FLAGS})
  target_link_libraries(${_t} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets rir5_${folder} ${ARG_LINKS})
  rir5_use_pch(${_t} widgets)
  set_property(TARGET ${_t} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
  set_property(GLOBAL APPEND PROPERTY RIR5_FOLDER_LIBS ${_t})
endfunction()
