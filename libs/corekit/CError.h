#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process error of this platform: adds the texts of the display layer's
// result codes to CErrorBase.

#include "corekit/CErrorBase.h"

class CError : public CErrorBase {
public:
    const char* GetSysSpecError(long* sysCodeOut) override;
    long GetSysSpecErrCode() override;
};

// Text of a display-layer result code: null for 0, "Unknown error code" when
// the code is not in the table.
const char* xSysSpecErrorText(uint32_t code);

// The table behind xSysSpecErrorText, for listing it: the number of rows and
// the code of row index (0 outside the table).
long xSysSpecErrorCount();
uint32_t xSysSpecErrorCode(long index);

COREKIT_PUBLIC_END
