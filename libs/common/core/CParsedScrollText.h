#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A resource text made ready for a scroll-text control (the poker reel
// machine's welcome and seat-choice lines; keno's likewise): every escape of
// a percent sign and the character after it becomes one control byte of
// value character - '0' (so "%1" to "%9" give 1 to 9, "%0" gives 0 and ends
// the text there). What a control byte means is the font's, not this
// class's. The search for the next escape starts again at the text's start
// each time, so a produced byte that is itself '%' escapes the character
// after it. A '%' with nothing after it ends the text.
//
// Ownership: the converted text is the object's; GetText lends it.

#include <vector>

class CParsedScrollText {
public:
    CParsedScrollText() = default;
    explicit CParsedScrollText(const char* text) { SetText(text); }
    virtual ~CParsedScrollText() = default;

    // Converts `text` (null counts as empty). 1, or 0 without memory.
    long SetText(const char* text);
    // The converted text; null before SetText and after Free.
    const char* GetText() const { return m_text.empty() ? nullptr : m_text.data(); }
    void Free();

private:
    std::vector<char> m_text;
};

COMMON_PUBLIC_END
