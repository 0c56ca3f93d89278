# The sound kit's mixer: the audio thread's work per second of sound, on the
# lobby's music and ambience from the staged working folder (build it all).
if(TARGET mss32_objects)
  casino_add_bench(sound_mix SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sound_mix.cpp LIBS mss32_objects)
  target_compile_definitions(sound_mix PRIVATE CASINO_STAGE_DIR="${CASINO_STAGE}")
endif()
