# The link's packet stream of the communication library.
casino_add_fuzz(commframe SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/commframe.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/commframe LIBS corekitcomm corekit)
