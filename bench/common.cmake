# Table framework benchmarks.
casino_add_bench(poker SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/poker.cpp LIBS common corekit)
# A server table flooded with junk on its seat-allocation node: the longest pass.
casino_add_bench(table_flood SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_flood.cpp LIBS common corekitcomm corekit)
# The test game's rounds, both halves in one process: rounds per second.
if(TARGET common_testing)
  casino_add_bench(table_rounds SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_rounds.cpp LIBS common_testing common corekitcomm corekit)
endif()
# Every seven-card hand through BestHand and the step-by-step evaluation, run
# by hand (not a benchmark: it checks, and exits 1 on a difference).
add_executable(poker_every_hand ${CMAKE_CURRENT_SOURCE_DIR}/poker_every_hand.cpp)
target_link_libraries(poker_every_hand PRIVATE common corekit)
casino_outside_stage(poker_every_hand bench)
