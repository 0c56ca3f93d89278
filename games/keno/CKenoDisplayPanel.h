#pragma once
// A digit panel of the keno room: a box of a window's picture in which a
// bitmap font prints a text (a pay table column, the bet, the round on the
// sign). The panel keeps the picture's own background under its box, so a
// new text replaces the old one whole, and a text never reaches past the
// box. Operations return 1, or 0 with the current error.

#include <memory>
#include <string>

#include "corekit/gui/CBitmapFont.h"

class CBitmap;
class CResData;

class CKenoDisplayPanel {
public:
    CKenoDisplayPanel() = default;
    ~CKenoDisplayPanel();
    CKenoDisplayPanel(const CKenoDisplayPanel&) = delete;
    CKenoDisplayPanel& operator=(const CKenoDisplayPanel&) = delete;

    // The panel's box and alignment from the data item that resource string
    // `stringId` names (x, y, width, height, alignment, font value), the
    // font from the data item `fontName`; `target` (kept, not owned) is the
    // picture the panel prints into, its background taken from it now.
    long Create(CResData* script, long stringId, const char* fontName, CBitmap* target);
    void Destroy();

    // The background back under the box.
    void Clear();
    // Clear, then the text (lines end at "\n") in the box by the
    // alignment; the same text again draws nothing.
    void Print(const std::string& text);

    // The box at another place of the target: its background taken there
    // anew and the text printed again; 0 (nothing moved) for a place the box
    // does not fit. What lay under the old place is the caller's to restore.
    long MoveTo(long x, long y);

    const std::string& Text() const { return m_text; }
    long X() const { return m_x; }
    long Y() const { return m_y; }
    long Width() const { return m_width; }
    long Height() const { return m_height; }
    // Whether the box's drawing changed since the last call.
    bool TakeChanged();
    bool HasChanged() const { return m_changed; }

private:
    void Show();

    CBitmapFont m_font;
    std::unique_ptr<CBitmap> m_background;
    std::unique_ptr<CBitmap> m_scratch;
    CBitmap* m_target = nullptr;
    long m_x = 0;
    long m_y = 0;
    long m_width = 0;
    long m_height = 0;
    std::string m_text;
    bool m_made = false;
    bool m_changed = false;
};
