/*
 * Adapts the fixed-width reads to callers that keep native longs: each goes through a 32-bit local
 * and stores nothing on failure. A null target is accepted.
 */
#include "corekit/ansi/CFileBase.h"

long CFileBase::ReadLong(long* out)
{
    int32_t value = 0;
    if (!ReadLong(&value))
        return 0;
    if (out)
        *out = value;
    return 1;
}

long CFileBase::GetPos(unsigned long* position, long flags)
{
    uint32_t value = 0;
    if (!GetPos(&value, flags))
        return 0;
    if (position)
        *position = value;
    return 1;
}

long CFileBase::GetSize(unsigned long* size)
{
    uint32_t value = 0;
    if (!GetSize(&value))
        return 0;
    if (size)
        *size = value;
    return 1;
}
