# Readers of the machine games: the requests of the machine tables and their
# limits scripts.
casino_add_fuzz(machine_requests SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/machine_requests.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/machine_requests LIBS slot_game x3q_game videopoker_game common corekit)
casino_add_fuzz(machine_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/machine_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/machine_limits LIBS common corekit)
