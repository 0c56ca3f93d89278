# The three-reel slot spun headless at its machine's rules, against the
# exact return counted from its strip.
casino_add_bench(bench_slot
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/slot.cpp
  LIBS slot_testing slot_game common corekit)

# The three-reel slot's frames: scripted spins of both halves with the
# machines' window on the off-screen screen, and the machines at rest.
if(TARGET common_testing)
  casino_add_bench(bench_slot_frames
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/slot_frames.cpp
    LIBS slot_game common_testing common corekit)
  target_compile_definitions(bench_slot_frames PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_slot_frames generated_data stage_data fonts)
endif()
