# Helpers that keep the top-level list short: a module is an object library made of every .cpp
# under its folder; executables link the object libraries they need, so self-registering types
# in those files are always linked in.

function(hunt_module name dir)
    cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# Keeps only the modules that exist yet (a folder without sources makes no target).
function(hunt_module_group var)
    set(present "")
    foreach(m ${ARGN})
        if(TARGET ${m})
            list(APPEND present ${m})
        endif()
    endforeach()
    set(${var} ${present} PARENT_SCOPE)
endfunction()

# An executable of every .cpp under `dir`, linked with the modules that exist; none when the
# folder has no sources yet. EXTRA adds sources, LIBS libraries.
function(hunt_executable name dir)
    cmake_parse_arguments(E "" "" "MODULES;EXTRA;LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    hunt_module_group(mods ${E_MODULES})
    add_executable(${name} ${sources} ${E_EXTRA})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${mods} ${E_LIBS})
endfunction()

function(hunt_tests name dir)
    cmake_parse_arguments(T "" "" "MODULES" ${ARGN})
    hunt_executable(${name} ${dir} MODULES ${T_MODULES} test_support
        LIBS GTest::gtest GTest::gmock)
    if(TARGET ${name})
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT
            "HUNT_SOURCE_DIR=${CMAKE_SOURCE_DIR};XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
    endif()
endfunction()

function(hunt_bench name dir)
    cmake_parse_arguments(B "" "" "MODULES" ${ARGN})
    hunt_executable(${name} ${dir} MODULES ${B_MODULES}
        LIBS benchmark::benchmark benchmark::benchmark_main)
endfunction()
