# Keno draws played headless at the table's rules, against the exact returns
# the tests work out from the hypergeometric odds.
casino_add_bench(bench_keno
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/keno.cpp
  LIBS keno_testing keno_game common corekit)
