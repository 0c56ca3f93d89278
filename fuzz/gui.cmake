# The GUI's readers: resource scripts (text and packed) and the dialogs built
# from their window descriptions.
casino_add_fuzz(res_dialog SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/res_dialog.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/res_dialog LIBS corekit)
# Key, mouse, paste, slider, timer and draw events played into a dialog of
# edits, a list box and a combo box.
casino_add_fuzz(gui_events SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/gui_events.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/gui_events LIBS corekit)
