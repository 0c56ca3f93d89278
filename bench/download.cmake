# The FTP download client against the curl program, both fetching the same
# 100 MB file from the loopback FTP site over TLS in the same run.
if(CASINO_TESTS)
  find_program(CASINO_CURL curl REQUIRED)
  casino_add_bench(download SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/download.cpp
                   LIBS ftpsite corekitcomm corekitcomm_testing corekit)
  target_compile_definitions(download PRIVATE CASINO_CURL="${CASINO_CURL}")
endif()
