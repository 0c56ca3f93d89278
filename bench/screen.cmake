# A full frame of typical drawing on the off-screen screen.
casino_add_bench(screen SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/screen.cpp LIBS corekit)
