#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Run-length packing of a sequence of fixed-width fields, and of fixed-point
// numbers through such fields; the games put their bet and pay tables into
// text messages this way (then through the uu codec).
//
// Packed form, over fields of W = integer bits + fraction bits (1 to 31):
//   single token: bit 0, then the W-bit value (one field);
//   run token:    bit 1, then 4 bits k, then the W-bit value (k + 1 fields);
// the packed length in bytes bounds the stream (there is no count). Fields
// themselves are stored bit-packed, W bits each, the last byte padded.
//
// The end of the stream: the bits after the last token fill the last byte.
// Padding of zero bits that is long enough to read as a single token (1 + W
// bits or more, possible for W up to 6) would give one field too many, so
// Pack starts such padding with a one bit instead: a run token that does not
// fit into what is left, or, where it fits (W up to 2), a run token with
// k = 0, which the packer never writes otherwise. The reader stops at a
// token that begins in the last byte and does not fit, and at a k = 0 run
// token there; a token that does not fit while a whole byte or more is left
// means the data was cut short. Where the caller knows how many fields to
// expect (UnpackDoubles), decoding stops at that count.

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
    // current error when the fields would not fit or the data is cut short.
    long Unpack(const unsigned char* packed, unsigned char* fields, long length, long capacity);

    // A value v becomes the W-bit field trunc(v * 2^fraction bits), low W bits
    // kept; only non-negative values below 2^integer bits survive.
    long PackDoubles(const double* values, char* packed, long count);
    // 1 when count values were read back, 0 when the data held fewer or was
    // damaged.
    long UnpackDoubles(double* values, const char* packed, long length, long count);

private:
    long CheckWidth(const char* operation) const;
    // Decodes at most maxFields fields (all of them when maxFields < 0);
    // *fieldCount gets how many were decoded.
    long UnpackFields(const unsigned char* packed, unsigned char* fields, long length, long capacity, long maxFields,
        long* fieldCount);
    // Bytes of the scratch buffer that holds count fields for the double forms.
    long ScratchSize(long count) const;

    int32_t m_fractionBits;
    int32_t m_integerBits;
    int32_t m_width;
};

COREKIT_PUBLIC_END
