// The poker reel client table's window: the main script, the panel with the
// seat choice, the screen with the machines, the layout and the texts.
#include <cstdio>
#include <string>

#include "CMLSlotClient.h"
#include "CMLSlotDisplay.h"
#include "CMLSlotScreen.h"
#include "common/core/CParsedScrollText.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/xErrorf.h"

namespace {

constexpr long kEventRelease = 2;
constexpr const char* kQ7MainScript = "./xrs/q7_main.xrs";
constexpr const char* kQ7OptionsScript = "./xrs/q7_options.xrs";
constexpr long kSeatDialog = 200;
constexpr long kSeatScrollText = 203;
// The y a panel dialog slides to when the other one takes its place; the window stays created and
// only leaves the visible area.
constexpr long kOutOfSight = 600;
constexpr long kWelcomeString = 10200;
constexpr long kSeatChoiceString = 10204;
constexpr long kHelpUrlString = 10300;
constexpr long kHelpErrorString = 10301;
constexpr long kCurrencyString = 10800;

// Passes the text through "%s", so a percent sign in it is printed and not read as a format.
// Callers return the result directly as their own failure value.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

// Shared by the machine windows, the panel and the message boxes. The context pointer must have
// been handed over as a CMLSlotClient*, because it comes back as void* and is cast without a
// check. Each release refreshes the whole screen, since one press may change holds, bet, buttons
// and layout together.
void CMLSlotClient::GuiCallback(long event, long, long control, long, void* table)
{
    if (event != kEventRelease || !table)
        return;
    auto* client = static_cast<CMLSlotClient*>(table);
    client->Press(control);
    client->RefreshScreen();
}

// Needs the start seat, so ClientGetParams has to run first. A screen that fails to build is
// dropped again, which leaves m_screen null and turns RefreshScreen into a no-op.
long CMLSlotClient::ClientGUIInit()
{
    m_screen = std::make_unique<CMLSlotScreen>(this);
    if (!m_screen->Create(&m_mainScript, GuiCallback)) {
        m_screen.reset();
        return Fail("CMLSlotClient::ClientGUIInit: Unable to create main window.");
    }
    Scroll(m_startSeat);
    return 1;
}

long CMLSlotClient::ClientGuiExit()
{
    m_screen.reset();
    if (m_seatDialog.GetID() != 0)
        m_seatDialog.Destroy();
    return 1;
}

// Reads the start-up values into locals and stores the seat, frames and chips only when the
// required items were all found. The first problem is remembered in `missing` instead of returned
// at once, so that the data chunk is left before the error is reported. MAXROUNDSBEFOREMSG and
// CASHIERMSGTIME are optional.
long CMLSlotClient::ClientGetParams()
{
    CResData& s = m_mainScript;
    if (!s.EnterDataChunk())
        return Fail("CMLSlotClient::ClientGetParams: Couldn't find datachunk in res script.");
    long frames = 0;
    long start = 0;
    long chip = 0;
    const char* missing = nullptr;
    if (!s.FindItem("PANEL_ANIMFRAMES") || !s.GetLong(0, &frames))
        missing = "CMLSlotClient::ClientGetParams: Couldn't find 'PANEL_ANIMFRAMES'.";
    else if (!s.FindItem("STARTPLAYER") || !s.GetLong(0, &start))
        missing = "CMLSlotClient::ClientGetParams: Couldn't find 'STARTPLAYER'.";
    else if (start < 0 || start >= kQ7Seats)
        missing = "CMLSlotClient::ClientGetParams: Wrong start player index.";
    else if (!s.FindItem("DefaultChip") || !s.GetLong(0, &chip))
        missing = "Couldn't find data on default chip";
    float chips[kQ7Chips] = {};
    // This reader's failure returns 0 with no further text, so the chunk has to be left here as
    // well.
    if (!missing && !xReadMachineChipValues(s, "CMLSlotClient::ClientGetParams:", chips)) {
        s.ExitDataChunk();
        return 0;
    }
    long rounds = 0;
    if (!missing && s.FindItem("MAXROUNDSBEFOREMSG") && s.GetLong(0, &rounds))
        SetMaxRoundMsgData(rounds);
    long seconds = 0;
    if (!missing && s.FindItem("CASHIERMSGTIME") && s.GetLong(0, &seconds))
        SetDepositMsgData(seconds);
    if (!s.ExitDataChunk())
        return Fail("CMLSlotClient::ClientGetParams: Couldn't exit data chunk.");
    if (missing)
        return Fail(missing);
    // At least one frame, as the count is later the number of steps of a panel slide.
    m_panelFrames = frames > 0 ? frames : 1;
    m_startSeat = start;
    m_shownSeat = start;
    // A default chip outside 1 to kQ7Chips is ignored and the earlier value stays; it does not
    // stop the start-up.
    if (chip >= 1 && chip <= kQ7Chips)
        m_defaultChip = chip;
    SetChipValues(chips);
    return 1;
}

// Each step builds on those before it: the script feeds the parameters, the parameters give the
// start seat, and the screen holds the tray that ReadCashout measures. A failure returns midway
// with the earlier steps still in place; TakeDownWindow undoes them.
long CMLSlotClient::SetUpWindow()
{
    if (!m_mainScript.Load(kQ7MainScript))
        return Fail("CMLSlotClient::ClientInit: Unable to find main res file.");
    m_scriptLoaded = 1;
    if (tableCreator)
        tableCreator->SetOptionsFile(kQ7OptionsScript);
    if (!ClientGetParams())
        return Fail("MLSlotClient::ClientInit: Unable to get client parameters.");
    // The machines' windows first: the panel's windows (its options and
    // player list slide up over the hall) stand in front of them.
    if (!ClientGUIInit())
        return Fail("MLSlotClient::ClientInit: Unable to init client GUI.");
    if (!panel
        || !panel->Init(&m_mainScript, this, 0, GuiCallback, { { kSeatDialog, &m_seatDialog } }, this)) {
        xErrorf("%s", "CMLSlotClient::ClientInit: panel->Init failed");
        return Fail("MLSlotClient::ClientInit: Unable to int panel.");
    }
    // Set only after the panel's Init succeeded. TakeDownWindow calls Exit, and SetPanelLayout
    // moves windows, only while this is set.
    m_panelMade = 1;
    long x = 0;
    // The y positions the script gave the chip and seat dialogs are kept now, before the first
    // layout change moves one of them away. SetPanelLayout slides them back to these values.
    if (CDialog* chips = panel->GetDialog(CPanel::kChipDlg))
        chips->GetPos(x, m_panelY);
    m_seatDialog.GetPos(x, m_seatY);
    panel->SetChipValues(1, 2, 3, 4, 0);
    panel->DisableChipButtons();
    if (!ClientInitScroll())
        return Fail("MLSlotClient::ClientInit: ClientInitScroll failed.");
    if (!ClientInitSound())
        return Fail("MLSlotClient::ClientInit: Unable to init client sound.");
    CCashout::TParams coins;
    if (!ReadCashout(&coins))
        return 0;
    m_cashout.Create(
        coins, [this] { CashoutAnimationDone(); }, [this] { PlaySeatSample(GetViewSeat(), kQ7SampleCoin, 0); });
    if (const char* currency = m_mainScript.GetResString(kCurrencyString, nullptr)) {
        // The formatter keeps the pattern by reference.
        m_currency = currency;
        m_translate.SetCurrency(m_currency.c_str());
    }
    SetMsgBoxCallback(GuiCallback);
    SetPanelLayout(2, 0);
    return 1;
}

// m_panelMade is cleared at the end, so a later SetPanelLayout returns before it touches the
// panel.
void CMLSlotClient::TakeDownWindow()
{
    ClientGuiExit();
    if (m_panelMade && panel)
        panel->Exit();
    m_panelMade = 0;
}

// Works on a copy, so the caller's parameters stay as they were on failure. The screen must exist
// already, because the tray size is taken from the control in the small window 1.
long CMLSlotClient::ReadCashout(CCashout::TParams* params)
{
    CCashout::TParams p = *params;
    std::string pictureName;
    if (!CCashout::ReadItems(m_mainScript, "CASHOUT", &p, &pictureName))
        return 0;
    // The picture has to hold whole rows of frames. The row count is rounded up: 20 frames at 8
    // per row give (20 + 7) / 8 = 3 rows, so the strip must be at least three frame heights tall.
    m_coinStrip = m_mainScript.GetBm(pictureName.c_str());
    // The frames lie inside the strip.
    if (!m_coinStrip || p.framesPerRow * p.frameWidth > static_cast<long>(m_coinStrip->width)
        || (p.frameCount + p.framesPerRow - 1) / p.framesPerRow * p.frameHeight > static_cast<long>(m_coinStrip->height))
        return Fail("CCashout::Create(): Unable to get singlecoin anim bitmap.");
    CControlBase* tray = m_screen ? m_screen->Small(1).Dialog().GetCtrl(kQ7CashoutTray) : nullptr;
    if (!tray || !tray->GetSize(p.trayWidth, p.trayHeight) || p.trayWidth < p.frameWidth
        || p.trayHeight < p.frameHeight)
        return Fail("CCashout::Create(): Unable to create frame bitmap.");
    // The coins land with their whole face on the tray's floor.
    p.trayHeight -= p.frameHeight;
    *params = p;
    return 1;
}

const char* CMLSlotClient::GetHelpURL()
{
    return m_scriptLoaded ? m_mainScript.GetResString(kHelpUrlString, const_cast<char*>("")) : "";
}

const char* CMLSlotClient::GetHelpErrText()
{
    return m_scriptLoaded ? m_mainScript.GetResString(kHelpErrorString, const_cast<char*>("")) : "";
}

// The name list and the status list are checked separately, so a seat present in only one of them
// yields an empty name, as does an unused seat.
std::string CMLSlotClient::SeatName(long seat) const
{
    if (seat < 0 || static_cast<size_t>(seat) >= slotNames.size() || !IsSeatInUse(seat))
        return {};
    return slotNames[static_cast<size_t>(seat)];
}

long CMLSlotClient::IsSeatInUse(long seat) const
{
    return seat >= 0 && static_cast<size_t>(seat) < slotStatus.size() && slotStatus[static_cast<size_t>(seat)] != 0
        ? 1
        : 0;
}

// Falls back to kMoneyFormat when the script has no currency pattern or the formatter refuses the
// amount. Text longer than the buffer is cut by snprintf.
std::string CMLSlotClient::FormatCash(double amount)
{
    char text[64] = {};
    if (m_currency.empty() || !xCreateMoneyStr(m_translate, text, sizeof(text), amount))
        std::snprintf(text, sizeof(text), kMoneyFormat, amount);
    return text;
}

// Layout 1 shows the chip panel, 2 the seat choice. Asking for the current layout returns at once,
// which is why RefreshScreen can call this after each press without restarting the slide or the
// scroll text.
long CMLSlotClient::SetPanelLayout(long layout, long animated)
{
    if (layout == m_layout || !m_panelMade || !panel)
        return 1;
    m_layout = layout;
    // Null when the dialog has no such control or it is of another type; the dialogs still move,
    // without the text. The scroll is stopped for both layouts and started again only for the seat
    // choice.
    auto* scroll = dynamic_cast<CScrollText*>(m_seatDialog.GetCtrl(kSeatScrollText));
    if (scroll)
        scroll->Stop();
    // While reconnecting, the move is done in a single step instead of the animated slide.
    const long steps = animated && !IsReconnecting() ? m_panelFrames : 1;
    CDialog* chips = panel->GetDialog(CPanel::kChipDlg);
    long x = 0, y = 0;
    if (layout == 1) {
        m_seatDialog.GetPos(x, y);
        panel->MoveWindow(&m_seatDialog, x, kOutOfSight, IsReconnecting() ? 1 : steps);
        if (chips) {
            chips->GetPos(x, y);
            panel->MoveWindow(chips, x, m_panelY, steps);
        }
        return 1;
    }
    if (scroll) {
        CParsedScrollText text(m_mainScript.GetResString(kSeatChoiceString, const_cast<char*>("")));
        if (text.GetText()) {
            std::string copy = text.GetText();
            scroll->SetText(copy.data());
            scroll->Start(20);
        }
    }
    m_seatDialog.GetPos(x, y);
    panel->MoveWindow(&m_seatDialog, x, m_seatY, steps);
    if (chips) {
        chips->GetPos(x, y);
        panel->MoveWindow(chips, x, kOutOfSight, steps);
    }
    return 1;
}

long CMLSlotClient::EnableSlotAllocButtons()
{
    SetPanelLayout(2, 1);
    UpdatePlayerIcons();
    return 1;
}

long CMLSlotClient::DisableSlotAllocButtons()
{
    SetPanelLayout(1, IsReconnecting() ? 0 : 1);
    return 1;
}

void CMLSlotClient::RefreshScreen()
{
    if (!m_screen)
        return;
    // Holding a machine the player sees the panel; else the seat choice.
    SetPanelLayout(GetOwnSeat() >= 0 ? 1 : 2, IsReconnecting() ? 0 : 1);
    m_screen->Refresh();
    for (long id : { kQ7CtlScrollLeft, kQ7CtlScrollRight, kQ7CtlTakeMiddle })
        xQ7SetEnabled(m_seatDialog.GetCtrl(id), IsButtonEnabled(id));
}

// No script, or an empty text, is not an error: nothing is added to the scroll and the result is
// still 1.
long CMLSlotClient::WelcomeText()
{
    if (!m_scriptLoaded)
        return 1;
    CParsedScrollText text(m_mainScript.GetResString(kWelcomeString, const_cast<char*>("")));
    if (text.GetText() && *text.GetText())
        scrollHandler.AddMessage(text.GetText());
    return 1;
}
