# Parsers of the framework's media files.
casino_add_fuzz(palette SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/palette.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/palette LIBS corekit)
