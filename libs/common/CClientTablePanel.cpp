// What the client table does through its panel: the panel's life, chat and
// server lines, the options, the join request and the scroll text.
#include <new>

#include "common/CChatClient.h"
#include "common/CClientTableBase.h"
#include "common/COptions.h"
#include "common/CPanel.h"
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

long CClientTableBase::ClientInitScroll()
{
    // The panel's scroll text control (414) comes with the GUI's scrolling
    // text; until a panel dialog holds one there is nothing to bind.
    return xErrorf("%s", "CClientTableBase::ClientInitScroll: The panel has no scroll text");
}

long CClientTableBase::ClientExitScroll()
{
    return scrollHandler.Exit();
}
