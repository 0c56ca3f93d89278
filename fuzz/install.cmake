# The installer's inputs of the working folder: INSTALL.LOG, modstatus.lst
# and the games files.
casino_add_fuzz(install_files SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/install_files.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/install_files LIBS installcore corekit_testing)
