#include "corekit/gui/CURL.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xShell.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return text.size() > n && ::strncasecmp(text.c_str(), prefix, n) == 0;
}

// Links open web and mail addresses only: no documents, programs or other
// schemes, and no blanks or control characters.
bool OpenableAddress(const std::string& address)
{
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")
        || StartsWithNoCase(address, "mailto:");
}

} // namespace

CURL::~CURL()
{
    if (m_address)
        xFreeMem(m_address, __FILE__, __LINE__);
}

long CURL::Create(long id, char* text, char* address, long x, long y, long w, long h, short hotkey, long flags)
{
    if (!address)
        return xErrorTxt_Func("CURL::Create: Missing URL.", nullptr, 0);
    const size_t length = std::strlen(address);
    auto* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length + 1), __FILE__, __LINE__));
    if (!copy)
        return xErrorTxt_Func("CURL::Create: Failed to allocate memory for URL.", nullptr, 0);
    std::memcpy(copy, address, length + 1);
    if (m_address)
        xFreeMem(m_address, __FILE__, __LINE__);
    m_address = copy;
    return CButton::Create(id, text, x, y, w, h, hotkey, flags);
}

long CURL::Open()
{
    if (!m_address)
        return xErrorTxt_Func("CURL::GuiMsgHandler: No address to open.", nullptr, 0);
    std::string target(m_address);
    const bool mail = target.find('@') != std::string::npos;
    if (mail && !StartsWithNoCase(target, "mailto:"))
        target = "mailto:" + target;
    if (!OpenableAddress(target))
        return glb->error.SetErrorf("CURL::GuiMsgHandler: Refused to open \"%s\": only http, https and mailto "
                                    "addresses are opened.",
            m_address);
    return mail ? xExecuteFile(target.c_str(), nullptr) : xShowURL(target.c_str());
}

long CURL::GuiMsgHandler(long type, long x, long y, long value, void* data)
{
    const bool on = type == kGuiMouse && IsOnButton(x, y);
    const long before = m_state;
    const TGuiRef self(Life());
    const long result = CButton::GuiMsgHandler(type, x, y, value, data);
    if (!result || !self.Alive())
        return result;
    const bool keyLetGo = type == kGuiKey && before == XGUI_PRESSED && m_pendingState == XGUI_RELEASED;
    const bool clickLetGo = on && before == XGUI_PRESSED && m_state == XGUI_HIGHLIGHT;
    if (keyLetGo || clickLetGo)
        Open();
    return result;
}
