# The pirate slot spun headless at its machine's rules, against the exact
# return worked out from its odds and bonus chain.
casino_add_bench(bench_brimwave2
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/brimwave2.cpp
  LIBS brimwave2_testing brimwave2_game common corekit)
