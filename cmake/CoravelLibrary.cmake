# coravel_library(NAME DEPS...): the static library of the folder NAME, built from every
# .cpp file in it. A folder without sources yet gets an interface library so that
# dependants can name it before it holds code.
function(coravel_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN} Threads::Threads)
  endif()
endfunction()

# coravel_quick_test_build(TARGET [OWN_HEADER]): a test program compiles quickly. The code under
# test is optimised in its libraries; the test sources themselves are compiled with light
# optimisation in the release build (the sanitizer build's own level stays), and share a
# precompiled header of GoogleTest and the standard library, which every one of them parses
# otherwise. The header is compiled once, by the first test program, and the others use it; a
# program compiled with other code-generation options (the desktop's tests, whose Qt asks for
# position-independent code) cannot, and compiles its own (OWN_HEADER).
function(coravel_quick_test_build target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_HEADER" "" "")
  if(NOT CORAVEL_SANITIZE)
    # At -O1 GCC 12 sees out-of-bounds copies and overflows inside the standard library's
    # inlined string concatenation, and uninitialised members in its regex automaton (its bugs
    # 105651 and 105562); the warnings say nothing about the tests.
    target_compile_options(${target} PRIVATE -O1 -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-maybe-uninitialized)
  endif()
  get_property(owner GLOBAL PROPERTY CORAVEL_TEST_HEADER_OWNER)
  if(owner AND NOT arg_OWN_HEADER)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <algorithm> <array> <cmath> <filesystem> <fstream> <functional> <map>
    <memory> <set> <sstream> <string> <utility> <vector>)
  if(NOT owner AND NOT arg_OWN_HEADER)
    set_property(GLOBAL PROPERTY CORAVEL_TEST_HEADER_OWNER ${target})
  endif()
endfunction()

# coravel_test_folder(FOLDER LIBS...): one test program per folder of tests/, built from
# its test_*.cpp files; every test case is registered with ctest, but those that the GoogleTest
# filter CORAVEL_TEST_FILTER_<FOLDER> leaves out where the caller sets it.
function(coravel_test_folder folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  coravel_quick_test_build(test_${folder})
  target_compile_definitions(test_${folder} PRIVATE
    CORAVEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(filter)
  if(DEFINED CORAVEL_TEST_FILTER_${folder})
    set(filter TEST_FILTER "${CORAVEL_TEST_FILTER_${folder}}")
  endif()
  gtest_discover_tests(test_${folder} DISCOVERY_TIMEOUT 60 ${filter}
    PROPERTIES ENVIRONMENT "CORAVEL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# coravel_layer_symbols_test(): after every folder is added, the test that each folder's static
# libraries need no symbol that only libraries of folders listed after it define
# (scripts/check_layers.sh --symbols). A library belongs to the folder of its first source.
function(coravel_layer_symbols_test)
  get_property(folders DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(libraries)
  foreach(dir ${CMAKE_SOURCE_DIR} ${folders})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "STATIC_LIBRARY")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      list(GET sources 0 first)
      get_filename_component(first ${first} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH first ${CMAKE_SOURCE_DIR} ${first})
      string(REGEX REPLACE "/.*" "" folder "${first}")
      if(NOT folder MATCHES "^(tests|bench)$")
        list(APPEND libraries "${folder}=$<TARGET_FILE:${target}>")
      endif()
    endforeach()
  endforeach()
  add_test(NAME check_layers_symbols
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh --symbols ${CMAKE_SOURCE_DIR}
                   ${libraries})
endfunction()
