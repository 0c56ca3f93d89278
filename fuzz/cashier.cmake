# The cashier's readers of what its server sends: every part of a reply on
# its node (text codes, transfer systems, help texts, cards, banks,
# countries, accounts, the reference number and the log).
casino_add_fuzz(cashier_replies SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/cashier_replies.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cashier_replies LIBS cashierclient common corekit)
# The scripts the cashier server sends, run over the cashier's windows,
# lists and forms (headless), with the passes that carry them out.
casino_add_fuzz(cashier_scripts SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/cashier_scripts.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/cashier_scripts LIBS cashierclient common corekit)
