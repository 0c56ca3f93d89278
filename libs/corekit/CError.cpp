/*
 * Looks up the stored system code in the display layer's text table.
 */
#include "corekit/CError.h"

const char* CError::GetSysSpecError(long* sysCodeOut)
{
    if (sysCodeOut)
        *sysCodeOut = sysCode;
    return xSysSpecErrorText(static_cast<uint32_t>(sysCode));
}

long CError::GetSysSpecErrCode()
{
    return sysCode;
}
