# Craps played headless at the table's rules, every bet's house edge against
# the exact edge worked out by the tests' own rules.
casino_add_bench(bench_craps
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/craps.cpp
  LIBS craps_testing craps_game common corekit)
