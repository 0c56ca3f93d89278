# Readers of the table framework.
casino_add_fuzz(deck_restore SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/deck_restore.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/deck_restore LIBS common corekit)
casino_add_fuzz(table_items SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/table_items.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/table_items LIBS common corekit)
casino_add_fuzz(pm_message SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/pm_message.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/pm_message LIBS common corekit)
casino_add_fuzz(packet_log SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/packet_log.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/packet_log LIBS common corekit)
casino_add_fuzz(table_ticket SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/table_ticket.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/table_ticket LIBS common corekit)
casino_add_fuzz(scroll_text SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/scroll_text.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/scroll_text LIBS common corekit)
