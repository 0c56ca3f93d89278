#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The names of numeric ids that a loaded resource script defines (its
// "Defines" section): what the options store needs of a script. A loaded
// resource script answers both; tests give a small table.

class CResNames {
public:
    virtual ~CResNames() = default;
    // The name of the first define with that id; null when there is none.
    // The text stays the script's.
    virtual const char* GetResName(long id) = 0;
    // The id of the define of that name (letter case ignored); 1, or 0 when
    // there is none.
    virtual long GetResId(const char* name, long* id) = 0;
};

COMMON_PUBLIC_END
