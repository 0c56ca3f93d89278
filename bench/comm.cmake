# The communication library: node packets in one process and over loopback TLS,
# and a listening server under a flood of idle and stalled links (comm_flood.cpp).
casino_add_bench(comm SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/comm.cpp ${CMAKE_CURRENT_SOURCE_DIR}/comm_flood.cpp LIBS corekitcomm corekitcomm_testing corekit)
