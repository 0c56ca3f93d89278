# LZSS packing and unpacking beside zlib at its default level.
find_package(ZLIB REQUIRED)
casino_add_bench(lzss SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/lzss.cpp LIBS corekit ZLIB::ZLIB)
