# The answers of the info servers (admission, addresses, file map size, the
# packed file map) as the client reads them.
casino_add_fuzz(info_answers SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/info_answers.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/info_answers LIBS common corekit)
