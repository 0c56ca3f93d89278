#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The binding of the sound kit: the kit (mss32.so in the program's folder) is
// loaded by name at run time and each entry point is bound by its name into a
// static function pointer named after it. The kit exports plain C names
// ("AIL_startup"); the Windows kit's stdcall decorations ("_AIL_startup@0")
// have no counterpart on this platform.
//
// A missing kit, or a kit that lacks any entry point, leaves every pointer
// null: the sound objects then load and play nothing and the program runs
// without sound.

#include "mss32/Mss32.h"

// Every entry point, in the order it is looked up.
#define CASINO_MILES_ENTRY_POINTS(X)                                                                                \
    X(AIL_RegisterCasinoMemAllocCallback) X(AIL_RegisterCasinoMemFreeCallback) X(AIL_startup) X(AIL_shutdown)       \
    X(AIL_serve) X(AIL_active_sample_count) X(AIL_digital_configuration) X(AIL_set_redist_directory)                \
    X(AIL_last_error) X(AIL_background) X(AIL_mem_alloc_lock) X(AIL_mem_free_lock) X(AIL_file_type)                 \
    X(AIL_file_size) X(AIL_file_read) X(AIL_waveOutOpen) X(AIL_waveOutClose) X(AIL_get_preference)                  \
    X(AIL_set_preference) X(AIL_midiOutOpen) X(AIL_midiOutClose) X(AIL_DLS_open) X(AIL_DLS_close)                   \
    X(AIL_DLS_unload) X(AIL_DLS_load_memory) X(AIL_find_DLS) X(AIL_extract_DLS) X(AIL_DLS_compact)                  \
    X(AIL_allocate_sequence_handle) X(AIL_release_sequence_handle) X(AIL_init_sequence) X(AIL_resume_sequence)     \
    X(AIL_start_sequence) X(AIL_stop_sequence) X(AIL_end_sequence) X(AIL_sequence_loop_count)                      \
    X(AIL_set_sequence_loop_count) X(AIL_sequence_status) X(AIL_sequence_volume) X(AIL_set_sequence_volume)         \
    X(AIL_set_sequence_ms_position) X(AIL_sequence_ms_position) X(AIL_register_sequence_callback)                   \
    X(AIL_set_sequence_user_data) X(AIL_sequence_user_data) X(AIL_open_stream) X(AIL_close_stream)                  \
    X(AIL_start_stream) X(AIL_pause_stream) X(AIL_set_stream_ms_position) X(AIL_stream_ms_position)                 \
    X(AIL_set_stream_volume) X(AIL_stream_loop_count) X(AIL_set_stream_loop_count) X(AIL_stream_status)             \
    X(AIL_stream_volume) X(AIL_register_stream_callback) X(AIL_set_stream_user_data) X(AIL_stream_user_data)        \
    X(AIL_init_sample) X(AIL_set_sample_file) X(AIL_allocate_sample_handle) X(AIL_release_sample_handle)            \
    X(AIL_start_sample) X(AIL_stop_sample) X(AIL_resume_sample) X(AIL_end_sample) X(AIL_sample_volume)              \
    X(AIL_set_sample_volume) X(AIL_sample_pan) X(AIL_set_sample_pan) X(AIL_sample_loop_count)                       \
    X(AIL_set_sample_loop_count) X(AIL_sample_status) X(AIL_register_EOS_callback) X(AIL_set_sample_user_data)      \
    X(AIL_sample_user_data) X(AIL_set_sample_ms_position) X(AIL_sample_ms_position) X(AIL_WAV_info)                 \
    X(AIL_MIDI_to_XMI) X(AIL_decompress_ASI) X(AIL_decompress_ADPCM)

class CMilesApi {
public:
    virtual ~CMilesApi() = default;

#define CASINO_MILES_POINTER(name) static decltype(&::name) name;
    CASINO_MILES_ENTRY_POINTS(CASINO_MILES_POINTER)
#undef CASINO_MILES_POINTER

    // The loaded kit's module handle; null when none is loaded.
    static void* m_hMilesDLL;

    // 1 when a kit is loaded and every entry point is bound.
    static long IsBound();
    // The kit file to load: "mss32.so" in the program's folder unless a test
    // names another path; null restores the default.
    static void SetKitPath(const char* path);
    // Number of entry points bound by name.
    static int EntryPointCount();

protected:
    static long LoadMilesDLL();
    static void FreeMilesDLL();
};

COREKIT_PUBLIC_END
