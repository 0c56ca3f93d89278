# Blackjack played headless at the table's rules.
casino_add_bench(bench_blackjack SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/blackjack.cpp LIBS blackjack_game common corekit)
