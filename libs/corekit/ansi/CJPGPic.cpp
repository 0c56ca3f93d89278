/*
 * Loads baseline JPEG pictures into a 24-bit bitmap. Decode walks the marker segments through m_in
 * and gathers tables, frame and scan header; SetUp then checks them, creates the bitmap, derives
 * the decoding tables and reads the rest of the file into m_data. DecodePicture alternates
 * DecodeMcuRow, which fills one MCU row of component samples, with WriteRows, which turns them
 * into pixels; the sample buffers are reused for the next row, so this order is fixed. Load calls
 * Free before and after, which also gives back the range table shared through glb. Once decoding
 * starts, damaged data no longer fails the load.
 */
#include "corekit/ansi/CJPGPic.h"

#include <strings.h>

#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmapBase.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xCrypt.h"

namespace {

constexpr const char* kBaselineOnlyText = "Unhandle jpeg format. We only support baseline jpegs!";
constexpr const char* kEndOfFileText = "JPG - Unexpected end of file";

// Markers.
constexpr int kSOF0 = 0xC0;
constexpr int kDHT = 0xC4;
constexpr int kJPG = 0xC8;
constexpr int kRST0 = 0xD0;
constexpr int kSOI = 0xD8;
constexpr int kEOI = 0xD9;
constexpr int kSOS = 0xDA;
constexpr int kDQT = 0xDB;
constexpr int kDNL = 0xDC;
constexpr int kDRI = 0xDD;
constexpr int kTEM = 0x01;

// Frame types other than baseline, and arithmetic conditioning.
bool IsOtherFrame(int marker)
{
    // C4 and C8 lie inside the range but are no frames: C4 goes on to ReadHuffmanTables, and C8 is
    // skipped by its length like an unknown segment.
    return marker >= 0xC1 && marker <= 0xCF && marker != kDHT && marker != kJPG;
}

// Markers that stand alone, without a length.
bool IsStandalone(int marker)
{
    // The range D0 to D8 takes in the eight restart markers and the start of image. The end of
    // image, D9, is left out; Decode tests for it before it asks for a table segment.
    return marker == kTEM || (marker >= kRST0 && marker <= kSOI);
}

// The range-limit table: 256 zeros, the identity, 384 bytes 255, 384 zeros
// and 0..127. Samples are looked up from the identity part; the transform's
// output, which wraps around in 10 bits, from 128 past it.
constexpr int kRangeTableSize = 1408;
constexpr int kRangeIdentity = 256;

// Transform output v is looked up at index 384 + (v & 1023). So 0 gives 128, 200 reads entry 584
// and is clamped to 255, and -1 wraps to 1023, reads entry 1407 and gives 127.
void FillRangeTable(uint8_t* table)
{
    std::memset(table, 0, 256);
    for (int i = 0; i < 256; ++i)
        table[256 + i] = static_cast<uint8_t>(i);
    std::memset(table + 512, 255, 384);
    std::memset(table + 896, 0, 384);
    for (int i = 0; i < 128; ++i)
        table[1280 + i] = static_cast<uint8_t>(i);
}

// Returns null when the allocation fails, so callers test the result before use.
uint8_t* NewZeroed(unsigned long bytes)
{
    auto* p = static_cast<uint8_t*>(xAllocMem(bytes, __FILE__, __LINE__));
    if (p)
        std::memset(p, 0, bytes);
    return p;
}

// Nulls the caller's pointer as well, so Free can run before and after a load without releasing a
// block twice.
void FreeBlock(uint8_t*& p)
{
    if (p)
        xFreeMem(p, __FILE__, __LINE__);
    p = nullptr;
}

// Upsampling by plain replication of each sample `factor` times.
void UpsampleAny(const uint8_t* in, uint8_t* out, uint32_t width, int factor)
{
    // The inner loop also stops at the width, so a last group may be cut: width 5 with factor 3
    // turns samples a, b into a a a b b.
    uint32_t x = 0;
    while (x < width) {
        const uint8_t s = *in++;
        for (int k = 0; k < factor && x < width; ++k)
            out[x++] = s;
    }
}

// Eight bytes of the coded data as one big-endian word.
inline uint64_t LoadBigEndian64(const uint8_t* p)
{
    // The copy allows p to have any alignment. The swap counts on a little-endian machine and puts
    // the first file byte into the top eight bits, where decoding starts.
    uint64_t w;
    std::memcpy(&w, p, 8);
    return __builtin_bswap64(w);
}

// Whether any byte of w is 0xFF (a marker or a stuffed zero follows it).
inline bool HasByteFF(uint64_t w)
{
    // The usual test for a zero byte, applied to ~w. A byte FF inverts to 00, the subtraction
    // makes it FF, and the top bit survives both masks; a byte FE inverts to 01, becomes 00 and
    // gives no hit.
    const uint64_t inverted = ~w;
    return ((inverted - 0x0101010101010101ull) & w & 0x8080808080808080ull) != 0;
}

} // namespace

CJPGPic::CJPGPic()
    : CPicType("JPG - No error")
{
}

CJPGPic::~CJPGPic()
{
    Free();
}

long CJPGPic::IsType(const char* /*path*/, const char* extension)
{
    return extension && strcasecmp(extension, "jpg") == 0 ? 1 : 0;
}

long CJPGPic::GetDesc(const char** extension, const char** description)
{
    if (extension)
        *extension = "jpg";
    if (description)
        *description = "JPEG";
    return 1;
}

long CJPGPic::Save(CFile* /*file*/, CBitmapBase* /*bitmap*/, void* /*parameter*/, CRect* /*part*/, long /*flags*/)
{
    return SetError("JPG - Save function not yet implemented", 0);
}

long CJPGPic::Save(const char* /*path*/, CBitmapBase* /*bitmap*/, void* /*parameter*/, CRect* /*part*/, long /*flags*/)
{
    return SetError("JPG - Save function not yet implemented", 0);
}

long CJPGPic::Load(const char* path, CBitmapBase* bitmap, void* parameter)
{
    CFile file;
    if (!file.Open(path, kFileRead | kFileBigEndian))
        return SetErrorf("JPG - Unable to open \"%s\"", path ? path : "");
    m_scrambled = 0;
    long result = Load(&file, bitmap, parameter);
    file.Close();
    return result;
}

// The file and the bitmap are borrowed for this call only: Free drops both pointers at the end,
// and closing the file stays with the caller.
long CJPGPic::Load(CFile* file, CBitmapBase* bitmap, void* /*parameter*/)
{
    if (glb && glb->loadDataCallback)
        glb->loadDataCallback();
    // Nothing of an earlier file carries over: tables come from this one.
    Free();
    if (!file || !bitmap)
        return Fail(kEndOfFileText);
    // The flag is handed to m_in.Begin. Headers and coded data are both read through m_in, so no
    // later step has to look at it.
    m_scrambled = xIsFileCrypt(file) ? 1 : 0;
    m_file = file;
    m_bitmap = bitmap;
    long result = Decode();
    Free();
    return result;
}

// Returns the object to its empty state and may be called repeatedly. The blocks go before
// m_components is cleared, which would lose their addresses. The pixels stay, since they belong to
// the bitmap.
long CJPGPic::Free()
{
    for (int i = 0; i < 4; ++i) {
        delete m_dcDerived[i];
        delete m_acDerived[i];
        m_dcDerived[i] = m_acDerived[i] = nullptr;
    }
    for (TComponent& c : m_components) {
        FreeBlock(c.samples);
        FreeBlock(c.upsampled);
    }
    FreeBlock(m_data);
    m_dataEnd = nullptr;
    m_hasWaiting = false;
    std::memset(m_quant, 0, sizeof(m_quant));
    std::memset(m_dcTables, 0, sizeof(m_dcTables));
    std::memset(m_acTables, 0, sizeof(m_acTables));
    std::memset(static_cast<void*>(m_components), 0, sizeof(m_components));
    m_componentCount = 0;
    m_scanCount = 0;
    m_file = nullptr;
    m_bitmap = nullptr;
    ReleaseRangeTable();
    return 1;
}

long CJPGPic::Fail(const char* text)
{
    return SetError(text, 0);
}

// The first loader allocates and fills the table, later ones only raise jpegUsers. m_usesRange
// records this object's share, so a second call does not count twice; it stays false on failure,
// which is what Decode tests.
void CJPGPic::AcquireRangeTable()
{
    if (m_usesRange || !glb)
        return;
    if (!glb->jpegRangeTable) {
        glb->jpegRangeTable = static_cast<uint8_t*>(xAllocMem(kRangeTableSize, __FILE__, __LINE__));
        if (!glb->jpegRangeTable)
            return;
        FillRangeTable(glb->jpegRangeTable);
        glb->jpegRangeCentre = glb->jpegRangeTable + kRangeIdentity;
        glb->jpegUsers = 0;
    }
    ++glb->jpegUsers;
    m_usesRange = true;
    m_range = glb->jpegRangeCentre;
}

// Gives back this object's share once, however often Free runs; the loader that brings the count
// to 0 frees the table.
void CJPGPic::ReleaseRangeTable()
{
    if (!m_usesRange)
        return;
    m_usesRange = false;
    m_range = nullptr;
    if (glb && --glb->jpegUsers <= 0 && glb->jpegRangeTable) {
        xFreeMem(glb->jpegRangeTable, __FILE__, __LINE__);
        glb->jpegRangeTable = nullptr;
        glb->jpegRangeCentre = nullptr;
        glb->jpegUsers = 0;
    }
}

bool CJPGPic::ReadByte(uint32_t* value)
{
    uint8_t b = 0;
    if (!m_in.ReadByte(&b))
        return false;
    *value = b;
    return true;
}

bool CJPGPic::ReadWord(uint32_t* value)
{
    uint8_t b[2];
    if (!m_in.Read(b, 2))
        return false;
    *value = (static_cast<uint32_t>(b[0]) << 8) | b[1];
    return true;
}

// A segment's length includes its own two bytes. With a minimum of 2 or more, callers can subtract
// what they have read without the unsigned value wrapping.
long CJPGPic::ReadSegmentLength(uint32_t minimum, uint32_t* length)
{
    if (!ReadWord(length))
        return Fail(kEndOfFileText);
    if (*length < minimum)
        return Fail("JPG - Bad segment length");
    return 1;
}

// Leaves the reader just behind the marker code. Bytes before the marker are passed over, repeated
// FF bytes are fill, and FF 00 is no marker: 12 FF 00 FF FF C4 yields C4. False means that the
// data ran out.
bool CJPGPic::NextMarker(int* code)
{
    for (;;) {
        uint8_t b = 0;
        do {
            if (!m_in.ReadByte(&b))
                return false;
        } while (b != 0xFF);
        do {
            if (!m_in.ReadByte(&b))
                return false;
        } while (b == 0xFF);
        if (b != 0) {
            *code = b;
            return true;
        }
    }
}

long CJPGPic::Decode()
{
    if (!m_in.Begin(m_file, m_scrambled != 0))
        return Fail(kEndOfFileText);
    uint32_t word = 0;
    if (!ReadWord(&word) || (word & 0xFF) != kSOI)
        return Fail("JPG - Not a JPEG file (no start of image)");
    AcquireRangeTable();
    // This also settles that glb exists; the steps below use its order table and callback pointer
    // without testing it again.
    if (!m_usesRange)
        return Fail("Out of memory");
    // The height is cleared before any segment is read, because a DNL segment may set it ahead of
    // the frame header. 0 stands for not yet known.
    m_height = m_width = 0;
    m_restartInterval = 0;
    m_pendingMarker = 0;
    m_scans = 0;
    m_endOfData = false;
    if (!ReadJfifHeader())
        return 0;

    int marker = 0;
    // Tables may stand before the frame header and between it and the scan. Both loops hand them
    // to ReadTableSegment, and a later table replaces an earlier one of the same number.
    for (;;) {
        if (!NextMarker(&marker))
            return Fail(kEndOfFileText);
        if (marker == kSOF0)
            break;
        if (IsOtherFrame(marker))
            return Fail(kBaselineOnlyText);
        if (marker == kEOI)
            return Fail("JPG - No picture before the end of the file");
        if (!ReadTableSegment(marker))
            return 0;
    }
    if (!ReadFrame())
        return 0;
    for (;;) {
        if (!NextMarker(&marker))
            return Fail(kEndOfFileText);
        if (marker == kSOS)
            break;
        if (marker == kSOF0 || IsOtherFrame(marker) || marker == kEOI)
            return Fail("JPG - No scan after the frame header");
        if (!ReadTableSegment(marker))
            return 0;
    }
    // SetUp has to wait for the scan header, which tells which components and Huffman tables are
    // in use. It also moves the remaining file data into memory.
    if (!ReadScan() || !SetUp())
        return 0;
    // Nothing from here on reports failure: where the coded data ends early or breaks off at a
    // marker, zero bits are decoded and the load still returns 1.
    DecodePicture();
    return 1;
}

long CJPGPic::ReadJfifHeader()
{
    constexpr const char* kNoJfif = "JPG - No JFIF header";
    int marker = 0;
    uint32_t length = 0;
    // Eight bytes hold the length field and the six compared below: the four letters with their
    // closing zero, then a major version of 1. A length of 16 leaves 8 bytes to skip.
    if (!NextMarker(&marker) || (marker & 1) || !ReadWord(&length) || length < 8)
        return Fail(kNoJfif);
    uint8_t id[6];
    if (!m_in.Read(id, 6) || std::memcmp(id, "JFIF", 5) != 0 || id[5] != 1)
        return Fail(kNoJfif);
    if (!m_in.Skip(length - 8))
        return Fail(kEndOfFileText);
    return 1;
}

long CJPGPic::ReadTableSegment(int marker)
{
    switch (marker) {
    case kDHT:
        return ReadHuffmanTables();
    case kDQT:
        return ReadQuantTables();
    case kDRI:
        return ReadRestartInterval();
    case kDNL:
        return ReadLineCount();
    default:
        // A standalone marker has no length field; reading one would swallow the bytes of the next
        // marker. Other unknown segments are stepped over by their length.
        if (IsStandalone(marker))
            return 1;
        return SkipSegment();
    }
}

long CJPGPic::SkipSegment()
{
    uint32_t length = 0;
    if (!ReadSegmentLength(2, &length))
        return 0;
    if (!m_in.Skip(length - 2))
        return Fail(kEndOfFileText);
    return 1;
}

// One segment can carry several tables, each made of a class and number byte, 16 counts of codes
// by length, and the symbols. They are only stored here; SetUp derives the decoding tables for
// those the scan uses.
long CJPGPic::ReadHuffmanTables()
{
    uint32_t length = 0;
    if (!ReadSegmentLength(2, &length))
        return 0;
    uint32_t left = length - 2;
    while (left > 0) {
        uint32_t which = 0;
        uint8_t counts[16];
        // 17 is the leading byte plus the 16 counts. As the remaining length is unsigned, this
        // test and the one on the total must come before the subtractions, or a short segment
        // would wrap and keep the loop going.
        if (left < 17)
            return Fail("JPG - Bad Huffman table");
        if (!ReadByte(&which) || !m_in.Read(counts, 16))
            return Fail(kEndOfFileText);
        left -= 17;
        uint32_t total = 0;
        for (uint8_t c : counts)
            total += c;
        // More than 256 codes would overrun the work arrays in BuildDerived, which have room for
        // 256 and a closing entry.
        if ((which & 0x0F) > 3 || total > 256 || total > left)
            return Fail("JPG - Bad Huffman table");
        // Bit 4 chooses AC over DC: 0x11 is AC table 1, 0x01 is DC table 1.
        THuffTable& table = (which & 0x10) ? m_acTables[which & 0x0F] : m_dcTables[which & 0x0F];
        std::memset(&table, 0, sizeof(table));
        std::memcpy(table.counts, counts, 16);
        if (!m_in.Read(table.symbols, total))
            return Fail(kEndOfFileText);
        table.defined = true;
        left -= total;
    }
    return 1;
}

long CJPGPic::ReadQuantTables()
{
    uint32_t length = 0;
    if (!ReadSegmentLength(2, &length))
        return 0;
    uint32_t left = length - 2;
    while (left > 0) {
        uint32_t which = 0;
        if (!ReadByte(&which))
            return Fail(kEndOfFileText);
        const bool wide = (which >> 4) != 0;
        // 65 bytes with 8-bit entries, 129 with 16-bit ones, the leading byte included.
        const uint32_t bytes = 1 + 64 * (wide ? 2 : 1);
        if ((which & 0x0F) > 3 || left < bytes)
            return Fail("JPG - Bad quantisation table");
        int32_t* table = m_quant[which & 0x0F].exact;
        for (int k = 0; k < 64; ++k) {
            uint32_t value = 0;
            if (!(wide ? ReadWord(&value) : ReadByte(&value)))
                return Fail(kEndOfFileText);
            // The file lists the entries in zigzag order. They are stored in natural order, the
            // same in which DecodeBlock places the coefficients they multiply.
            table[glb->jpegNaturalOrder[k]] = static_cast<int32_t>(value);
        }
        left -= bytes;
    }
    return 1;
}

long CJPGPic::ReadRestartInterval()
{
    uint32_t length = 0;
    uint32_t interval = 0;
    if (!ReadWord(&length))
        return Fail(kEndOfFileText);
    if (length != 4)
        return Fail("JPG - Bad restart interval segment");
    if (!ReadWord(&interval))
        return Fail(kEndOfFileText);
    // An interval of 0 turns restarts off.
    m_restartInterval = interval;
    return 1;
}

long CJPGPic::ReadLineCount()
{
    uint32_t length = 0;
    uint32_t lines = 0;
    if (!ReadSegmentLength(4, &length))
        return 0;
    if (!ReadWord(&lines) || !m_in.Skip(length - 4))
        return Fail(kEndOfFileText);
    // Before the frame header this value only lasts if the frame gives height 0; after it, it
    // replaces the frame's height.
    m_height = lines;
    return 1;
}

long CJPGPic::ReadFrame()
{
    uint32_t length = 0, precision = 0, height = 0, width = 0, count = 0;
    if (!ReadWord(&length) || !ReadByte(&precision) || !ReadWord(&height) || !ReadWord(&width) || !ReadByte(&count))
        return Fail(kEndOfFileText);
    if (precision != 8) {
        SetErrorf("JPG - Unsupported sample precision (%u)", precision);
        return 0;
    }
    if (count < 1 || count > kMaxComponents || count == 2) {
        SetErrorf("JPG - Unsupported number of components (%u)", count);
        return 0;
    }
    // The fixed fields take 8 bytes with the length itself and each component 3, so three
    // components need 17. The test also keeps the final Skip from getting a wrapped length.
    if (length < 8 + 3 * count)
        return Fail("JPG - Bad segment length");
    if (height != 0)
        m_height = height;
    m_width = width;
    m_componentCount = static_cast<int>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, factors = 0, quant = 0;
        if (!ReadByte(&id) || !ReadByte(&factors) || !ReadByte(&quant))
            return Fail(kEndOfFileText);
        if (quant > 3)
            return Fail("JPG - Bad quantisation table number");
        TComponent& c = m_components[i];
        c.id = static_cast<uint8_t>(id);
        c.index = static_cast<uint8_t>(i);
        // A byte of 0x21 means 2 across and 1 down. SetUp checks the range of both factors.
        c.h = static_cast<uint8_t>(factors >> 4);
        c.v = static_cast<uint8_t>(factors & 0x0F);
        c.quantTable = static_cast<uint8_t>(quant);
    }
    if (!m_in.Skip(length - 8 - 3 * count))
        return Fail(kEndOfFileText);
    return 1;
}

long CJPGPic::ReadScan()
{
    uint32_t length = 0, count = 0;
    if (!ReadWord(&length) || !ReadByte(&count))
        return Fail(kEndOfFileText);
    // Two length bytes, the count and three closing bytes make 6, and each component adds 2: a
    // scan of three has length 12.
    if (count < 1 || count > kMaxScanComponents || length != 6 + 2 * count)
        return Fail("JPG - Bad scan header");
    m_scanCount = static_cast<int>(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, tables = 0;
        if (!ReadByte(&id) || !ReadByte(&tables))
            return Fail(kEndOfFileText);
        int found = -1;
        // The scan names components by the id from the frame header; with equal ids the first is
        // taken. Later steps work with the index found, not with the id.
        for (int k = 0; k < m_componentCount && found < 0; ++k)
            if (m_components[k].id == id)
                found = k;
        if (found < 0)
            return Fail("JPG - Unknown component in the scan");
        m_scanComponents[i] = found;
        // A number can be as high as 15 here. SetUp refuses those above 3 before a table is
        // indexed with them.
        m_components[found].dcTable = static_cast<uint8_t>(tables >> 4);
        m_components[found].acTable = static_cast<uint8_t>(tables & 0x0F);
    }
    uint32_t ss = 0, se = 0, a = 0;
    if (!ReadByte(&ss) || !ReadByte(&se) || !ReadByte(&a))
        return Fail(kEndOfFileText);
    m_spectralStart = static_cast<int>(ss);
    m_spectralEnd = static_cast<int>(se);
    m_approximation = static_cast<int>(a);
    m_expectedRestart = 0;
    ++m_scans;
    return 1;
}

// Checks what needs both headers and prepares all that DecodeMcuRow and WriteRows take for
// granted. When a step fails, whatever was allocated so far is left to the Free at the end of
// Load.
long CJPGPic::SetUp()
{
    // A height that is still 0 came neither from the frame header nor from a DNL segment, and the
    // picture is refused.
    if (m_width == 0 || m_height == 0 || m_width > kMaxSide || m_height > kMaxSide
        || static_cast<unsigned long>(m_width) * m_height > kPicMaxPixels) {
        SetErrorf("JPG - Unsupported picture size (%ux%u)", m_width, m_height);
        return 0;
    }
    m_maxH = m_maxV = 1;
    for (int i = 0; i < m_componentCount; ++i) {
        const TComponent& c = m_components[i];
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
            return Fail("JPG - Bad sampling factors");
        m_maxH = c.h > m_maxH ? c.h : m_maxH;
        m_maxV = c.v > m_maxV ? c.v : m_maxV;
    }
    const uint32_t mcuWidth = static_cast<uint32_t>(m_maxH) * 8;
    const uint32_t mcuHeight = static_cast<uint32_t>(m_maxV) * 8;
    m_mcuRows = (m_height + mcuHeight - 1) / mcuHeight;
    for (int i = 0; i < m_componentCount; ++i) {
        TComponent& c = m_components[i];
        // Rounded up to whole blocks. At width 100 with m_maxH 2 an MCU is 16 pixels wide: a
        // component with h 2 gets (200 + 15) / 16 = 13 blocks, one with h 1 gets 115 / 16 = 7.
        c.widthInBlocks = (m_width * c.h + mcuWidth - 1) / mcuWidth;
        c.heightInBlocks = (m_height * c.v + mcuHeight - 1) / mcuHeight;
        // Upsampling repeats samples a whole number of times, so a factor of 2 beside a maximum of
        // 3 is refused.
        if (m_maxH % c.h != 0 || m_maxV % c.v != 0)
            return Fail("JPG - Bad sampling factors");
        c.hFactor = m_maxH / c.h;
        c.vFactor = m_maxV / c.v;
    }

    // Only now is the bitmap's old content given up; a file refused by the checks above leaves it
    // as it was.
    if (!CreateBitmap())
        return Fail("Out of memory");
    for (int i = 0; i < m_componentCount; ++i) {
        TComponent& c = m_components[i];
        // The sample buffer holds a single MCU row, that is v block rows of 8 lines, and is
        // written over by the next one.
        c.sampleStride = c.widthInBlocks * 8;
        // Components outside the scan keep these zeros.
        c.samples = NewZeroed(static_cast<unsigned long>(c.sampleStride) * c.v * 8);
        if (!c.samples)
            return Fail("Out of memory");
        // With hFactor 1 the samples are used as they are. Otherwise the enlarged stride covers
        // the picture's width: 7 blocks are 56 samples, doubled 112 for 100 pixels.
        if (c.hFactor > 1) {
            c.upsampled = NewZeroed(static_cast<unsigned long>(c.sampleStride) * c.hFactor);
            if (!c.upsampled)
                return Fail("Out of memory");
        }
    }

    for (int i = 0; i < m_scanCount; ++i) {
        TComponent& c = m_components[m_scanComponents[i]];
        if (c.dcTable > 3 || c.acTable > 3 || !m_dcTables[c.dcTable].defined || !m_acTables[c.acTable].defined)
            return Fail("JPG - Undefined Huffman table");
        // Components that name the same table share one derived copy. Free nulled these pointers
        // at the start of the load, so one that is set belongs to this file.
        if (!m_dcDerived[c.dcTable]) {
            m_dcDerived[c.dcTable] = XNEW(TDerivedTable);
            // A failed allocation is caught inside BuildDerived. A table it refuses halfway stays
            // in its slot until Free deletes it.
            if (!BuildDerived(m_dcTables[c.dcTable], true, m_dcDerived[c.dcTable]))
                return 0;
        }
        if (!m_acDerived[c.acTable]) {
            m_acDerived[c.acTable] = XNEW(TDerivedTable);
            if (!BuildDerived(m_acTables[c.acTable], false, m_acDerived[c.acTable]))
                return 0;
        }
        c.dcPredictor = 0;
    }
    // The vector transforms multiply in 16-bit lanes.
    for (jpeg::TQuant& q : m_quant) {
        // Entries of a 16-bit table go up to 65535. One above 32767, say 40000, would turn
        // negative in the narrow copy, and narrowFits records that the copy must not be relied on.
        q.narrowFits = true;
        for (int k = 0; k < 64; ++k) {
            q.narrow[k] = static_cast<int16_t>(q.exact[k]);
            q.narrowFits = q.narrowFits && q.exact[k] <= 32767;
        }
    }
    // Starting from the full interval, the first restart is due after that many MCUs, not ahead of
    // the first.
    m_restartsLeft = m_restartInterval;

    m_mcuBlockCount = 0;
    // A scan of one component is not interleaved: its MCU is one block whatever its sampling
    // factors, and no blocks are added to fill up the right or bottom edge.
    if (m_scanCount == 1) {
        m_mcusPerRow = m_components[m_scanComponents[0]].widthInBlocks;
        m_mcuBlockCount = 1;
        m_mcuBlockComponent[0] = m_scanComponents[0];
    } else {
        m_mcusPerRow = (m_width + mcuWidth - 1) / mcuWidth;
        for (int i = 0; i < m_scanCount; ++i) {
            const TComponent& c = m_components[m_scanComponents[i]];
            const int blocks = c.h * c.v;
            // Tested before the entries are written, so that the array is not overrun. Factors of
            // 2x2, 1x1 and 1x1 make 6 blocks, numbered in the order in which DecodeMcuRow decodes
            // them.
            if (m_mcuBlockCount + blocks > kMaxMcuBlocks)
                return Fail("JPG - Too many blocks in one MCU");
            for (int b = 0; b < blocks; ++b)
                m_mcuBlockComponent[m_mcuBlockCount++] = m_scanComponents[i];
        }
    }
    m_kernels = &jpeg::Kernels();
    // True when the chosen kernels have a pair transform of their own; only then does Transform
    // hold blocks back to join two.
    m_pairs = m_kernels->transformPair != jpeg::BaselineKernels().transformPair;
    m_hasWaiting = false;
    m_rowsSinceCallback = 0;
    return ReadCodedData();
}

long CJPGPic::CreateBitmap()
{
    CBitmapBase& b = *m_bitmap;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets (15 + 3) & ~3 = 16.
    const uint32_t pitch = (m_width * 3 + 3) & ~3u;
    if (!b.Free())
        return 0;
    // The block is not cleared, because WriteRows goes over each row, padding included.
    auto* pixels = static_cast<uint8_t*>(xAllocMem(static_cast<unsigned long>(pitch) * m_height, __FILE__, __LINE__));
    if (!pixels)
        return 0;
    b.data = pixels;
    b.width = m_width;
    b.height = m_height;
    b.depth = 24;
    b.bytesPerPixel = 3;
    b.pitch = static_cast<int32_t>(pitch);
    b.redBits = b.greenBits = b.blueBits = 8;
    b.alphaBits = 0;
    b.redShift = 0;
    b.greenShift = 8;
    b.blueShift = 16;
    b.alphaShift = 0;
    b.kind = kBitmapDirect;
    // The right and bottom edges name the last pixel, not the one after it.
    b.clip.Set(0, 0, static_cast<long>(m_width) - 1, static_cast<long>(m_height) - 1);
    b.changed = 1;
    b.screenFormat = 0;
    return 1;
}

long CJPGPic::ReadCodedData()
{
    // The rest of the file, with room for the eight-byte reads at its end.
    const uint32_t size = m_in.Left();
    m_data = static_cast<uint8_t*>(xAllocMem(static_cast<unsigned long>(size) + 8, __FILE__, __LINE__));
    if (!m_data)
        return Fail("Out of memory");
    if (!m_in.Read(m_data, size))
        return Fail(kEndOfFileText);
    std::memset(m_data + size, 0, 8);
    m_dataEnd = m_data + size;
    // No bits are held yet, so the first DecodeBlock starts with a fill. From here on decoding
    // works on m_data alone.
    m_bits = { 0, 0, m_data };
    return 1;
}

// Prepares three ways to decode: an 8-bit look-up for short codes, maxCode with valOffset for
// longer ones, and for AC tables fastAc, which gives run, value and length in one step.
long CJPGPic::BuildDerived(const THuffTable& table, bool dc, TDerivedTable* out)
{
    if (!out)
        return Fail("Out of memory");
    std::memset(out, 0, sizeof(*out));
    std::memcpy(out->symbols, table.symbols, sizeof(out->symbols));
    uint8_t sizes[257];
    uint32_t codes[257];
    int total = 0;
    for (int length = 1; length <= 16; ++length)
        for (int i = 0; i < table.counts[length - 1]; ++i)
            sizes[total++] = static_cast<uint8_t>(length);
    // The closing 0 ends the loop that assigns the codes; a table without codes skips that loop
    // altogether.
    sizes[total] = 0;

    // Canonical codes, shortest first; a table whose codes do not fit their
    // lengths would index outside the look-up table.
    uint32_t code = 0;
    int size = sizes[0];
    for (int p = 0; sizes[p];) {
        while (sizes[p] == size)
            codes[p++] = code++;
        // The code is now one past the last of this length. Two codes of length 1 are 0 and 1 and
        // leave it at 2, not below 1 << 1, so the table is refused. A code made of ones only is
        // ruled out too.
        if (code >= (1u << size))
            return Fail("JPG - Bad Huffman table");
        code <<= 1;
        ++size;
    }

    int p = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = table.counts[length - 1];
        if (n) {
            // Added to a code, this gives its place among the symbols. With one code of length 2
            // and five of length 3, the latter run from 2 to 6 and start at place 1, so the offset
            // is -1 and code 4 finds symbol 3.
            out->valOffset[length] = p - static_cast<int32_t>(codes[p]);
            p += n;
            out->maxCode[length] = static_cast<int32_t>(codes[p - 1]);
        } else {
            // -1 is below any code, so DecodeSymbol passes over this length.
            out->maxCode[length] = -1;
        }
    }
    out->maxCode[17] = 0xFFFFF;

    p = 0;
    for (int length = 1; length <= 8; ++length) {
        for (int i = 0; i < table.counts[length - 1]; ++i, ++p) {
            // A short code fills the entries for all bits that may follow it: the 3-bit code 010
            // takes 0x40 to 0x5F. Entries left at length 0 send DecodeSymbol on to the longer
            // codes.
            uint32_t look = codes[p] << (8 - length);
            for (int k = 0; k < (1 << (8 - length)); ++k, ++look) {
                out->lookLength[look] = static_cast<uint8_t>(length);
                out->lookSymbol[look] = table.symbols[p];
            }
        }
    }
    // A DC category above 15 would ask for more bits than a difference has.
    if (dc) {
        for (int i = 0; i < total; ++i)
            if (table.symbols[i] > 15)
                return Fail("JPG - Bad Huffman table");
        return 1;
    }
    // AC codes whose value bits follow within kFastBits bits.
    p = 0;
    for (int length = 1; length <= kFastBits; ++length) {
        for (int i = 0; i < table.counts[length - 1]; ++i, ++p) {
            const int run = table.symbols[p] >> 4;
            const int bits = table.symbols[p] & 15;
            // Symbols without value bits and those too long for the index keep a 0 entry, which
            // DecodeBlock takes as no fast result.
            if (bits == 0 || length + bits > kFastBits)
                continue;
            const uint32_t first = codes[p] << (kFastBits - length);
            for (uint32_t k = 0; k < (1u << (kFastBits - length)); ++k) {
                const uint32_t pattern = first + k;
                const int32_t raw = static_cast<int32_t>((pattern >> (kFastBits - length - bits)) & ((1u << bits) - 1));
                // The JPEG sign rule: with 3 bits, 4 to 7 stand for themselves and 0 to 3 for -7
                // to -4, so raw 2 gives 2 - 8 + 1 = -5.
                const int32_t value = raw < (1 << (bits - 1)) ? raw - (1 << bits) + 1 : raw;
                // The value sits in the upper 16 bits, the run in the second byte and the bits
                // used in the lowest, which is at least 2, so a filled entry is never 0.
                out->fastAc[pattern]
                    = static_cast<int32_t>(static_cast<uint32_t>(value) << 16) | (run << 8) | (length + bits);
            }
        }
    }
    return 1;
}

// --- entropy decoding -------------------------------------------------------------

void CJPGPic::FillBits(TBits& state)
{
    // After a marker only zeros follow, which the byte path feeds.
    if (state.next + 8 <= m_dataEnd && !m_pendingMarker) {
        const uint64_t word = LoadBigEndian64(state.next);
        if (!HasByteFF(word)) {
            // Only whole bytes are counted: with 20 bits held, (64 - 20) >> 3 = 5 bytes are taken
            // and the count becomes 60. The shift below needs a count under 64; DecodeBlock fills
            // only when it is under 32.
            const int bytes = (64 - state.count) >> 3;
            state.bits |= word >> state.count;
            state.count += 8 * bytes;
            state.next += bytes;
            // The OR also brought in part of a further byte that is not counted. Clearing it keeps
            // the bits past the count at zero, as the next OR and the zero filling expect.
            if (state.count < 64)
                state.bits &= ~uint64_t { 0 } << (64 - state.count);
            return;
        }
    }
    state = FillBitsByByte(state);
}

// Handles what the eight-byte path cannot: stuffed zeros, markers and the end of the data. It
// returns with 57 to 64 bits held.
CJPGPic::TBits CJPGPic::FillBitsByByte(TBits state)
{
    while (state.count <= 56) {
        // After a marker or the end of the data only zeros follow.
        if (m_pendingMarker || m_endOfData) {
            // The bits past the real ones are zero already, so raising the count is enough to
            // supply zeros, again at each later fill.
            state.count = 64;
            break;
        }
        if (state.next >= m_dataEnd) {
            m_endOfData = true;
            continue;
        }
        uint8_t b = *state.next++;
        if (b == 0xFF) {
            while (state.next < m_dataEnd && *state.next == 0xFF)
                ++state.next;
            if (state.next >= m_dataEnd) {
                m_endOfData = true;
                continue;
            }
            // FF 00 stands for a data byte FF, which goes on to be added below. Another code is a
            // marker: it is kept for StartRestart, with the position already behind it.
            const uint8_t code = *state.next++;
            if (code != 0) {
                m_pendingMarker = code;
                continue;
            }
        }
        state.bits |= static_cast<uint64_t>(b) << (56 - state.count);
        state.count += 8;
    }
    return state;
}

// Needs at least 16 bits in the state, which DecodeBlock provides. The top 8 bits settle short
// codes at once; longer ones are tried one length at a time from 9 up.
inline int CJPGPic::DecodeSymbol(TBits& state, const TDerivedTable& table)
{
    const uint32_t look = static_cast<uint32_t>(state.bits >> 56);
    if (const int length = table.lookLength[look]) {
        state.bits <<= length;
        state.count -= length;
        return table.lookSymbol[look];
    }
    int length = 9;
    int32_t code = static_cast<int32_t>(state.bits >> (64 - length));
    while (length <= 16 && code > table.maxCode[length]) {
        ++length;
        code = static_cast<int32_t>(state.bits >> (64 - length));
    }
    if (length > 16) {
        // No such code: corrupt data decodes as symbol 0.
        state.bits <<= 16;
        state.count -= 16;
        return 0;
    }
    state.bits <<= length;
    state.count -= length;
    return table.symbols[(code + table.valOffset[length]) & 0xFF];
}

// Reads the value bits that follow a symbol and applies the same sign rule as BuildDerived. Zero
// bits must return early, since shifting a 64-bit word by 64 is undefined.
inline int32_t CJPGPic::ReceiveExtend(TBits& state, int bits)
{
    if (bits == 0)
        return 0;
    const int32_t value = static_cast<int32_t>(state.bits >> (64 - bits));
    state.bits <<= bits;
    state.count -= bits;
    return value < (1 << (bits - 1)) ? value - (1 << bits) + 1 : value;
}

// Returns whether an AC value was coded; if not, DecodeMcuRow can use the simpler DC-only
// transform. Only coded coefficients are written, hence the clearing first.
inline bool CJPGPic::DecodeBlock(TBits& state, TComponent& component, int16_t* block)
{
    std::memset(block, 0, 64 * sizeof(int16_t));
    // A code and its value bits take at most 31 bits.
    if (state.count < 32)
        FillBits(state);
    // The DC value is coded as the difference from the component's previous block, so blocks have
    // to be decoded in file order without leaving one out.
    const int category = DecodeSymbol(state, *m_dcDerived[component.dcTable]);
    const int32_t difference = ReceiveExtend(state, category);
    // Wraps like the 16-bit coefficient it lands in, never overflows.
    component.dcPredictor = static_cast<int32_t>(
        static_cast<int16_t>(static_cast<uint32_t>(component.dcPredictor) + static_cast<uint32_t>(difference)));
    block[0] = static_cast<int16_t>(component.dcPredictor);

    const TDerivedTable& ac = *m_acDerived[component.acTable];
    const uint16_t* natural = glb->jpegNaturalOrder;
    bool any = false;
    // k stays below 79: the order table's tail points at 63.
    for (int k = 1; k < 64; ++k) {
        if (state.count < 32)
            FillBits(state);
        // A hit steps over the run here and over the coefficient itself in the loop's increment.
        if (const int32_t fast = ac.fastAc[state.bits >> (64 - kFastBits)]) {
            const int used = fast & 0xFF;
            k += (fast >> 8) & 0xFF;
            state.bits <<= used;
            state.count -= used;
            block[natural[k]] = static_cast<int16_t>(fast >> 16);
            any = true;
            continue;
        }
        const int rs = DecodeSymbol(state, ac);
        const int run = rs >> 4;
        const int size = rs & 15;
        if (size) {
            k += run;
            block[natural[k]] = static_cast<int16_t>(ReceiveExtend(state, size));
            any = true;
        } else if (run == 15) {
            // Fifteen here and one from the loop make the 16 zeros of this symbol. Any other
            // symbol of size 0 ends the block.
            k += 15;
        } else {
            break;
        }
    }
    return any;
}

// Runs ahead of an MCU once the interval is used up: it brings the reader behind the next marker
// and starts the DC prediction afresh.
void CJPGPic::StartRestart(TBits& state)
{
    // The bits left belong to the stretch before the marker.
    state.bits = 0;
    state.count = 0;
    // Filling may already have met the marker and moved past it; a search then would run on to a
    // later one.
    if (!m_pendingMarker) {
        // The next marker in the coded data, as NextMarker finds one.
        int marker = 0;
        const uint8_t* p = state.next;
        while (!marker) {
            while (p < m_dataEnd && *p != 0xFF)
                ++p;
            while (p < m_dataEnd && *p == 0xFF)
                ++p;
            if (p >= m_dataEnd)
                break;
            marker = *p++;
        }
        state.next = p;
        if (marker)
            m_pendingMarker = marker;
        else
            m_endOfData = true;
    }
    // A missing or wrong marker stays pending: the rest decodes as zeros.
    if (m_pendingMarker == kRST0 + m_expectedRestart)
        m_pendingMarker = 0;
    // The expected number goes round from 7 to 0 and advances even if the marker did not match.
    m_expectedRestart = (m_expectedRestart + 1) & 7;
    for (int i = 0; i < m_scanCount; ++i)
        m_components[m_scanComponents[i]].dcPredictor = 0;
    m_restartsLeft = m_restartInterval;
}

// With a pair kernel the first block is parked and the second sets off both. The order among
// blocks is free, as each writes its own 8 by 8 area of the samples.
void CJPGPic::Transform(const jpeg::TBlockJob& job)
{
    if (!m_pairs) {
        m_kernels->transform(job, m_range);
        return;
    }
    if (m_hasWaiting) {
        m_hasWaiting = false;
        m_kernels->transformPair(m_waiting, job, m_range);
        return;
    }
    // The coefficient area is decoded over by the next MCU: the waiting block
    // keeps a copy.
    std::memcpy(m_waitingCoefficients, job.coefficients, sizeof(m_waitingCoefficients));
    m_waiting = job;
    m_waiting.coefficients = m_waitingCoefficients;
    m_hasWaiting = true;
}

// An odd number of blocks leaves one parked. It must be done before WriteRows reads the samples,
// and before the next MCU row reuses them.
void CJPGPic::FlushTransforms()
{
    if (m_hasWaiting) {
        m_hasWaiting = false;
        m_kernels->transform(m_waiting, m_range);
    }
}

void CJPGPic::DecodeMcuRow(uint32_t mcuRow)
{
    // The reader is a local copy during the row; m_bits is out of date until it is stored back at
    // the end.
    TBits state = m_bits;
    auto decode = [&](TComponent& c, int16_t* block, uint8_t* out) {
        const jpeg::TBlockJob job { block, &m_quant[c.quantTable], out, c.sampleStride };
        // Decoding happens even without an output: the bits must be consumed and the DC prediction
        // kept up for the blocks that follow.
        const bool any = DecodeBlock(state, c, block);
        if (!out)
            return;
        if (any)
            Transform(job);
        else
            jpeg::TransformDcOnly(job, m_range);
    };
    auto restart = [&] {
        // With an interval of 4, the counter reaches 0 ahead of the fifth MCU, the ninth and so
        // on. In a one-component scan each block counts as an MCU.
        if (m_restartInterval) {
            if (m_restartsLeft == 0)
                StartRestart(state);
            --m_restartsLeft;
        }
    };
    if (m_scanCount == 1) {
        TComponent& c = m_components[m_scanComponents[0]];
        for (uint32_t by = 0; by < c.v; ++by) {
            // The last MCU row may have fewer block rows: with 5 block rows and v 2, the third one
            // holds only row 4. The scan has no data for a row 5.
            const uint32_t blockRow = mcuRow * c.v + by;
            if (blockRow >= c.heightInBlocks)
                break;
            uint8_t* rowStart = c.samples + static_cast<size_t>(by) * 8 * c.sampleStride;
            for (uint32_t bx = 0; bx < c.widthInBlocks; ++bx) {
                restart();
                decode(c, m_coefficients[0], rowStart + bx * 8);
            }
        }
    } else {
        for (uint32_t mx = 0; mx < m_mcusPerRow; ++mx) {
            restart();
            int b = 0;
            for (int i = 0; i < m_scanCount; ++i) {
                TComponent& c = m_components[m_scanComponents[i]];
                for (uint32_t by = 0; by < c.v; ++by) {
                    for (uint32_t bx = 0; bx < c.h; ++bx, ++b) {
                        // At width 100 with h and m_maxH 2, seven MCUs span 14 block columns but
                        // widthInBlocks is 13, so column 13 has no output.
                        const uint32_t blockCol = mx * c.h + bx;
                        const uint32_t blockRow = mcuRow * c.v + by;
                        // Blocks that only fill up the last MCU column or row
                        // are decoded and dropped.
                        uint8_t* out = blockCol < c.widthInBlocks && blockRow < c.heightInBlocks
                            ? c.samples + static_cast<size_t>(by) * 8 * c.sampleStride + blockCol * 8
                            : nullptr;
                        decode(c, m_coefficients[b], out);
                    }
                }
            }
        }
    }
    FlushTransforms();
    m_bits = state;
}

void CJPGPic::WriteRows(uint32_t mcuRow)
{
    const uint32_t mcuHeight = static_cast<uint32_t>(m_maxV) * 8;
    const uint32_t first = mcuRow * mcuHeight;
    const uint32_t end = first + mcuHeight < m_height ? first + mcuHeight : m_height;
    const uint32_t width = m_width;
    const uint32_t pitch = static_cast<uint32_t>(m_bitmap->pitch);
    const jpeg::TKernels& k = *m_kernels;
    // The sample buffers keep their addresses from one MCU row to the next while their content
    // changes. Without this reset, an old upsampled line could pass for the new one.
    for (int i = 0; i < m_componentCount; ++i)
        m_components[i].upsampledFrom = nullptr;
    for (uint32_t y = first; y < end; ++y) {
        uint8_t* out = m_bitmap->data + static_cast<size_t>(y) * pitch;
        const uint32_t local = y - first;
        if (m_componentCount == 1) {
            // A single component has the largest factors itself, so both its repeat factors are 1
            // and no upsampling is needed.
            const TComponent& c = m_components[0];
            k.grey(c.samples + static_cast<size_t>(local / c.vFactor) * c.sampleStride, out, width);
        } else {
            const uint8_t* rows[3];
            for (int i = 0; i < 3; ++i) {
                TComponent& c = m_components[i];
                const uint8_t* in = c.samples + static_cast<size_t>(local / c.vFactor) * c.sampleStride;
                if (c.hFactor > 1) {
                    // Rows repeated downwards are upsampled once.
                    if (c.upsampledFrom != in) {
                        if (c.hFactor == 2)
                            k.doubleRow(in, c.upsampled, width);
                        else
                            UpsampleAny(in, c.upsampled, width, c.hFactor);
                        c.upsampledFrom = in;
                    }
                    in = c.upsampled;
                }
                rows[i] = in;
            }
            k.colour(rows[0], rows[1], rows[2], out, width, m_range);
        }
        // The bytes that round the row up to a multiple of 4.
        for (uint32_t x = 3 * width; x < pitch; ++x)
            out[x] = 0;
        // Lets the callback run on every 33rd line; the count is a member and carries over between
        // MCU rows.
        if (++m_rowsSinceCallback > 32) {
            m_rowsSinceCallback = 0;
            if (glb->loadDataCallback)
                glb->loadDataCallback();
        }
    }
}

void CJPGPic::DecodePicture()
{
    for (uint32_t row = 0; row < m_mcuRows; ++row) {
        DecodeMcuRow(row);
        WriteRows(row);
    }
    // Set again now that the pixels are in place; CreateBitmap set it while they were still
    // unwritten.
    m_bitmap->changed = 1;
}
