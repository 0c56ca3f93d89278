# The card table: a full deck in flight at 800 x 600, and an idle table.
casino_add_bench(feltview_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/feltview.cpp LIBS feltview feltview_testing corekit)
