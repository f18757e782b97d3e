# brimble_tests(<target> <library> <sources...>)
# One test executable per library folder; each test is registered with CTest by name.
function(brimble_tests target library)
  if(NOT BRIMBLE_TESTS OR NOT ARGN)
    return()
  endif()
  # Each test program also carries its own data folders, so that no test reads or writes the player's.
  add_executable(${target} ${ARGN} ${PROJECT_SOURCE_DIR}/src/testing/OwnDataFolders.cpp)
  target_link_libraries(${target} PRIVATE ${library} brimble_testing GTest::gtest GTest::gtest_main GTest::gmock)
  set_property(GLOBAL APPEND PROPERTY BRIMBLE_CORE_USERS ${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
endfunction()

# brimble_bench(<name> <sources...> LIBS <libraries...>): a Google Benchmark program in bench/.
function(brimble_bench name)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  add_executable(${name} ${B_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_property(GLOBAL APPEND PROPERTY BRIMBLE_CORE_USERS ${name})
  # In a test build each benchmark also runs once, briefly, so that one that aborts or no longer
  # runs fails the tests. Its timings mean nothing under the sanitizers and nothing reads them;
  # leaks at exit are the leak check's business in the tests, not here.
  if(BRIMBLE_TESTS)
    add_test(NAME bench_smoke.${name} COMMAND ${name} --benchmark_min_time=0.0001 --benchmark_repetitions=1)
    # Its own data folders too, away from the player's and from the other programs run beside it.
    set(home ${CMAKE_BINARY_DIR}/bench-home/${name})
    set_tests_properties(bench_smoke.${name} PROPERTIES TIMEOUT 300
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache")
  endif()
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
    set_property(GLOBAL APPEND PROPERTY BRIMBLE_CORE_USERS ${name}_replay)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name})
  endif()
endfunction()

# brimble_core_user(<targets...>): programs that may link the shared core (see below). Programs the
# build runs to make sources can't: the core is made of those sources.
function(brimble_core_user)
  set_property(GLOBAL APPEND PROPERTY BRIMBLE_CORE_USERS ${ARGN})
endfunction()

function(_brimble_targets_below dir out)
  get_property(found DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _brimble_targets_below("${sub}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# _brimble_swap_for_core(<out> <project-targets> <items...>): the items with every project library
# replaced by the one shared core.
function(_brimble_swap_for_core out project)
  set(result)
  set(core_added OFF)
  foreach(item IN LISTS ARGN)
    set(name "${item}")
    if(name MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(name "${CMAKE_MATCH_1}")
    endif()
    if(name IN_LIST project)
      if(NOT core_added)
        list(APPEND result brimble_core)
        set(core_added ON)
      endif()
    else()
      list(APPEND result "${item}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# With BRIMBLE_SHARED_CORE the tests, benchmarks and seed replays link one shared library holding
# all of the client's code, instead of each carrying a static copy of it: with the sanitizers' data
# and debug lines every copy is hundreds of megabytes, and a hundred of them fill a CI machine's disk.
# The static libraries stay as they are (the build's own generators and the local servers use them);
# the core is made of their objects. Called once, after every target is defined.
function(brimble_link_shared_core)
  if(NOT BRIMBLE_SHARED_CORE)
    return()
  endif()
  # Test support is linked statically into each test (it links gtest, which is not built to be
  # shared); the local servers share nothing with the client and keep their own static library.
  set(outside brimble_testing devserver_core)
  _brimble_targets_below("${PROJECT_SOURCE_DIR}" targets)
  set(core_libs)
  set(interface_libs)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(t IN_LIST outside)
      continue()
    elseif(type STREQUAL "STATIC_LIBRARY")
      list(APPEND core_libs ${t})
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      list(APPEND interface_libs ${t})
    endif()
  endforeach()
  set(project ${core_libs} ${interface_libs})

  set(objects)
  set(includes)
  set(externals)
  foreach(lib IN LISTS core_libs interface_libs)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND objects "$<TARGET_OBJECTS:${lib}>")
      get_target_property(deps ${lib} LINK_LIBRARIES)
    else()
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    endif()
    if(NOT deps)
      set(deps "")
    endif()
    get_target_property(dirs ${lib} INTERFACE_INCLUDE_DIRECTORIES)
    if(dirs)
      list(APPEND includes ${dirs})
    endif()
    foreach(dep IN LISTS deps)
      if(dep MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      if(NOT dep IN_LIST project AND NOT dep MATCHES "^::@")
        if(dep MATCHES "::" AND NOT TARGET "${dep}")
          message(FATAL_ERROR "${lib} links ${dep}, which the shared core can't see from the top folder: "
            "give its pkg_check_modules the GLOBAL option")
        endif()
        list(APPEND externals "${dep}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES includes)
  list(REMOVE_DUPLICATES externals)

  add_library(brimble_core SHARED ${objects})
  set_target_properties(brimble_core PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(brimble_core INTERFACE ${includes})
  target_link_libraries(brimble_core PUBLIC ${externals})
  # Generated sources and the archives' own dependencies come first.
  add_dependencies(brimble_core ${core_libs})

  # The static test support links the core too, or each test would get the client twice.
  if(TARGET brimble_testing)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(items brimble_testing ${property})
      if(items)
        _brimble_swap_for_core(items "${project}" ${items})
        set_property(TARGET brimble_testing PROPERTY ${property} ${items})
      endif()
    endforeach()
  endif()

  get_property(users GLOBAL PROPERTY BRIMBLE_CORE_USERS)
  foreach(exe IN LISTS users)
    if(NOT TARGET ${exe})
      continue()
    endif()
    get_target_property(items ${exe} LINK_LIBRARIES)
    if(NOT items OR "devserver_core" IN_LIST items)
      continue()
    endif()
    _brimble_swap_for_core(items "${project}" ${items})
    set_property(TARGET ${exe} PROPERTY LINK_LIBRARIES ${items})
  endforeach()
endfunction()
