# Module lists and the file-version checker.
casino_add_bench(versions_lists SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/versions_lists.cpp LIBS common corekit)
casino_add_bench(versions_validate SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/versions_validate.cpp LIBS common corekit)
