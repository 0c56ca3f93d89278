/*
 * Builds and runs the panel around a game table: chips, bets, buttons, user list, chat, options
 * and requests. Init loads the panel script that the game's script names, creates the dialogs,
 * reads positions and pictures, and brings everything to its resting state. From then on clicks
 * arrive in PanelCallback and go to HandleEvent, which calls the table or slides windows through
 * m_dlgMove. A timer refreshes the user list at real-money tables. Exit undoes whatever Init got
 * done, so it also cleans up after an Init that failed half-way.
 */
#include "common/table/panel/CPanel.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <system_error>

#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "common/options/CScriptNames.h"
#include "common/options/xMoneyText.h"
#include "common/table/panel/CChatDisplay.h"
#include "common/table/panel/CDlgMove.h"
#include "common/table/panel/CPanelTable.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xShell.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kPictureNames[4] = { "chip%ldBmN%ld", "chip%ldBmP%ld", "chip%ldBmH%ld", "chip%ldBmD%ld" };
constexpr const char* kDefaultTableLine = "Table %ld:%ld Users %ld";
constexpr const char* kDefaultVipLine = "VIP Table %ld Users %ld";
constexpr long kTitleRoom = 22;
constexpr long kTotalBetRoom = 9;
constexpr long kVipTables = 400;
// The user list: names in cream on dark wood, the ignore mark in red.
const TRGBA kListPaper(24, 11, 5);
const TRGBA kListInk(246, 236, 214);
const TRGBA kIgnoreMark(255, 0, 0);

// True when format holds exactly count conversions, each "%ld" (with an
// optional width), and no other '%' but "%%": a script's text may then be
// given the panel's numbers, and nothing else can be read through it.
bool IsLongsFormat(const char* format, int count)
{
    if (!format)
        return false;
    int found = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // "%ld" and "%5ld" pass, while "%d", "%s" and "%-5ld" are refused.
        while (*p >= '0' && *p <= '9')
            ++p;
        // A '%' at the very end is caught here too: p then stands on the terminating zero, and the
        // loop must not step past it.
        if (p[0] != 'l' || p[1] != 'd')
            return false;
        ++p;
        ++found;
    }
    return found == count;
}

CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

// Takes a missing dialog or control without complaint, so callers need not check whether the
// script has one.
void SetState(CDialog* dialog, long id, long state)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (control && control->GetState() != state)
        control->SetState(state);
}

} // namespace

CPanel::CPanel() = default;

CPanel::~CPanel()
{
    Exit();
}

// The finished text goes on as an argument of "%s", so a '%' in it is not read as a format again.
// Texts over 511 characters are cut. Callers hand on the result as their own failure.
long CPanel::Fail(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return xErrorf("%s", text);
}

// --- set-up -----------------------------------------------------------------------------

long CPanel::Init(CResData* gameScript, CPanelTable* table, long slideSteps, TWinCallback callback,
                  const std::vector<TPanelDialog>& dialogs, void* tableUserData)
{
    // Makes a repeated Init start from nothing.
    Exit();
    if (!gameScript || !table)
        return Fail("%s", "CPanel::Init: no script or table");
    m_table = table;
    m_slideSteps = slideSteps;
    m_gameScript = gameScript;

    const char* name = gameScript->GetResString(kPanelScriptString);
    m_panelScript = std::make_unique<CResData>();
    if (!name || !m_panelScript->Load(name)) {
        // Later code takes a script pointer that is not null for a loaded script, so a failed one
        // must not stay.
        m_panelScript.reset();
        return Fail("%s", "Couldn't load panel resdata");
    }

    // The game's script names the game's own options; the panel's names the
    // options every table shares.
    m_names = std::make_unique<CScriptNames>(m_panelScript.get(), gameScript);
    m_options = std::make_unique<COptions>();
    if (!m_options->Load(m_names.get(), table->GetPanelTableType(), ""))
        return 0;
    // The dialogs come first because the user picture is sized after one of their controls. A
    // failure from here on leaves the parts already made to Exit, which the next Init or the
    // destructor runs.
    if (!CreateDialogs(callback, dialogs, tableUserData))
        return 0;
    if (!MakeUserBitmap())
        return 0;
    // ReadPanelData sets m_setCount, which ReadChipPictures needs to size its tables.
    if (!ReadPanelData() || !ReadChipPictures())
        return 0;

    // At rest both sliding windows are down, so their buttons for sliding down start disabled.
    SetState(&m_dlgUsers, kUsersDown, XGUI_DISABLED);
    SetState(m_options->GetDialog(), kUsersDown, XGUI_DISABLED);
    // Only a real-money table gets the user list timer; restarting for real money makes no sense
    // there, so that button is hidden.
    if (table->IsPanelRealMoney()) {
        SetState(m_chatDialog, CChatDisplay::kRestartButton, XGUI_HIDDEN);
        AddTimer(kUserListInterval);
    } else {
        m_dlgUsers.PutText(kUsersText, m_panelScript->GetResString(kForFunUsersString, const_cast<char*>("")));
        // A table for fun has no user list to show: buttons that can never
        // be pressed are not drawn either. Only the header's own buttons:
        // the options window's OK shares kUsersDown's id.
        SetState(&m_dlgUsers, kUsersUp, XGUI_HIDDEN);
        SetState(&m_dlgUsers, kUsersDown, XGUI_HIDDEN);
    }

    // m_panelBm is the picture that changes: the light is switched by copying parts of the lit or
    // the plain picture into it. The other two serve only as sources.
    m_panelCopyBm = m_panelScript->GetBm("panelLeftLow_CopyBm");
    m_panelLightBm = m_panelScript->GetBm("panelLeftLow_LightBm");
    m_panelBm = m_panelScript->GetBm("panelLeftLowBm");
    if (!m_panelCopyBm || !m_panelLightBm || !m_panelBm)
        return 0;
    // The resting places are read before anything moves. Sliding the list down and bringing the
    // request dialog in both go back to them.
    m_dlgUsers.GetPos(m_usersX, m_usersY);
    m_dlgRequest.GetPos(m_requestX, m_requestY);
    // The request dialog waits off the screen until ShowRequestDialog slides it in.
    m_dlgRequest.SetPos(m_requestX, kOffScreenY);
    m_dlgMove = std::make_unique<CDlgMove>();
    m_translate.SetCurrency(m_panelScript->GetResString(kCurrencyString));
    // Lookups above may have left an error behind although Init has succeeded.
    if (glb)
        glb->error.Clear();
    m_optionsMade = 1;
    // The chips stay disabled until SetChips picks a set and CheckChipButtons compares them with
    // the player's cash.
    DisableChipButtons();
    return 1;
}

// m_created notes each of the panel's own dialogs as soon as it exists, indexed by its id less
// kScrollDlg, so that Exit destroys exactly those. The options and chat windows have no mark
// there, since m_options and m_chat look after theirs.
long CPanel::CreateDialogs(TWinCallback callback, const std::vector<TPanelDialog>& dialogs, void* tableUserData)
{
    CResData* script = m_panelScript.get();
    struct TOwn {
        long id;
        CDialog* dialog;
    };
    const TOwn own[] = {
        { kChipDlg, &m_dlgChips },
        { kScrollDlg, &m_dlgScroll },
        { kBetDlg, &m_dlgBet },
        { kButtonDlg, &m_dlgButtons },
        { kUsersDlg, &m_dlgUsers },
    };
    for (const TOwn& d : own) {
        if (!d.dialog->Create(script, d.id, &CPanel::PanelCallback, 0, this))
            return 0;
        m_created[d.id - kScrollDlg] = true;
    }
    if (!m_options->ShowWin(script, kOptionsDlg, 0, 0, &CPanel::PanelCallback, 0, this))
        return 0;
    if (!m_dlgRequest.Create(script, kRequestDlg, &CPanel::PanelCallback, 0, this))
        return 0;
    m_created[kRequestDlg - kScrollDlg] = true;

    m_chat = std::make_unique<CChatDisplay>();
    m_chatDialog = m_chat->Init(script, kChatDlg, m_table->GetPanelChatClient(), m_table);
    if (!m_chatDialog)
        return 0;

    // At rest the options window lies behind the user list's header, and
    // the user list's body behind the chat box. A click does not lift
    // either over what covers it; the panel stacks them as they slide.
    m_dlgUsers.ToFront();
    m_chatDialog->ToFront();
    m_dlgUsers.SetFlag(XWIN_STAYBEHIND);
    if (CDialog* options = m_options->GetDialog())
        options->SetFlag(XWIN_STAYBEHIND);
    // Needs the chat box and the options window, and does nothing without them, so it comes after
    // both are made.
    StackRightWindows(&m_dlgUsers, false);

    // Without user data of its own the callback gets the table as a CPanelTable pointer, and has
    // to cast it back to just that type, not to a derived class.
    void* userData = tableUserData ? tableUserData : static_cast<void*>(m_table);
    for (const TPanelDialog& d : dialogs) {
        if (d.id <= 0 || !d.dialog)
            return Fail("%s", "DialogList is invalid!!!");
        if (!d.dialog->Create(m_gameScript, d.id, callback, 0, userData))
            return Fail("%s", "Couldn't create optional dlg");
        // The game's dialogs remain the caller's: Exit only empties this list and does not destroy
        // them.
        m_gameDialogs.push_back(d);
    }
    return 1;
}

// The list is painted into a picture as large as its control, and WriteUserList repaints it on
// every change. m_userBitmap is only set once the picture is complete; a failed one is deleted
// here.
long CPanel::MakeUserBitmap()
{
    CControlBase* control = m_dlgUsers.GetCtrl(kUsersPicture);
    if (!control)
        return Fail("%s", "Couldn't get users control");
    long w = 0, h = 0;
    control->GetSize(w, h);
    auto* bitmap = new CBitmap();
    if (w <= 0 || h <= 0 || !bitmap->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0)) {
        delete bitmap;
        return Fail("CPanel::Init: Couldn't make the user list picture (%ld x %ld)", w, h);
    }
    bitmap->Fill(&kListPaper);
    if (CScreenBase* screen = Screen())
        screen->MakeScreenFormat(bitmap, 1);
    m_userBitmap = bitmap;
    // Counts the row that may be cut off at the bottom as well: a height of 150 with rows of 15
    // gives 11.
    m_userRows = h / kUserRowHeight + 1;
    control->SetBitmap(bitmap, bitmap, bitmap, bitmap);
    return 1;
}

// Looks for all items in one pass and remembers the first that is missing, so that there is a
// single way out and the data chunk, once entered, is always left again before an error is
// reported.
long CPanel::ReadPanelData()
{
    CResData* s = m_panelScript.get();
    if (!s->EnterDataChunk())
        return Fail("%s", "CPanel::Init: no data chunk in the panel script");
    struct TItem {
        const char* name;
        long* value;
    };
    const TItem items[] = {
        { "NUM_BITMAPS", &m_setCount },
        { "CHATYDISABLED", &m_chatYDisabled },
        { "SWITCHDOWNX", &m_switchDownX },
        { "SWITCHDOWNY", &m_switchDownY },
        { "SWITCHUPX", &m_switchUpX },
        { "SWITCHUPY", &m_switchUpY },
        { "SWITCHFRAMES", &m_switchFrames },
        { "PANELRIGHTUPY", &m_panelRightUpY },
        { "PANELOPTIONSY", &m_panelOptionsY },
    };
    const char* missing = nullptr;
    for (const TItem& item : items)
        if (!missing && !(s->FindItem(item.name) && s->GetLong(0, item.value)))
            missing = item.name;
    long lights[kChips * 4] = {};
    if (!missing) {
        // Four numbers for each chip, in one flat run; longer lists are accepted and the rest is
        // ignored.
        bool ok = s->FindItem("CHIPLIGHTPOS") && s->GetNumStrings() >= kChips * 4;
        for (long i = 0; ok && i < kChips * 4; ++i)
            ok = s->GetLong(i, &lights[i]) != 0;
        if (!ok)
            missing = "CHIPLIGHTPOS";
    }
    s->ExitDataChunk();
    if (missing)
        return Fail("CPanel::Init: the panel script's data item %s is missing or broken", missing);
    // The count sizes the picture tables and drives the loading loops, so a value outside 1 to 64
    // is refused before it is used.
    if (m_setCount <= 0 || m_setCount > 64)
        return Fail("CPanel::Init: NUM_BITMAPS of %ld", m_setCount);
    if (m_switchFrames < 1)
        m_switchFrames = 1;
    // Chip index 2 takes the numbers 8 to 11: left, top, width and height of its light, as
    // SwitchLight uses them.
    for (long i = 0; i < kChips; ++i)
        for (long k = 0; k < 4; ++k)
            m_lightRects[i][k] = lights[i * 4 + k];
    return 1;
}

// The names count from 1 and the tables from 0: the third chip of the second set is "chip3BmN2"
// and lies at [0][1][2]. One missing picture fails the whole set-up.
long CPanel::ReadChipPictures()
{
    for (auto& table : m_chipBm)
        table.assign(static_cast<size_t>(m_setCount), TChipSet {});
    char name[64];
    for (long kind = 0; kind < 4; ++kind) {
        for (long set = 0; set < m_setCount; ++set) {
            for (long chip = 0; chip < kChips; ++chip) {
                std::snprintf(name, sizeof(name), kPictureNames[kind], chip + 1, set + 1);
                CBitmap* bitmap = m_panelScript->GetBm(name);
                if (!bitmap)
                    return 0;
                m_chipBm[kind][static_cast<size_t>(set)][static_cast<size_t>(chip)] = bitmap;
            }
        }
    }
    return 1;
}

// The order matters: timers and moves stop before the windows they work on go, and the options go
// before the names and the script they were loaded from. Each part is checked first, so this can
// run at any stage of Init and more than once.
long CPanel::Exit()
{
    RemoveAllTimers();
    if (m_dlgMove)
        m_dlgMove->Exit();
    m_dlgMove.reset();
    if (m_userBitmap) {
        // The control has to let go of the picture before it is deleted.
        if (CControlBase* control = m_dlgUsers.GetCtrl(kUsersPicture))
            control->SetBitmap(nullptr, nullptr, nullptr, nullptr);
        delete m_userBitmap;
        m_userBitmap = nullptr;
    }
    if (m_options) {
        m_options->Exit();
        m_options.reset();
    }
    if (m_chat) {
        m_chat->Exit();
        m_chat.reset();
    }
    // The dialog belonged to m_chat, which has just deleted it; this pointer was only a second
    // reference.
    m_chatDialog = nullptr;
    CDialog* own[] = { &m_dlgUsers, &m_dlgButtons, &m_dlgBet, &m_dlgScroll, &m_dlgChips, &m_dlgRequest };
    for (CDialog* d : own) {
        const long index = d == &m_dlgUsers ? kUsersDlg
            : d == &m_dlgButtons            ? kButtonDlg
            : d == &m_dlgBet                ? kBetDlg
            : d == &m_dlgScroll             ? kScrollDlg
            : d == &m_dlgChips              ? kChipDlg
                                            : kRequestDlg;
        if (m_created[index - kScrollDlg])
            d->Destroy();
        m_created[index - kScrollDlg] = false;
    }
    for (auto& table : m_chipBm)
        table.clear();
    m_gameDialogs.clear();
    // These pictures came from the panel script, so they are only forgotten here, ahead of the
    // script itself.
    m_panelCopyBm = m_panelLightBm = m_panelBm = nullptr;
    m_panelScript.reset();
    m_names.reset();
    m_activeSet = -1;
    m_setCount = 0;
    m_optionsMade = 0;
    m_optionsUp = m_usersUp = 0;
    m_users.clear();
    return 1;
}

// Answers null for a dialog that has not been created, which is why Show, Hide and the slides can
// run on a panel that is only partly made.
CDialog* CPanel::GetDialog(long id)
{
    switch (id) {
    case kScrollDlg:
        return m_created[0] ? &m_dlgScroll : nullptr;
    case kChipDlg:
        return m_created[1] ? &m_dlgChips : nullptr;
    case kUsersDlg:
        return m_created[2] ? &m_dlgUsers : nullptr;
    case kButtonDlg:
        return m_created[3] ? &m_dlgButtons : nullptr;
    case kChatDlg:
        return m_chatDialog;
    case kBetDlg:
        return m_created[5] ? &m_dlgBet : nullptr;
    case kOptionsDlg:
        return m_options ? m_options->GetDialog() : nullptr;
    case kRequestDlg:
        return m_created[7] ? &m_dlgRequest : nullptr;
    default:
        return nullptr;
    }
}

// The request dialog is not in the list: it is kept out of sight by its position, not by hiding
// it.
long CPanel::Show()
{
    for (long id : { kOptionsDlg, kChatDlg, kUsersDlg, kButtonDlg, kBetDlg, kScrollDlg, kChipDlg })
        if (CDialog* d = GetDialog(id))
            d->ShowWindow();
    return 1;
}

// One hidden window is enough for 1; a panel without any windows counts as shown.
long CPanel::IsHidden()
{
    for (long id : { kOptionsDlg, kChatDlg, kUsersDlg, kButtonDlg, kBetDlg, kScrollDlg, kChipDlg })
        if (CDialog* d = GetDialog(id))
            if (d->IsHidden())
                return 1;
    return 0;
}

long CPanel::Hide()
{
    for (long id : { kOptionsDlg, kChatDlg, kUsersDlg, kButtonDlg, kBetDlg, kScrollDlg, kChipDlg })
        if (CDialog* d = GetDialog(id))
            d->HideWindow();
    return 1;
}

void CPanel::ShowWithTable(std::initializer_list<CWindowBase*> tableWindows, bool shown)
{
    // The pointers are used unchecked, so the list must not hold a null.
    for (CWindowBase* window : tableWindows) {
        if (shown)
            window->ShowWindow();
        else
            window->HideWindow();
    }
    if (shown)
        Show();
    else
        Hide();
}

void CPanel::RedrawDialog(long id)
{
    if (CDialog* d = GetDialog(id))
        d->Validate();
}

// --- chips ------------------------------------------------------------------------------

long CPanel::SetChipValues(long v1, long v2, long v3, long v4, long v5)
{
    const long values[kChips] = { v1, v2, v3, v4, v5 };
    std::memcpy(m_chipValues, values, sizeof(values));
    return 1;
}

// Counts from 0, unlike SetCurrentChip and SetChipState, which count from 1; an index out of range
// is worth 0.
double CPanel::GetChipValue(long index) const
{
    return index >= 0 && index < kChips ? static_cast<double>(m_chipValues[index]) : 0.0;
}

long CPanel::SetChips(long set)
{
    if (set < 0 || set >= m_setCount)
        return Fail("CPanel::SetChips: no chip set %ld", set);
    // Asking for the active set again costs nothing. DisableChipButtons resets m_activeSet, so
    // after it the same set is put in place anew.
    if (set == m_activeSet)
        return 1;
    m_activeSet = set;
    // A button that fails does not stop the others; the set counts as active all the same, and the
    // result is 0.
    long ok = 1;
    for (long k = 1; k <= kChips; ++k) {
        CControlBase* button = m_dlgChips.GetCtrl(kFirstChip + k - 1);
        const auto s = static_cast<size_t>(set);
        const auto c = static_cast<size_t>(k - 1);
        if (!button
            || !button->SetBitmap(m_chipBm[0][s][c], m_chipBm[1][s][c], m_chipBm[2][s][c], m_chipBm[3][s][c]))
            ok = 0;
    }
    return ok;
}

// chip counts from 1. The state is only set when it differs, but a disabled chip has its area
// cleared on each call.
void CPanel::SetChipState(long chip, long state)
{
    CControlBase* button = m_dlgChips.GetCtrl(kFirstChip + chip - 1);
    if (!button)
        return;
    if (button->GetState() != state)
        button->SetState(state);
    if (state == XGUI_DISABLED) {
        if (CScreenBase* screen = Screen()) {
            long wx = 0, wy = 0, x = 0, y = 0, w = 0, h = 0;
            m_dlgChips.GetPos(wx, wy);
            button->GetPos(x, y);
            button->GetSize(w, h);
            // A control's position is relative to its dialog: with the dialog at 100 and a button
            // at 20 that is 40 wide, the area runs from 120 to 160.
            screen->AddClearAreaGui(wx + x, wy + y, wx + x + w, wy + y + h);
        }
    }
}

// Enables the chips the player can afford and moves the choice if the current chip has become too
// dear. With 30 in cash, a factor of 1 and chips of 1, 5, 25, 100 and 500, the first three are
// playable, and a current chip of 100 gives way to the 25. Does nothing while no set is active.
long CPanel::CheckChipButtons()
{
    if (m_activeSet < 0 || !m_table)
        return 1;
    // Money is compared in whole cents.
    const double room = std::round(m_table->GetCash() * 100.0) / 100.0 / m_cashFactor;
    long highest = 0;
    for (long k = 1; k <= kChips; ++k) {
        const bool playable = static_cast<double>(m_chipValues[k - 1]) <= room;
        SetChipState(k, playable ? XGUI_RELEASED : XGUI_DISABLED);
        // Ends as the last playable position, which is the dearest playable chip when the values
        // rise from left to right.
        if (playable)
            highest = k;
    }
    const long current = m_table->GetCurrentChip();
    // The current chip is chosen again even if nothing changed, which puts the light on it. A
    // value that is not among the chips is left alone.
    if (room >= static_cast<double>(current)) {
        for (long k = kChips; k >= 1; --k)
            if (m_chipValues[k - 1] == current)
                return SetCurrentChip(k);
        return 1;
    }
    if (highest)
        return SetCurrentChip(highest);
    // Nothing is affordable: the light goes out, while the table keeps its current chip.
    SwitchLight(false);
    RedrawDialog(kChipDlg);
    return 1;
}

long CPanel::DisableChipButtons()
{
    for (long k = 1; k <= kChips; ++k)
        SetChipState(k, XGUI_DISABLED);
    // From here SwitchLight does nothing, so the whole plain picture is copied back below, which
    // puts out the light wherever it was.
    m_activeSet = -1;
    if (m_panelBm && m_panelCopyBm)
        m_panelBm->Blt(m_panelCopyBm, 0, 0, 0, 0, m_panelCopyBm->width, m_panelCopyBm->height, 0, 0, 0);
    RedrawDialog(kChipDlg);
    return 1;
}

// Copies only the current chip's rectangle, from the same place in the lit or the plain picture.
// Redrawing the dialog is left to the caller.
void CPanel::SwitchLight(bool on)
{
    if (m_activeSet < 0 || !m_panelBm || m_lightPos < 1 || m_lightPos > kChips)
        return;
    CBitmap* source = on ? m_panelLightBm : m_panelCopyBm;
    if (!source)
        return;
    const long* r = m_lightRects[m_lightPos - 1];
    m_panelBm->Blt(source, r[0], r[1], r[0], r[1], r[2], r[3], 0, 0, 0);
}

// Does not look at the cash; HandleEvent and CheckChipButtons do so before they call it.
long CPanel::SetCurrentChip(long chip)
{
    if (chip < 1 || chip > kChips)
        return Fail("CPanel::SetCurrentChip: no chip %ld", chip);
    // Must come before m_lightPos changes, or the old chip would stay lit.
    SwitchLight(false);
    if (m_table)
        m_table->SetCurrentChip(m_chipValues[chip - 1]);
    m_lightPos = chip;
    SwitchLight(true);
    RedrawDialog(kChipDlg);
    return 1;
}

// --- bets and slides ----------------------------------------------------------------------

long CPanel::ShowTotalBet(double amount)
{
    char* buffer = m_dlgBet.GetTextBuffer(kTotalBet, 0);
    const long size = m_dlgBet.GetTextBufferSize(kTotalBet);
    // A buffer too small for an amount is left as it is, and this still counts as success.
    if (!buffer || size <= kTotalBetRoom + 1)
        return 1;
    buffer[0] = '\0';
    xCreateMoneyStr(m_translate, buffer, static_cast<size_t>(size), amount);
    if (CControlBase* control = m_dlgBet.GetCtrl(kTotalBet))
        control->Validate();
    return 1;
}

long CPanel::ShowRebet(bool shown)
{
    CControlBase* control = m_dlgBet.GetCtrl(kRebet);
    if (!control)
        return 0;
    const bool hidden = control->GetState() == XGUI_HIDDEN;
    // Only a change between hidden and shown sets a state, so a visible button that is pressed or
    // disabled keeps its state.
    if (shown && hidden)
        control->SetState(XGUI_RELEASED);
    else if (!shown && !hidden)
        control->SetState(XGUI_HIDDEN);
    return 1;
}

bool CPanel::RebetShown()
{
    CControlBase* control = m_dlgBet.GetCtrl(kRebet);
    return control && control->GetState() != XGUI_HIDDEN;
}

// The two dialogs share an upper and a lower place and swap them in the same number of steps. Mode
// 1 brings the bet dialog up, any other mode the scroll dialog.
long CPanel::SwitchScrollAndBet(long mode)
{
    if (mode == 1) {
        MoveWindow(&m_dlgScroll, m_switchDownX, m_switchDownY, m_switchFrames);
        MoveWindow(&m_dlgBet, m_switchUpX, m_switchUpY, m_switchFrames);
    } else {
        MoveWindow(&m_dlgBet, m_switchDownX, m_switchDownY, m_switchFrames);
        MoveWindow(&m_dlgScroll, m_switchUpX, m_switchUpY, m_switchFrames);
    }
    return 1;
}

long CPanel::MoveWindow(CWindowBase* window, long x, long y, long steps)
{
    return m_dlgMove ? m_dlgMove->MoveWindow(window, x, y, steps) : 0;
}

// Puts the three windows in the order chat box, top, then the other one of user list and options.
// lift first raises the chat box over the window in front of it, and without lift it goes back
// behind that window. The two others are placed relative to the chat box, so they follow it either
// way.
void CPanel::StackRightWindows(CWindowBase* top, bool lift)
{
    CWinCtrl* manager = glb ? glb->winCtrl : nullptr;
    CWindowBase* options = m_options ? m_options->GetDialog() : nullptr;
    if (!manager || !m_chatDialog || !options)
        return;
    CWindowBase* other = top == options ? static_cast<CWindowBase*>(&m_dlgUsers) : options;
    // When the windows are already lifted, a second lift only changes the order of the two behind
    // the chat box; the remembered window must not be overwritten.
    if (lift && !m_lifted) {
        // A click on the table's window would lift it over them again: it
        // stays where it is while they are up.
        m_liftedUnder = manager->WindowInFrontOf(m_chatDialog);
        // Remembers whether the flag was there before, so that lowering takes it away only if it
        // was set here.
        m_liftedUnderStayed = m_liftedUnder && (m_liftedUnder->GetFlags() & XWIN_STAYBEHIND);
        if (m_liftedUnder)
            m_liftedUnder->SetFlag(XWIN_STAYBEHIND);
        manager->PutInFront(m_chatDialog);
        m_lifted = true;
    } else if (!lift && m_lifted) {
        m_lifted = false;
        // Checked against the registered windows before it is touched: when
        // it has gone meanwhile, the chat box stays where it is.
        if (m_liftedUnder && manager->PutBehind(m_chatDialog, m_liftedUnder) && !m_liftedUnderStayed)
            m_liftedUnder->RemoveFlag(XWIN_STAYBEHIND);
        m_liftedUnder = nullptr;
    }
    manager->PutBehind(top, m_chatDialog);
    manager->PutBehind(other, top);
}

// --- chat, users and requests --------------------------------------------------------------

long CPanel::UpdateChat(const char* line)
{
    return m_chat ? m_chat->UpdateChat(line) : 0;
}

long CPanel::UpdateUserList()
{
    CChatClient* chat = m_table ? m_table->GetPanelChatClient() : nullptr;
    if (chat) {
        // Without a new list the old one stays, and the names are still repainted.
        if (const std::vector<std::string>* list = chat->GetUserList(1))
            m_users = *list;
    }
    WriteUserList();
    if (m_dlgUsers.GetTextBufferSize(kUsersText) > kTitleRoom) {
        // The last three digits are the table's number: below kVipTables a normal table, from
        // there on a VIP table.
        const long t = m_table->GetPanelTableId() % 1000;
        long perRoom = m_gameScript ? m_gameScript->GetResValue(kTablesPerRoomValue) : 0;
        if (glb)
            glb->error.Clear();
        // Also keeps the division below from dividing by 0.
        if (perRoom <= 0)
            perRoom = 6;
        const long users = static_cast<long>(m_users.size());
        char text[128];
        if (t < kVipTables) {
            const char* format = m_panelScript->GetResString(kTableLineString);
            // The script's text is only used when it takes exactly the three
            // numbers the line gives.
            if (!IsLongsFormat(format, 3))
                format = kDefaultTableLine;
            // Table 14 with 6 tables a room lies in room 13 / 6 + 1 = 3 and reads "Table 3:14" in
            // the default text.
            std::snprintf(text, sizeof(text), format, (t - 1) / perRoom + 1, t, users);
        } else {
            const char* format = m_panelScript->GetResString(kVipTableLineString);
            if (!IsLongsFormat(format, 2))
                format = kDefaultVipLine;
            // The VIP tables count from 1: number 400 becomes 400 - 399 = 1.
            std::snprintf(text, sizeof(text), format, t - (kVipTables - 1), users);
        }
        m_dlgUsers.PutText(kUsersText, text);
    }
    return 1;
}

long CPanel::SliderValue()
{
    auto* slider = dynamic_cast<CSlider*>(m_dlgUsers.GetCtrl(kUsersSlider));
    return slider ? slider->GetValue() : 0;
}

void CPanel::SetSliderRange(long users)
{
    auto* slider = dynamic_cast<CSlider*>(m_dlgUsers.GetCtrl(kUsersSlider));
    if (!slider)
        return;
    // m_userRows includes a row that may be cut off, so one is added to the users to match: with
    // 11 rows, 9 users need no slider and 10 do.
    if (users + 1 < m_userRows) {
        if (slider->GetState() != XGUI_DISABLED)
            slider->SetState(XGUI_DISABLED);
        return;
    }
    long min = 0, max = 0, page = 0;
    slider->GetRange(min, max, page);
    // WriteUserList comes through here on every repaint, so the slider is only touched when its
    // range really differs.
    if (min != 0 || max != users + 1 || page != m_userRows) {
        slider->SetRange(0, users + 1, m_userRows);
        slider->Validate();
    }
    if (slider->GetState() == XGUI_DISABLED)
        slider->SetState(XGUI_RELEASED);
}

// Repaints the whole list from m_users, scrolled by the slider's value, and then fits the slider
// to the number of users. Without a font the picture stays empty, but the slider is still set.
long CPanel::WriteUserList()
{
    if (!m_userBitmap)
        return 0;
    m_userBitmap->Fill(&kListPaper);
    CFont* font = m_gameScript ? m_gameScript->GetFont("mainFont") : nullptr;
    if (!font && m_panelScript)
        font = m_panelScript->GetFont("mainFont");
    if (glb)
        glb->error.Clear();
    CChatClient* chat = m_table ? m_table->GetPanelChatClient() : nullptr;
    const long height = static_cast<long>(m_userBitmap->height);
    const long width = static_cast<long>(m_userBitmap->width);
    // Starts above the picture when scrolled: the value 3 gives 1 - 45 = -44, so that user 3 lands
    // on y 1. The loop passes over the rows before it without drawing them.
    long y = 1 - kUserRowHeight * SliderValue();
    // The font draws a colour once it holds a copy of its glyphs in it.
    if (font) {
        font->CreateColor(kListInk);
        font->CreateColor(kIgnoreMark);
    }
    for (const std::string& user : m_users) {
        if (y > height + kUserRowHeight)
            break;
        const std::string name = CChatClient::GetEntryName(user);
        if (y > 0 && font) {
            font->Text(m_userBitmap, name.c_str(), 15, static_cast<short>(y), static_cast<short>(width - 15),
                       kUserRowHeight, &kListInk, nullptr, 0);
            // The mark goes into the 14 pixels left free before the name.
            if (chat && chat->IsIgnored(name.c_str()))
                font->Text(m_userBitmap, "X", 1, static_cast<short>(y), 14, kUserRowHeight, &kIgnoreMark, nullptr, 0);
        }
        y += kUserRowHeight;
    }
    SetSliderRange(static_cast<long>(m_users.size()));
    if (CControlBase* control = m_dlgUsers.GetCtrl(kUsersPicture))
        control->Validate();
    return 1;
}

long CPanel::UserRowAt(long y) const
{
    // The rows as WriteUserList lays them out: row i from 1 + 15 (i - value).
    const long row = (y - 1) / kUserRowHeight;
    // The test is needed because integer division rounds towards 0: for y 0 the quotient would be
    // row 0, not -1.
    return y >= 1 ? row : -1;
}

// A click on a name ignores that player, and a second click takes it back. The row is worked out
// from the mouse's position, since the event does not tell it.
long CPanel::HandleIgnore()
{
    CChatClient* chat = m_table ? m_table->GetPanelChatClient() : nullptr;
    CControlBase* control = m_dlgUsers.GetCtrl(kUsersPicture);
    if (!chat || !control || !glb || !glb->mouse)
        return 0;
    long wx = 0, wy = 0, cx = 0, cy = 0;
    m_dlgUsers.GetPos(wx, wy);
    control->GetPos(cx, cy);
    long mx = 0, my = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&mx, &my, &buttons);
    // Mouse y 300, dialog y 200 and control y 60 leave 40, which is row 39 / 15 = 2; with the
    // slider at 3 that is user 5.
    const long row = UserRowAt(my - wy - cy) + SliderValue();
    if (row < 0 || row >= static_cast<long>(m_users.size()))
        return 0;
    const std::string name = CChatClient::GetEntryName(m_users[static_cast<size_t>(row)]);
    const long result = chat->IsIgnored(name.c_str()) ? chat->UnIgnore(name.c_str()) : chat->Ignore(name.c_str());
    // Shows or removes the mark at once, without waiting for the next timer tick.
    WriteUserList();
    return result;
}

long CPanel::ShowRequestDialog(const char* name, const char* text)
{
    char* buffer = m_dlgRequest.GetTextBuffer(kRequestName, 0);
    const long size = m_dlgRequest.GetTextBufferSize(kRequestName);
    const char* suffix = m_panelScript ? m_panelScript->GetResString(kRequestSuffixString, const_cast<char*>("")) : "";
    // The strict comparison leaves room for the terminating zero, so the name and its suffix go in
    // whole or not at all.
    if (buffer && size > 0 && std::strlen(name ? name : "") + std::strlen(suffix) < static_cast<size_t>(size)) {
        std::snprintf(buffer, static_cast<size_t>(size), "%s%s", name ? name : "", suffix);
        if (CControlBase* control = m_dlgRequest.GetCtrl(kRequestName))
            control->Validate();
    }
    m_dlgRequest.PutText(kRequestText, text);
    // Slides in from wherever the dialog stands now, even if it is still on its way out after the
    // last answer.
    return MoveWindow(&m_dlgRequest, m_requestX, m_requestY, m_slideSteps);
}

bool CPanel::IsHelpPage(const char* address)
{
    if (!address || strncasecmp(address, "help/", 5) != 0)
        return false;
    const std::string name(address + 5);
    // The last dot counts, and it must have something before it: "help/rules.html" passes,
    // "help/.html" does not.
    const size_t dot = name.rfind('.');
    if (name.empty() || dot == std::string::npos || dot == 0)
        return false;
    const std::string type = name.substr(dot);
    if (strcasecmp(type.c_str(), ".html") != 0 && strcasecmp(type.c_str(), ".htm") != 0)
        return false;
    // One plain file name: no folder, no way up, nothing a shell or an
    // address would read otherwise.
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    // Dots are allowed one by one, so two in a row have to be refused separately.
    return name.find("..") == std::string::npos;
}

bool CPanel::IsHelpAddress(const char* address)
{
    const bool web = address && (strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0);
    return web || IsHelpPage(address);
}

long CPanel::ShowHelp(const char* address)
{
    // A help address comes from a script or the server: only web pages and
    // the rules pages shipped with the program open.
    const bool page = IsHelpPage(address);
    // The same text goes to the browser and, if that fails, into the message, so that the player
    // can open the page by hand. It stays as given when no absolute path can be made.
    std::string shown = address ? address : "";
    if (page) {
        // The page as the browser gets it and as the player finds it
        // himself: its whole file name.
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(xResolveFileName(address), error);
        if (!error)
            shown = file.lexically_normal().string();
    }
    // The address is tested first, so xShowURL does not run for one that is refused.
    if (IsHelpAddress(address) && xShowURL(shown.c_str()))
        return 1;
    if (!IsHelpAddress(address))
        Fail("CPanel::ShowHelp: not a help address (%s)", address ? address : "");
    if (m_table) {
        char text[1024];
        const char* err = m_table->GetHelpErrText();
        err = err ? err : "";
        // A sentence of the script ("... cannot be opened.") would run into
        // the address: it goes on a line of its own unless the text leaves a
        // gap itself.
        const size_t length = std::strlen(err);
        const bool gap = length == 0 || std::isspace(static_cast<unsigned char>(err[length - 1]));
        std::snprintf(text, sizeof(text), "%s%s%s", err, gap ? "" : "\n", shown.c_str());
        m_table->ShowServerMsg("Failed to find browser", text, 0);
    }
    return 0;
}

// --- events -------------------------------------------------------------------------------

void CPanel::TimerHandler(unsigned long interval)
{
    if (interval == kUserListInterval)
        UpdateUserList();
}

void CPanel::PanelCallback(long event, long dialogId, long controlId, long value, void* data)
{
    auto* panel = static_cast<CPanel*>(data);
    if (!panel)
        return;
    // The external callback sees each event first and can keep it from the panel by returning 0.
    if (panel->m_externalCallback && !panel->m_externalCallback(event, dialogId, controlId, value, panel))
        return;
    panel->HandleEvent(event, dialogId, controlId, value);
}

// Acts on sliders that moved and on controls that were released, and ignores all other events.
// Slides follow one pattern: stack the windows, start the move, then swap the states of the
// buttons, so that only the way back can be pressed.
void CPanel::HandleEvent(long event, long dialogId, long controlId, long)
{
    constexpr long kReleased = 2;
    constexpr long kSliderMoved = 14;
    CPanelTable* t = m_table;
    if (!t)
        return;
    if (event == kSliderMoved) {
        if (dialogId == kUsersDlg && controlId == kUsersSlider)
            WriteUserList();
        return;
    }
    if (event != kReleased)
        return;
    switch (dialogId) {
    case kChipDlg:
        if (controlId >= kFirstChip && controlId < kFirstChip + kChips) {
            const long i = controlId - kFirstChip;
            // The chip is checked at its real price, its value times the cash factor; if the cash
            // does not cover it, the click does nothing.
            if (t->CheckCash(static_cast<double>(m_chipValues[i]) * m_cashFactor)) {
                t->PlayButtonSound();
                SetCurrentChip(i + 1);
            }
        }
        break;
    case kUsersDlg:
        if (controlId == kUsersUp) {
            t->PlayButtonSound();
            StackRightWindows(&m_dlgUsers, true);
            MoveWindow(&m_dlgUsers, m_usersX, m_panelRightUpY, m_slideSteps);
            SetState(&m_dlgUsers, kUsersUp, XGUI_DISABLED);
            SetState(&m_dlgUsers, kUsersDown, XGUI_RELEASED);
            // The list may be out of date by up to one timer interval, so it is refreshed as it
            // comes into view.
            UpdateUserList();
            m_usersUp = 1;
            t->RightUpCallback();
        } else if (controlId == kUsersDown) {
            t->PlayButtonSound();
            // Sliding down, the list passes behind an options window that is up.
            StackRightWindows(m_optionsUp ? GetDialog(kOptionsDlg) : &m_dlgUsers, m_optionsUp != 0);
            MoveWindow(&m_dlgUsers, m_usersX, m_usersY, m_slideSteps);
            SetState(&m_dlgUsers, kUsersDown, XGUI_DISABLED);
            SetState(&m_dlgUsers, kUsersUp, XGUI_RELEASED);
            m_usersUp = 0;
        } else if (controlId == kUsersPicture) {
            HandleIgnore();
        }
        break;
    case kButtonDlg:
        if (controlId == kHelp) {
            t->PlayButtonSound();
            const char* url = t->GetHelpURL();
            if (url && *url)
                ShowHelp(url);
        } else if (controlId == kOptions) {
            t->PlayButtonSound();
            // Over a user list that is up; else out from under its header.
            StackRightWindows(m_usersUp ? GetDialog(kOptionsDlg) : &m_dlgUsers, true);
            MoveWindow(GetDialog(kOptionsDlg), m_usersX, m_panelOptionsY, m_slideSteps);
            SetState(&m_dlgButtons, kOptions, XGUI_DISABLED);
            // This is the options window's OK button, which has the same id as the list's button.
            SetState(GetDialog(kOptionsDlg), kUsersDown, XGUI_RELEASED);
            m_optionsUp = 1;
            t->RightUpCallback();
        } else if (controlId == kExit) {
            t->PlayButtonSound();
            t->ExitGame();
        }
        break;
    case kBetDlg:
        if (controlId == kBetDone) {
            t->PlayButtonSound();
            t->FinishBet();
        } else if (controlId == kRebet) {
            // Hidden before the table acts, so that a table showing the button again from
            // SetOldBet is not overruled.
            SetState(&m_dlgBet, kRebet, XGUI_HIDDEN);
            t->PlayButtonSound();
            t->SetOldBet();
        }
        break;
    case kOptionsDlg:
        if (controlId == kUsersDown && m_options) {
            t->PlayButtonSound();
            // Has to stay ahead of OptionsChanged, so that the table is only told once the
            // window's state has been taken.
            m_options->GetDlgState();
            // Back to its place behind the user list's header.
            StackRightWindows(&m_dlgUsers, m_usersUp != 0);
            // The options window rests at the same place as the user list, behind its header.
            MoveWindow(GetDialog(kOptionsDlg), m_usersX, m_usersY, m_slideSteps);
            SetState(&m_dlgButtons, kOptions, XGUI_RELEASED);
            SetState(GetDialog(kOptionsDlg), kUsersDown, XGUI_DISABLED);
            t->OptionsChanged();
            m_optionsUp = 0;
        }
        break;
    case kRequestDlg:
        if (controlId == kRequestYes || controlId == kRequestNo) {
            t->PlayButtonSound();
            t->SendRequestAnswer(controlId == kRequestYes ? 1 : 0);
            long x = 0, y = 0;
            // Keeps the dialog's present x, so that it leaves straight up or down.
            m_dlgRequest.GetPos(x, y);
            MoveWindow(&m_dlgRequest, x, kOffScreenY, m_slideSteps);
        }
        break;
    default:
        break;
    }
}
