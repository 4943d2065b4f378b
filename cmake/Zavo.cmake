# Shared build helpers. Every module is one static library whose sources are
# all the .cpp files under its folder, so adding a file needs no list edit.

set(ZAVO_ROOT ${CMAKE_SOURCE_DIR})

function(zavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZAVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zavo_library(<target> <sources> <deps>): a static library, or an interface
# library while a folder holds no sources yet.
function(zavo_library target sources deps)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${ZAVO_ROOT})
    target_link_libraries(${target} PUBLIC ${deps})
    zavo_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${ZAVO_ROOT})
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
endfunction()

# zavo_source_paths(<file> <DEFINE=value>...): absolute paths given to the one
# file that needs them, so every other unit compiles the same in any checkout
# and the compiler cache serves clones and worktrees alike.
function(zavo_source_paths file)
  set_property(SOURCE ${file} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

# zavo_module(<name> [DEPS <targets...>])
# Builds lib "zavo_<name>" from every .cpp below the current source folder.
function(zavo_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  zavo_library(zavo_${name} "${sources}" "${ARG_DEPS}")
endfunction()

# zavo_test_suite(<name> <folder relative to tests/> LIBS <targets...>)
# One GoogleTest executable per module, from every .cpp in the folder.
function(zavo_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} zavo_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  zavo_warnings(${name}_tests)
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ZAVO_SOURCE_ROOT=${ZAVO_ROOT};ZAVO_BUILD_ROOT=${CMAKE_BINARY_DIR}"
               TIMEOUT 120)
endfunction()
