# The JPEG decoder against libjpeg-turbo on the same 800 x 600 file.
find_package(JPEG REQUIRED)
casino_add_bench(jpeg SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jpeg.cpp LIBS corekit JPEG::JPEG)
