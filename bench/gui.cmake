# The GUI: the window manager's draw and input passes over many windows.
casino_add_bench(gui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gui.cpp LIBS corekit)
