# Shared build helpers. Every module is one static library whose sources are
# all the .cpp files under its folder, so adding a file needs no list edit.

set(ZAVO_ROOT ${CMAKE_SOURCE_DIR})

function(zavo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ZAVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Build cost. Every unit pays for the standard library and JSON (Value is
# nlohmann::ordered_json) before its own few thousand lines, the tests for
# GoogleTest too. The tests precompile those headers once: the first test
# executable builds them and the others reuse that, so every test target keeps
# the same compile definitions. Only third-party headers go in: a project
# header in the precompiled set would hide a missing include and rebuild
# everything when it changes. ZAVO_PCH=OFF builds without.
#
# The libraries and programs can do the same (ZAVO_PCH_LIBRARIES, off): for a
# single file the precompiled header saved about a fifth of the compiler's own
# time but cost as much again in the system time of loading it (120 MB), and
# every compiler cache hit hashes it (about 2 s a unit); measured figures in
# docs/architecture.md, Build. The tests load it once per batch of files.
option(ZAVO_PCH "Precompile the third-party headers of the tests" ON)
option(ZAVO_PCH_LIBRARIES "Precompile them for the libraries and programs too" OFF)
set(ZAVO_PCH_HEADERS
    <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex>
    <optional> <set> <string> <string_view> <unordered_map> <variant> <vector>
    <nlohmann/json.hpp> <fmt/format.h>)
set(ZAVO_TEST_PCH_HEADERS <gtest/gtest.h>)

# zavo_precompile(<target> [TESTS])
function(zavo_precompile target)
  if(NOT ZAVO_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT ARG_TESTS AND NOT ZAVO_PCH_LIBRARIES)
    return()
  endif()
  set(kind ZAVO_PCH_OWNER)
  set(headers ${ZAVO_PCH_HEADERS})
  if(ARG_TESTS)
    set(kind ZAVO_TEST_PCH_OWNER)
    list(APPEND headers ${ZAVO_TEST_PCH_HEADERS})
  endif()
  get_property(owner GLOBAL PROPERTY ${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY ${kind} ${target})
  endif()
endfunction()

# The test executables compile in batches of files (one unit per batch), which
# shares the GoogleTest and JSON code each file would otherwise generate. A
# file that defines the same helper name as another in its batch keeps its
# helpers in a namespace named after the file.
option(ZAVO_UNITY_TESTS "Compile the test files in batches" ON)
set(ZAVO_UNITY_BATCH_SIZE 8 CACHE STRING "Test files per batch")

# The platform libraries, the sample server and the benchmarks compile in
# batches too: most of their files are small, so the shared headers and the
# code generated for them were most of each file's cost. The app library stays
# file by file, so touching one of its files rebuilds that file alone.
option(ZAVO_UNITY_PLATFORM "Compile the platform libraries, sample server and benchmarks in batches" ON)
set(ZAVO_UNITY_PLATFORM_BATCH_SIZE 8 CACHE STRING "Platform files per batch")

# zavo_batches(<target> <size>): at the end of the folder that made
# <target>, its C++ files (those added after this call too) compile <size> at
# a time, each batch a generated file that includes them by their paths in the
# checkout ("tests/app/X.cpp", found through the checkout's include folder).
# CMake's own unity build names them by absolute paths, which the compiler
# cache hashes: a checkout elsewhere would compile every batch again. A file
# with compile settings of its own, or outside the checkout, compiles alone.
function(zavo_batches target size)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zavo_write_batches [[${target}]] [[${size}]])")
endfunction()

function(zavo_write_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(members)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    set(alone FALSE)
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value "${source}" ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    file(RELATIVE_PATH relative "${ZAVO_ROOT}" "${source}")
    if(alone OR relative MATCHES "^\\.\\./")
      continue()
    endif()
    list(APPEND members "${source}")
  endforeach()
  list(LENGTH members count)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_batches")
  set(index 0)
  set(content "")
  set(written)
  foreach(source IN LISTS members)
    file(RELATIVE_PATH relative "${ZAVO_ROOT}" "${source}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR rest "${index} % ${size}")
    if(rest EQUAL 0 OR index EQUAL count)
      list(LENGTH written batch)
      math(EXPR batch "${batch} + 1")
      # Written only when its text changes, so a configure rebuilds nothing.
      file(CONFIGURE OUTPUT "${folder}/batch_${batch}.cpp"
           CONTENT "// Generated: one batch of ${target}'s files (cmake/Zavo.cmake, zavo_batches).\n${content}")
      list(APPEND written "${folder}/batch_${batch}.cpp")
      set(content "")
    endif()
  endforeach()
  if(written)
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${written})
  endif()
endfunction()

# zavo_batch(<target>): compile <target>'s files in batches (ZAVO_UNITY_PLATFORM).
function(zavo_batch target)
  if(ZAVO_UNITY_PLATFORM)
    zavo_batches(${target} ${ZAVO_UNITY_PLATFORM_BATCH_SIZE})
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
    zavo_precompile(${target})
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
  if(TARGET zavo_${name} AND sources)
    zavo_batch(zavo_${name})
  endif()
endfunction()

# zavo_test_suite(<name> <folder relative to tests/> LIBS <targets...> [SHARDS <n>]
#                 [ALONE <gtest filter>]
#                 [PROGRAM_SUITES <gtest filter> PROGRAM_TIMEOUT <seconds>])
# One GoogleTest executable per module, from every .cpp in the folder. Each
# test may run for 120 s; the tests PROGRAM_SUITES picks (a --gtest_filter
# pattern list) start the built programs, often several times over, and may
# run for PROGRAM_TIMEOUT: on a busy machine every launch takes a while, and
# each of their own waits is bounded by the test itself.
#
# CTest runs the other tests one of two ways, chosen when it starts:
#   - one test per process, each its own CTest test ("app.LoginTest.SignsIn"),
#     found by listing the program's tests: what `ctest -R` picks from, and
#     what `scripts/test` runs when given CTest arguments;
#   - with $ZAVO_TEST_SHARDED set (`scripts/test` alone, and so CI), in
#     SHARDS processes split by GoogleTest's sharding ("app.shard-3-of-8"):
#     a process's start-up (most of a short test's time under the
#     sanitizers: 0.6 to 0.9 s for the app's tests) is paid a few times
#     instead of once per test. A test that fails is named in its shard's
#     output, and each keeps its limit of 120 s (ZAVO_TEST_SECONDS,
#     TestMain.cpp). SHARDS 0 keeps them one per process in every run.
# The tests ALONE picks run one per process either way: they do not yet pass
# after some others in one process (see docs/architecture.md, Build).
# Such a test or shard keeps a core busy: it takes two of CTest's slots
# (scripts/test gives it two per core). The tests of PROGRAM_SUITES run one
# per process either way; each mostly waits for the programs it starts, so
# it takes one slot, and a run does two of them on a core.
function(zavo_test_suite name folder)
  cmake_parse_arguments(ARG "" "SHARDS;ALONE;PROGRAM_SUITES;PROGRAM_TIMEOUT" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(NOT DEFINED ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} zavo_testsupport zavo_testmain GTest::gtest GTest::gmock)
  zavo_warnings(${name}_tests)
  zavo_precompile(${name}_tests TESTS)
  if(ZAVO_UNITY_TESTS)
    zavo_batches(${name}_tests ${ZAVO_UNITY_BATCH_SIZE})
  endif()
  # Test names carry their module ("app.LoginViewControllerTest.SignsIn"), so
  # one module's tests can be picked with -R '^app\.'.
  # Listing the app's two thousand tests takes about 4 s under the
  # sanitizers on a busy machine, near CMake's default limit of 5: a
  # minute is allowed.
  set(discovery DISCOVERY_MODE PRE_TEST
                DISCOVERY_TIMEOUT 60
                TEST_PREFIX "${name}."
                WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  # One variable only: the discovery writes each element of a property's
  # value as an argument of its own, so a list would push the time limit out
  # of its place.
  set(environment "ZAVO_SOURCE_ROOT=${ZAVO_ROOT}")
  get_property(includes_before DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  # Those that share a process with others, those that run alone, those that
  # start the programs (any of the last two may be absent).
  set(shared "*")
  if(ARG_ALONE OR ARG_PROGRAM_SUITES)
    set(shared "-${ARG_ALONE}:${ARG_PROGRAM_SUITES}")
  endif()
  gtest_discover_tests(${name}_tests ${discovery} TEST_FILTER "${shared}"
    PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120 PROCESSORS 2)
  if(ARG_ALONE)
    gtest_discover_tests(${name}_tests ${discovery} TEST_FILTER "${ARG_ALONE}"
      PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120 PROCESSORS 2)
  endif()
  if(ARG_PROGRAM_SUITES)
    gtest_discover_tests(${name}_tests ${discovery} TEST_FILTER "${ARG_PROGRAM_SUITES}"
      PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${ARG_PROGRAM_TIMEOUT})
  endif()
  # The discovery's include files run when CTest starts, as chosen below.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES "${includes_before}")
  set(listed)
  foreach(include IN LISTS includes)
    if(NOT include IN_LIST includes_before)
      list(APPEND listed "${include}")
    endif()
  endforeach()
  list(POP_FRONT listed others)
  set(each_alone "")
  foreach(include IN LISTS listed)
    string(APPEND each_alone "include([==[${include}]==])\n")
  endforeach()
  set(program "$<TARGET_FILE:${name}_tests>")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT "# Generated by zavo_test_suite (cmake/Zavo.cmake).
if(\"\$ENV{ZAVO_TEST_SHARDED}\" STREQUAL \"\" OR ${ARG_SHARDS} EQUAL 0)
  include([==[${others}]==])
else()
  foreach(index RANGE 1 ${ARG_SHARDS})
    math(EXPR shard \"\${index} - 1\")
    set(test \"${name}.shard-\${index}-of-${ARG_SHARDS}\")
    add_test(\"\${test}\" [==[${program}]==] [==[--gtest_filter=${shared}]==])
    set_tests_properties(\"\${test}\" PROPERTIES
      WORKING_DIRECTORY [==[${CMAKE_BINARY_DIR}]==]
      ENVIRONMENT \"${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=\${shard};GTEST_BRIEF=1;ZAVO_TEST_SECONDS=120\"
      TIMEOUT 3600 PROCESSORS 2)
  endforeach()
endif()
${each_alone}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
