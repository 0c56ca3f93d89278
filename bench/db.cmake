# Bookings of the play-for-fun database, beside SQLite in WAL mode with
# synchronous=FULL on the same disk where Debian's libsqlite3-dev is installed.
casino_add_bench(bench_db SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/db.cpp LIBS db corekit)
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  target_link_libraries(bench_db PRIVATE SQLite::SQLite3)
  target_compile_definitions(bench_db PRIVATE CASINO_HAVE_SQLITE=1)
else()
  target_compile_definitions(bench_db PRIVATE CASINO_HAVE_SQLITE=0)
endif()
