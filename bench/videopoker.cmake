# Video poker played headless at its machine's rules with the best holds of
# the exact analyser, against the exact return of that play.
casino_add_bench(bench_videopoker
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/videopoker.cpp
  LIBS videopoker_testing videopoker_game common corekit)

# Video poker's frames: scripted hands of both halves with the machines'
# window and cards on the off-screen screen, and the machines at rest.
if(TARGET common_testing)
  casino_add_bench(bench_videopoker_frames
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/videopoker_frames.cpp
    LIBS videopoker_game common_testing common corekit)
  target_compile_definitions(bench_videopoker_frames PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_videopoker_frames generated_data stage_data fonts)
endif()
