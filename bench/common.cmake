# Table framework benchmarks.
casino_add_bench(poker SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/poker.cpp LIBS common corekit)
# A server table flooded with junk on its seat-allocation node: the longest pass.
casino_add_bench(table_flood SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_flood.cpp LIBS common corekitcomm corekit)
# The test game's rounds, both halves in one process: rounds per second.
if(TARGET common_testing)
  casino_add_bench(table_rounds SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/table_rounds.cpp LIBS common_testing common corekitcomm corekit)
endif()
