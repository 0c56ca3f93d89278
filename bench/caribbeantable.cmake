# The caribbean stud table's frames: scripted rounds of both halves with the
# table's window on the off-screen screen, and the table at rest.
if(TARGET common_testing)
  casino_add_bench(bench_caribbeantable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/caribbeantable.cpp
    LIBS caribbeanpoker_game common_testing common corekit)
  target_compile_definitions(bench_caribbeantable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_caribbeantable generated_data stage_data fonts)
endif()
