// MPEG layer 3 decoding with libmpg123, reading from memory.
#include "mss32/MssMp3.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "mss32/MssKit.h"

// Decodes an MP3 image held in memory to interleaved 16-bit samples by giving libmpg123 callbacks
// that read from the bytes. Open sets the accepted formats, attaches the reader, scans the data
// and keeps its channel count, rate and length; Read and Seek then work on that one handle. The
// handle keeps a pointer to m_source inside the decoder object, so the object has to stay where it
// is while open. DecodeMp3 runs the whole course for a caller that wants the sound in one piece.
static_assert(sizeof(long) == sizeof(off_t) && sizeof(long) == sizeof(ssize_t),
              "the reader callbacks pass off_t and ssize_t as long");

namespace mss {

namespace {

void InitLibrary()
{
    static std::once_flag once;
    // Later callers wait here until the first has finished, so none reaches the library half set
    // up.
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

// Open leaves the handle in place when a later step of it fails, so it is freed here on that path
// too.
CMp3Decoder::~CMp3Decoder()
{
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

long CMp3Decoder::ReadFn(void* handle, void* buffer, size_t bytes)
{
    auto* s = static_cast<TSource*>(handle);
    // Cut to what is left; at the end this gives 0, which mpg123 takes as end of file. SeekFn
    // keeps pos within size, so the subtraction cannot wrap.
    size_t n = std::min(bytes, s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, n);
    s->pos += n;
    return static_cast<long>(n);
}

long CMp3Decoder::SeekFn(void* handle, long offset, int whence)
{
    auto* s = static_cast<TSource*>(handle);
    long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long>(s->pos) : static_cast<long>(s->size);
    long target = base + offset;
    // Standing exactly at the end is allowed. With 1000 bytes, offset -128 from the end gives 872;
    // a refused target leaves pos as it was.
    if (target < 0 || target > static_cast<long>(s->size))
        return -1;
    s->pos = static_cast<size_t>(target);
    return target;
}

bool CMp3Decoder::Open(const uint8_t* data, size_t size)
{
    InitLibrary();
    if (!data || size == 0)
        return Fail("Empty MP3 data");
    int err = MPG123_OK;
    m_handle = mpg123_new(nullptr, &err);
    if (!m_handle)
        return Fail("MP3 decoder: %s", mpg123_plain_strerror(err));
    // MPG123_GAPLESS drops the encoder's padding where the file states it, so that a loop has no
    // added silence at its seam.
    mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Every rate, mono or stereo, always as 16-bit samples.
    mpg123_format_none(m_handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Set before the open call, which already reads through the callbacks.
    m_source = TSource{data, size, 0};
    if (mpg123_replace_reader_handle(m_handle, ReadFn, SeekFn, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_handle, &m_source) != MPG123_OK)
        return Fail("MP3 decoder: %s", mpg123_strerror(m_handle));
    // Walks the whole data once, so that the length below is counted and not estimated.
    if (mpg123_scan(m_handle) != MPG123_OK)
        return Fail("MP3 data is damaged: %s", mpg123_strerror(m_handle));
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK)
        return Fail("MP3 data without a frame: %s", mpg123_strerror(m_handle));
    if (channels < 1 || channels > 2 || rate <= 0)
        return Fail("MP3 data with %d channels at %ld Hz", channels, rate);
    m_channels = channels;
    m_rate = static_cast<uint32_t>(rate);
    off_t length = mpg123_length(m_handle);
    // A negative length is an error code; it becomes 0, the mark for unknown.
    m_length = length > 0 ? static_cast<uint64_t>(length) : 0;
    return true;
}

size_t CMp3Decoder::Read(int16_t* out, size_t frames)
{
    if (!m_handle)
        return 0;
    size_t bytesWanted = frames * static_cast<size_t>(m_channels) * 2;
    size_t total = 0;
    while (total < bytesWanted) {
        size_t done = 0;
        int rc = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out) + total, bytesWanted - total, &done);
        total += done;
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            // A file that changes its channel count midway cannot continue
            // in the same buffer layout: end it there.
            if (channels != m_channels)
                break;
            // A format notice usually comes with no bytes, which the check below would take for
            // the end.
            continue;
        }
        if (rc != MPG123_OK || done == 0)
            break;
    }
    // Bytes back to frames: 8192 bytes of stereo are 2048 frames. What was decoded before an end
    // or an error still counts.
    return total / (static_cast<size_t>(m_channels) * 2);
}

bool CMp3Decoder::Seek(uint64_t frame)
{
    if (!m_handle)
        return false;
    return mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

bool DecodeMp3(const uint8_t* data, size_t size, std::vector<int16_t>& out, int32_t& channels, uint32_t& rate)
{
    CMp3Decoder decoder;
    out.clear();
    if (!decoder.Open(data, size))
        return false;
    channels = decoder.Channels();
    rate = decoder.Rate();
    // The limit is in bytes and a sample takes two.
    uint64_t maxSamples = AIL_MAX_FILE_SIZE / 2;
    if (decoder.Length() > 0)
        out.reserve(static_cast<size_t>(std::min<uint64_t>(decoder.Length() * channels, maxSamples)));
    std::vector<int16_t> chunk(4096 * 2);
    for (;;) {
        size_t got = decoder.Read(chunk.data(), 4096);
        if (got == 0)
            break;
        // Checked before the insert, so out never grows past the limit even when the length was
        // unknown.
        if (out.size() + got * channels > maxSamples)
            return Fail("Decoded MP3 data larger than %u bytes", AIL_MAX_FILE_SIZE);
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<long>(got * channels));
    }
    if (out.empty())
        return Fail("MP3 data decoded to nothing");
    return true;
}

} // namespace mss
