#pragma once
// MPEG layer 3 decoding from memory with libmpg123: the decoder behind
// AIL_decompress_ASI and the streams.
#include <cstddef>
#include <cstdint>
#include <vector>

struct mpg123_handle_struct;

namespace mss {

class CMp3Decoder {
public:
    CMp3Decoder() = default;
    ~CMp3Decoder();
    CMp3Decoder(const CMp3Decoder&) = delete;
    CMp3Decoder& operator=(const CMp3Decoder&) = delete;

    // Decodes from the bytes, which must stay alive and unchanged while the
    // decoder lives; false (with the kit's error) when they are not MP3.
    bool Open(const uint8_t* data, size_t size);
    int32_t Channels() const { return m_channels; }
    uint32_t Rate() const { return m_rate; }
    // Frames of the whole file (0 when unknown).
    uint64_t Length() const { return m_length; }
    // Up to `frames` interleaved 16-bit frames; 0 at the end or on an error.
    size_t Read(int16_t* out, size_t frames);
    bool Seek(uint64_t frame);

private:
    struct TSource {
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t pos = 0;
    };
    static long ReadFn(void* handle, void* buffer, size_t bytes);
    static long SeekFn(void* handle, long offset, int whence);

    mpg123_handle_struct* m_handle = nullptr;
    TSource m_source;
    int32_t m_channels = 0;
    uint32_t m_rate = 0;
    uint64_t m_length = 0;
};

// A whole MP3 image to interleaved 16-bit frames.
bool DecodeMp3(const uint8_t* data, size_t size, std::vector<int16_t>& out, int32_t& channels, uint32_t& rate);

} // namespace mss
