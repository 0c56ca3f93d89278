# Decoders of packed and encoded data: LZSS, archives, RLE, uu and Base64.
foreach(target lzss_unpack archive_extract rle_unpack uu_decode base64_decode)
  casino_add_fuzz(${target} SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/${target}.cpp
                  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${target} LIBS corekit)
endforeach()
