// What the client table does through its panel: the panel's life, chat and
// server lines, the options, the join request and the scroll text.
#include <new>

#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/panel/CPanel.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xErrorf.h"

long CClientTableBase::CreatePanel()
{
    if (panel)
        return 1;
    // The game's ClientInit sets it up with its script.
    panel = new (std::nothrow) CPanel;
    if (!panel)
        return xErrorf("%s", "CClientTableBase::Init: No memory for panel");
    return 1;
}

void CClientTableBase::DeletePanel()
{
    if (!panel)
        return;
    panel->Exit();
    delete panel;
    panel = nullptr;
}

void CClientTableBase::ShowServerLine(const char* text)
{
    if (panel)
        panel->UpdateChat(text);
}

long CClientTableBase::NewChatMsg(char* text)
{
    if (chatObj && panel)
        panel->UpdateChat(text);
    return 1;
}

long CClientTableBase::OptionsChanged()
{
    COptions* options = panel ? panel->GetOptions() : nullptr;
    if (!options)
        return 1;
    bool musicOn = true;
    if (options->GetBool(kOptionMusicOn, &musicOn) && musicObj) {
        if (musicOn)
            musicObj->Resume();
        else
            musicObj->Pause();
    }
    return options->Save();
}

long CClientTableBase::ShowRequestBox(long request, const char* name, const char* reason)
{
    requestId = request;
    return panel ? panel->ShowRequestDialog(name, reason) : 1;
}

namespace {

// The panel's scrolling text (control 414 of its scroll dialog), or null.
CScrollText* PanelScrollText(CPanel* panel)
{
    CDialog* dialog = panel ? panel->GetDialog(CPanel::kScrollDlg) : nullptr;
    return dialog ? dynamic_cast<CScrollText*>(dialog->GetCtrl(CPanel::kScrollText)) : nullptr;
}

} // namespace

long CClientTableBase::ClientInitScroll()
{
    CScrollText* text = PanelScrollText(panel);
    if (!text)
        return xErrorf("%s", "CClientTableBase::ClientInitScroll: The panel has no scroll text");
    return scrollHandler.Init(text);
}

long CClientTableBase::ClientExitScroll()
{
    const long result = scrollHandler.Exit();
    if (CScrollText* text = PanelScrollText(panel))
        text->Stop();
    return result;
}
