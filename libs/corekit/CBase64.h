#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Base64 with the standard alphabet and '=' padding. The blocks it returns
// come from the framework allocator; the caller frees them with xFreeMem.

class CBase64 {
public:
    // Encodes into a new zero-terminated block; with lineBreaks set a carriage
    // return and line feed follow every 76 characters of output and the end of
    // the output. textLength receives the text's length (without the zero).
    // 1 on success, 0 when memory runs out.
    static int Encode(const unsigned char* data, unsigned long length, unsigned char*& text, unsigned long& textLength,
        int lineBreaks);
    // Decodes groups of four alphabet characters, skipping blanks, tabs,
    // carriage returns and line feeds; '=' ends the data. 1 on success with a
    // new block in data (dataLength bytes); 0 with data null when the text
    // holds any other character, a lone character is left over, or memory runs
    // out.
    static int Decode(const unsigned char* text, unsigned long length, unsigned char*& data, unsigned long& dataLength);
    // 1 for the 64 characters of the alphabet.
    static int IsBase64(int c);

    // Four characters for three bytes, and for the last one or two.
    static void Encode24Bits(const unsigned char* in, unsigned char* out);
    static void EncodeLastBits(const unsigned char* in, unsigned long count, unsigned char* out);
};

COREKIT_PUBLIC_END
