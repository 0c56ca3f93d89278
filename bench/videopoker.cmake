# Video poker played headless at its machine's rules with the best holds of
# the exact analyser, against the exact return of that play.
casino_add_bench(bench_videopoker
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/videopoker.cpp
  LIBS videopoker_testing videopoker_game common corekit)
