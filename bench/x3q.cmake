# The four-reel slot spun headless at its machine's rules, against the exact
# return counted from its strips.
casino_add_bench(bench_x3q
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/x3q.cpp
  LIBS x3q_testing x3q_game common corekit)
