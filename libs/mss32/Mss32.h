#pragma once
// The sound kit's C interface: the functions that the framework binds by name
// from mss32.so at run time (dlopen/dlsym), implemented over SDL2 audio.
//
// Every entry point is exported under its plain C name ("AIL_startup"); the
// Windows build bound the same functions under 32-bit stdcall decorations
// ("_AIL_startup@0"), which have no counterpart on this platform.
//
// Threads: every function is called from the program's thread. The mixer runs
// on SDL's audio thread; the end callbacks of streams, sequences and samples
// are called there, with the mixer of their driver locked, so a callback must
// only read its handle's user data and set flags (atomics); it must not call
// any other function of the kit. Removing a callback (registering null)
// waits for a callback that is running to return.
//
// Memory: images that the kit reads or converts (AIL_file_read,
// AIL_decompress_*, AIL_MIDI_to_XMI, AIL_find_DLS, AIL_extract_DLS) and the
// blocks of AIL_mem_alloc_lock come from the allocator registered with
// AIL_RegisterCasinoMemAllocCallback (malloc until one is registered) and
// belong to the caller, who frees them with the matching release function.
// The kit's own bookkeeping never leaves the kit.
//
// Formats the kit reads:
//  - wave files: RIFF "WAVE" with PCM (8 or 16 bits, 1 or 2 channels) or
//    IMA ADPCM (format tag 0x11);
//  - MPEG layer 3 files (decoded with libmpg123);
//  - standard MIDI files ("MThd", formats 0 and 1);
//  - the kit's sequence form ("XMI"): an IFF form, all lengths big-endian,
//      "FORM" <length> "XSEQ"
//        "SMF " <length> <standard MIDI file>          (required, first)
//        "DLS " <length> <instrument bank>             (optional: file type 7)
//        "MLS " <length> <compressed instrument bank>  (optional: file type 8)
//    each chunk padded to an even length;
//  - instrument banks ("DLS"): SoundFont 2 files (RIFF "sfbk"), played with
//    FluidSynth; a sequence without a bank plays on the General MIDI sound
//    font of the system (gm.sf2 in the redist folder, else Debian's);
//  - compressed banks ("MLS"): "MLSZ", the bank's size (32-bit
//    little-endian), then the bank as one zlib stream (RFC 1950).
#include <cstdint>

#define MSS_EXPORT extern "C" __attribute__((visibility("default")))

// --- handles (opaque) ------------------------------------------------------------
struct TAilDigDriver;   // digital output: one SDL audio device and its mixer
struct TAilMidiDriver;  // software synthesizer of one digital driver
struct TAilDlsDevice;   // instrument-bank layer of a MIDI driver
struct TAilDlsBank;     // one loaded bank
struct TAilSample;      // one voice playing a PCM wave image
struct TAilSequence;    // one MIDI sequence on a MIDI driver
struct TAilStream;      // one MP3 file streamed from memory

// --- numbers -------------------------------------------------------------------
// File types of AIL_file_type.
enum : int32_t {
    AIL_FILE_UNKNOWN = 0,
    AIL_FILE_WAVE_PCM = 1,
    AIL_FILE_WAVE_OTHER = 2,
    AIL_FILE_MIDI = 5,
    AIL_FILE_XMI = 6,
    AIL_FILE_XMI_DLS = 7,
    AIL_FILE_XMI_MLS = 8,
    AIL_FILE_DLS = 9,
    AIL_FILE_MLS = 10,
    AIL_FILE_MP3 = 13,
};

// Status of samples, streams and sequences.
enum : uint32_t {
    AIL_STATUS_FREE = 1,     // no data set up
    AIL_STATUS_DONE = 2,     // finished, or never started
    AIL_STATUS_PLAYING = 4,
    AIL_STATUS_STOPPED = 8,  // paused, or ready at the start; resume continues
};
// A sample is DONE after its file is set; a stream after it is opened and a
// sequence after it is initialised are STOPPED at their start.

// Preference numbers. Values are 32-bit; AIL_startup restores the defaults.
enum : uint32_t {
    AIL_PREF_MIXER_CHANNELS = 1,     // sample handles per digital driver (64)
    AIL_PREF_CHAIN_ELEMENT_SIZE = 14, // bytes of one output buffer (0x2000)
    AIL_PREF_USE_WAVEOUT = 15,       // 1: wave-out path instead of DirectSound (0)
    AIL_PREF_MIX_FRAGMENTS = 42,     // buffers queued (8); informative
    AIL_PREF_CHAIN_ELEMENT_TIME = 45, // minimum ms of one buffer (100); informative
    AIL_PREF_COUNT = 64,
};

// Size of the caller's buffer for the device name of AIL_digital_configuration.
constexpr int AIL_DEVICE_NAME_SIZE = 128;
// Highest sample handle count and largest file the kit takes.
constexpr int32_t AIL_MAX_MIXER_CHANNELS = 256;
constexpr uint32_t AIL_MAX_FILE_SIZE = 256u * 1024u * 1024u;

// The fmt chunk of a PCM wave, as it is laid out in the file (little-endian).
struct TAilPcmFormat {
    uint16_t formatTag;      // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

// What AIL_WAV_info finds in a wave image; the pointers point into the image.
struct TAilWaveInfo {
    int32_t format;             // format tag: 1 PCM, 0x11 IMA ADPCM, ...
    const void* data;           // first byte of the "data" chunk
    uint32_t dataSize;          // bytes of the "data" chunk
    uint32_t rate;
    int32_t bits;
    int32_t channels;
    uint32_t blockAlign;        // bytes of one frame (PCM) or one block (ADPCM)
    uint32_t samplesPerBlock;   // ADPCM only
    uint32_t frames;            // sample frames of the data
};

using TAilAllocFn = void* (*)(uint32_t bytes);
using TAilFreeFn = void (*)(void* block);
using TAilSampleCallback = void (*)(TAilSample* sample);
using TAilSequenceCallback = void (*)(TAilSequence* sequence);
using TAilStreamCallback = void (*)(TAilStream* stream);
// Progress of a long conversion, 0 to 100; returning 0 cancels it.
using TAilProgressFn = int32_t (*)(int32_t percent);

// --- allocator ---------------------------------------------------------------------
MSS_EXPORT void AIL_RegisterCasinoMemAllocCallback(TAilAllocFn alloc);
MSS_EXPORT void AIL_RegisterCasinoMemFreeCallback(TAilFreeFn release);
MSS_EXPORT void* AIL_mem_alloc_lock(uint32_t bytes);
MSS_EXPORT void AIL_mem_free_lock(void* block);

// --- kit and digital device ----------------------------------------------------------
// 1 when SDL's audio subsystem started.
MSS_EXPORT int32_t AIL_startup();
// Closes every driver and stops SDL's audio subsystem.
MSS_EXPORT void AIL_shutdown();
MSS_EXPORT void AIL_serve();
MSS_EXPORT int32_t AIL_background();
// The folder of the kit's optional files (gm.sf2); returns the stored copy.
MSS_EXPORT const char* AIL_set_redist_directory(const char* folder);
// Text of the last failure of the kit ("" when none).
MSS_EXPORT const char* AIL_last_error();
// Old value of the preference; unknown numbers read and set nothing (-1).
MSS_EXPORT int32_t AIL_set_preference(uint32_t number, int32_t value);
MSS_EXPORT int32_t AIL_get_preference(uint32_t number);
// Opens a digital driver for the PCM format; 0 when opened, else a non-zero
// code with the reason in AIL_last_error. `device` -1 is the default output.
MSS_EXPORT int32_t AIL_waveOutOpen(TAilDigDriver** driver, void** waveOut, int32_t device, const TAilPcmFormat* format);
MSS_EXPORT void AIL_waveOutClose(TAilDigDriver* driver);
// Output rate, format (bits | channels << 8) and the device name; name holds
// AIL_DEVICE_NAME_SIZE bytes. Any output may be null.
MSS_EXPORT void AIL_digital_configuration(TAilDigDriver* driver, int32_t* rate, int32_t* format, char* name);
MSS_EXPORT int32_t AIL_active_sample_count(TAilDigDriver* driver);

// --- files and conversions ----------------------------------------------------------------
// Bytes of the file, -1 when it is missing or not a readable regular file.
MSS_EXPORT int32_t AIL_file_size(const char* name);
// Reads the whole file into `dest` (its size at least AIL_file_size) or, for a
// null dest, into a new block of the registered allocator; null on failure.
MSS_EXPORT void* AIL_file_read(const char* name, void* dest);
MSS_EXPORT int32_t AIL_file_type(const void* image, uint32_t size);
// 1 and the wave's description when the image is a RIFF wave; else 0.
MSS_EXPORT int32_t AIL_WAV_info(const void* image, TAilWaveInfo* info);
// IMA ADPCM wave (its info) to a new 16-bit PCM wave image; 1 or 0.
MSS_EXPORT int32_t AIL_decompress_ADPCM(const TAilWaveInfo* info, void** pcm, uint32_t* pcmSize);
// Compressed audio (type hint ".mp3", or a file name ending in it) to a new
// 16-bit PCM wave image; 1 or 0.
MSS_EXPORT int32_t AIL_decompress_ASI(const void* image, uint32_t size, const char* typeHint, void** pcm,
                                      uint32_t* pcmSize, TAilProgressFn progress);
// Standard MIDI file to the kit's sequence form; 1 or 0. No flag changes the result.
MSS_EXPORT int32_t AIL_MIDI_to_XMI(const void* midi, uint32_t size, void** xmi, uint32_t* xmiSize, int32_t flags);
// Sequence with an embedded bank (type 7): the sequence without the bank and
// the bank, each a new image (an output pointer may be null: not wanted); 1 or 0.
MSS_EXPORT int32_t AIL_find_DLS(const void* image, uint32_t size, void** xmi, uint32_t* xmiSize, void** dls,
                                uint32_t* dlsSize);
// Sequence with an embedded compressed bank (type 8) or a compressed bank
// (type 10): split and expand; for type 10 the sequence output is null; 1 or 0.
MSS_EXPORT int32_t AIL_extract_DLS(const void* image, uint32_t size, void** xmi, uint32_t* xmiSize, void** dls,
                                   uint32_t* dlsSize, TAilProgressFn progress);

// --- MIDI and banks --------------------------------------------------------------------------
// A software synthesizer (FluidSynth) on the most recently opened digital
// driver; devices -1, 0 and -2 all select it. 0 when opened.
MSS_EXPORT int32_t AIL_midiOutOpen(TAilMidiDriver** driver, void** midiOut, int32_t device);
MSS_EXPORT void AIL_midiOutClose(TAilMidiDriver* driver);
// Bank layer of the MIDI driver on the digital driver; null on failure.
MSS_EXPORT TAilDlsDevice* AIL_DLS_open(TAilMidiDriver* midi, TAilDigDriver* digital, const char* library,
                                       uint32_t flags, uint32_t rate, int32_t bits, int32_t channels);
MSS_EXPORT void AIL_DLS_close(TAilDlsDevice* device, uint32_t flags);
// Loads a bank image (copied); its instruments take precedence over General MIDI.
MSS_EXPORT TAilDlsBank* AIL_DLS_load_memory(TAilDlsDevice* device, const void* image, uint32_t flags);
MSS_EXPORT void AIL_DLS_unload(TAilDlsDevice* device, TAilDlsBank* bank);
MSS_EXPORT void AIL_DLS_compact(TAilDlsDevice* device);

// --- sequences -------------------------------------------------------------------------------
MSS_EXPORT TAilSequence* AIL_allocate_sequence_handle(TAilMidiDriver* driver);
MSS_EXPORT void AIL_release_sequence_handle(TAilSequence* sequence);
// 1 when the sequence image ("XSEQ", file types 6 to 8) is ready to play; 0
// for bad data, -1 for a sequence number other than 0.
MSS_EXPORT int32_t AIL_init_sequence(TAilSequence* sequence, const void* image, int32_t number);
MSS_EXPORT void AIL_start_sequence(TAilSequence* sequence);   // from the start
MSS_EXPORT void AIL_stop_sequence(TAilSequence* sequence);    // pause
MSS_EXPORT void AIL_resume_sequence(TAilSequence* sequence);  // after a pause
MSS_EXPORT void AIL_end_sequence(TAilSequence* sequence);     // done, no callback
MSS_EXPORT int32_t AIL_sequence_loop_count(TAilSequence* sequence);
MSS_EXPORT void AIL_set_sequence_loop_count(TAilSequence* sequence, int32_t count); // 0 endless, below 0 once
MSS_EXPORT uint32_t AIL_sequence_status(TAilSequence* sequence);
MSS_EXPORT int32_t AIL_sequence_volume(TAilSequence* sequence);  // 0-127
MSS_EXPORT void AIL_set_sequence_volume(TAilSequence* sequence, int32_t volume, int32_t ms);
MSS_EXPORT void AIL_set_sequence_ms_position(TAilSequence* sequence, int32_t ms);
MSS_EXPORT void AIL_sequence_ms_position(TAilSequence* sequence, int32_t* total, int32_t* current);
// Called once when the sequence ends by itself; returns the old callback.
MSS_EXPORT TAilSequenceCallback AIL_register_sequence_callback(TAilSequence* sequence, TAilSequenceCallback callback);
// Eight user values per handle (index 0-7).
MSS_EXPORT void AIL_set_sequence_user_data(TAilSequence* sequence, uint32_t index, intptr_t value);
MSS_EXPORT intptr_t AIL_sequence_user_data(TAilSequence* sequence, uint32_t index);

// --- streams ---------------------------------------------------------------------------------
// An MP3 file read whole into memory and decoded while it plays; null on failure.
MSS_EXPORT TAilStream* AIL_open_stream(TAilDigDriver* driver, const char* name, int32_t memory);
MSS_EXPORT void AIL_close_stream(TAilStream* stream);
MSS_EXPORT void AIL_start_stream(TAilStream* stream);  // from the start
MSS_EXPORT void AIL_pause_stream(TAilStream* stream, int32_t pause);  // 1 pause, 0 continue
MSS_EXPORT void AIL_set_stream_ms_position(TAilStream* stream, int32_t ms);
MSS_EXPORT void AIL_stream_ms_position(TAilStream* stream, int32_t* total, int32_t* current);
MSS_EXPORT void AIL_set_stream_volume(TAilStream* stream, int32_t volume);  // 0-127
MSS_EXPORT int32_t AIL_stream_volume(TAilStream* stream);
MSS_EXPORT int32_t AIL_stream_loop_count(TAilStream* stream);
MSS_EXPORT void AIL_set_stream_loop_count(TAilStream* stream, int32_t count);  // 0 endless, below 0 once
MSS_EXPORT uint32_t AIL_stream_status(TAilStream* stream);
MSS_EXPORT TAilStreamCallback AIL_register_stream_callback(TAilStream* stream, TAilStreamCallback callback);
MSS_EXPORT void AIL_set_stream_user_data(TAilStream* stream, uint32_t index, intptr_t value);
MSS_EXPORT intptr_t AIL_stream_user_data(TAilStream* stream, uint32_t index);

// --- samples ---------------------------------------------------------------------------------
// Null when the driver has AIL_PREF_MIXER_CHANNELS handles already.
MSS_EXPORT TAilSample* AIL_allocate_sample_handle(TAilDigDriver* driver);
MSS_EXPORT void AIL_release_sample_handle(TAilSample* sample);
// Back to no data, volume 127, pan 64, one play.
MSS_EXPORT void AIL_init_sample(TAilSample* sample);
// Plays from a PCM wave image that the caller keeps alive while the sample
// uses it; non-zero when accepted. `block` is ignored.
MSS_EXPORT int32_t AIL_set_sample_file(TAilSample* sample, const void* image, int32_t block);
MSS_EXPORT void AIL_start_sample(TAilSample* sample);   // from the start
MSS_EXPORT void AIL_stop_sample(TAilSample* sample);    // pause
MSS_EXPORT void AIL_resume_sample(TAilSample* sample);  // after a pause
MSS_EXPORT void AIL_end_sample(TAilSample* sample);     // done, no callback
MSS_EXPORT int32_t AIL_sample_volume(TAilSample* sample);  // 0-127
MSS_EXPORT void AIL_set_sample_volume(TAilSample* sample, int32_t volume);
MSS_EXPORT int32_t AIL_sample_pan(TAilSample* sample);  // 0 left, 64 middle, 127 right
MSS_EXPORT void AIL_set_sample_pan(TAilSample* sample, int32_t pan);
MSS_EXPORT int32_t AIL_sample_loop_count(TAilSample* sample);
MSS_EXPORT void AIL_set_sample_loop_count(TAilSample* sample, int32_t count);  // 0 endless, below 0 once
MSS_EXPORT uint32_t AIL_sample_status(TAilSample* sample);
MSS_EXPORT TAilSampleCallback AIL_register_EOS_callback(TAilSample* sample, TAilSampleCallback callback);
MSS_EXPORT void AIL_set_sample_user_data(TAilSample* sample, uint32_t index, intptr_t value);
MSS_EXPORT intptr_t AIL_sample_user_data(TAilSample* sample, uint32_t index);
MSS_EXPORT void AIL_set_sample_ms_position(TAilSample* sample, int32_t ms);
MSS_EXPORT void AIL_sample_ms_position(TAilSample* sample, int32_t* total, int32_t* current);

// --- test hook ---------------------------------------------------------------------------------
// Makes the kit behave like a particular sound card, so that the framework's
// device search can be tested on any machine. Not used by the framework.
struct TMssTestDevice {
    int32_t emulatedDirectSound;  // the DirectSound path reports an "Emulated" device
    int32_t directSoundFails;     // opening without AIL_PREF_USE_WAVEOUT fails
    int32_t formatCount;          // 0: every format opens; else only these
    struct {
        int32_t bits;
        uint32_t rate;
    } formats[8];
};
// Null restores the ordinary behaviour.
MSS_EXPORT void MSS_TestSetDevice(const TMssTestDevice* device);
// Holds (1) or releases (0) the driver's audio thread; while it is held, a
// test mixes the output itself with MSS_TestRender, deterministically.
MSS_EXPORT void MSS_TestHoldDevice(TAilDigDriver* driver, int32_t hold);
MSS_EXPORT void MSS_TestRender(TAilDigDriver* driver, void* out, int32_t bytes);
