# Parsers of the framework base.
casino_add_fuzz(debugoptions SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/debugoptions.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/debugoptions LIBS corekit)
