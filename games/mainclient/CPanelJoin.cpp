#include "CPanelJoin.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/table/panel/CChatDisplay.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kRoomUsersString = 450;
constexpr long kVipUsersString = 451;
constexpr const char* kRoomUsersText = "Room %ld Users %ld";
constexpr const char* kVipUsersText = "VIP Room Users %ld";
// The user count line needs room for its longest form.
constexpr long kMinUsersBuffer = 20;

bool FillLongs(const char* pattern, std::initializer_list<long> values, std::string* out)
{
    if (!pattern)
        return false;
    std::string text;
    auto next = values.begin();
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            text += *p;
        } else if (p[1] == '%') {
            text += '%';
            ++p;
        } else if (p[1] == 'l' && p[2] == 'd' && next != values.end()) {
            text += std::to_string(*next++);
            p += 2;
        } else {
            return false;
        }
    }
    if (next != values.end())
        return false;
    *out = text;
    return true;
}

void PanelCallback(long type, long windowId, long controlId, long /*value*/, void* data)
{
    static_cast<CPanelJoin*>(data)->Event(type, windowId, controlId);
}

}

CPanelJoin::CPanelJoin() = default;

long CPanelJoin::StartChat(CChatClient* chat)
{
    if (!m_script || !chat)
        return xErrorf("CPanelJoin::StartChat: No panel or chat client");
    m_chat = std::make_unique<CChatDisplay>();
    if (!m_chat->Init(m_script, kPanelChatWindow, chat, nullptr)) {
        m_chat.reset();
        return 0;
    }
    return 1;
}

long CPanelJoin::UpdateChat(const char* line)
{
    return m_chat ? m_chat->UpdateChat(line) : 0;
}

CPanelJoin::~CPanelJoin()
{
    Exit();
}

long CPanelJoin::Init(CResData* script, void (*help)(void*), void (*click)(void*), void* user)
{
    if (!script)
        return xErrorf("Couldn't load panel resdata");
    m_script = script;
    m_help = help;
    m_click = click;
    m_user = user;
    m_exit = 0;
    m_scroll = std::make_unique<CDialog>();
    m_users = std::make_unique<CDialog>();
    m_buttons = std::make_unique<CDialog>();
    if (!m_scroll->Create(script, kPanelScrollWindow, PanelCallback, 0, this)
        || !m_buttons->Create(script, kPanelButtonsWindow, PanelCallback, 0, this)
        || !m_users->Create(script, kPanelUsersWindow, PanelCallback, 0, this))
        return 0;
    return 1;
}

long CPanelJoin::Exit()
{
    if (m_chat)
        m_chat->Exit();
    m_chat.reset();
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog) {
            (*dialog)->Destroy();
            dialog->reset();
        }
    m_script = nullptr;
    return 1;
}

long CPanelJoin::Hide()
{
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog)
            (*dialog)->HideWindow();
    if (CDialog* chat = m_chat ? m_chat->GetDialog() : nullptr)
        chat->HideWindow();
    return 1;
}

long CPanelJoin::Show()
{
    for (auto* dialog : { &m_users, &m_buttons, &m_scroll })
        if (*dialog)
            (*dialog)->ShowWindow();
    if (CDialog* chat = m_chat ? m_chat->GetDialog() : nullptr)
        chat->ShowWindow();
    return 1;
}

long CPanelJoin::SetRoomUsers(long room, long users)
{
    if (!m_users || m_users->GetTextBufferSize(kPanelUsersText) < kMinUsersBuffer)
        return 1;
    std::string text = room != 0
        ? xFormatLongs(m_script->GetResString(kRoomUsersString), kRoomUsersText, { room, users })
        : xFormatLongs(m_script->GetResString(kVipUsersString), kVipUsersText, { users });
    return xPutControlText(m_users.get(), kPanelUsersText, text);
}

void CPanelJoin::Event(long type, long windowId, long controlId)
{
    if (type != kGuiReleased || windowId != kPanelButtonsWindow)
        return;
    if (controlId != kPanelHelp && controlId != kPanelOptions && controlId != kPanelExit)
        return;
    if (m_click)
        m_click(m_user);
    if (controlId == kPanelHelp && m_help)
        m_help(m_user);
    else if (controlId == kPanelExit)
        m_exit = 1;
}

std::string xFormatLongs(const char* pattern, const char* fallback, std::initializer_list<long> values)
{
    std::string text;
    if (FillLongs(pattern, values, &text) || FillLongs(fallback, values, &text))
        return text;
    return {};
}

long xPutControlText(CDialog* dialog, long controlId, const std::string& text)
{
    return dialog ? dialog->PutText(controlId, text.c_str()) : 0;
}
