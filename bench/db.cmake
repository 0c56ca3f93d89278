# Bookings of the play-for-fun database.
casino_add_bench(bench_db SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/db.cpp LIBS db corekit)
