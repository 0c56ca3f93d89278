#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A progress bar: a value within a range (0 to 100 after Create) shown as a
// bar filled from the left in colour 0 of the released scheme over colour 2.
// It raises no events; it swallows the mouse over it.

#include "corekit/gui/CControlBase.h"

class CProgress : public CControlBase {
public:
    CProgress() = default;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    long Create(long id, long x, long y, long w, long h, long flags);
    long SetRange(long min, long max);
    long GetRange(long& min, long& max);
    // Clamped into [min, max]; asks for a redraw.
    long SetValue(long value);
    long GetValue() const { return m_value; }
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;

    // The filled width of the bar for an inner width (cut toward zero).
    long BarWidth(long inner) const;

protected:
    // What the time-out shares: place, bar colours, font, cursor, range.
    void Start(long id, long x, long y, long w, long h, long flags);
    // Key and mouse handling; heldOnly: a key's release frees the control
    // only while the key holds it.
    long Input(long type, long x, long y, long value, bool heldOnly);

    int32_t m_value = 0;
    int32_t m_max = 100;
    int32_t m_min = 0;
};

COREKIT_PUBLIC_END
