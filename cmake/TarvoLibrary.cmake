# tarvo_library(<name> [DEPS lib...] [PRIVATE_DEPS lib...] [TEST_DEPS lib...] [PCH header...]
#               [PCH_FROM lib] [UNITY_BATCH n] [TEST_UNITY_BATCH n] [TEST_SHARDS n]):
# a static library of every .cpp in the current folder, and, when tests/ exists, one GoogleTest
# executable of every .cpp there, registered with CTest. PRIVATE_DEPS are linked but give the
# libraries above neither their include paths nor their definitions. A long test executable is
# registered as TEST_SHARDS tests <name>_0... that each run a share of it, so a parallel ctest
# need not wait for one process. PCH names headers precompiled for the library
# (TARVO_WIDGETS_PCH for the libraries of Qt windows); PCH_FROM takes those of a library below,
# made with the same flags, so that they are compiled once. Test executables all take GoogleTest
# precompiled once by tarvo_test_pch (their own definitions name no macro of GoogleTest's headers, so
# g++ accepts the one header for all); with few batches each the widgets would cost more to precompile
# than they save.
#
# With TARVO_UNITY the files compile in batches of UNITY_BATCH (library) and TEST_UNITY_BATCH (tests)
# files, so that the headers they share are parsed once per batch. The files of one folder therefore
# keep their file-local names (anonymous namespaces, statics) distinct from each other; a file that
# cannot is marked with set_source_files_properties(... PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
set(TARVO_UNITY_BATCH 8 CACHE STRING "Files per unity batch of a library, unless it sets its own")
set(TARVO_TEST_UNITY_BATCH 6 CACHE STRING "Files per unity batch of a test executable, unless it sets its own")

# The widgets and the standard headers that nearly every file of a library of Qt windows includes.
set(TARVO_WIDGETS_PCH
    <QAction> <QApplication> <QDialog> <QLabel> <QMainWindow> <QMenu> <QPushButton> <QTimer> <QVBoxLayout>
    <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <vector>)

function(tarvo_unity target batch)
    if(TARVO_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    endif()
endfunction()

# The options of every test file. In a batch a fixture of a file's anonymous namespace is no longer
# in the main file, which g++ warns about for every TEST_F; the names stay file-local all the same.
# Qt compiles the programs that link it with -fPIC; every test takes it, so one header fits them all.
set(TARVO_TEST_SHARED_OPTIONS ${TARVO_TEST_OPTIONS} -fPIC $<$<BOOL:${TARVO_UNITY}>:-Wno-subobject-linkage>)

# GoogleTest's headers dominate the compile time of every test file: precompiled once for them all.
function(tarvo_test_pch)
    add_library(tarvo_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(tarvo_test_pch PRIVATE GTest::gmock GTest::gtest)
    target_compile_options(tarvo_test_pch PRIVATE ${TARVO_TEST_SHARED_OPTIONS})
    target_precompile_headers(tarvo_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

function(tarvo_library name)
    cmake_parse_arguments(ARG "" "UNITY_BATCH;TEST_UNITY_BATCH;TEST_SHARDS;PCH_FROM" "DEPS;PRIVATE_DEPS;TEST_DEPS;PCH" ${ARGN})
    if(NOT ARG_UNITY_BATCH)
        set(ARG_UNITY_BATCH ${TARVO_UNITY_BATCH})
    endif()
    if(NOT ARG_TEST_UNITY_BATCH)
        set(ARG_TEST_UNITY_BATCH ${TARVO_TEST_UNITY_BATCH})
    endif()

    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${name} PRIVATE ${TARVO_LIBRARY_OPTIONS})
    if(ARG_PCH_FROM)
        target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
    elseif(ARG_PCH)
        target_precompile_headers(${name} PRIVATE ${ARG_PCH})
    endif()
    tarvo_unity(${name} ${ARG_UNITY_BATCH})

    if(TARVO_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        add_executable(${name}_tests ${test_sources})
        # Every test executable links the platform's test support (platform/testsupport/).
        target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} platform_testsupport
                              GTest::gmock GTest::gtest_main)
        target_precompile_headers(${name}_tests REUSE_FROM tarvo_test_pch)
        target_compile_definitions(${name}_tests PRIVATE
            TARVO_TESTDATA="${TARVO_TESTDATA}"
            TARVO_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
        target_compile_options(${name}_tests PRIVATE ${TARVO_TEST_SHARED_OPTIONS})
        tarvo_unity(${name}_tests ${ARG_TEST_UNITY_BATCH})
        # Widgets are tested headless; leaks that system libraries keep to the end are not reported.
        set(TARVO_TEST_LSAN "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
        if(ARG_TEST_SHARDS GREATER 1)
            math(EXPR last "${ARG_TEST_SHARDS} - 1")
            foreach(i RANGE ${last})
                add_test(NAME ${name}_${i} COMMAND ${name}_tests)
                set_tests_properties(${name}_${i} PROPERTIES ENVIRONMENT
                    "QT_QPA_PLATFORM=offscreen;${TARVO_TEST_LSAN};GTEST_TOTAL_SHARDS=${ARG_TEST_SHARDS};GTEST_SHARD_INDEX=${i}")
            endforeach()
        else()
            add_test(NAME ${name} COMMAND ${name}_tests)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${TARVO_TEST_LSAN}")
        endif()
    endif()
endfunction()

# SOAP type modules written at build time by scripts/gen-contracts.py from their tables <module>.txt in the
# current folder (including the fragments given by FRAGMENTS), added to the target as one source each under
# ${PROJECT_BINARY_DIR}/generated/<FOLDER>. Their headers are the target's and its tests' own, and also its
# users' with PUBLIC_HEADERS.
function(tarvo_soap_modules target)
    cmake_parse_arguments(ARG "PUBLIC_HEADERS" "FOLDER" "MODULES;FRAGMENTS" ${ARGN})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(dir ${PROJECT_BINARY_DIR}/generated/${ARG_FOLDER})
    set(sources)
    foreach(module ${ARG_MODULES})
        add_custom_command(
            OUTPUT ${dir}/${module}.h ${dir}/${module}.cpp
            COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/gen-contracts.py
                    ${CMAKE_CURRENT_SOURCE_DIR}/${module}.txt ${dir}
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}.txt ${ARG_FRAGMENTS}
                    ${PROJECT_SOURCE_DIR}/scripts/gen-contracts.py
            COMMENT "Writing the SOAP types of ${module}"
            VERBATIM)
        list(APPEND sources ${dir}/${module}.cpp)
    endforeach()
    target_sources(${target} PRIVATE ${sources})
    # Each module is one source already: an object of its own, built beside the others and again alone when
    # its table changes.
    set_source_files_properties(${sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    if(TARVO_SANITIZE)
        # Tables and one-line members: the undefined-behaviour checks would cost most of their compile time and
        # find nothing there; the address checks stay (the frees of the destructors are the allocator's).
        set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)
    endif()
    if(ARG_PUBLIC_HEADERS)
        target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/generated)
    else()
        target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
        if(TARGET ${target}_tests)
            target_include_directories(${target}_tests PRIVATE ${PROJECT_BINARY_DIR}/generated)
        endif()
    endif()
endfunction()
