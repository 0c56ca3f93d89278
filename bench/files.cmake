# CRC-32 of the file layer against zlib's crc32 on the same buffers.
find_package(ZLIB REQUIRED)
casino_add_bench(crc SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/crc.cpp LIBS corekit ZLIB::ZLIB)
