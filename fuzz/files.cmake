# Parsers of the framework's file layer.
casino_add_fuzz(xiff SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/xiff.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/xiff LIBS corekit)
