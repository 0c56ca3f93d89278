// The install builder's two converted copies: packed scripts and scrambled files.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/versions/FVersionBuild.h"
#include "corekit/CLzss.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xString.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xCrypt.h"
#include "corekit/xErrorf.h"
#include "corekit/xWholeFile.h"

namespace {

constexpr char kScriptHeader[] = "; script";
// The terminating zero is not counted, which gives 8.
constexpr unsigned long kScriptHeaderSize = sizeof(kScriptHeader) - 1;
// Four bytes of mark and two 32-bit lengths: 4 + 4 + 4.
constexpr unsigned long kPresHeaderSize = 12;

// Writes the lowest byte first whatever the machine's byte order: 0x00000104 becomes 04 01 00 00.
void PutLittleEndian(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lets a unique_ptr return the packed block through xFreeMem on every way out of LoadResFile.
struct TFreeMem {
    void operator()(char* block) const { xFreeMem(block, __FILE__, __LINE__); }
};

} // namespace

// The target is opened only after the script is read, checked and packed, so a bad source leaves
// an existing target untouched.
long LoadResFile(const char* target, const char* source)
{
    const char* op = "FVersion_BuildInstall::LoadResFile";
    unsigned long size = 0;
    if (!source || !xFileSize(source, &size))
        return xErrorf("%s: Unable to get filesize.", op);
    // A file of exactly 8 bytes is refused as well, since it would hold the header and no script.
    if (size <= kScriptHeaderSize)
        return xErrorf("%s: This file is to small to be a res file.", op);
    char header[kScriptHeaderSize + 1] = {};
    if (!xReadFile(source, header, kScriptHeaderSize))
        return xErrorf("%s: (ASCII RES) Unable to read header.", op);
    // Compares just the 8 header characters, ignoring case, so "; SCRIPT" passes too.
    if (xStrnicmp(header, kScriptHeader, static_cast<long>(kScriptHeaderSize)) != 0)
        return xErrorf("%s: This file is not a valid resfile (not any valid ascii header).", op);
    std::vector<char> text;
    try {
        text.resize(size);
    } catch (const std::bad_alloc&) {
        return xErrorf("%s: (ASCII RES) Unable to allocate memory.", op);
    }
    // Reads from the start again, so the header line is part of the text that is packed.
    if (!xReadFile(source, text.data(), size))
        return xErrorf("%s: (ASCII RES) Unable to read ascii data.", op);
    auto lzss = std::make_unique<CLzss>();
    // Goes in as the script's length and comes back as the packed length, so size must stay
    // separate for the second length field.
    unsigned long packedSize = size;
    std::unique_ptr<char, TFreeMem> packed(lzss->CompressBuffer(text.data(), &packedSize));
    if (!packed)
        return xErrorf("%s: (ASCII RES) Unable to pack data.", op);
    CFile file;
    if (!target || !file.Open(target, kFileWrite | kFileMakeDirs))
        return xErrorf("%s: (ASCII RES) Unable to open file.", op);
    uint8_t presHeader[kPresHeaderSize] = {'P', 'R', 'E', 'S'};
    PutLittleEndian(presHeader + 4, static_cast<uint32_t>(packedSize));
    PutLittleEndian(presHeader + 8, static_cast<uint32_t>(size));
    if (!file.Write(presHeader, kPresHeaderSize))
        return xErrorf("%s: (ASCII RES) Unable to write header.", op);
    // The flush is part of the test, so that a late write error is reported as a failure.
    if (!file.Write(packed.get(), packedSize) || !file.Flush())
        return xErrorf("%s: (ASCII RES) Unable to write data.", op);
    file.Close();
    return 1;
}

long FVersion_xCopyAndCryptFile(const char* target, const char* source)
{
    unsigned long size = 0;
    if (!source || !xFileSize(source, &size))
        return 0;
    std::vector<char> data;
    try {
        // Room for the trailer is reserved here, so the scrambling can work in place on one
        // buffer.
        data.resize(size + kScrambleTrailerSize);
    } catch (const std::bad_alloc&) {
        return xErrorf("FVersion_xCopyAndCryptFile: Out of memory.");
    }
    // An empty source is allowed and skips the read; its copy consists of the scrambled trailer
    // alone.
    if (size > 0 && !xReadFile(source, data.data(), size))
        return xErrorf("FVersion_xCopyAndCryptFile: xReadFile returned error.");
    // The trailer is added before the xDecrypt call, so it is scrambled in one run with the data.
    std::memcpy(data.data() + size, kScrambleTrailer, kScrambleTrailerSize);
    xDecrypt(data.data(), static_cast<unsigned long>(data.size()));
    CFile file;
    if (!target || !file.Open(target, kFileWrite | kFileMakeDirs))
        return xErrorf("FVersion_xCopyAndCryptFile: file.Open returned error.");
    if (!file.Write(data.data(), static_cast<unsigned long>(data.size())) || !file.Flush())
        return xErrorf("FVersion_xCopyAndCryptFile: file.Write returned error.");
    file.Close();
    return 1;
}
