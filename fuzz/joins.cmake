# The join table's reader of the user process's table and player items.
casino_add_fuzz(table_lists SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/table_lists.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/table_lists LIBS mainclient corekit)
