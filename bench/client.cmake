# The client program: start to first frame, and the idle client's processor
# use, in a real window under a virtual X server.
casino_add_bench(client_start SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/client_start.cpp"
  "${PROJECT_SOURCE_DIR}/libs/corekit/tests/xvfb/XvfbSession.cpp" LIBS corekit)
target_include_directories(client_start PRIVATE "${PROJECT_SOURCE_DIR}/libs/corekit/tests/xvfb")
target_compile_definitions(client_start PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
add_dependencies(client_start casino)
# The sound kit plays the lobby's music in the measured idle.
if(TARGET mss32)
  add_dependencies(client_start mss32)
endif()
