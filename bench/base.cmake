# The framework base.
casino_add_bench(memory SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/memory.cpp LIBS corekit)
