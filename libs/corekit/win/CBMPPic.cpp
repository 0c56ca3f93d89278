/*
 * Reads Windows bitmap files into a CBitmapBase and writes such bitmaps back as uncompressed BMP
 * files. The path overloads of Load and Save open a file and pass it to the CFile overloads, which
 * do the work. Load checks both headers, reads the colour table of an 8-bit picture, gets a pixel
 * buffer from Install and lets DecodeRle8 or DecodePlain fill it. The file has its bottom row
 * first and the buffer its top row, so the decoders turn the rows round, as does Save unless
 * kBmpSaveTopRowFirst applies.
 */
#include "corekit/win/CBMPPic.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmapBase.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/ansi/CPicReader.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xCrypt.h"

namespace {

constexpr uint16_t kBmpMagic = 0x4D42; // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kCompressNone = 0;
constexpr uint32_t kCompressRle8 = 1;

constexpr const char* kHeaderReadText = "BMP - Failed to read file header";
constexpr const char* kHeaderWriteText = "BMP - Failed to write the file header";
constexpr const char* kReadText = "Error reading file";

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, because a byte promoted to int and shifted by 24 could
// reach the sign bit. The bytes 28 00 00 00 (hex) give 40.
uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Lowest byte first: 1078, which is 0x436, is stored as 36 04 00 00.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The headers as they lie in the file (little-endian, unaligned).
struct TBmpHeader {
    uint16_t type;
    uint32_t fileSize;
    uint32_t dataOffset;
    uint32_t infoSize;
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t coloursUsed;
};

// Picks the fields out by byte offset, so neither struct packing nor the machine's byte order
// matters. The array references fix both lengths at compile time. The values are not checked here;
// that is left to Load.
TBmpHeader ParseHeader(const uint8_t (&file)[kFileHeaderSize], const uint8_t (&info)[kInfoHeaderSize])
{
    TBmpHeader h {};
    h.type = Get16(file);
    h.fileSize = Get32(file + 2);
    h.dataOffset = Get32(file + 10);
    h.infoSize = Get32(info);
    h.width = static_cast<int32_t>(Get32(info + 4));
    h.height = static_cast<int32_t>(Get32(info + 8));
    h.bitCount = Get16(info + 14);
    h.compression = Get32(info + 16);
    h.coloursUsed = Get32(info + 32);
    return h;
}

// The channel description of each depth, as the pixels lie in the file.
// 16 bits: the 5-5-5 words of plain BMP files; 24 and 32 bits: blue, green,
// red (and an unused byte) in memory order.
struct TLayout {
    int32_t bits[4];   // red, green, blue, alpha
    int32_t shifts[4]; // red, green, blue, alpha
};

TLayout LayoutOf(int depth)
{
    switch (depth) {
    case 16:
        return { { 5, 5, 5, 0 }, { 10, 5, 0, 0 } };
    // The shifts count from the pixel's last byte: with blue, green, red and an unused byte in
    // memory, blue comes first and has shift 24, red has 8. At 24 bits the same order gives blue
    // 16, green 8 and red 0.
    case 32:
        return { { 8, 8, 8, 0 }, { 8, 16, 24, 0 } };
    default:
        return { { 8, 8, 8, 0 }, { 0, 8, 16, 0 } };
    }
}

// Gives the bitmap a fresh buffer for the picture and describes it, so that
// a bitmap left by a failed load is still consistent with its buffer.
bool Install(CBitmapBase* bitmap, uint32_t width, uint32_t height, int depth, uint32_t rowLength)
{
    // The new buffer is obtained before the old one is freed, so a bitmap keeps its earlier pixels
    // and measurements when memory runs out.
    const unsigned long bytes = static_cast<unsigned long>(rowLength) * height;
    auto* pixels = static_cast<uint8_t*>(xAllocMem(bytes, __FILE__, __LINE__));
    if (!pixels)
        return false;
    // Run-length data may jump over pixels and a read may stop halfway; whatever is not filled
    // stays 0.
    std::memset(pixels, 0, bytes);
    if (bitmap->data)
        xFreeMem(bitmap->data, __FILE__, __LINE__);
    bitmap->data = pixels;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->depth = depth;
    bitmap->bytesPerPixel = depth / 8;
    // Rows lie in memory without the file's padding: a 24-bit picture 5 pixels wide has a pitch of
    // 15, though its row takes 16 bytes in the file.
    bitmap->pitch = static_cast<int32_t>(rowLength);
    const TLayout layout = LayoutOf(depth);
    bitmap->redBits = layout.bits[0];
    bitmap->greenBits = layout.bits[1];
    bitmap->blueBits = layout.bits[2];
    bitmap->alphaBits = layout.bits[3];
    bitmap->redShift = layout.shifts[0];
    bitmap->greenShift = layout.shifts[1];
    bitmap->blueShift = layout.shifts[2];
    bitmap->alphaShift = layout.shifts[3];
    bitmap->changed = 1;
    // Right and bottom are inclusive, so 640 by 480 gives 0, 0, 639, 479.
    bitmap->clip.Set(0, 0, static_cast<long>(width) - 1, static_cast<long>(height) - 1);
    bitmap->screenFormat = 0;
    return true;
}

// Run-length 8-bit pixels, bottom row first. Whatever the stream places
// outside the picture is dropped.
bool DecodeRle8(CPicReader& in, CBitmapBase* bitmap)
{
    // Works through byte pairs until the end code. A first byte above 0 repeats the second byte
    // that many times; after a first byte of 0 the second is a code: 0 ends the row, 1 ends the
    // picture, 2 moves the position, and 3 to 255 count the literal pixels that follow. Data that
    // runs out before code 1 is a failure. Width serves as the row stride because the depth is 8
    // here.
    const uint32_t width = bitmap->width;
    const uint32_t height = bitmap->height;
    uint32_t row = 0; // counted from the bottom
    uint32_t column = 0;
    // Writes only what fits in the row, but advances the column by the full count up to width. At
    // width 10 and column 8, a run of 5 writes 2 pixels and leaves the column at 10, where further
    // pixels are dropped until a row end sets it back to 0.
    auto put = [&](const uint8_t* bytes, uint32_t count, bool repeat) {
        if (row < height && column < width) {
            uint32_t n = std::min(count, width - column);
            uint8_t* to = bitmap->data + static_cast<size_t>(height - 1 - row) * width + column;
            if (repeat)
                std::memset(to, bytes[0], n);
            else
                std::memcpy(to, bytes, n);
        }
        column = std::min(column + count, width);
    };
    for (;;) {
        uint8_t pair[2];
        if (!in.Read(pair, 2))
            return false;
        if (pair[0] > 0) {
            put(&pair[1], pair[0], true);
            continue;
        }
        switch (pair[1]) {
        case 0:
            // Held at height, a row that put refuses, so surplus row ends cannot carry the
            // position out of the buffer.
            row = std::min(row + 1, height);
            column = 0;
            break;
        case 1:
            return true;
        case 2: {
            uint8_t delta[2];
            if (!in.Read(delta, 2))
                return false;
            // A move goes right and up from the current position; unlike a row end it does not
            // return the column to 0.
            column = std::min(column + delta[0], width);
            row = std::min(row + delta[1], height);
            break;
        }
        // Literals fill an even number of bytes in the stream: 5 pixels are read as 6 bytes, of
        // which 5 are stored. The largest count, 255, reads 256 bytes and exactly fills the array.
        default: {
            uint8_t literal[256];
            const uint32_t n = pair[1];
            if (!in.Read(literal, n + (n & 1)))
                return false;
            put(literal, n, false);
            break;
        }
        }
    }
}

bool DecodePlain(CPicReader& in, CBitmapBase* bitmap, uint32_t rowLength)
{
    // The outer remainder turns 4 into 0 for rows that need no padding: a length of 15 gives 1, a
    // length of 16 gives 0.
    const uint32_t padding = (4 - rowLength % 4) % 4;
    for (uint32_t row = 0; row < bitmap->height; ++row) {
        // The file's first row belongs at the bottom: with a height of 3 the rows land at 2, 1 and
        // 0.
        uint8_t* to = bitmap->data + static_cast<size_t>(bitmap->height - 1 - row) * rowLength;
        if (!in.Read(to, rowLength))
            return false;
        // The last row's padding may be missing from the file.
        if (row + 1 < bitmap->height && !in.Skip(padding))
            return false;
    }
    return true;
}

} // namespace

CBMPPic::CBMPPic()
    : CPicType("BMP - No error")
{
}

long CBMPPic::IsType(const char* /*path*/, const char* extension)
{
    // Only the extension decides, in upper or lower case; the contents are not looked at, and a
    // null extension gives 0.
    return extension && strcasecmp(extension, "bmp") == 0 ? 1 : 0;
}

long CBMPPic::GetDesc(const char** extension, const char** description)
{
    if (extension)
        *extension = "bmp";
    if (description)
        *description = "Windows Bitmap";
    return 1;
}

long CBMPPic::Load(const char* path, CBitmapBase* bitmap, void* parameter)
{
    CFile file;
    if (!file.Open(path, kFileRead | kFileLittleEndian))
        return SetErrorf("BMP - Unable to open \"%s\"", path ? path : "");
    // The result is held back so that the file is closed after a failed load too.
    long result = Load(&file, bitmap, parameter);
    file.Close();
    return result;
}

long CBMPPic::Load(CFile* file, CBitmapBase* bitmap, void* /*parameter*/)
{
    if (glb && glb->loadDataCallback)
        glb->loadDataCallback();
    if (!file || !bitmap)
        return SetError(kHeaderReadText, 0);
    // This has to be known before the first read, because the reader is told at Begin how to treat
    // the bytes, headers included.
    m_scrambled = xIsFileCrypt(file) ? 1 : 0;

    CPicReader in;
    uint8_t fileHeader[kFileHeaderSize];
    uint8_t infoHeader[kInfoHeaderSize];
    if (!in.Begin(file, m_scrambled != 0) || !in.Read(fileHeader, sizeof(fileHeader)))
        return SetError(kHeaderReadText, 0);
    if (!in.Read(infoHeader, sizeof(infoHeader)))
        return SetError(kHeaderReadText, 0);
    // Until the palette is replaced further down, nothing in the bitmap changes, so a refused
    // header or an unreadable colour table leaves the earlier picture whole.
    const TBmpHeader h = ParseHeader(fileHeader, infoHeader);

    if (h.type != kBmpMagic)
        return SetError("BMP - Not a (windows) bitmap file", 0);
    if (h.infoSize == kCoreHeaderSize)
        return SetError("BMP - Unsupported bitmap file format. (BITMAPCOREHEADER)", 0);
    if (h.infoSize != kInfoHeaderSize)
        return SetError("BMP - Unsupported bitmap file format.", 0);
    if (h.bitCount < 8)
        return SetError("BMP - Unsupported number of colors (<256)", 0);
    if (h.compression != kCompressNone && h.compression != kCompressRle8)
        return SetError("BMP - There is no support for compressed bitmaps which aren't 8bit", 0);
    if (h.compression == kCompressRle8 && h.bitCount != 8)
        return SetError("BMP - There is no support for compressed bitmaps which aren't 8bit", 0);
    if (h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
        return SetErrorf("BMP - Unsupported number of bits per pixel (%u)", static_cast<unsigned>(h.bitCount));
    // The sign has to be tested before the height is turned into an unsigned number, where -480
    // would become more than four thousand million.
    if (h.height < 0)
        return SetError("BMP - Top-down bitmaps are not supported", 0);
    if (h.width <= 0 || h.height == 0)
        return SetErrorf("BMP - Bad picture size %ldx%ld", static_cast<long>(h.width), static_cast<long>(h.height));
    const uint32_t width = static_cast<uint32_t>(h.width);
    const uint32_t height = static_cast<uint32_t>(h.height);
    // Both sizes come straight from the file, so their product is limited before any memory is
    // sized by it. The multiplication needs no row length yet, only pixels.
    if (static_cast<unsigned long>(width) * height > kPicMaxPixels)
        return SetErrorf("BMP - Picture too large (%lux%lu)", static_cast<unsigned long>(width),
            static_cast<unsigned long>(height));

    const int depth = h.bitCount;
    CPalette* palette = nullptr;
    if (depth == 8) {
        // A count of 0 stands for the full 256, and larger counts are cut to 256 so that the read
        // cannot overrun the table. A header that gives 16 has 64 bytes read.
        const uint32_t count = h.coloursUsed == 0 ? 256 : std::min<uint32_t>(h.coloursUsed, 256);
        uint8_t table[256 * 4];
        if (!in.Read(table, count * 4))
            return SetError("BMP - Failed to read colortable", 0);
        palette = XNEW((std::nothrow) CPalette());
        if (!palette)
            return SetError("Out of memory", 0);
        // The file stores blue, green, red and an unused byte, hence the offsets 2, 1, 0. Entries
        // from count upwards keep what the constructor gave them.
        for (uint32_t i = 0; i < count; ++i)
            palette->entries[i].Set(table[4 * i + 2], table[4 * i + 1], table[4 * i], 255);
    }
    // Loading replaces the bitmap's earlier palette (direct pictures have none).
    delete bitmap->palette;
    bitmap->palette = palette;
    bitmap->kind = depth == 8 ? kBitmapIndexed : kBitmapDirect;

    // The pixels are found by the header's offset and not assumed to follow the colour table
    // directly, since other bytes may lie between.
    if (!in.SeekTo(h.dataOffset))
        return SetError(kReadText, 0);
    const uint32_t rowLength = static_cast<uint32_t>(depth / 8) * width;
    if (h.compression == kCompressNone) {
        // Refuse a file too short for its rows before making room for them.
        const uint64_t padded = (static_cast<uint64_t>(rowLength) + 3) & ~uint64_t(3);
        // The last row counts without padding, in step with DecodePlain: 3 rows of 15 bytes need 2
        // * 16 + 15 = 47. Run-length data has no length known beforehand, so DecodeRle8 notices
        // the end by itself.
        if (static_cast<uint64_t>(in.Left()) < padded * (height - 1) + rowLength)
            return SetError(kReadText, 0);
    }
    if (!Install(bitmap, width, height, depth, rowLength))
        return SetError("Out of memory", 0);

    const bool read = h.compression == kCompressRle8 ? DecodeRle8(in, bitmap) : DecodePlain(in, bitmap, rowLength);
    if (!read)
        return SetError(kReadText, 0);
    return 1;
}

long CBMPPic::Save(const char* path, CBitmapBase* bitmap, void* parameter, CRect* part, long flags)
{
    CFile file;
    if (!file.Open(path, kFileWrite | kFileMakeDirs | kFileLittleEndian))
        return SetError("BMP - Unable to open file", 0);
    long result = Save(&file, bitmap, parameter, part, flags);
    file.Close();
    return result;
}

// Writes the file header with its offset and size still 0, then the information header, colour
// table and rows, and at the end returns to the start to write the file header again. Both numbers
// are taken from the file position, so the picture has to begin at position 0. An 8-bit picture
// has its rows at 14 + 40 + 1024 = 1078.
long CBMPPic::Save(CFile* file, CBitmapBase* bitmap, void* /*parameter*/, CRect* part, long flags)
{
    if (part)
        return SetError("BMP - Feature isnt implemented yet", 0);
    if (!file || !bitmap || !bitmap->data || bitmap->width == 0 || bitmap->height == 0)
        return SetError("BMP - Bitmap has no pixels", 0);
    const int depth = bitmap->depth;
    if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return SetErrorf("BMP - Unsupported bitmap depth (%d)", depth);
    if (depth == 8 && !bitmap->palette)
        return SetError("BMP - Bitmap has no palette", 0);
    const uint32_t width = bitmap->width;
    const uint32_t height = bitmap->height;
    const uint32_t bpp = static_cast<uint32_t>(depth / 8);
    // The pitch may be larger than the pixels of a row need, but a smaller one would make the row
    // copy below read into the next row.
    if (bitmap->pitch < 0 || static_cast<uint64_t>(bitmap->pitch) < static_cast<uint64_t>(width) * bpp)
        return SetError("BMP - Bitmap has no pixels", 0);

    // Fields not set below stay 0, which means no compression and, for 8 bits, the full 256
    // colours, just as Load reads them.
    uint8_t fileHeader[kFileHeaderSize] = {};
    uint8_t infoHeader[kInfoHeaderSize] = {};
    Put16(fileHeader, kBmpMagic);
    Put32(infoHeader, kInfoHeaderSize);
    Put32(infoHeader + 4, width);
    Put32(infoHeader + 8, height);
    Put16(infoHeader + 12, 1);
    Put16(infoHeader + 14, static_cast<uint32_t>(depth));
    if (!file->Write(fileHeader, sizeof(fileHeader)) || !file->Write(infoHeader, sizeof(infoHeader)))
        return SetError(kHeaderWriteText, 0);

    if (depth == 8) {
        uint8_t table[256 * 4];
        for (int i = 0; i < 256; ++i) {
            const TRGBA& c = bitmap->palette->entries[i];
            table[4 * i] = c.b;
            table[4 * i + 1] = c.g;
            table[4 * i + 2] = c.r;
            table[4 * i + 3] = 0;
        }
        if (!file->Write(table, sizeof(table)))
            return SetError(kHeaderWriteText, 0);
    }
    uint32_t offset = 0;
    if (!file->GetPos(&offset, 0))
        return SetError(kHeaderWriteText, 0);
    Put32(fileHeader + 10, offset);

    const uint32_t rowLength = width * bpp;
    const uint32_t padding = (4 - rowLength % 4) % 4;
    // Shifts of 16, 8 and 0 mean that red lies first in memory, the reverse of the file's order,
    // so such pixels have their outer bytes swapped. Other bitmaps are copied byte for byte, and
    // for them the top-row-first flag has no effect.
    const bool redFirst = depth == 24 && bitmap->redShift == 16 && bitmap->greenShift == 8 && bitmap->blueShift == 0;
    const bool topFirst = redFirst && (flags & kBmpSaveTopRowFirst);
    // One row with its padding is put together here, so each row goes out in a single write.
    uint8_t* row = static_cast<uint8_t*>(xAllocMem(rowLength + padding, __FILE__, __LINE__));
    if (!row)
        return SetError("Out of memory", 0);
    bool written = true;
    // A failed write ends the loop instead of returning, so that the row buffer is freed before
    // the error is reported.
    for (uint32_t i = 0; i < height && written; ++i) {
        const uint32_t y = topFirst ? i : height - 1 - i;
        const uint8_t* from = bitmap->data + static_cast<size_t>(y) * static_cast<uint32_t>(bitmap->pitch);
        if (redFirst) {
            for (uint32_t x = 0; x < width; ++x) {
                row[3 * x] = from[3 * x + 2];
                row[3 * x + 1] = from[3 * x + 1];
                row[3 * x + 2] = from[3 * x];
            }
        } else {
            std::memcpy(row, from, rowLength);
        }
        std::memset(row + rowLength, 0, padding);
        written = file->Write(row, rowLength + padding) != 0;
    }
    xFreeMem(row, __FILE__, __LINE__);
    if (!written)
        return SetError("BMP - Failed to write the picture data", 0);

    uint32_t size = 0;
    if (!file->GetPos(&size, 0))
        return SetError(kHeaderWriteText, 0);
    Put32(fileHeader + 2, size);
    if (!file->Seek(0, kSeekStart) || !file->Write(fileHeader, sizeof(fileHeader)))
        return SetError(kHeaderWriteText, 0);
    return 1;
}
