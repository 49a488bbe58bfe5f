include(GoogleTest)

# corvane_add_test(NAME [SERIAL_LINE] SOURCES src... LIBS lib...)
# One GoogleTest program; every test case becomes a CTest test. SERIAL_LINE
# marks tests that talk to the VU simulator in real time: they run one at a
# time, so that a loaded machine does not stretch the simulated line.
function(corvane_add_test name)
  cmake_parse_arguments(T "SERIAL_LINE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # No test writes the user's own settings or depot archive.
  set(properties ENVIRONMENT "CORVANE_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/${name}.reg.unused;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.data")
  if(T_SERIAL_LINE)
    list(APPEND properties RESOURCE_LOCK simulated_line)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# corvane_add_bench(NAME SOURCES src... LIBS lib...)
function(corvane_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# corvane_add_fuzzer(NAME SOURCES src... LIBS lib...): built only with -DCORVANE_FUZZ=ON
function(corvane_add_fuzzer name)
  if(NOT CORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
endfunction()
