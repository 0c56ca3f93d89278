# Pai gow's hand rules and house way on one core: house-way splits, hand
# classifications and comparisons per second.
casino_add_bench(bench_paigow
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paigow.cpp
  LIBS paigow_testing paigow_game common corekit)
# Every five-card hand (of 52 and of 53 cards) through the classifier and
# every seven-card hand of the 53 cards through the house way, run by hand
# (not a benchmark: it checks, and exits 1 on a difference).
add_executable(paigow_every_hand ${CMAKE_CURRENT_SOURCE_DIR}/paigow_every_hand.cpp)
target_link_libraries(paigow_every_hand PRIVATE paigow_testing paigow_game common corekit)
casino_outside_stage(paigow_every_hand bench)
