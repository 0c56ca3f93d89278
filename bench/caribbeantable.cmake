# The caribbean stud client table through scripted rounds against its server
# table, headless: the slowest pass of a round. Needs the tables' test
# support (fake clock, file database), so it comes with the tests.
if(TARGET common_testing)
  casino_add_bench(bench_caribbeantable
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/caribbeantable.cpp
    LIBS caribbeanpoker_game common_testing common corekit)
endif()
