# The GUI's readers: resource scripts (text and packed) and the dialogs built
# from their window descriptions.
casino_add_fuzz(res_dialog SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/res_dialog.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/res_dialog LIBS corekit)
