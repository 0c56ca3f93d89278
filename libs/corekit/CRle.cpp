/*
 * Turns a bit-packed sequence of equal-width fields into single and run tokens and back. Init has
 * to set the widths first, as packing and unpacking refuse a width outside 1 to 31. The double
 * forms use the same code through a scratch buffer: PackDoubles writes fixed-point fields there
 * and hands them to Pack, and UnpackDoubles lets UnpackFields fill the buffer and then reads the
 * values out of it.
 */
#include "corekit/CRle.h"

#include <cmath>
#include <cstring>

#include "corekit/CBitStream.h"
#include "corekit/CErrorBase.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"

namespace {

constexpr int kRunBits = 4;
// The largest k that four bits hold, so one run token covers up to 16 fields.
constexpr long kMaxRun = 15;
// The double forms keep their scratch buffer below this size.
constexpr long kMaxScratch = 0x10000000;

// Writes one token; returns its size in bits.
long WriteToken(CBitStream& out, uint32_t value, long run, int width)
{
    // run counts the repeats after the first field, so 0 takes the shorter single form. With W = 8
    // that is 9 bits against 13 for a run.
    if (run > 0) {
        out.WriteBits(1, 1);
        out.WriteBits(static_cast<unsigned long>(run), kRunBits);
    } else {
        out.WriteBits(0, 1);
    }
    out.WriteBits(value, width);
    return (run > 0 ? 1 + kRunBits : 1) + width;
}

// The low `width` bits of trunc(x), for any x (NaN and infinities give 0).
uint32_t FixedField(double x, int width)
{
    if (!std::isfinite(x))
        return 0;
    // The value is reduced modulo 2^width before the cast, since converting a double outside the
    // range of uint32_t is undefined. For width 8, 300.7 becomes 44 and -1 becomes 255.
    double modulus = std::ldexp(1.0, width);
    double r = std::fmod(std::trunc(x), modulus);
    if (r < 0)
        r += modulus;
    return static_cast<uint32_t>(r);
}

// A zeroed scratch buffer for the double forms; null with the error set
// when memory is short.
unsigned char* NewScratch(long size)
{
    auto* scratch = static_cast<unsigned char*>(xAllocMem(static_cast<unsigned long>(size), __FILE__, __LINE__));
    if (!scratch) {
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return nullptr;
    }
    std::memset(scratch, 0, static_cast<size_t>(size));
    return scratch;
}

} // namespace

CRle::CRle()
    : m_fractionBits(0)
    , m_integerBits(0)
    , m_width(0)
{
}

long CRle::Init(long integerBits, long fractionBits)
{
    // Stored before the check, so after a refused sum m_width holds a value that makes CheckWidth
    // stop the later calls.
    m_integerBits = static_cast<int32_t>(integerBits);
    m_fractionBits = static_cast<int32_t>(fractionBits);
    m_width = static_cast<int32_t>(integerBits + fractionBits);
    if (integerBits + fractionBits >= 32)
        return xErrorTxt_Func("RLE Bit count can't exceed 32!", nullptr, 0);
    return 1;
}

long CRle::CheckWidth(const char* operation) const
{
    // Also catches an object without Init, whose width is still 0 from the constructor.
    if (m_width < 1 || m_width >= 32)
        return xErrorf("CRle::%s: Field width %ld is not between 1 and 31", operation, static_cast<long>(m_width));
    return 1;
}

long CRle::Pack(const unsigned char* fields, unsigned char* packed, long count)
{
    if (!CheckWidth("Pack"))
        return 0;
    if (count <= 0 || !fields || !packed)
        return 0;
    CBitStream in;
    CBitStream out;
    in.InitStream(const_cast<unsigned char*>(fields));
    out.InitStream(packed);

    // a is the value not yet written and run the number of repeats seen after it. A token goes out
    // when the value changes or the run is full.
    uint32_t a = static_cast<uint32_t>(in.ReadBits(m_width));
    long run = 0;
    long bits = 0;
    for (long i = 1; i < count; ++i) {
        uint32_t b = static_cast<uint32_t>(in.ReadBits(m_width));
        if (b == a) {
            // A full run already stands for 16 fields, so the field just read becomes the first of
            // a new token with the same value: 17 equal fields give a run with k = 15 and then a
            // single.
            if (run == kMaxRun) {
                bits += WriteToken(out, a, run, m_width);
                run = 0;
            } else {
                ++run;
            }
        } else {
            bits += WriteToken(out, a, run, m_width);
            a = b;
            run = 0;
        }
    }
    // The last value is still waiting when the loop ends.
    bits += WriteToken(out, a, run, m_width);
    // Padding that could be read as a single token of zero starts with a one
    // bit, which the reader takes for the end (see the header).
    long padding = (8 - bits % 8) % 8;
    // With W = 3 a lone single token takes 4 bits and leaves 4, enough for a false token, so the
    // mark is written. With W = 8 this cannot happen, as padding is at most 7 bits.
    if (padding >= 1 + m_width)
        out.WriteBits(1, 1);
    out.FlushBits();
    return out.GetPosition();
}

long CRle::UnpackFields(
    const unsigned char* packed, unsigned char* fields, long length, long capacity, long maxFields, long* fieldCount)
{
    *fieldCount = 0;
    if (!CheckWidth("Unpack"))
        return 0;
    if (length <= 0)
        return 0;
    if (!packed || capacity < 0 || (!fields && capacity > 0))
        return xErrorf("CRle::Unpack: Invalid buffers");
    CBitStream in;
    CBitStream out;
    in.InitStream(const_cast<unsigned char*>(packed), static_cast<unsigned long>(length));
    out.InitStream(fields, static_cast<unsigned long>(capacity));

    // Bits are counted here: two tokens may share the last byte, so the
    // byte position alone cannot tell whether another token follows.
    const int64_t totalBits = static_cast<int64_t>(length) * 8;
    int64_t used = 0;
    long count = 0;
    while (maxFields < 0 || count < maxFields) {
        const int64_t left = totalBits - used;
        if (left <= 0)
            break;
        const bool inLastByte = left < 8;
        const bool isRun = in.ReadBits(1) != 0;
        const int64_t tokenBits = (isRun ? 1 + kRunBits : 1) + m_width;
        // With W = 8, 5 bits left can only be padding, but a run token met with 12 bits left needs
        // 13 and was cut off.
        if (tokenBits > left) {
            if (inLastByte)
                break; // padding
            return xErrorf("CRle::Unpack: Packed data of %ld bytes ends inside a token", length);
        }
        long repeat = 1;
        if (isRun) {
            repeat = static_cast<long>(in.ReadBits(kRunBits)) + 1;
            // A k = 0 run before the last byte is not an end mark and decodes as one field.
            if (repeat == 1 && inLastByte)
                break; // the end mark of the padding
        }
        unsigned long value = in.ReadBits(m_width);
        used += tokenBits;
        // Cuts the last run to the fields still wanted: with 3 missing, a run of 16 yields 3.
        if (maxFields >= 0 && repeat > maxFields - count)
            repeat = maxFields - count;
        for (long i = 0; i < repeat; ++i)
            out.WriteBits(value, m_width);
        if (out.Overrun())
            return xErrorf("CRle::Unpack: Fields do not fit into %ld bytes", capacity);
        count += repeat;
    }
    out.FlushBits();
    // Flushing can add a partial last byte, so the capacity is checked once more.
    if (out.Overrun())
        return xErrorf("CRle::Unpack: Fields do not fit into %ld bytes", capacity);
    *fieldCount = count;
    // The error returns above leave *fieldCount at 0, so partial output is not counted as a
    // result.
    return out.GetPosition();
}

long CRle::Unpack(const unsigned char* packed, unsigned char* fields, long length, long capacity)
{
    long count = 0;
    return UnpackFields(packed, fields, length, capacity, -1, &count);
}

long CRle::ScratchSize(long count) const
{
    // Dividing the limit instead of multiplying count keeps the product below from overflowing.
    if (count <= 0 || count > kMaxScratch / (m_width + 1))
        return 0;
    // Allows one bit more per field than is stored, plus two bytes for rounding: 10 fields of 8
    // bits need 10 bytes and get 90 / 8 + 2 = 13.
    return count * (m_width + 1) / 8 + 2;
}

long CRle::PackDoubles(const double* values, char* packed, long count)
{
    if (!CheckWidth("PackDoubles"))
        return 0;
    long size = ScratchSize(count);
    if (size == 0 || !values)
        return 0;
    unsigned char* scratch = NewScratch(size);
    if (!scratch)
        return 0;
    CBitStream fields;
    fields.InitStream(scratch, static_cast<unsigned long>(size));
    // Scaling by 2^fraction bits moves the fraction into the integer part: 1.5 with 8 fraction
    // bits becomes 384.
    for (long i = 0; i < count; ++i)
        fields.WriteBits(FixedField(std::ldexp(values[i], m_fractionBits), m_width), m_width);
    fields.FlushBits();
    long result = Pack(scratch, reinterpret_cast<unsigned char*>(packed), count);
    xFreeMem(scratch, __FILE__, __LINE__);
    return result;
}

long CRle::UnpackDoubles(double* values, const char* packed, long length, long count)
{
    if (!CheckWidth("UnpackDoubles"))
        return 0;
    long size = ScratchSize(count);
    if (size == 0 || !values)
        return 0;
    unsigned char* scratch = NewScratch(size);
    if (!scratch)
        return 0;
    long fieldCount = 0;
    long unpacked
        = UnpackFields(reinterpret_cast<const unsigned char*>(packed), scratch, length, size, count, &fieldCount);
    long result = 0;
    // values is written only when the count matches, so a short or damaged stream leaves it as it
    // was.
    if (unpacked > 0 && fieldCount == count) {
        CBitStream fields;
        fields.InitStream(scratch, static_cast<unsigned long>(size));
        // Undoes the scaling of PackDoubles: 384 with 8 fraction bits gives 1.5 again.
        for (long i = 0; i < count; ++i)
            values[i] = std::ldexp(static_cast<double>(fields.ReadBits(m_width)), -m_fractionBits);
        result = 1;
    } else if (unpacked > 0) {
        xErrorf("CRle::UnpackDoubles: The data holds %ld of %ld values", fieldCount, count);
    }
    xFreeMem(scratch, __FILE__, __LINE__);
    return result;
}
