#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A button that opens a web or mail address when clicked (or its hot key let
// go). An address holding an at sign opens as "mailto:" + address. Only
// http, https and mailto addresses are opened, through the framework's
// launcher; anything else is refused with an error.

#include "corekit/gui/CButton.h"

class CURL : public CButton {
public:
    CURL() = default;
    ~CURL() override;

    // The class's own Create stands beside the base's, not instead of it.
    using CControlBase::Create;
    // The address is copied; the text is the caller's.
    long Create(long id, char* text, char* address, long x, long y, long w, long h, short hotkey, long flags);
    long GuiMsgHandler(long type, long x, long y, long value, void* data) override;
    const char* GetAddress() const { return m_address; }
    // Opens the address as a click does.
    long Open();

protected:
    char* m_address = nullptr;
};

COREKIT_PUBLIC_END
