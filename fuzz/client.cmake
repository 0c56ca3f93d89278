# The client's readers of what the servers send: raw "Msg" and "Ping"
# packets of the user-process link, and proxy texts.
casino_add_fuzz(server_msg SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/server_msg.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/server_msg LIBS mainclient corekit)
casino_add_fuzz(proxy_text SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/proxy_text.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/proxy_text LIBS mainclient corekit)
# The answers of the casino server and the user process to the real-money
# connection, and the user process's answers about an unfinished game.
casino_add_fuzz(connect_answers SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/connect_answers.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/connect_answers LIBS mainclient corekit)
