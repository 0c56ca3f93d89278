#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The JPEG picture type: a decoder of baseline sequential JPEG in JFIF files
// (Huffman coding, 8-bit samples, one to four components in the first scan)
// that fills a 24-bit bitmap stored blue, green, red, rows top to bottom.
// Progressive, lossless and arithmetic-coded files are refused. It reads only.
//
// One decoder serves every JPEG load of the process, one load at a time; a
// load allocates its tables and buffers and frees them again at its end.

#include <cstdint>

#include "corekit/ansi/CPicReader.h"
#include "corekit/ansi/CPicType.h"
#include "corekit/ansi/xJpegKernels.h"

class CJPGPic : public CPicType {
public:
    CJPGPic();
    ~CJPGPic() override;

    long Load(CFile* file, CBitmapBase* bitmap, void* parameter) override;
    long Load(const char* path, CBitmapBase* bitmap, void* parameter) override;
    // Saving is not supported: 0.
    long Save(CFile* file, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) override;
    long Save(const char* path, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) override;
    long IsType(const char* path, const char* extension) override;
    long GetDesc(const char** extension, const char** description) override;

    // Releases the tables and buffers of the last load and its use of the
    // shared range-limit table; 1.
    long Free();

    static constexpr int kMaxComponents = 10;
    static constexpr int kMaxScanComponents = 4;
    static constexpr int kMaxMcuBlocks = 10;
    static constexpr long kMaxSide = 65500;

private:
    struct THuffTable {
        uint8_t counts[16];
        uint8_t symbols[256];
        bool defined;
    };
    // A Huffman table ready for decoding: codes of up to 8 bits through one
    // look-up of the next 8 bits, longer ones by their length. For AC tables
    // fastAc also decodes a code and its value bits together where both fit
    // in the next kFastBits bits: value << 16 | run << 8 | bits used (0 where
    // they do not).
    static constexpr int kFastBits = 9;
    struct TDerivedTable {
        int32_t maxCode[18]; // largest code of each length, -1 when none
        int32_t valOffset[18];
        uint8_t lookLength[256]; // 0: no code of up to 8 bits starts so
        uint8_t lookSymbol[256];
        uint8_t symbols[256];
        int32_t fastAc[1 << kFastBits];
    };
    struct TComponent {
        uint8_t id;
        uint8_t index;
        uint8_t h, v;
        uint8_t quantTable;
        uint8_t dcTable, acTable;
        uint32_t widthInBlocks, heightInBlocks;
        // Each MCU row holds v block rows of the component.
        uint8_t* samples; // v * 8 rows of widthInBlocks * 8 samples
        uint32_t sampleStride;
        int hFactor, vFactor; // largest factor / own factor
        uint8_t* upsampled; // one output row, when hFactor > 1
        const uint8_t* upsampledFrom; // the sample row upsampled now
        int32_t dcPredictor;
    };
    // The entropy decoder's bit buffer: count valid bits at the top of bits,
    // zeros below them, and the next byte of the coded data.
    struct TBits {
        uint64_t bits;
        int count;
        const uint8_t* next;
    };

    long Decode();
    long ReadJfifHeader();
    // The next marker code after any bytes, fill bytes and stuffed zeros.
    bool NextMarker(int* code);
    bool ReadWord(uint32_t* value);
    bool ReadByte(uint32_t* value);
    // A segment's length word, which counts itself; 0 with the error set
    // when it is missing or below minimum.
    long ReadSegmentLength(uint32_t minimum, uint32_t* length);
    long ReadTableSegment(int marker);
    long ReadHuffmanTables();
    long ReadQuantTables();
    long ReadRestartInterval();
    long ReadLineCount();
    long SkipSegment();
    long ReadFrame();
    long ReadScan();
    long SetUp();
    // The bitmap's buffer, not cleared: every pixel is written by the decode.
    long CreateBitmap();
    long ReadCodedData();
    long BuildDerived(const THuffTable& table, bool dc, TDerivedTable* out);
    void DecodePicture();
    void DecodeMcuRow(uint32_t mcuRow);
    void StartRestart(TBits& state);
    // Decodes one block into coefficients (cleared first); false when it
    // holds no coefficient but the first.
    bool DecodeBlock(TBits& state, TComponent& component, int16_t* block);
    // Hands a block with coefficients to the transform, two at a time where
    // the loops do pairs; FlushTransforms transforms a block left waiting.
    void Transform(const jpeg::TBlockJob& job);
    void FlushTransforms();
    void WriteRows(uint32_t mcuRow);

    // Fills the bit buffer to more than 56 bits (zeros after the data or a
    // marker): eight bytes at once where no 0xFF lies among them.
    void FillBits(TBits& state);
    TBits FillBitsByByte(TBits state);
    int DecodeSymbol(TBits& state, const TDerivedTable& table);
    static int32_t ReceiveExtend(TBits& state, int bits);

    long Fail(const char* text);
    void AcquireRangeTable();
    void ReleaseRangeTable();

    CFile* m_file = nullptr;
    CBitmapBase* m_bitmap = nullptr;
    CPicReader m_in;

    uint32_t m_height = 0;
    uint32_t m_width = 0;
    int m_componentCount = 0;
    uint32_t m_restartInterval = 0;
    int m_expectedRestart = 0;
    int m_pendingMarker = 0;
    int m_scans = 0;
    bool m_endOfData = false;

    jpeg::TQuant m_quant[4] = {};
    THuffTable m_dcTables[4] = {};
    THuffTable m_acTables[4] = {};
    TComponent m_components[kMaxComponents] = {};

    int m_scanCount = 0;
    int m_scanComponents[kMaxScanComponents] = {};
    int m_spectralStart = 0, m_spectralEnd = 0, m_approximation = 0;

    // Built for the scan (null outside a load).
    TDerivedTable* m_dcDerived[4] = {};
    TDerivedTable* m_acDerived[4] = {};
    // The coded data after the scan header, read whole, and the bit buffer.
    uint8_t* m_data = nullptr;
    const uint8_t* m_dataEnd = nullptr;
    TBits m_bits = {};
    uint32_t m_restartsLeft = 0;

    int m_maxH = 1, m_maxV = 1;
    uint32_t m_mcuRows = 0;
    uint32_t m_mcusPerRow = 0;
    int m_mcuBlockCount = 0;
    int m_mcuBlockComponent[kMaxMcuBlocks] = {};
    int16_t m_coefficients[kMaxMcuBlocks][64] = {};
    // A block waiting for a second one to be transformed with.
    int16_t m_waitingCoefficients[64] = {};
    jpeg::TBlockJob m_waiting = {};
    bool m_hasWaiting = false;
    const jpeg::TKernels* m_kernels = nullptr;
    bool m_pairs = false;
    uint32_t m_rowsSinceCallback = 0;

    bool m_usesRange = false;
    const uint8_t* m_range = nullptr; // the identity part of the shared table
};

COREKIT_PUBLIC_END
