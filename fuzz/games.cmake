# Readers of the game plug-ins.
casino_add_fuzz(qj_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qj_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qj_limits LIBS blackjack_game common corekit)
casino_add_fuzz(vq_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/vq_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/vq_limits LIBS caribbeanpoker_game common corekit)
casino_add_fuzz(qj_main_data SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qj_main_data.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qj_main_data LIBS blackjack_game common corekit)
casino_add_fuzz(qv_hand_cards SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qv_hand_cards.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qv_hand_cards LIBS paigow_game common corekit)
casino_add_fuzz(qv_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/qv_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/qv_limits LIBS paigow_game common corekit)
casino_add_fuzz(wq_limits SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/wq_limits.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/wq_limits LIBS roulette_game common corekit)
casino_add_fuzz(wq_bet_table SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/wq_bet_table.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/wq_bet_table LIBS roulette_game common corekit)
casino_add_fuzz(wq_bet_request SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/wq_bet_request.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/wq_bet_request LIBS roulette_game common corekit)
