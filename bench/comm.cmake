# The communication library: node packets in one process and over loopback TLS.
casino_add_bench(comm SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/comm.cpp LIBS corekitcomm corekitcomm_testing corekit)
