# Roulette spun headless at the table's rules, against the exact house edges
# that the tests work out from the positions.
casino_add_bench(bench_roulette
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/roulette.cpp
  LIBS roulette_testing roulette_game common corekit)
