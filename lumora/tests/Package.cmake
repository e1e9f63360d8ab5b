# The package check: builds and installs the library from its folder alone, as the package is made, and
# runs the package test of the test program over the installed library.
#   cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DCXX=... [-DLAUNCHER=...] -DTESTS=... -P Package.cmake
file(REMOVE_RECURSE ${BINARY})
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}")
    endif()
endfunction()
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
    -DCMAKE_INSTALL_PREFIX=${BINARY}/installed)
run(${CMAKE_COMMAND} --build ${BINARY} -j 2)
run(${CMAKE_COMMAND} --install ${BINARY})
foreach(f include/lumora.h lib/liblumora.so.1)
    if(NOT EXISTS ${BINARY}/installed/${f})
        message(FATAL_ERROR "the package lacks ${f}")
    endif()
endforeach()
run(${CMAKE_COMMAND} -E env LUMORA_PACKAGE=${BINARY}/installed/lib/liblumora.so.1
    ${TESTS} --gtest_filter=LumoraPackage.*)
