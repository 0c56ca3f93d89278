# Import and export of VIVU text (table packets and resource scripts), beside
# rapidjson on the same content where Debian's rapidjson-dev is installed.
casino_add_bench(vivu SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vivu.cpp LIBS corekit)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h)
if(RAPIDJSON_INCLUDE_DIR)
  target_include_directories(vivu SYSTEM PRIVATE "${RAPIDJSON_INCLUDE_DIR}")
  target_compile_definitions(vivu PRIVATE CASINO_HAVE_RAPIDJSON=1)
else()
  target_compile_definitions(vivu PRIVATE CASINO_HAVE_RAPIDJSON=0)
endif()
