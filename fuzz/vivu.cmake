# The VIVU reader (every script, configuration file and table packet) and the
# getters and writer on what it read.
casino_add_fuzz(vivu SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/vivu.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vivu LIBS corekit)
# The writer on items of any text: what it writes reads back as the same items.
casino_add_fuzz(vivu_write SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/vivu_write.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vivu_write LIBS corekit)
