#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A text or a picture. Every static made by Create has the id 1004 (dialogs
// find their statics through their own records). Statics raise no events;
// they take the mouse over them so that clicks do not fall through.

#include "corekit/gui/CControlBase.h"

class CStatic : public CControlBase {
public:
    CStatic() = default;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The text is the caller's and is not copied.
    long Create(char* text, long x, long y, long w, long h, unsigned long flags);
    long SetDefault() override;
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    long Draw(long x, long y, long page) override;
};

COREKIT_PUBLIC_END
