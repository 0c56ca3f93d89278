// The blackjack client table's start-up and take-down, its options, the
// view change and the window callback. Without a window (bot mode) only the
// script's texts are read, when the script is there.
#include <new>

#include "CBlackJackClientTable.h"
#include "CBlackJackClientView.h"
#include "common/options/COptions.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "feltview/CCardTable.h"

namespace {

inline constexpr const char* kMainScript = "xrs/qj_main.xrs";
inline constexpr const char* kOptionsScript = "Xrs/qj_options.xrs";
constexpr long kOptionValueTexts = 421000;

} // namespace

long CBlackJackClientTable::ClientGUIInit()
{
    script = new (std::nothrow) CResData;
    if (!script || !script->Load(kMainScript)) {
        delete script;
        script = nullptr;
        return xErrorf("%s", "CBlackJackClientTable::ClientGUIInit: Couldn't load res");
    }
    return 1;
}

long CBlackJackClientTable::ClientInit()
{
    clickLatch = 0;
    currentChip = 1;
    chipsChanged = 0;
    view = 2;
    if (botMode) {
        // The texts of the script when it is there; the defaults otherwise.
        ClientGUIInit();
        if (glb)
            glb->error.Clear();
    } else {
        if (!ClientGUIInit())
            return xErrorf("%s", "CBlackJackClientTable::ClientInit: ClientInitGui failed");
        display = std::make_unique<CBlackJackClientView>(*this);
        if (!display->Init())
            return 0;
        maxNumHands = display->data.maxNumHands;
        for (int i = 0; i < 5; ++i)
            chipValues[i] = static_cast<long>(display->data.chipValues[i]);
        startChip = static_cast<long>(display->data.chipValues[5]);
        if (display->data.maxRoundsBeforeMsg >= 0)
            SetMaxRoundMsgData(display->data.maxRoundsBeforeMsg);
        if (display->data.cashierMsgTime >= 0)
            SetDepositMsgData(display->data.cashierMsgTime);
        if (!display->InitPanel())
            return 0;
        if (COptions* options = panel->GetOptions()) {
            if (options->SetDefaultBool(kOptionValueTexts, true, 0))
                options->Reset();
        }
        OptionsChanged();
        if (musicObj)
            musicObj->Stop();
        // A panel without its scroll text (the framework's panel has none
        // yet) leaves the table's news unshown; the table plays on.
        if (!ClientInitScroll() && glb)
            glb->error.Clear();
    }
    limitTexts.SetTexts(ResString(10205), ResString(10201), ResString(10206), ResString(10202), ResString(10207));
    if (display && !display->SetCameraPosition(view))
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: SetCameraPosition failed");
    if (tableCreator)
        tableCreator->SetOptionsFile(kOptionsScript);
    UpdatePlayerIcons();
    if (display && !botMode)
        SetMsgBoxCallback(WindowCallback);
    return 1;
}

long CBlackJackClientTable::ClientExit()
{
    if (display) {
        if (!display->hidden && glb && glb->activeScreen) {
            glb->activeScreen->SetScreenToPersistentGrey();
            xHandler();
        }
        if (musicObj)
            musicObj->Stop();
        // The dealer's goodbye is waited for only where someone hears it:
        // an end no one asked for (a terminate signal, a window gone) ends
        // the program at once.
        if (!xDoQuitUnasked())
            display->PlayToEnd(kQjSampleLeave);
        display->Exit();
        display.reset();
        ClientExitScroll();
    }
    for (CBlackJackClientPlayer& record : players)
        record.ResetSeat();
    delete script;
    script = nullptr;
    validDoubleSums.clear();
    return 1;
}

long CBlackJackClientTable::ClientLoadBitmaps()
{
    return 1;
}

long CBlackJackClientTable::ClientUnLoadBitmaps()
{
    return 1;
}

long CBlackJackClientTable::ClientInitSound()
{
    return 1;
}

long CBlackJackClientTable::ClientGetParams()
{
    return 1;
}

long CBlackJackClientTable::ClientGuiExit()
{
    return 1;
}

long CBlackJackClientTable::ShowTableGUI(long show)
{
    tableHidden = show ? 0 : 1;
    if (display)
        display->ShowTable(show);
    return 1;
}

long CBlackJackClientTable::OptionsChanged()
{
    CClientTableBase::OptionsChanged();
    COptions* options = panel ? panel->GetOptions() : nullptr;
    if (!options || !display)
        return 1;
    bool valueTexts = true;
    bool sound = true;
    options->GetBool(kOptionValueTexts, &valueTexts);
    options->GetBool(kOptionSoundOn, &sound);
    display->ApplyOptions(sound, valueTexts);
    return 1;
}

void CBlackJackClientTable::WindowCallback(long event, long window, long control, long, void* user)
{
    if (event != kGuiReleased || !user)
        return;
    auto* table = static_cast<CBlackJackClientTable*>(user);
    table->OnControl(window, control);
}
