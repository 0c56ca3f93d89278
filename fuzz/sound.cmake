# Readers and converters of the sound kit.
casino_add_fuzz(sound_files SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/sound_files.cpp
                CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/sound_files LIBS mss32_objects)
