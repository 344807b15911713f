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

function(hunt_tests name dir)
    cmake_parse_arguments(T "" "" "MODULES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    hunt_module_group(mods ${T_MODULES})
    add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${mods} GTest::gtest GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "HUNT_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

function(hunt_bench name dir)
    cmake_parse_arguments(B "" "" "MODULES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    hunt_module_group(mods ${B_MODULES})
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${mods} benchmark::benchmark benchmark::benchmark_main)
endfunction()
