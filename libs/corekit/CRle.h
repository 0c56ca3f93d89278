#pragma once
// Run-length packing of a sequence of fixed-width fields, and of fixed-point
// numbers through such fields; the games put their bet and pay tables into
// text messages this way (then through the uu codec).
//
// Packed form, over fields of W = integer bits + fraction bits (1 to 31):
//   single token: bit 0, then the W-bit value (one field);
//   run token:    bit 1, then 4 bits k, then the W-bit value (k + 1 fields);
// the last byte is padded with zero bits; the packed length in bytes bounds
// the stream (there is no count and no end mark). Fields themselves are
// stored bit-packed, W bits each, the last byte padded.

#include <cstdint>

class CRle {
public:
    CRle();

    // Sets the widths; records "RLE Bit count can't exceed 32!" and returns 0
    // when their sum is 32 or more (the widths are set regardless).
    long Init(long integerBits, long fractionBits);

    // Packs count fields read from the bit-packed input; returns the packed
    // length in bytes. The output must hold 1 + W bits per field plus a byte.
    long Pack(const unsigned char* fields, unsigned char* packed, long count);
    // Decodes the tokens of length packed bytes into bit-packed fields of at
    // most capacity bytes; returns the unpacked length in bytes. 0 with the
    // current error when the fields would not fit or a token is cut short.
    long Unpack(const unsigned char* packed, unsigned char* fields, long length, long capacity);

    // A value v becomes the W-bit field trunc(v * 2^fraction bits), low W bits
    // kept; only non-negative values below 2^integer bits survive.
    long PackDoubles(const double* values, char* packed, long count);
    // 1 when count values were read back, 0 when the data held fewer or was
    // damaged.
    long UnpackDoubles(double* values, const char* packed, long length, long count);

private:
    long CheckWidth(const char* operation) const;
    long UnpackFields(const unsigned char* packed, unsigned char* fields, long length, long capacity, long* fieldCount);
    // Bytes of the scratch buffer that holds count fields for the double forms.
    long ScratchSize(long count) const;

    int32_t m_fractionBits;
    int32_t m_integerBits;
    int32_t m_width;
};
