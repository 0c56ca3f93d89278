/*
 * Drives the table's GUI by polling: once a frame Pass compares what the table object holds with
 * what was last put on screen, and touches the view, boxes and panel windows where the two differ.
 * Init builds everything from one resource script, and until it has got as far as the view, Pass
 * and AreaAt do nothing. Input takes two ways: button releases go straight from the GUI callback
 * to the table, while card clicks are read from the mouse state at the end of each pass. Exit
 * takes the parts down with the script last, because the view and the dialogs were built from it.
 */
#include "CPaigowClientWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CPaigowClientTable.h"
#include "CPaigowClientView.h"
#include "common/options/COptions.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CSeatIcons.h"
#include "common/table/panel/CPanel.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "feltview/CCardTable.h"

namespace {

constexpr long kWindowTable = 110;
constexpr long kWindowSetting = 138;
constexpr long kWindowIdle = 200;
// The position in this list is a shared index: m_boxes, m_boxShown, the error texts in Init and
// the wanted flags in UpdateBoxes all use the same order, so a box must be added or moved in each
// of them together.
constexpr long kBoxWindows[4] = { 203, 226, 227, 228 };
constexpr long kBoxBank = 0;
constexpr long kBoxNonBanker = 1;
constexpr long kBoxWaitBanker = 2;
constexpr long kBoxDeadHand = 3;
// The join, name, icon, bubble, cash and frame ids are bases to which the seat is added: seat 2's
// join button is 122 + 2 = 124. Join ids have room for five seats before the names begin at 127.
constexpr long kCtrlJoin = 122;
constexpr long kCtrlName = 127;
constexpr long kCtrlMeter = 132;
constexpr long kCtrlIcon = 140;
constexpr long kCtrlBubble = 145;
constexpr long kCtrlCash = 175;
constexpr long kCtrlFrame = 180;
constexpr long kCtrlIdleText = 201;
constexpr long kCtrlDone = 210;
constexpr long kCtrlHouseWay = 220;
// The near rail of views 0 and 1, drawn again over the cards.
constexpr long kCtrlViewOverlay = 221;
constexpr long kOverlaidViews = 2;
constexpr long kCtrlInfo = 303;
constexpr long kWindowPopup = 300;
constexpr long kCtrlPopupLimits = 403;
// A y position: a panel window moved here is out of sight, and keeps its own x so that it slides
// straight up and down.
constexpr long kOffScreen = 600;
constexpr long kSamples = 20;
// The gap between two samples of one call (ms).
constexpr unsigned long kSampleGap = 110;

} // namespace

CPaigowClientWindow::CPaigowClientWindow(CPaigowClientTable& table)
    : m_table(table)
{
}

CPaigowClientWindow::~CPaigowClientWindow()
{
    Exit();
}

// The GUI hands back as self the window object given to Create and to the panel's Init. Pointer
// events on the information button merely leave a request number, so the pop-up is created and
// destroyed in ServePopup during a pass and not inside the GUI's own event call.
void CPaigowClientWindow::Callback(long event, long window, long control, long, void* self)
{
    if (!self)
        return;
    auto* me = static_cast<CPaigowClientWindow*>(self);
    if (event == kGuiReleased)
        me->m_table.OnButton(window, control);
    else if (window == kWindowTable && control == kCtrlInfo && event == kGuiHighlighted)
        me->m_popupRequest = 1;
    else if (window == kWindowTable && control == kCtrlInfo && event == kGuiHighlightLost)
        me->m_popupRequest = 2;
}

// Brings the pop-up in line with the last request. Request 1 stays set while the pointer rests on
// the button, so on later frames wanted equals what exists and nothing is done. Request 2 makes
// wanted false, is cleared at once, and the pop-up is destroyed in the same call.
void CPaigowClientWindow::ServePopup()
{
    const bool locked = m_table.settingRunning != 0;
    const bool wanted = !locked && m_popupRequest == 1;
    // A running hand setting also drops a standing show request. The pop-up therefore does not
    // come back by itself when the setting ends; the button has to be highlighted anew.
    if (m_popupRequest == 2 || locked)
        m_popupRequest = 0;
    if (wanted == (m_popup != nullptr))
        return;
    if (m_popup) {
        m_popup->Destroy();
        delete m_popup;
        m_popup = nullptr;
        return;
    }
    const long v = std::clamp(m_view->CurrentView(), 0L, kQvViews - 1);
    // The bet sign is clamped to 0 to 2, which picks window 300, 301 or 302; a sign of 7 would
    // still open 302. No callback is passed, so events of the pop-up do not reach the table.
    m_popup = new CDialog;
    if (!m_popup->Create(m_script.get(), kWindowPopup + std::clamp(m_table.betSign, 0L, 2L), nullptr, 0, this)) {
        xErrorf("%s", "CPaigowPokerClientTable::ShowPopup: Couldn't create popup dlg");
        delete m_popup;
        m_popup = nullptr;
        // Dropping the request keeps a failed creation from being tried again, with a new error,
        // on every following frame.
        m_popupRequest = 0;
        return;
    }
    // Two numbers per view, x then y: view 2 reads entries 4 and 5.
    m_popup->SetPos(m_data.tableInfoPopup[2 * v], m_data.tableInfoPopup[2 * v + 1]);
    // The table's own limits, as the server gave them.
    char line[64] = {};
    char low[24] = {};
    char high[24] = {};
    xCreateMoneyStr(m_table.translate, low, sizeof(low), m_table.minTable);
    xCreateMoneyStr(m_table.translate, high, sizeof(high), m_table.maxTable);
    std::snprintf(line, sizeof(line), "Bets from %s to %s", low, high);
    m_popup->PutText(kCtrlPopupLimits, line);
}

// Builds in order of need: the script, its numbers, the dialogs, then the panel, icons, samples
// and view that use them. A failure returns at once and leaves what was already made in the
// members, where Exit finds and releases it.
long CPaigowClientWindow::Init()
{
    static const char* const kWho = "CPaigowClientTable::ClientGUIInit:";
    m_script = std::make_unique<CResData>();
    if (!m_script->Load(kQvMainScript))
        return xErrorf("%s Couldn't load %s", kWho, kQvMainScript);
    if (!xQvReadTableData(*m_script, &m_data))
        return 0;
    m_tableDialog = new CDialog;
    if (!m_tableDialog->Create(m_script.get(), kWindowTable, Callback, 0, this))
        return xErrorf("%s Couldn't create dlg", kWho);
    // View -1 matches no rail picture, so both are hidden until SetView picks the real view.
    ShowViewOverlay(m_tableDialog, -1);
    static const char* const kBoxErrors[4] = { "Couldn't create banker dialog", "Couldn't create non-banker messagebox",
        "Couldn't create wait-for-banker messagebox", "Couldn't create deadhand messagebox" };
    for (long box = 0; box < 4; ++box) {
        m_boxes[box] = new CDialog;
        if (!m_boxes[box]->Create(m_script.get(), kBoxWindows[box], Callback, 0, this))
            return xErrorf("%s %s", kWho, kBoxErrors[box]);
        // Hidden from the start, which matches m_boxShown beginning as false; UpdateBoxes acts on
        // differences alone and would otherwise leave a box standing.
        m_boxes[box]->HideWindow();
    }
    m_settingDialog = new CDialog;
    m_idleDialog = new CDialog;
    CPanel* panel = m_table.panel;
    // The setting and idle dialogs are bare objects up to here. They are handed to the panel with
    // their window ids, and the position calls further down need the panel's Init to have
    // succeeded.
    if (!panel
        || !panel->Init(m_script.get(), &m_table, m_data.panelAnimFrames, Callback,
            { { kWindowIdle, m_idleDialog }, { kWindowSetting, m_settingDialog } }, this))
        return xErrorf("%s", "CPaigowClientTable::ClientInit: panel->Init failed");
    const unsigned long* v = m_data.chipValues;
    // The first five entries are the chip values, the sixth the chip selected at the start.
    panel->SetChipValues(static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]),
        static_cast<long>(v[3]), static_cast<long>(v[4]));
    panel->SetCurrentChip(static_cast<long>(v[5]));
    // The two game dialogs wait below the screen until they are wanted.
    long x = 0;
    // The script's y is saved before the window is moved away, since UpdateBoxes slides it back to
    // that height. In the reverse order 600 would be saved and the window would never come up.
    m_settingDialog->GetPos(x, m_settingY);
    m_settingDialog->SetPos(x, kOffScreen);
    m_idleDialog->GetPos(x, m_idleY);
    m_idleDialog->SetPos(x, kOffScreen);

    m_table.SetHelpTexts(m_script->GetResString(10520, nullptr), m_script->GetResString(10521, nullptr));
    const TSeatIconStrip strip = xSeatIconStrip(m_script->GetResString(10400, nullptr), m_data);
    m_icons = std::make_unique<CSeatIcons>();
    if (!m_icons->Init(
            m_tableDialog, kQvSeats, { kCtrlBubble, kCtrlIcon, kCtrlFrame, kCtrlName, kCtrlCash, kCtrlJoin }, strip))
        return xErrorf("%s",
            m_icons->FailedSeat() < 0 ? "CPaigowClientTable::ClientGetParams: Couldn't load playericons"
                                      : "CPaigowClientTable::ClientGetParams: CreatePlayerIcons() failed");
    // Without a music object no container is made, and PlaySample and EnableSound then quietly do
    // nothing.
    if (m_table.musicObj) {
        m_samples = std::make_unique<CSampleContainer>(kSampleGap);
        for (long sample = 0; sample < kSamples; ++sample)
            if (const char* file = m_script->GetResString(10000 + sample, nullptr))
                m_samples->Load(static_cast<unsigned long>(sample), file);
    }
    SetCameraFOV(m_data.hfov, m_data.vfov);
    m_view = std::make_unique<CPaigowClientView>(m_table, m_data, *m_script);
    if (!m_view->Init())
        return 0;
    // Set before the first SetView, once the view object exists, because Pass and AreaAt use the
    // view without testing it for null.
    m_ready = true;
    return SetView(static_cast<long>(m_data.playerStartPosition));
}

// May run after a partial Init, and again from the destructor after an explicit call: pointers are
// tested or harmless to delete when null, and are set to null afterwards.
void CPaigowClientWindow::Exit()
{
    m_ready = false;
    if (m_popup) {
        m_popup->Destroy();
        delete m_popup;
        m_popup = nullptr;
    }
    // The view holds references to the script and to m_data, so it has to go before the script is
    // released at the end.
    m_view.reset();
    m_samples.reset();
    m_icons.reset();
    for (CDialog** dialog : { &m_tableDialog, &m_boxes[0], &m_boxes[1], &m_boxes[2], &m_boxes[3] }) {
        if (*dialog) {
            (*dialog)->Destroy();
            delete *dialog;
            *dialog = nullptr;
        }
    }
    // The panel destroys its game dialogs' windows; the objects are ours.
    for (CDialog** dialog : { &m_settingDialog, &m_idleDialog }) {
        if (*dialog && !m_table.panel)
            (*dialog)->Destroy();
        delete *dialog;
        *dialog = nullptr;
    }
    m_script.reset();
}

// Knows the table, setting and idle windows and the four boxes. Any other id, the pop-up's
// included, gives null, and ControlRect then returns 0.
CDialog* CPaigowClientWindow::Dialog(long id) const
{
    if (id == kWindowTable)
        return m_tableDialog;
    if (id == kWindowSetting)
        return m_settingDialog;
    if (id == kWindowIdle)
        return m_idleDialog;
    for (long box = 0; box < 4; ++box)
        if (kBoxWindows[box] == id)
            return m_boxes[box];
    return nullptr;
}

// Adds the dialog's position to the control's, which is relative to it: a dialog at (10, 20) with
// a control at (5, 7) gives (15, 27). The four outputs are left untouched when 0 is returned.
long CPaigowClientWindow::ControlRect(long window, long control, long* x, long* y, long* w, long* h) const
{
    CDialog* dialog = Dialog(window);
    CControlBase* c = dialog ? dialog->GetCtrl(control) : nullptr;
    if (!c)
        return 0;
    long dx = 0;
    long dy = 0;
    dialog->GetPos(dx, dy);
    c->GetPos(*x, *y);
    c->GetSize(*w, *h);
    *x += dx;
    *y += dy;
    return 1;
}

// The view changes first, as PlaceControls reads the current view from it; on failure the controls
// stay where they were. Emptying m_felt guarantees a redraw in the next comparison, since
// FeltState never returns an empty list.
long CPaigowClientWindow::SetView(long view)
{
    if (!m_view->SetView(view))
        return xErrorf("%s", "CPaigowClientTable::HandleAllocate: SetCameraPosition failed");
    PlaceControls();
    ShowViewOverlay(m_tableDialog, view);
    m_felt.clear();
    return 1;
}

void CPaigowClientWindow::ShowViewOverlay(CDialog* table, long view)
{
    for (long overlaid = 0; overlaid < kOverlaidViews; ++overlaid) {
        const bool shown = overlaid == view;
        xShowControl(table, kCtrlViewOverlay + overlaid, shown);
        // A picture only: a click on the rail is the table's, as on the
        // cloth under it.
        if (shown)
            xEnableControl(table, kCtrlViewOverlay + overlaid, false);
    }
}

void CPaigowClientWindow::PlaceControls()
{
    const long v = m_view->CurrentView();
    const TQvTableData& d = m_data;
    // A control the script does not have is passed over, so a missing one does not stop the rest
    // from being placed.
    const auto place = [this](long id, long x, long y) {
        if (CControlBase* control = m_tableDialog->GetCtrl(id)) {
            control->SetPos(x, y);
            control->Invalidate();
        }
    };
    for (long seat = 0; seat < kQvSeats; ++seat) {
        // Icon coordinates take 12 numbers per view and 2 per seat: view 2, seat 3 reads entries
        // 30 and 31. The bubbles take 10 per view, so the same seat reads 26 and 27 there.
        const long x = d.playerIconCoords[12 * v + 2 * seat];
        const long y = d.playerIconCoords[12 * v + 2 * seat + 1];
        const long tx = x + d.tagOffset[0];
        const long ty = y + d.tagOffset[1];
        place(kCtrlIcon + seat, x, y);
        place(kCtrlBubble + seat, d.thinkBubbleCoords[10 * v + 2 * seat], d.thinkBubbleCoords[10 * v + 2 * seat + 1]);
        place(kCtrlFrame + seat, tx, ty);
        // The join button is wider than the frame: it stands centred on it.
        long w = 0;
        long h = 0;
        if (CControlBase* join = m_tableDialog->GetCtrl(kCtrlJoin + seat))
            join->GetSize(w, h);
        // Half the difference in size is the shift. With an icon width of 60 and a button 80 wide,
        // (60 + 4 - 80) / 2 = -8 puts the button 8 pixels left of the frame's edge.
        place(kCtrlJoin + seat, tx + (d.iconWidth + 4 - w) / 2, ty + (d.iconHeight + 4 - h) / 2);
        // The script reader adds the tag offset to these two.
        place(kCtrlName + seat, x + d.nameTagOffset[0], y + d.nameTagOffset[1]);
        place(kCtrlCash + seat, x + d.cashTagOffset[0], y + d.cashTagOffset[1]);
    }
    place(kCtrlMeter, d.timeoutMeterPos[2 * v], d.timeoutMeterPos[2 * v + 1]);
    place(kCtrlInfo, d.tableInfoButton[4 * v], d.tableInfoButton[4 * v + 1]);
}

long CPaigowClientWindow::AreaAt(long x, long y) const
{
    if (!m_ready || xWindowOverSpotAt(m_tableDialog, x, y))
        return 0;
    return m_view->AreaAt(x, y);
}

void CPaigowClientWindow::PlaySample(long sample)
{
    if (m_samples)
        m_samples->Play(static_cast<unsigned long>(sample), 0, 0);
}

void CPaigowClientWindow::EnableSound(COptions* options)
{
    bool on = true;
    if (m_samples && options && options->GetBool(kOptionSoundOn, &on))
        m_samples->Enable(on ? 1 : 0);
}

// Flattens the table's state into one list in a fixed order, so a plain comparison tells whether
// to redraw. Anything new that the view draws from the table has to be added here, or its change
// alone will not bring a new picture.
std::vector<double> CPaigowClientWindow::FeltState() const
{
    std::vector<double> s;
    s.push_back(static_cast<double>(m_view->CurrentView()));
    s.push_back(static_cast<double>(m_table.bankerSeat));
    s.push_back(static_cast<double>(m_table.bankerKnown));
    s.push_back(static_cast<double>(m_table.settingRunning));
    s.push_back(static_cast<double>(m_table.clientState));
    s.push_back(static_cast<double>(m_table.handsDealt));
    s.push_back(static_cast<double>(m_table.cardsCleared));
    s.push_back(static_cast<double>(m_table.cardBack));
    s.push_back(static_cast<double>(m_table.dealerRow));
    // Of the animation step just the clearing one counts; moving between other steps does not by
    // itself cause a redraw.
    s.push_back(m_table.animating == kQvAnimClear ? 1.0 : 0.0);
    for (long place = 0; place < kQvSettingPlaces; ++place)
        s.push_back(static_cast<double>(m_table.Setting().PlaceCard(place)));
    for (long hand = 0; hand < kQvHands; ++hand) {
        const TQvClientHand& h = m_table.hands[hand];
        for (double value : { h.bet, h.outcome, h.bankerCover, h.bankerWin })
            s.push_back(value);
        for (long flag : { h.cardsReceived, h.splitKnown, h.shown, h.playing, h.finalBet, h.outcomeReceived,
                 h.settled, h.houseWay, h.finished })
            s.push_back(static_cast<double>(flag));
        s.push_back(m_table.HandPlays(hand) ? 1.0 : 0.0);
        for (long card : h.cards)
            s.push_back(static_cast<double>(card));
    }
    return s;
}

void CPaigowClientWindow::UpdateTexts()
{
    if (m_icons)
        m_icons->Update(m_table);
    const bool seated = m_table.PlayerSeat() >= 0;
    for (long seat = 0; seat < kQvSeats; ++seat) {
        const bool taken = m_table.SeatTaken(seat);
        const size_t at = static_cast<size_t>(seat);
        // The names and think flags are checked against their length, because a seat can be taken
        // while its entry is not there yet; it then shows an empty name and no bubble.
        const std::string name = taken && at < m_table.slotNames.size() ? m_table.slotNames[at] : "";
        m_tableDialog->PutText(kCtrlName + seat, name.c_str());
        const bool cashShown = m_table.IsOwnSeat(seat) || m_data.showOtherUsersCash;
        m_tableDialog->PutText(kCtrlCash + seat, cashShown ? m_table.CashText(seat).c_str() : "");
        // A free seat offers itself to a player without one while joining
        // is allowed.
        xShowControl(m_tableDialog, kCtrlJoin + seat,
            !taken && !seated && !m_table.idleShown && m_table.joinAllowed && !m_table.settingRunning);
        const bool thinking = taken && !m_table.settingRunning && at < m_table.thinkFlags.size() && m_table.thinkFlags[at];
        xShowControl(m_tableDialog, kCtrlBubble + seat, thinking);
    }
    xShowControl(m_tableDialog, kCtrlMeter, seated);
    if (auto* meter = dynamic_cast<CProgress*>(m_tableDialog->GetCtrl(kCtrlMeter))) {
        // A total of 0 becomes 1 so that the meter's range is not empty, and the value is kept
        // inside it: total 0 with value 5 shows 1 of 1.
        const long total = m_table.meterTotal > 0 ? m_table.meterTotal : 1;
        meter->SetRange(0, total);
        meter->SetValue(std::clamp(m_table.meterValue, 0L, total));
    }
    if (CPanel* panel = m_table.panel)
        xEnableControl(panel->GetDialog(CPanel::kBetDlg), CPanel::kBetDone, m_table.betDoneEnabled != 0);
}

// Boxes and sliding windows are touched just on a change, so a slide is started once and not
// restarted each frame. The button states are set on every pass, as they can change while a window
// stays up.
void CPaigowClientWindow::UpdateBoxes()
{
    const bool wanted[4] = { m_table.bankBoxShown != 0, m_table.nonBankerBoxShown != 0,
        m_table.waitBankerBoxShown != 0, m_table.Setting().DeadHandShown() };
    for (long box = 0; box < 4; ++box) {
        if (wanted[box] == m_boxShown[box] || !m_boxes[box])
            continue;
        m_boxShown[box] = wanted[box];
        if (wanted[box])
            m_boxes[box]->ShowWindow();
        else
            m_boxes[box]->HideWindow();
    }
    CPanel* panel = m_table.panel;
    if (!panel)
        return;
    long x = 0;
    long y = 0;
    // Up from the laying-out step, inclusive, to the putting-back step, exclusive, so the window
    // already leaves when the cards start to go back.
    const bool setting = m_table.settingRunning && m_table.animating >= kQvAnimLayOut && m_table.animating < kQvAnimPutBack;
    if (setting != m_settingUp) {
        m_settingUp = setting;
        m_settingDialog->GetPos(x, y);
        panel->MoveWindow(m_settingDialog, x, setting ? m_settingY : kOffScreen, m_data.panelAnimFrames);
    }
    const bool choosing = setting && m_table.animating == kQvAnimChoose;
    xEnableControl(m_settingDialog, kCtrlDone, choosing && m_table.Setting().DoneEnabled());
    xEnableControl(m_settingDialog, kCtrlHouseWay, choosing && !m_table.restoreMode);
    const bool idle = m_table.idleShown != 0;
    if (idle != m_idleUp) {
        m_idleUp = idle;
        if (idle) {
            // The text is put in once, on the way up; it is not refreshed while the window stands.
            m_idleDialog->PutText(kCtrlIdleText, m_table.IdleText().c_str());
        }
        m_idleDialog->GetPos(x, y);
        panel->MoveWindow(m_idleDialog, x, idle ? m_idleY : kOffScreen, m_data.panelAnimFrames);
    }
}

void CPaigowClientWindow::FollowClicks()
{
    if (!glb || !glb->mouse)
        return;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    const bool down = (buttons & 1) != 0;
    // One card a press, only while the table waits for the player's choice.
    if (down && !m_mouseDown && m_table.settingRunning && m_table.animating == kQvAnimChoose
        && !xWindowOverSpotAt(m_tableDialog, x, y))
        m_view->Click(x, y);
    // Remembered on every pass, also when no choice is awaited. A button already held when
    // choosing begins is therefore no new press, and it must be let go and pressed again to pick a
    // card.
    m_mouseDown = down;
}

void CPaigowClientWindow::Show(bool shown)
{
    // While a new table's options are chosen the table's window and the
    // panel would otherwise stand over the join table with buttons that
    // answer nothing yet.
    if (!m_tableDialog || !m_table.panel)
        return;
    m_table.panel->ShowWithTable({ m_tableDialog }, shown);
    if (shown && m_view)
        m_view->ClearBelowTable();
}

// Returns 0 only when the view cannot be changed; having nothing to do yet counts as success. The
// view is settled before the felt is compared, so a player who has just sat down gets his redraw
// in the same frame.
long CPaigowClientWindow::Pass()
{
    if (!m_ready || !glb || !glb->activeScreen)
        return 1;
    const long seat = m_table.PlayerSeat();
    // The seat number serves directly as the view number; a player without a seat looks from the
    // script's start position.
    const long view = seat >= 0 ? seat : static_cast<long>(m_data.playerStartPosition);
    if (view != m_view->CurrentView() && !SetView(view))
        return 0;
    // While the table is hidden m_felt is left as it was, so changes made meanwhile are still
    // noticed, and drawn, on the first visible frame. Texts, boxes and clicks are followed all the
    // same.
    if (!m_table.tableHidden) {
        std::vector<double> felt = FeltState();
        if (felt != m_felt) {
            m_felt = std::move(felt);
            m_view->Draw(true);
        }
        m_view->Animate();
    }
    UpdateTexts();
    UpdateBoxes();
    ServePopup();
    FollowClicks();
    return 1;
}
