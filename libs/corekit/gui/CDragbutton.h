#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The button a slider drags: it only raises pressed (1, repeated while held)
// and released (2), never highlight events, and only the disabled state
// makes it ignore input. Drawn without a fill of its own outside the bevel.

#include "corekit/gui/CButton.h"

class CDragbutton : public CButton {
public:
    CDragbutton() = default;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // As CButton::Create, with the released scheme for every state but
    // disabled, the default cursor and no look template.
    long Create(long id, char* text, long x, long y, long w, long h, short hotkey, long flags);
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long DrawExtruded(long x, long y, TCntrlColor* scheme) override;
};

COREKIT_PUBLIC_END
