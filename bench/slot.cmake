# The three-reel slot spun headless at its machine's rules, against the
# exact return counted from its strip.
casino_add_bench(bench_slot
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/slot.cpp
  LIBS slot_testing slot_game common corekit)
