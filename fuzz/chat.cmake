# The chat server's command strings as the chat client reads them.
casino_add_fuzz(chat_records SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/chat_records.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/chat_records LIBS common corekit)
