# Readers of the game plug-ins.
casino_add_fuzz(qj_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qj_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qj_limits LIBS blackjack_game common corekit)
casino_add_fuzz(vq_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/vq_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vq_limits LIBS caribbeanpoker_game common corekit)
casino_add_fuzz(qj_main_data SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qj_main_data.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qj_main_data LIBS blackjack_game common corekit)
casino_add_fuzz(jz_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/jz_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/jz_limits LIBS craps_game common corekit)
casino_add_fuzz(jz_table_text SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/jz_table_text.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/jz_table_text LIBS craps_game common corekit)
casino_add_fuzz(jz_bet_request SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/jz_bet_request.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/jz_bet_request LIBS craps_game common corekit)
