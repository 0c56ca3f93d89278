// Texts of the display layer's result codes carried as system-specific codes.
#include "corekit/win/CError.h"

namespace {

struct TSysText {
    uint32_t code;
    const char* text;
};

const TSysText s_sysTexts[] = {
    {0x80004001u, "The operation is not supported. "},
    {0x88760005u, "The object has already been initialized."},
    {0x887600D4u, "A create function is called without the IDirectDraw::SetCooperativeLevel method being called. "},
};

} // namespace

// A linear search, first match wins. Code 0 gives null, while a nonzero code outside the table
// gets a fixed text. The strings are literals, so the caller must not free them.
const char* xSysSpecErrorText(uint32_t code)
{
    if (code == 0)
        return nullptr;
    for (const TSysText& t : s_sysTexts)
        if (t.code == code)
            return t.text;
    return "Unknown error code";
}
