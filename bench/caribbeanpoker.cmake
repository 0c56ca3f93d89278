# Caribbean stud played headless at the table's rules, against the exact
# return worked out by the tests' enumeration.
casino_add_bench(bench_caribbeanpoker
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/caribbeanpoker.cpp
          ${PROJECT_SOURCE_DIR}/games/caribbeanpoker/tests/ExactReturn.cpp
  LIBS caribbeanpoker_game common corekit)
if(TARGET bench_caribbeanpoker)
  target_include_directories(bench_caribbeanpoker PRIVATE ${PROJECT_SOURCE_DIR}/games/caribbeanpoker/tests)
endif()
