# coravel_test_costs(COLUMN NAMES): sets the COST of each test of NAMES that test_costs.txt lists
# (its seconds in COLUMN: 1 for the plain build, 2 for the sanitizer build), so that ctest starts
# the long cases first. A test case is found by its name without the parameter that GoogleTest
# prints after " # ". Run both by CMake (for the tests defined in tests/CMakeLists.txt) and by
# ctest as it reads the cases of the test programs (test_costs_include.cmake).
function(coravel_test_costs column names)
  file(STRINGS "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/test_costs.txt" lines REGEX "^[0-9]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9.]+) +([0-9.]+) +(.+)$")
      string(MD5 key "${CMAKE_MATCH_3}")
      set(cost_${key} "${CMAKE_MATCH_${column}}")
    endif()
  endforeach()
  foreach(name IN LISTS names)
    string(REGEX REPLACE " +#.*" "" case "${name}")
    string(MD5 key "${case}")
    if(DEFINED cost_${key})
      set_tests_properties("${name}" PROPERTIES COST "${cost_${key}}")
    endif()
  endforeach()
endfunction()

# coravel_program_test_costs(COLUMN): the same for the cases of every test program, as ctest has
# read them from the lists that GoogleTest's discovery leaves (test_<folder>_TESTS).
function(coravel_program_test_costs column)
  get_cmake_property(variables VARIABLES)
  set(names)
  foreach(variable IN LISTS variables)
    if(variable MATCHES "^test_[A-Za-z0-9_]+_TESTS$")
      list(APPEND names ${${variable}})
    endif()
  endforeach()
  coravel_test_costs(${column} "${names}")
endfunction()
