# The four kinds of target in this project. Each takes SOURCES and what it links.

# orvix_library(<name> SOURCES ... [PUBLIC <libs>] [PRIVATE <libs>])
function(orvix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# orvix_executable(<name> SOURCES ... [LIBS <libs>])
function(orvix_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# orvix_test(<name> SOURCES ... [LIBS <libs>] [PROPERTIES <test properties>])
# CTest runs every test case in a process of its own.
function(orvix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  orvix_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} orvix_test_support GTest::gmock_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 180 ${ARG_PROPERTIES})
endfunction()

# orvix_benchmark(<name> SOURCES ... [LIBS <libs>])
function(orvix_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  orvix_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} benchmark::benchmark_main)
endfunction()
