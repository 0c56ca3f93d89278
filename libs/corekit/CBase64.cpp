/*
 * Converts bytes to Base64 text and back. Both directions work in groups of three bytes and four
 * characters, with a shorter last group handled apart. Results go into a newly allocated block
 * that passes to the caller on success; on failure the output pointer is null and the length 0.
 */
#include "corekit/CBase64.h"

#include "corekit/CErrorBase.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xErrorf.h"

namespace {

const char s_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned long kLineChars = 76;
// Inputs are kept well below the size where the text length would overflow.
constexpr unsigned long kMaxLength = 0x40000000;

// Gives the six-bit value of a character, or -1 outside the alphabet; the padding sign '=' also
// yields -1.
int Value(int c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

int CBase64::IsBase64(int c)
{
    return Value(c) >= 0 ? 1 : 0;
}

// Splits 24 bits into four indexes of six bits, high bits first: the bytes of "abc" give 24, 22, 9
// and 35, hence "YWJj".
void CBase64::Encode24Bits(const unsigned char* in, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(s_alphabet[in[0] >> 2]);
    out[1] = static_cast<unsigned char>(s_alphabet[((in[0] & 0x03) << 4) | (in[1] >> 4)]);
    out[2] = static_cast<unsigned char>(s_alphabet[((in[1] & 0x0F) << 2) | (in[2] >> 6)]);
    out[3] = static_cast<unsigned char>(s_alphabet[in[2] & 0x3F]);
}

// count must be 1 or 2. Absent bytes are encoded as zero and their characters then replaced by
// padding, so "a" becomes "YQ==".
void CBase64::EncodeLastBits(const unsigned char* in, unsigned long count, unsigned char* out)
{
    unsigned char group[3] = { in[0], count > 1 ? in[1] : static_cast<unsigned char>(0), 0 };
    Encode24Bits(group, out);
    out[3] = '=';
    if (count < 2)
        out[2] = '=';
}

int CBase64::Encode(
    const unsigned char* data, unsigned long length, unsigned char*& text, unsigned long& textLength, int lineBreaks)
{
    text = nullptr;
    textLength = 0;
    if (length > kMaxLength || (!data && length > 0)) {
        xErrorf("CBase64::Encode: Invalid data of %lu bytes", length);
        return 0;
    }
    unsigned long chars = (length + 2) / 3 * 4;
    unsigned long size = chars + 1;
    // Room for a line end after each full line plus the closing one: 57 bytes make 76 characters,
    // two line ends and the terminator, 81 in all.
    if (lineBreaks)
        size += (chars / kLineChars + 1) * 2;
    auto* out = static_cast<unsigned char*>(xAllocMem(size, __FILE__, __LINE__));
    if (!out) {
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return 0;
    }
    unsigned long n = 0;
    unsigned long onLine = 0;
    for (unsigned long i = 0; i < length; i += 3) {
        if (length - i >= 3)
            Encode24Bits(data + i, out + n);
        else
            EncodeLastBits(data + i, length - i, out + n);
        n += 4;
        onLine += 4;
        // The equality test is enough because the line length is a multiple of four.
        if (lineBreaks && onLine == kLineChars) {
            out[n++] = '\r';
            out[n++] = '\n';
            onLine = 0;
        }
    }
    if (lineBreaks) {
        out[n++] = '\r';
        out[n++] = '\n';
    }
    out[n] = 0;
    text = out;
    // The length leaves out the terminating zero.
    textLength = n;
    return 1;
}

int CBase64::Decode(const unsigned char* text, unsigned long length, unsigned char*& data, unsigned long& dataLength)
{
    data = nullptr;
    dataLength = 0;
    if (length > kMaxLength || (!text && length > 0)) {
        xErrorf("CBase64::Decode: Invalid text of %lu characters", length);
        return 0;
    }
    // Three spare bytes cover an incomplete last group and keep the size above zero for empty
    // text.
    auto* out = static_cast<unsigned char*>(xAllocMem(length / 4 * 3 + 3, __FILE__, __LINE__));
    if (!out) {
        xError_Func(kErrOutOfMemory, nullptr, 0);
        return 0;
    }
    unsigned long n = 0;
    unsigned value = 0;
    int inGroup = 0;
    for (unsigned long i = 0; i < length; ++i) {
        int c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // Padding ends the data: nothing after it is examined, and it may be absent, so "YQ"
        // decodes like "YQ==".
        if (c == '=')
            break;
        int v = Value(c);
        if (v < 0) {
            xFreeMem(out, __FILE__, __LINE__);
            xErrorf("CBase64::Decode: Invalid character 0x%02x at %lu", static_cast<unsigned>(c), i);
            return 0;
        }
        value = (value << 6) | static_cast<unsigned>(v);
        if (++inGroup == 4) {
            out[n++] = static_cast<unsigned char>(value >> 16);
            out[n++] = static_cast<unsigned char>(value >> 8);
            out[n++] = static_cast<unsigned char>(value);
            value = 0;
            inGroup = 0;
        }
    }
    // A last group of two or three characters stands for one or two bytes.
    if (inGroup == 1) {
        // Six bits cannot fill a byte, so the whole text is refused.
        xFreeMem(out, __FILE__, __LINE__);
        xErrorf("CBase64::Decode: A single character is left over at the end");
        return 0;
    }
    if (inGroup == 2) {
        // Two characters hold 12 bits, of which the low four are dropped: "YQ" gives 24 * 64 + 16
        // = 1552, and 1552 >> 4 is 97, the letter "a".
        out[n++] = static_cast<unsigned char>(value >> 4);
    } else if (inGroup == 3) {
        // Three characters hold 18 bits: two bytes and two low bits that are dropped.
        out[n++] = static_cast<unsigned char>(value >> 10);
        out[n++] = static_cast<unsigned char>(value >> 2);
    }
    data = out;
    dataLength = n;
    return 1;
}
