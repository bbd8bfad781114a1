# Each source folder, with its subfolders, holds one library of its .cpp
# files and, beside them, the tests of that code, built into one test
# program. A test is a file X_test.cpp without a header X_test.h: with one,
# it is the code of that header (hit_test.cpp is the code of hit_test.h).
# OBJECT makes an object library (the backends): its objects go into every
# program that links it, so it can define what the core archives use.
function(drovane_split_tests all code tests)
  set(found_code)
  set(found_tests)
  foreach(file ${all})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${file})
    if(file MATCHES "_test\\.cpp$" AND NOT EXISTS ${header})
      list(APPEND found_tests ${file})
    else()
      list(APPEND found_code ${file})
    endif()
  endforeach()
  set(${code} ${found_code} PARENT_SCOPE)
  set(${tests} ${found_tests} PARENT_SCOPE)
endfunction()

function(drovane_library name)
  cmake_parse_arguments(ARG "OBJECT" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  drovane_split_tests("${all}" sources unused)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  if(ARG_OBJECT)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# Test code is compiled without optimisation whatever the build type: it is
# mostly assertion macros and JSON literals, which take twice as long to
# compile optimised, and it runs no faster for it where it matters (the
# code under test keeps the build's optimisation).
function(drovane_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# FLAT takes the tests of the folder itself only, for a folder whose
# subfolders hold libraries of their own.
function(drovane_tests name)
  cmake_parse_arguments(ARG "FLAT" "" "LINK" ${ARGN})
  if(NOT DROVANE_TESTS)
    return()
  endif()
  if(ARG_FLAT)
    file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  drovane_split_tests("${all}" unused tests)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  drovane_test_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

function(drovane_static_link target)
  if(DROVANE_STATIC AND NOT APPLE)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
