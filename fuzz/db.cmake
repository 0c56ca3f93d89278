# The play-for-fun database files.
casino_add_fuzz(db SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/db.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/db LIBS db corekit)
