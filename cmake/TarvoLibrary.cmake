# tarvo_library(<name> [DEPS lib...]): a static library of every .cpp in the current folder,
# and, when tests/ exists, one GoogleTest executable of every .cpp there, registered with CTest.
function(tarvo_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})

    if(TARVO_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
        add_executable(${name}_tests ${test_sources})
        target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
        # GoogleTest's headers dominate the compile time of every test file.
        target_precompile_headers(${name}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
        target_compile_definitions(${name}_tests PRIVATE
            TARVO_TESTDATA="${TARVO_TESTDATA}"
            TARVO_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
        add_test(NAME ${name} COMMAND ${name}_tests)
        # Widgets are tested headless.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
endfunction()
