# The VIVU reader (every script, configuration file and table packet) and the
# getters and writer on what it read.
casino_add_fuzz(vivu SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/vivu.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vivu LIBS corekit)
