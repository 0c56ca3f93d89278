# Readers of picture files: JPEG and BMP.
casino_add_fuzz(jpeg SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/jpeg.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/jpeg LIBS corekit)
casino_add_fuzz(bmp SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/bmp.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/bmp LIBS corekit)
