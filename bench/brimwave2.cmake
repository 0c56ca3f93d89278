# The pirate slot spun headless at its machine's rules, against the exact
# return worked out from its odds and bonus chain.
casino_add_bench(bench_brimwave2
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/brimwave2.cpp
  LIBS brimwave2_testing brimwave2_game common corekit)

# The pirate slot's frames: scripted spins of both halves with the
# machines' window on the off-screen screen, and the machines at rest.
if(TARGET common_testing)
  casino_add_bench(bench_brimwave2_frames
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/brimwave2_frames.cpp
    LIBS brimwave2_testing brimwave2_game common_testing common corekit)
  target_compile_definitions(bench_brimwave2_frames PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_brimwave2_frames generated_data stage_data fonts)
endif()
