/*
 * Unscrambles buffers by exclusive or with one key byte, and recognises scrambled data by
 * comparing its last bytes with the trailer, for a file by reading just those bytes.
 */
#include "corekit/xCrypt.h"

#include "corekit/ansi/CFile.h"

void xDecrypt(char* buffer, unsigned long length)
{
    if (!buffer)
        return;
    for (unsigned long i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(static_cast<uint8_t>(buffer[i]) ^ kScrambleKey);
}

long xIsCrypt(const void* data, unsigned long length)
{
    if (!data || length < kScrambleTrailerSize)
        return 0;
    const uint8_t* tail = static_cast<const uint8_t*>(data) + (length - kScrambleTrailerSize);
    for (unsigned long i = 0; i < kScrambleTrailerSize; ++i)
        if ((tail[i] ^ kScrambleKey) != static_cast<uint8_t>(kScrambleTrailer[i]))
            return 0;
    return 1;
}

long xIsFileCrypt(CFile* file)
{
    if (!file)
        return 0;
    // A window shorter than the trailer cannot hold one; looking anyway would
    // read bytes in front of the window.
    uint32_t size = 0;
    if (!file->GetSize(&size) || size < kScrambleTrailerSize)
        return 0;
    char tail[kScrambleTrailerSize];
    const bool read = file->Seek(-static_cast<long>(kScrambleTrailerSize), kSeekEnd)
        && file->Read(tail, kScrambleTrailerSize);
    // The rewind also runs after a failed seek or read, and the tail is examined only if it was
    // filled.
    file->Seek(0, kSeekStart);
    return read ? xIsCrypt(tail, kScrambleTrailerSize) : 0;
}
