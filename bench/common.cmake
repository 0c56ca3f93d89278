# Table framework benchmarks.
casino_add_bench(poker SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/poker.cpp LIBS common corekit)
