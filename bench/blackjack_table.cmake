# The blackjack table's frames: a scripted round of both halves with the
# table's window on the off-screen screen.
if(TARGET common_testing)
  casino_add_bench(bench_blackjack_table SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/blackjack_table.cpp
    LIBS blackjack_game common_testing common corekit)
  target_compile_definitions(bench_blackjack_table PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_blackjack_table generated_data stage_data fonts)
endif()
