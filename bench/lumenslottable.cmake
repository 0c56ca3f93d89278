# The poker reel machine's frames: scripted rounds of both halves with the
# machines' window on the off-screen screen, and the machines at rest.
if(TARGET common_testing)
  casino_add_bench(bench_lumenslottable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lumenslottable.cpp
    LIBS lumenslot_game common_testing common corekit)
  target_compile_definitions(bench_lumenslottable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_lumenslottable generated_data stage_data fonts)
endif()
