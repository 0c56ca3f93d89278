# The text-entry controls: line breaking of a long log and a key in a long
# wrapped text.
casino_add_bench(entries SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/entries.cpp LIBS corekit)
