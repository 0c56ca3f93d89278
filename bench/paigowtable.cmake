# The pai gow table's frames: scripted rounds of both halves with the
# table's window on the off-screen screen, and the table at rest.
if(TARGET common_testing)
  casino_add_bench(bench_paigowtable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/paigowtable.cpp
    LIBS paigow_game paigow_testing common_testing common corekit)
  target_compile_definitions(bench_paigowtable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_paigowtable generated_data stage_data fonts)
endif()
