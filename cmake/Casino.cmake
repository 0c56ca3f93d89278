# Helpers shared by every folder of the project.

# casino_glob_sources(<var> <dir>...): the .cpp files of the given folders
# (not recursive, tests excluded), re-globbed when files come or go.
function(casino_glob_sources var)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND found ${files})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# casino_outside_stage(<target> <folder>): a program that is not part of the
# working folder (a test, a fuzz target, a benchmark) goes to build/<folder>
# and finds the staged libraries by an absolute run path.
function(casino_outside_stage target folder)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/${folder}"
    BUILD_WITH_INSTALL_RPATH OFF
    BUILD_RPATH "${CASINO_STAGE}")
endfunction()

# casino_add_tests(<name> DIR <tests-folder> [SUBDIRS <folders>...]
#                  LIBS <libs>... [LABEL <label>]):
# one GoogleTest executable of every *.cpp in the folder and in the given
# subfolders (which mirror the folders of the code under test), its cases
# registered with CTest. Tests run headless: SDL gets its dummy drivers, and
# each test starts in a scratch folder of its own under the build tree. Tests
# with a LABEL carry it and choose their video driver themselves (the tests
# of real windows under a virtual X server). A parameterised case is named
# without its value (NO_PRETTY_VALUES): a pointer printed there changes from
# run to run, and ctest could never match the case to its recorded time.
# CASINO_TEST_DATA names the
# folder's data/, where the test support finds the program's golden pictures.
function(casino_add_tests name)
  cmake_parse_arguments(ARG "" "DIR;LABEL;TIMEOUT" "LIBS;SUBDIRS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT CASINO_TESTS)
    return()
  endif()
  set(folders "${ARG_DIR}")
  foreach(sub IN LISTS ARG_SUBDIRS)
    if(NOT sub STREQUAL ".")
      list(APPEND folders "${ARG_DIR}/${sub}")
    endif()
  endforeach()
  casino_glob_sources(srcs ${folders})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  casino_outside_stage(${name} tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} corekit_testing GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CASINO_TEST_DATA="${ARG_DIR}/data")
  if(ARG_LABEL)
    # A road through the real program takes a minute alone and more beside
    # the other window tests on a machine of two cores (TIMEOUT: seconds a
    # case may take, 300 unless given).
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      NO_PRETTY_VALUES
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
      PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  else()
    # The headless drivers are the test support's default (TestGlobals.cpp):
    # gtest_discover_tests passes only the first entry of a list property.
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      NO_PRETTY_VALUES
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  endif()
endfunction()

# casino_add_fuzz(<name> SOURCE <file> CORPUS <dir> LIBS <libs>...): a libFuzzer
# target. In the ordinary build the same entry point is linked with a replay
# driver and every file of the corpus runs through it as a CTest test; with
# CASINO_FUZZ (clang) it becomes the program fuzz_<name>, linked with libFuzzer.
function(casino_add_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  if(CASINO_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCE})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    casino_outside_stage(fuzz_${name} fuzz)
  elseif(CASINO_TESTS)
    add_executable(${name}_replay ${ARG_SOURCE} "${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp")
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
    casino_outside_stage(${name}_replay fuzz)
    add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay "${ARG_CORPUS}"
             WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()

# casino_add_bench(<name> SOURCES <files>... LIBS <libs>...): a Google Benchmark
# program; built with the project, never run by the tests.
function(casino_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  casino_outside_stage(${name} bench)
endfunction()

# casino_add_plugin(<target> <folder>): a plug-in module staged as <target>.so.
function(casino_add_plugin target)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so")
endfunction()

# casino_stage_module(<target>...): modules that belong to the working folder a
# player runs: the module lists of the staged folder name them, and the
# target `player` builds them.
function(casino_stage_module)
  set_property(GLOBAL APPEND PROPERTY CASINO_STAGED_MODULES ${ARGN})
endfunction()

# casino_route_new(<target> [STANDARD_HEAP]): the module rule of the framework
# allocator, described in libs/corekit/ansi/xModuleNew.h. The target's own
# calls of new go to xAllocMem (unless STANDARD_HEAP) and its deletes give
# every block back to the allocator that made it. The target links corekit.
function(casino_route_new target)
  cmake_parse_arguments(ARG "STANDARD_HEAP" "" "" ${ARGN})
  set(symbols _ZdlPv _ZdaPv _ZdlPvm _ZdaPvm _ZdlPvRKSt9nothrow_t _ZdaPvRKSt9nothrow_t)
  if(NOT ARG_STANDARD_HEAP)
    list(APPEND symbols _Znwm _Znam _ZnwmRKSt9nothrow_t _ZnamRKSt9nothrow_t)
  endif()
  list(TRANSFORM symbols PREPEND "LINKER:--wrap=")
  target_link_options(${target} PRIVATE ${symbols})
endfunction()

# casino_add_game(<folder> PLUGIN <module>): a game plug-in, with the same
# skeleton in every games/<folder>: xMain.cpp holds only the exports; every
# other source of the folder goes into the static library <folder>_game,
# which the game's tests (tests/, as <folder>_tests) and benchmarks link; the
# plug-in <module>.so is xMain.cpp with that library, takes its objects from
# the framework allocator and exports nothing but what xMain.cpp marks. The
# sources of testing/, when there are any, make <folder>_testing.
function(casino_add_game name)
  cmake_parse_arguments(ARG "" "PLUGIN" "" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  casino_glob_sources(sources "${dir}")
  list(REMOVE_ITEM sources "${dir}/xMain.cpp")
  add_library(${name}_game STATIC ${sources})
  target_include_directories(${name}_game PUBLIC "${dir}")
  target_link_libraries(${name}_game PUBLIC common corekit corekitcomm)
  set_target_properties(${name}_game PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  # A game whose entry is not written yet (its rules and server come first)
  # is a library with its tests; the plug-in comes with xMain.cpp.
  set(has_plugin FALSE)
  if(EXISTS "${dir}/xMain.cpp")
    set(has_plugin TRUE)
    casino_add_plugin(${ARG_PLUGIN} "${dir}/xMain.cpp")
    casino_stage_module(${ARG_PLUGIN})
    target_link_libraries(${ARG_PLUGIN} PRIVATE ${name}_game)
    set_target_properties(${ARG_PLUGIN} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    casino_route_new(${ARG_PLUGIN})
  endif()

  # Test support that the game's tests and benchmarks share (testing/):
  # the static library <folder>_testing, never part of the plug-in.
  set(testing_lib)
  casino_glob_sources(testing_sources "${dir}/testing")
  if(testing_sources AND (CASINO_TESTS OR CASINO_BENCH))
    add_library(${name}_testing STATIC ${testing_sources})
    target_include_directories(${name}_testing PUBLIC "${dir}/testing")
    target_link_libraries(${name}_testing PUBLIC ${name}_game)
    set(testing_lib ${name}_testing)
  endif()

  casino_add_tests(${name}_tests DIR "${dir}/tests" LIBS ${name}_game ${testing_lib} common_testing common corekit)
  if(TARGET ${name}_tests AND has_plugin)
    # The tests load the plug-in itself, as the client does.
    target_compile_definitions(${name}_tests PRIVATE CASINO_GAME_PLUGIN="$<TARGET_FILE:${ARG_PLUGIN}>")
    add_dependencies(${name}_tests ${ARG_PLUGIN})
  endif()
endfunction()
