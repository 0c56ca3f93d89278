# Module lists (srvmap.lst from the info servers, filemap.lst, the build lists).
casino_add_fuzz(module_list SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/module_list.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/module_list LIBS common corekit)
# The validation passes on arbitrary server and local lists and status files.
casino_add_fuzz(fversion_pass SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fversion_pass.cpp CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/fversion_pass LIBS common corekit)
