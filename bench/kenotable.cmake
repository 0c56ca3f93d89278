# The keno room's frames: scripted plays of both halves with the room's
# window on the off-screen screen, and the room at rest.
if(TARGET common_testing)
  casino_add_bench(bench_kenotable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kenotable.cpp
    LIBS keno_game common_testing common corekit)
  target_compile_definitions(bench_kenotable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_kenotable generated_data stage_data fonts)
endif()
