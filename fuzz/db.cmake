# The play-for-fun database files.
casino_add_fuzz(db SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/db.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/db LIBS db corekit)
# The note of a booking killed half-way, settled by the next open.
casino_add_fuzz(db_pending SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/db_pending.cpp
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/db_pending LIBS db corekit)
