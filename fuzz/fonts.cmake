# Fonts: the XBF reader and the text layout on arbitrary text.
casino_add_fuzz(fonttext SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fonttext.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fonttext LIBS corekit)
casino_add_fuzz(xbf SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/xbf.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/xbf LIBS corekit)
