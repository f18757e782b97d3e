# brimble_tests(<target> <library> <sources...>)
# One test executable per library folder; each test is registered with CTest by name.
function(brimble_tests target library)
  if(NOT BRIMBLE_TESTS OR NOT ARGN)
    return()
  endif()
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE ${library} brimble_testing GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
endfunction()

# brimble_bench(<name> <sources...> LIBS <libraries...>): a Google Benchmark program in bench/.
function(brimble_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# brimble_fuzz(<name> <source> LIBS <libraries...>)
# With BRIMBLE_FUZZ (clang), a libFuzzer target. Otherwise, when tests are built, the same entry
# point linked to a replay driver and run by CTest over the seeds in fuzz/seeds/<name>/, so the
# harness keeps building and the seeds keep passing under the sanitizers.
function(brimble_fuzz name source)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  if(BRIMBLE_FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(BRIMBLE_TESTS)
    add_executable(${name}_replay ${source} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name})
  endif()
endfunction()
