# Roulette spun headless at the table's rules, against the exact house edges
# that the tests work out from the positions.
casino_add_bench(bench_roulette
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/roulette.cpp
  LIBS roulette_testing roulette_game common corekit)

# The roulette table's frames: scripted rounds of both halves with the
# table's window on the off-screen screen, and the table at rest.
if(TARGET common_testing)
  casino_add_bench(bench_roulette_table
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/roulette_table.cpp
    LIBS roulette_game common_testing common corekit)
  target_compile_definitions(bench_roulette_table PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_roulette_table generated_data stage_data fonts)
endif()
