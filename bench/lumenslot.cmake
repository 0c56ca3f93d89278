# The poker reel machine played headless at its machine's rules with the best
# holds of the exact analysis, against the exact return of that play.
casino_add_bench(bench_lumenslot
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lumenslot.cpp
  LIBS lumenslot_testing lumenslot_game common corekit)
target_compile_definitions(bench_lumenslot PRIVATE
  Q7_LIMITS_SCRIPT="${CMAKE_SOURCE_DIR}/data/xrs/q7_limits.xrs")
