# The hot blitters against memcpy (the ceiling) and SDL_BlitSurface.
casino_add_bench(blit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/blit.cpp LIBS corekit PkgConfig::SDL2)
