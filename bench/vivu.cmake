# Import and export of VIVU text (table packets and resource scripts).
casino_add_bench(vivu SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vivu.cpp LIBS corekit)
