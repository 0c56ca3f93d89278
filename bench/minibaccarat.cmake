# Mini baccarat played headless at the table's rules, against the exact
# house edges worked out by the tests' enumeration.
casino_add_bench(bench_minibaccarat
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/minibaccarat.cpp
  LIBS minibaccarat_testing minibaccarat_game common corekit)
