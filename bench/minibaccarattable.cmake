# The mini baccarat table's frames: scripted rounds with the table's window
# on the off-screen screen, and the table at rest.
if(TARGET common_testing)
  casino_add_bench(bench_minibaccarattable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/minibaccarattable.cpp
    LIBS minibaccarat_game common_testing common corekit)
  target_compile_definitions(bench_minibaccarattable PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
  add_dependencies(bench_minibaccarattable generated_data stage_data fonts)
endif()
