# The installer's inputs of the working folder: INSTALL.LOG, modstatus.lst
# and the games files. Like every fuzz target it carries no process delete
# (the test support's): under the fuzzer's own sanitizer runtime that delete
# would hand the fuzzer's blocks to the standard library's free.
casino_add_fuzz(install_files SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/install_files.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/install_files LIBS installcore common corekit)
