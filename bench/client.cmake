# The client program: start to first frame, and the idle client's processor
# use, in a real window under a virtual X server.
casino_add_bench(client_start SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/client_start.cpp"
  LIBS corekit_xvfb_testing corekit)
target_compile_definitions(client_start PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
add_dependencies(client_start casino)
# The sound kit plays the lobby's music in the measured idle.
if(TARGET mss32)
  add_dependencies(client_start mss32)
endif()
# The real-money lobby's idle is measured against the tests' loopback peers.
if(CASINO_TESTS)
  target_compile_definitions(client_start PRIVATE CASINO_PEERS_PROGRAM="$<TARGET_FILE:casino_peers>"
    CASINO_TLS_DIR="${PROJECT_SOURCE_DIR}/libs/common/tests/data/tls")
  add_dependencies(client_start casino_peers)
endif()
