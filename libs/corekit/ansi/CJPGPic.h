#pragma once
// The JPEG picture type: a decoder of baseline sequential JPEG in JFIF files
// (Huffman coding, 8-bit samples, one to four components in the first scan)
// that fills a 24-bit bitmap stored blue, green, red, rows top to bottom.
// Progressive, lossless and arithmetic-coded files are refused. It reads only.
//
// One decoder serves every JPEG load of the process, one load at a time; a
// load allocates its tables and buffers and frees them again at its end.

#include <cstdint>

#include "corekit/base/CPicReader.h"
#include "corekit/base/CPicType.h"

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
    // look-up of the next 8 bits, longer ones by their length.
    struct TDerivedTable {
        int32_t maxCode[18]; // largest code of each length, -1 when none
        int32_t valOffset[18];
        uint8_t lookLength[256]; // 0: no code of up to 8 bits starts so
        uint8_t lookSymbol[256];
        uint8_t symbols[256];
    };
    using TUpsampleFn = void (*)(const uint8_t* in, uint8_t* out, uint32_t width, int factor);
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
        TUpsampleFn upsample;
        uint8_t* upsampled; // one output row, when hFactor > 1
        int32_t dcPredictor;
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
    long BuildDerived(const THuffTable& table, bool dc, TDerivedTable* out);
    void BuildColourTables();
    void DecodePicture();
    void DecodeMcuRow(uint32_t mcuRow);
    void StartRestart();
    void DecodeBlock(TComponent& component, int16_t* block);
    void InverseTransform(const int16_t* block, const int32_t* quant, uint8_t* out, uint32_t stride) const;
    void WriteRows(uint32_t mcuRow);

    uint8_t NextDataByte();
    void FillBits();
    int DecodeSymbol(const TDerivedTable& table);
    int32_t ReceiveExtend(int bits);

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

    int32_t m_quant[4][64] = {};
    THuffTable m_dcTables[4] = {};
    THuffTable m_acTables[4] = {};
    TComponent m_components[kMaxComponents] = {};

    int m_scanCount = 0;
    int m_scanComponents[kMaxScanComponents] = {};
    int m_spectralStart = 0, m_spectralEnd = 0, m_approximation = 0;

    // Built for the scan (null outside a load).
    TDerivedTable* m_dcDerived[4] = {};
    TDerivedTable* m_acDerived[4] = {};
    uint32_t m_bitBuffer = 0; // valid bits at the top
    int m_bitCount = 0;
    uint32_t m_restartsLeft = 0;

    int m_maxH = 1, m_maxV = 1;
    uint32_t m_mcuRows = 0;
    uint32_t m_mcusPerRow = 0;
    int m_mcuBlockCount = 0;
    int m_mcuBlockComponent[kMaxMcuBlocks] = {};
    int16_t m_coefficients[kMaxMcuBlocks][64] = {};
    uint32_t m_rowsSinceCallback = 0;

    bool m_usesRange = false;
    const uint8_t* m_range = nullptr; // the identity part of the shared table
    int32_t m_crToRed[256] = {};
    int32_t m_cbToBlue[256] = {};
    int32_t m_crToGreen[256] = {};
    int32_t m_cbToGreen[256] = {};
};
