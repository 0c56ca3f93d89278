#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The frame of a window (id 1003): drawn first, behind the title bar and the
// controls; with XWIN_BORDER raised by a bevel of 2 and holding the title
// bar inside it. A see-through frame (transparent, no bitmap) lets clicks
// fall through to what lies behind.

#include "corekit/gui/CControlBase.h"

class CWindowBase;

class CFrame : public CControlBase {
public:
    CFrame() = default;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // Places the window's title bar inside the frame.
    long Create(char* text, long w, long h, CWindowBase* window);
    long SetDefault() override;
    long SetPos(long x, long y) override;
    long SetSize(long w, long h) override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
    long DrawExtruded(long x, long y, TCntrlColor* scheme);
};

COREKIT_PUBLIC_END
