/*
 * Builds and drives the windows around the craps layout: the table, info, status, popup and
 * question dialogs, the sounds, the seat icons and the view. Init loads the script and sets up
 * what the other methods work on; Exit takes it all down again. Button events go straight to the
 * table as calls, and the table's state comes back through Pass, which compares it with what was
 * last shown and then redraws, moves windows or sets texts. While a throw runs, between BeginThrow
 * and the last ThrowStep, m_throwing holds back view changes and layout redraws so that the flying
 * dice are not disturbed.
 */
#include "CCrapsClientWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CCrapsClientTable.h"
#include "CCrapsRules.h"
#include "common/table/CPlayerConnection.h"
#include "common/options/COptions.h"
#include "common/table/panel/CPanel.h"
#include "common/table/client/CSeatIcons.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "feltview/CCamera.h"

namespace {

// Several of these ids are the first of a run with one control per seat: kCtrlCash + 2 is the
// balance of seat 2, counted from 0. OnEvent finds the seat of a join button by such a range, so
// another button's id must not fall into it.
constexpr long kWindowTable = 110;
constexpr long kWindowRemoved = 200;
constexpr long kCtrlRemovedText = 201;
constexpr long kCtrlRemovedOk = 202;
constexpr long kWindowShooter = 270;
constexpr long kWindowStyle = 280;
constexpr long kCtrlJoin = 122;
constexpr long kCtrlName = 127;
constexpr long kCtrlIcon = 140;
constexpr long kCtrlBubble = 145;
constexpr long kCtrlFrame = 180;
constexpr long kCtrlTimeMeter = 132;
// The two small dice at the shooter's seat (marks 1 and 2).
constexpr long kCtrlShooterDie[2] = { 205, 206 };
constexpr long kCtrlSeatText = 160;
constexpr long kCtrlCash = 175;
constexpr long kCtrlPositionName = 185;
constexpr long kWindowTest = 500;
constexpr long kCtrlTestBet = 503;
constexpr long kCtrlTestWin = 505;
constexpr long kCtrlShoot = 271;
constexpr long kCtrlPassDice = 272;
constexpr long kCtrlStyleFirst = 281;
constexpr long kCtrlTableInfo = 300;
constexpr long kWindowPopup = 301; // 301 to 303 by bet level
constexpr long kCtrlPopupText = 304;
constexpr long kWindowInfo = 250;
constexpr long kCtrlDieFirst = 251; // 251 and 252: the last throw
constexpr long kCtrlStatusButton = 253;
constexpr long kWindowLeave = 290;
constexpr long kCtrlLeave = 291;
constexpr long kCtrlStay = 292;
constexpr long kWindowStatus = 310;
constexpr long kCtrlStatusClose = 311;
constexpr long kCtrlStatusTotal = 312;
constexpr long kCtrlStatusWin = 313;
constexpr long kCtrlStatusThrow = 314;
constexpr long kCtrlStatusBets = 315;
constexpr long kCtrlStatusWins = 316;
// The panel's buttons that the status window stands in front of.
constexpr long kPanelButtons[3][2] = { { CPanel::kButtonDlg, CPanel::kOptions }, { CPanel::kUsersDlg, CPanel::kUsersUp },
    { CPanel::kUsersDlg, CPanel::kUsersDown } };
// Where the removed window waits below the table.
constexpr long kDialogDownY = 600;
// The shooter's windows come down from above the table into the free felt
// over the layout: down by the seats they would hide the shooter's name
// and balance while he decides.
constexpr long kPromptUpY = 38;
constexpr long kPromptAwayY = -80;
// The removed window stands over the middle of the table when up.
constexpr long kRemovedX = 230;
constexpr long kRemovedUpY = 220;
constexpr long kChipValues[5] = { 1, 5, 25, 100, 500 };
// The script names the files in the strings 10000 to 10043, one for each sample number from 0 to
// 43.
constexpr long kSamples = 44;
// The longest sequence of samples a call plays.
constexpr size_t kSequenceLength = 10;
constexpr long kDieFaces = 6;

// The picture of a control's list at index (counted from 0) becomes the one
// it shows; the list is the script's and stays its owner's. False when the
// control has no such picture.
bool ShowListPicture(CControlBase* control, long index)
{
    TCntrlAnim* list = control ? control->GetLook().anims[0] : nullptr;
    // The range is tested before the cast below, which would turn a negative index into a huge
    // unsigned one.
    if (!list || index < 0 || index >= list->frames.GetNumNodes())
        return false;
    auto* picture = static_cast<CBitmap*>(list->frames.Get(static_cast<unsigned long>(index)));
    CBitmap* const* shown = control->GetLook().bitmaps;
    // UpdateTexts comes here for both dice on every pass, so the control is touched only when the
    // picture really changes. The other three bitmaps are handed back as they were, because
    // SetBitmap sets all four.
    if (picture != shown[0]) {
        control->SetBitmap(picture, shown[1], shown[2], shown[3]);
        control->Validate();
    }
    return true;
}

// Stops a control's list at its first picture, so that only ShowListPicture
// turns it: left running, its timer would step through the pictures on its
// own between two passes. False when the control or its list is missing.
bool StopPictureList(CControlBase* control)
{
    TCntrlAnim* list = control ? control->GetLook().anims[0] : nullptr;
    if (!list)
        return false;
    control->RemoveTimer(static_cast<unsigned long>(list->delay));
    control->RemoveFlag(CNTRL_ANIMNORMAL);
    return ShowListPicture(control, 0);
}

} // namespace

CCrapsClientWindow::CCrapsClientWindow(CCrapsClientTable& table)
    : m_table(table)
{
}

CCrapsClientWindow::~CCrapsClientWindow()
{
    // Exit leaves null pointers behind, so it may have run before and finds nothing left to free
    // here.
    Exit();
}

// The plain function that the dialogs and the panel call. `this` was given to them as the user
// pointer and leads back to the object, so the object has to outlive its dialogs.
void CCrapsClientWindow::Callback(long event, long, long control, long, void* user)
{
    if (user)
        static_cast<CCrapsClientWindow*>(user)->OnEvent(event, control);
}

void CCrapsClientWindow::OnEvent(long event, long control)
{
    if (event != 2)
        return;
    // The table counts slots from 1 here, while the rest of this class counts seats from 0:
    // control 124 is 124 - 122 + 1 = slot 3.
    if (control >= kCtrlJoin && control < kCtrlJoin + kJzSeats) {
        m_table.PlayButtonSound();
        m_table.SetWantToAllocSlot(control - kCtrlJoin + 1);
    } else if (control == kCtrlShoot || control == kCtrlPassDice) {
        m_table.AnswerShooter(control == kCtrlShoot ? 1 : 0);
    } else if (control >= kCtrlStyleFirst && control < kCtrlStyleFirst + kJzShootStyles) {
        // Styles are counted from 0, so control 283 chooses style 2.
        m_table.ChooseStyle(control - kCtrlStyleFirst);
    } else if (control == kCtrlLeave || control == kCtrlStay) {
        m_table.AnswerLeave(control == kCtrlLeave ? 1 : 0);
    } else if (control == kCtrlStatusButton || control == kCtrlStatusClose) {
        m_table.ToggleStatus();
    } else if (control == kCtrlRemovedOk) {
        m_table.CloseRemoved();
    }
}

// Returns 1 when all is up and 0 at the first step that fails. What was made until then stays in
// the members and is freed by Exit. The order matters: the dialogs, the panel and the view all
// take the loaded script, and the icons need the table dialog.
long CCrapsClientWindow::Init()
{
    m_script = std::make_unique<CResData>();
    if (!m_script->Load("xrs/jz_main.xrs"))
        return xErrorf("%s", "CCrapsClientTable::ClientGUIInit: Couldn't load res");
    if (!xJzReadClientData(*m_script, &m_data))
        return 0;
    m_table.SetHelpTexts(m_script->GetResString(10500, nullptr), m_script->GetResString(10501, nullptr));
    SetCameraFOV(m_data.hfov, m_data.vfov);
    m_tableDialog = new CDialog;
    if (!m_tableDialog->Create(m_script.get(), kWindowTable, Callback, 0, this))
        return xErrorf("%s", "CCrapsClientTable::ClientGUIInit: Couldn't create dlg.");
    m_infoDialog = new CDialog;
    if (!m_infoDialog->Create(m_script.get(), kWindowInfo, Callback, 0, this))
        return xErrorf("%s", "CCrapsClientTable::ClientGUIInit: Couldn't create dlg.");
    // A die without its picture list is an error here, because UpdateTexts ignores the result of
    // ShowListPicture and the die would silently show the wrong face.
    for (long die = 0; die < 2; ++die)
        if (!StopPictureList(m_infoDialog->GetCtrl(kCtrlDieFirst + die)))
            return xErrorf(
                "CCrapsClientTable::ClientGUIInit: no picture list for the die face %ld", kCtrlDieFirst + die);
    // The test window comes only with the script's test switch; a script
    // without it is no fault.
    if (m_data.showTestWindow && !(m_testDialog = MakeDialog(kWindowTest)) && glb)
        glb->error.Clear();
    // These three dialogs start empty and go to panel->Init together with their window ids. The
    // panel also moves them later on, but this class keeps the pointers and deletes them in Exit.
    m_shooterDialog = new CDialog;
    m_styleDialog = new CDialog;
    m_removedDialog = new CDialog;
    CPanel* panel = m_table.panel;
    if (!panel
        || !panel->Init(m_script.get(), &m_table, m_data.panelAnimFrames, Callback,
            { { kWindowRemoved, m_removedDialog }, { kWindowShooter, m_shooterDialog }, { kWindowStyle, m_styleDialog } },
            this))
        return xErrorf("%s", "CCrapsClientTable::ClientInit(), failed to init panel!");
    panel->SetChipValues(kChipValues[0], kChipValues[1], kChipValues[2], kChipValues[3], kChipValues[4]);
    panel->SetCurrentChip(2);
    // All three start out of sight, two above the table and one below it, which matches the
    // initial "not up" state that UpdateTexts compares with before it moves them.
    m_shooterDialog->SetPos(270, kPromptAwayY);
    m_styleDialog->SetPos(240, kPromptAwayY);
    m_removedDialog->SetPos(kRemovedX, kDialogDownY);
    // Without a music object m_samples stays null, and each sound method here then does nothing.
    if (m_table.musicObj) {
        m_samples = std::make_unique<CSampleContainer>(110);
        // A number without a string is skipped and the others keep theirs: string 10007 is sample
        // 7 whether or not 10006 exists.
        for (long sample = 0; sample < kSamples; ++sample)
            if (const char* file = m_script->GetResString(10000 + sample, nullptr))
                m_samples->Load(static_cast<unsigned long>(sample), file);
        EnableSound(panel->GetOptions());
    }
    const TSeatIconStrip strip = xSeatIconStrip(m_script->GetResString(10400, nullptr), m_data);
    m_icons = std::make_unique<CSeatIcons>();
    if (!m_icons->Init(m_tableDialog, kJzSeats, { kCtrlBubble, kCtrlIcon, kCtrlFrame, kCtrlName, kCtrlCash, kCtrlJoin }, strip))
        return xErrorf("%s", "CCrapsClientTable::ClientGetParams: CreatePlayerIcons() failed");
    m_view = std::make_unique<CCrapsClientView>(m_table, m_data, *m_script);
    if (!m_view->Init())
        return 0;
    // A player without a seat has a negative seat number and looks at the table from view 0.
    const long seat = m_table.OwnSeat();
    if (!m_view->SetView(seat >= 0 ? seat : 0))
        return xErrorf("%s", "CCaribbeanPokerClientTable::ClientInit: SetCameraPosition failed");
    // This has to follow SetView: the view starts at -1, and PlaceControls would use that to index
    // in front of the coordinate lists.
    PlaceControls();
    // SetView has just drawn this state, so the first Pass need not draw it again.
    m_shownKey = LayoutKey();
    return 1;
}

void CCrapsClientWindow::EnableSound(COptions* store)
{
    bool on = true;
    // The container is switched only when the option can be read; otherwise it keeps the state it
    // has.
    if (m_samples && store && store->GetBool(kOptionSoundOn, &on))
        m_samples->Enable(on ? 1 : 0);
}

void CCrapsClientWindow::PlaySample(long sample)
{
    if (m_samples)
        m_samples->Play(static_cast<unsigned long>(sample), 0, 0);
}

void CCrapsClientWindow::StartSequence(const std::vector<long>& samples)
{
    if (!m_samples)
        return;
    // The list is copied into a member, so the array handed to StartSequence lives on while Pass
    // keeps calling PlaySequence. It is cut to ten samples and closed with -1: twelve samples
    // become the first ten and the -1, eleven entries in all.
    m_sequence.assign(samples.begin(), samples.begin() + static_cast<long>(std::min(samples.size(), kSequenceLength)));
    m_sequence.push_back(-1);
    m_samples->StartSequence(m_sequence.data());
}

void CCrapsClientWindow::Exit()
{
    // The users go before what they use: the view holds a reference to the script, the icons were
    // set up on the table dialog, and the dialogs were created from the script, which therefore
    // goes last.
    m_samples.reset();
    m_view.reset();
    m_icons.reset();
    for (CDialog** dialog :
        { &m_testDialog, &m_popupDialog, &m_statusDialog, &m_leaveDialog, &m_infoDialog, &m_tableDialog, &m_shooterDialog,
            &m_styleDialog, &m_removedDialog })
        DropDialog(dialog);
    m_script.reset();
}

void CCrapsClientWindow::DropDialog(CDialog** dialog)
{
    // Takes the address of the member so that it can be set to null afterwards. The show methods
    // read a null pointer as "this window is not up".
    if (!*dialog)
        return;
    (*dialog)->Destroy();
    delete *dialog;
    *dialog = nullptr;
}

CDialog* CCrapsClientWindow::MakeDialog(long id)
{
    // The caller owns the result and frees it with DropDialog. Null means that there is no script
    // or that the window could not be created, and nothing is left to free then.
    auto* dialog = new CDialog;
    if (!m_script || !dialog->Create(m_script.get(), id, Callback, 0, this)) {
        delete dialog;
        return nullptr;
    }
    dialog->ToFront();
    return dialog;
}

const char* CCrapsClientWindow::Text(long id, const char* fallback) const
{
    // The fallback also keeps a null pointer out of the callers' "%s" formats when the script
    // lacks the string.
    const char* text = m_script ? m_script->GetResString(id, nullptr) : nullptr;
    return text ? text : fallback;
}

bool CCrapsClientWindow::ShowLeaveQuestion(bool shown)
{
    if (!shown) {
        DropDialog(&m_leaveDialog);
        return true;
    }
    // Asking again while the question is up keeps the window that stands there. False tells the
    // caller that the question could not be shown.
    if (!m_leaveDialog)
        m_leaveDialog = MakeDialog(kWindowLeave);
    return m_leaveDialog != nullptr;
}

bool CCrapsClientWindow::ShowStatus(bool shown)
{
    CPanel* panel = m_table.panel;
    if (!shown) {
        // With no status window up the panel's buttons were not switched off by it, so they must
        // not be set from m_panelStates, which may hold old states or none.
        if (!m_statusDialog)
            return true;
        DropDialog(&m_statusDialog);
        if (panel)
            for (long i = 0; i < 3; ++i)
                if (CDialog* dialog = panel->GetDialog(kPanelButtons[i][0]))
                    if (CControlBase* control = dialog->GetCtrl(kPanelButtons[i][1])) {
                        control->SetState(m_panelStates[i]);
                        control->Invalidate();
                    }
        return true;
    }
    if (!m_statusDialog)
        m_statusDialog = MakeDialog(kWindowStatus);
    if (!m_statusDialog)
        return false;
    if (panel) {
        // An options window that is up goes down as its own button takes it
        // down, its settings kept.
        if (panel->IsOptionsUp())
            CPanel::PanelCallback(2, CPanel::kOptionsDlg, CPanel::kUsersDown, 0, panel);
        for (long i = 0; i < 3; ++i)
            if (CDialog* dialog = panel->GetDialog(kPanelButtons[i][0]))
                if (CControlBase* control = dialog->GetCtrl(kPanelButtons[i][1])) {
                    // The state is read before the button is disabled, so that closing the window
                    // brings back exactly what was there, including a button that was already
                    // disabled or hidden.
                    m_panelStates[i] = control->GetState();
                    // A button the table for fun does not show stays unshown.
                    if (m_panelStates[i] != XGUI_HIDDEN)
                        control->SetState(XGUI_DISABLED);
                    control->Invalidate();
                }
    }
    FillStatus();
    return true;
}

bool CCrapsClientWindow::ShowPopup(bool shown)
{
    if (!shown) {
        DropDialog(&m_popupDialog);
        return true;
    }
    // The bet level picks the window: betSign 1 gives 302, and values outside 0 to 2 are clamped,
    // so 5 gives 303. The level is read only when the window is made; a popup that is already up
    // keeps its window and gets just its place and text anew.
    if (!m_popupDialog)
        m_popupDialog = MakeDialog(kWindowPopup + std::clamp(m_table.betSign, 0L, 2L));
    if (!m_popupDialog)
        return false;
    // The list holds an x and y pair for each view: view 3 uses the entries 6 and 7.
    const long view = m_view ? m_view->CurrentView() : 0;
    m_popupDialog->SetPos(m_data.tableInfoPopup[2 * view], m_data.tableInfoPopup[2 * view + 1]);
    double limits[kJzLimits] = {};
    m_table.limits.GetLimits(limits);
    char text[256];
    std::snprintf(text, sizeof(text),
        "Bets from $%.0f to $%.0f\nOdds up to %.0f times the line bet\nPropositions from $%.0f", limits[0], limits[1],
        limits[3], limits[7]);
    m_popupDialog->PutText(kCtrlPopupText, text);
    return true;
}

bool CCrapsClientWindow::MouseOnTableInfo() const
{
    if (!glb || !glb->mouse || !m_tableDialog)
        return false;
    CControlBase* control = m_tableDialog->GetCtrl(kCtrlTableInfo);
    if (!control)
        return false;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    long dx = 0;
    long dy = 0;
    long cx = 0;
    long cy = 0;
    long w = 0;
    long h = 0;
    // A control's position counts from its dialog, so the two are added to compare with the mouse.
    // The right and bottom edges are outside: a button at x 700 that is 40 wide covers 700 to 739.
    m_tableDialog->GetPos(dx, dy);
    control->GetPos(cx, cy);
    control->GetSize(w, h);
    return x >= dx + cx && x < dx + cx + w && y >= dy + cy && y < dy + cy + h;
}

void CCrapsClientWindow::FillStatus()
{
    if (!m_statusDialog)
        return;
    const long seat = m_table.OwnSeat();
    char text[64];
    // Without a seat there is no player record to read, and a negative index must not reach
    // jzPlayers below.
    if (seat < 0) {
        m_statusDialog->PutText(kCtrlStatusTotal, "$0.0");
        m_statusDialog->PutText(kCtrlStatusWin, "$0.0");
    } else {
        const CCrapsClientPlayer& record = m_table.jzPlayers[seat];
        std::snprintf(text, sizeof(text), "$%.2f", record.totalBet);
        m_statusDialog->PutText(kCtrlStatusTotal, text);
        std::snprintf(text, sizeof(text), "$%.2f", record.winAmount);
        m_statusDialog->PutText(kCtrlStatusWin, text);
        std::string bets;
        std::string wins;
        // Script string 10100 + i names position i; UpdateTexts uses the same numbering for the
        // position under the mouse. Only positions with a bet or a received win get a line.
        for (long i = 0; i < kJzPositions; ++i) {
            const char* name = Text(10100 + i, "");
            if (record.bets[i] != 0) {
                std::snprintf(text, sizeof(text), "%s: $%.0f\n", name, record.bets[i]);
                bets += text;
            }
            if (record.receivedWins[i] > 0) {
                std::snprintf(text, sizeof(text), "$%.2f for a %s\n", record.receivedWins[i], name);
                wins += text;
            }
        }
        m_statusDialog->PutText(kCtrlStatusBets, bets.c_str());
        m_statusDialog->PutText(kCtrlStatusWins, wins.c_str());
    }
    // Dice of 0 mean that no throw has been shown yet. They give code 0, which leaves the throw's
    // text empty, as does a code beyond the script's list of names.
    const long code = m_table.shownDice[0] > 0 && m_table.shownDice[1] > 0
        ? CCrapsRules::GetRollCode(m_table.shownDice[0], m_table.shownDice[1])
        : 0;
    const bool named = code > 0 && static_cast<size_t>(code) < m_data.diceTypes.size();
    m_statusDialog->PutText(kCtrlStatusThrow, named ? m_data.diceTypes[static_cast<size_t>(code)].c_str() : "");
}

void CCrapsClientWindow::PlaceControls()
{
    const long view = m_view ? m_view->CurrentView() : 0;
    // A control that the script's window lacks is passed over, so the list of places below need
    // not match each window exactly.
    const auto place = [this](long id, long x, long y) {
        if (CControlBase* control = m_tableDialog->GetCtrl(id)) {
            control->SetPos(x, y);
            control->Invalidate();
        }
    };
    // The lists differ in their step: the info button has four numbers per view, of which the
    // first two are its place, and the meter has two. For view 2 that is entry 8 here and entry 4
    // in the next line.
    place(kCtrlTableInfo, m_data.tableInfoButton[4 * view], m_data.tableInfoButton[4 * view + 1]);
    place(kCtrlTimeMeter, m_data.timeMeterPos[2 * view], m_data.timeMeterPos[2 * view + 1]);
    if (m_infoDialog)
        m_infoDialog->SetPos(m_data.infoWinPos[2 * view], m_data.infoWinPos[2 * view + 1]);
    for (long seat = 0; seat < kJzSeats; ++seat) {
        // The pairs are ordered by view and then by seat, so all seats of view 0 come first. All
        // the seat's controls hang on this point except the bubble: a pair (300, 400) gives x 272,
        // the name at (272, 430), the balance at (272, 444) and the icon at (226, 430).
        const long x = m_data.playerIconCoords[2 * (kJzSeats * view + seat)] - 28;
        const long y = m_data.playerIconCoords[2 * (kJzSeats * view + seat) + 1];
        // Below the layout's rail, over the players' own edge of the cloth.
        place(kCtrlName + seat, x, y + 30);
        place(kCtrlCash + seat, x, y + 44);
        place(kCtrlSeatText + seat, x, y + 58);
        // The join button shares the name's place. UpdateTexts shows the name only on a taken seat
        // and the button only on a free one, so they do not cover each other.
        place(kCtrlJoin + seat, x, y + 30);
        place(kCtrlFrame + seat, x - 48, y + 28);
        place(kCtrlIcon + seat, x - 46, y + 30);
        place(kCtrlBubble + seat, m_data.thinkBubbleCoords[2 * (kJzSeats * view + seat)],
            m_data.thinkBubbleCoords[2 * (kJzSeats * view + seat) + 1]);
    }
}

void CCrapsClientWindow::UpdateTexts()
{
    // The icons were given the ids of the bubbles, names, balances and join buttons as well. They
    // are updated first, so that the settings made below are the last ones.
    m_icons->Update(m_table);
    // A seat that still places its bets thinks.
    for (long seat = 0; seat < kJzSeats; ++seat) {
        const size_t at = static_cast<size_t>(seat);
        // A playerId of 0 marks a free seat. The flags and names come in lists that can be shorter
        // than the number of seats, hence the size tests here and below.
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        xShowControl(m_tableDialog, kCtrlBubble + seat, taken && at < m_table.thinkFlags.size() && m_table.thinkFlags[at]);
    }
    // Before the first throw, and for a value out of range, a die shows one.
    for (long die = 0; die < 2; ++die)
        ShowListPicture(
            m_infoDialog->GetCtrl(kCtrlDieFirst + die), std::clamp(m_table.shownDice[die], 1L, kDieFaces) - 1);
    xEnableControl(m_infoDialog, kCtrlStatusButton, m_table.leaveState == kJzLeaveNone);
    const long view = m_view ? m_view->CurrentView() : 0;
    // The two small dice are single controls shared by all seats. The loop notes which die any
    // seat holds, and they are shown or hidden only after it; doing that per seat would let a
    // later seat hide the shooter's dice.
    bool shooterDice[2] = { false, false };
    for (long seat = 0; seat < kJzSeats; ++seat) {
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        const size_t at = static_cast<size_t>(seat);
        const std::string name = taken && at < m_table.slotNames.size() ? m_table.slotNames[at] : "";
        char cash[32] = "";
        if (taken)
            std::snprintf(cash, sizeof(cash), "$%.2f", m_table.shownCash[seat]);
        m_tableDialog->PutText(kCtrlName + seat, name.c_str());
        m_tableDialog->PutText(kCtrlCash + seat, cash);
        // The shooter's dice stand beside his icon: his name and balance
        // stay in sight while he holds the dice.
        const long marks = taken ? m_table.shooterMarks[seat] : 0;
        xShowControl(m_tableDialog, kCtrlName + seat, taken);
        xShowControl(m_tableDialog, kCtrlCash + seat, taken);
        for (long die = 0; die < 2; ++die) {
            // The marks are bits: 1 is the first die, 2 the second and 3 both.
            if (!(marks & (1L << die)))
                continue;
            shooterDice[die] = true;
            if (CControlBase* control = m_tableDialog->GetCtrl(kCtrlShooterDie[die])) {
                const long* icon = &m_data.playerIconCoords[2 * (kJzSeats * view + seat)];
                const long x = icon[0] + m_data.tagOffset[0] + m_data.smallDiceOffset[2 * die];
                const long y = icon[1] + m_data.tagOffset[1] + m_data.smallDiceOffset[2 * die + 1];
                long cx = 0;
                long cy = 0;
                control->GetPos(cx, cy);
                // Both the old and the new place are invalidated, one to clear the die away and
                // one to paint it. The test keeps a die that stays where it is from being
                // repainted on each pass.
                if (cx != x || cy != y) {
                    control->Invalidate();
                    control->SetPos(x, y);
                    control->Invalidate();
                }
            }
        }
        xShowControl(m_tableDialog, kCtrlJoin + seat, m_table.joinButtons && !taken);
        // The seat texts go with the dealer's messages.
        m_tableDialog->PutText(kCtrlSeatText + seat, m_table.seatTexts[seat].c_str());
        xShowControl(m_tableDialog, kCtrlSeatText + seat, m_table.Option(kJzOptionDealer) != 0);
    }
    CRoundOutcome::ShowLine(m_tableDialog, kJzCtrlOutcome, m_table.OutcomeText());
    for (long die = 0; die < 2; ++die)
        xShowControl(m_tableDialog, kCtrlShooterDie[die], shooterDice[die]);
    if (auto* meter = dynamic_cast<CProgress*>(m_tableDialog->GetCtrl(kCtrlTimeMeter))) {
        // The range is at least 1, so it does not collapse when no time runs. The bar shows the
        // difference of the two numbers: with a total of 20 and a value of 5 it stands at 15, and
        // it is full when the value reaches 0.
        meter->SetRange(0, m_table.meterTotal > 0 ? m_table.meterTotal : 1);
        meter->SetValue(m_table.meterTotal > 0 ? m_table.meterTotal - m_table.meterValue : 0);
    }
    long button = 0;
    const long code = AreaUnderMouse(&button);
    const long seat = m_table.OwnSeat();
    // While the player is asked whether he leaves, no position is named.
    const long position = code > 0 && seat >= 0 && m_table.leaveState == kJzLeaveNone ? m_table.AreaPosition(code, seat, 1) : -1;
    const char* name = position >= 0 ? m_script->GetResString(10100 + position, nullptr) : nullptr;
    if (m_testDialog && name) {
        // The test window also says what the bet check allows there, and
        // the amounts of the position.
        const CCrapsClientPlayer& record = m_table.jzPlayers[seat];
        char text[160];
        // The name is cut at 100 characters so that the two numbers behind it still fit into the
        // buffer.
        std::snprintf(text, sizeof(text), "%.100s (%ld %ld)", name, m_table.MayChangeBet(seat, position, 1),
            m_table.MayChangeBet(seat, position, 0));
        m_tableDialog->PutText(kCtrlPositionName, text);
        std::snprintf(text, sizeof(text), "%.2f (%.2f)", record.bets[position], record.savedBets[position]);
        m_testDialog->PutText(kCtrlTestBet, text);
        std::snprintf(text, sizeof(text), "%.2f", record.receivedWins[position]);
        m_testDialog->PutText(kCtrlTestWin, text);
    } else {
        m_tableDialog->PutText(kCtrlPositionName, name ? name : "");
    }
    CPanel* panel = m_table.panel;
    const double total = m_table.GetClientPlayerTotalBet();
    // The panel is told only about a change, since this runs on every pass.
    if (panel && total != m_shownTotal) {
        m_shownTotal = total;
        panel->ShowTotalBet(total);
    }
    const bool shooterWanted = m_table.shooterAsked != 0;
    // The flag is turned together with the call, so each change starts one slide instead of a new
    // one on every pass. The removed and style windows below follow the same pattern.
    if (panel && shooterWanted != m_shooterUp) {
        m_shooterUp = shooterWanted;
        panel->MoveWindow(m_shooterDialog, 270, m_shooterUp ? kPromptUpY : kPromptAwayY, m_data.panelAnimFrames);
    }
    const bool removedWanted = m_table.removedShown != 0;
    if (panel && removedWanted != m_removedUp) {
        m_removedUp = removedWanted;
        // The text is set only on the way up, so the window keeps its words while it slides away.
        if (m_removedUp)
            m_removedDialog->PutText(kCtrlRemovedText, m_table.removedText.c_str());
        panel->MoveWindow(m_removedDialog, kRemovedX, m_removedUp ? kRemovedUpY : kDialogDownY, m_data.panelAnimFrames);
    }
    const bool styleWanted = m_table.styleAsked != 0;
    if (panel && styleWanted != m_styleUp) {
        m_styleUp = styleWanted;
        panel->MoveWindow(m_styleDialog, 240, m_styleUp ? kPromptUpY : kPromptAwayY, m_data.panelAnimFrames);
    }
}

// Puts what the chip layer depends on into one string, and Pass redraws when the string differs
// from the last one. A new value that shows on the layout has to be added here, or its change
// stays undrawn until something else changes.
std::string CCrapsClientWindow::LayoutKey() const
{
    std::string key;
    char part[64];
    for (const CCrapsClientPlayer& record : m_table.jzPlayers)
        for (double bet : record.bets) {
            // The comma keeps neighbouring bets apart, and two decimals mean that a change that
            // vanishes in rounding to cents causes no redraw.
            std::snprintf(part, sizeof(part), "%.2f,", bet);
            key += part;
        }
    std::snprintf(part, sizeof(part), "%ld %ld %ld %ld %ld ", m_table.point, m_table.comeOut, m_table.dice[0],
        m_table.dice[1], m_table.OwnSeat());
    key += part;
    // The markers and the working flags show on the layout.
    for (long id = kJzOptionMarkers; id <= kJzOptionHardWorking; ++id)
        key += m_table.Option(id) ? '1' : '0';
    // The test amount counts only while the script's switch shows all chips; otherwise it would
    // cause needless redraws.
    if (m_data.showAllChips) {
        std::snprintf(part, sizeof(part), " %.2f", m_table.testAmount);
        key += part;
    }
    return key;
}

long CCrapsClientWindow::Pass()
{
    if (!m_view || !glb || !glb->activeScreen)
        return 1;
    const long seat = m_table.OwnSeat();
    // During a throw the change of view waits, and since CurrentView still differs, a later pass
    // catches up on it. A player who loses his seat keeps the last view.
    if (seat >= 0 && seat != m_view->CurrentView() && !m_throwing) {
        if (!m_view->SetView(seat))
            return xErrorf("%s", "CCrapsClientTable::HandleReconnectEnd: SetCameraPosition failed");
        PlaceControls();
    }
    const std::string key = LayoutKey();
    // m_shownKey is not touched while the drawing is held back by a throw, the moving puck or a
    // hidden table. The difference therefore remains and the first free pass draws it.
    if (key != m_shownKey && !m_throwing && !m_view->PuckMoving() && !m_table.tableHidden) {
        m_shownKey = key;
        m_view->DrawLayout(nullptr, true, true);
    }
    // Texts and sounds go on during a throw; only the layout waits.
    UpdateTexts();
    if (m_samples)
        m_samples->PlaySequence();
    return 1;
}

void CCrapsClientWindow::Show(bool shown)
{
    // Does nothing until Init has made the dialogs and the view.
    if (!m_tableDialog || !m_infoDialog || !m_view || !m_table.panel)
        return;
    m_table.panel->ShowWithTable({ m_tableDialog, m_infoDialog }, shown);
    if (shown) {
        m_shownKey = LayoutKey();
        m_view->DrawWhole();
    }
}

void CCrapsClientWindow::RedrawLayout()
{
    // Draws even when the key is unchanged, but not during a throw, whose end draws the layout
    // anyway.
    if (!m_view || m_throwing)
        return;
    m_shownKey = LayoutKey();
    m_view->DrawLayout(nullptr, true, true);
}

long CCrapsClientWindow::PuckStep(long mode)
{
    // Without a view the move counts as finished, so a caller that waits for 1 does not wait for
    // ever.
    if (!m_view)
        return 1;
    // Mode 0 only draws the puck at rest; any other mode runs one pass of its move.
    if (mode == 0)
        return m_view->DrawPuck();
    return m_view->PuckStep();
}

// Returns 0 for no area. The button is cleared first, so the early returns also report none
// pressed. With both buttons down the first bit wins: a state of 3 gives button 1, a state of 2
// gives button 2.
long CCrapsClientWindow::AreaUnderMouse(long* button) const
{
    *button = 0;
    if (!m_view || !glb || !glb->mouse)
        return 0;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    // The layout lies in the screen's background, under every window: one
    // that stands behind the table's own see-through window in the stacking
    // order (the panel's options window) still covers it.
    if (xWindowOverSpotAt(m_tableDialog, x, y))
        return 0;
    *button = buttons & 1 ? 1 : buttons & 2 ? 2 : 0;
    return m_view->AreaAt(x, y);
}

void CCrapsClientWindow::BeginThrow()
{
    if (!m_view)
        return;
    // The flag is set before the drawing, and the dice give up their rest places before the layout
    // is drawn without them, so that they do not stay on the cloth while they fly.
    m_throwing = true;
    m_view->ForgetDice();
    m_view->DrawLayout(nullptr, true, false);
}

long CCrapsClientWindow::ThrowStep()
{
    if (!m_view)
        return 1;
    // The view answers 0 while the dice fly, and the caller comes back on the next pass.
    if (!m_view->ThrowStep(1))
        return 0;
    m_throwing = false;
    // The key is taken afresh because bets or the point may have changed while redraws were held
    // back. This drawing covers those changes, and the next Pass finds nothing new in them.
    m_shownKey = LayoutKey();
    m_view->DrawLayout(nullptr, true, true);
    return 1;
}
