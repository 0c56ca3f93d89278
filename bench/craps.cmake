# Craps played headless at the table's rules, every bet's house edge against
# the exact edge worked out by the tests' own rules.
casino_add_bench(bench_craps
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/craps.cpp
  LIBS craps_testing craps_game common corekit)

# The craps table's frames: scripted rolls of both halves with the table's
# window on the off-screen screen, and the table at rest.
if(TARGET common_testing)
  casino_add_bench(bench_crapstable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/craps_table.cpp
    LIBS craps_game common_testing common corekit)
  target_compile_definitions(bench_crapstable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_crapstable generated_data stage_data fonts)
endif()
