#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The Windows bitmap picture type: reads 8-bit (plain and run-length), 16-,
// 24- and 32-bit BMP files with the 40-byte information header, scrambled or
// not, and writes bitmaps as plain BMP files.

#include "corekit/ansi/CPicType.h"

// Save flag: 24-bit bitmaps stored red first are written top row first.
constexpr long kBmpSaveTopRowFirst = 2;

class CBMPPic : public CPicType {
public:
    CBMPPic();
    ~CBMPPic() override = default;

    long Load(CFile* file, CBitmapBase* bitmap, void* parameter) override;
    long Load(const char* path, CBitmapBase* bitmap, void* parameter) override;
    // parameter is ignored; a part rectangle is refused.
    long Save(CFile* file, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) override;
    long Save(const char* path, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) override;
    long IsType(const char* path, const char* extension) override;
    long GetDesc(const char** extension, const char** description) override;
};

COREKIT_PUBLIC_END
