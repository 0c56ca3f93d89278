# Caribbean stud played headless at the table's rules, against the exact
# return worked out by the tests' enumeration.
casino_add_bench(bench_caribbeanpoker
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/caribbeanpoker.cpp
  LIBS caribbeanpoker_testing caribbeanpoker_game common corekit)
