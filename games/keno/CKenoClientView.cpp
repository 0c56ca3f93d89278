/*
 * Builds the keno room on screen and keeps it in step with a CKenoClient table. Init loads the
 * script, pictures, boards, panels and samples. After that Pass compares the table's state with
 * what was last drawn, sends the differences to the screen, and hands mouse presses and control
 * events back to the table through OnGuiEvent. Three copies of the room carry the drawing: m_bare
 * has no sign, m_clean adds the sign, and m_picture holds what the screen shows. Moving pieces are
 * erased by copying from m_clean into m_picture, so the sign has to be in m_clean wherever it
 * currently stands. Init must succeed before Pass does anything, and Exit undoes it.
 */
#include "CKenoClientView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CKenoClient.h"
#include "common/core/CParsedScrollText.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/table/panel/CPlayerIcon.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xClock.h"
#include "corekit/xErrorf.h"
#include "xKenoPayTable.h"

// Loops here run to kQkRemoteWindows while they index data read from the script and the table, so
// the two counts have to agree at compile time.
static_assert(kQkScreenRemotes == kQkRemoteWindows, "the room's seat windows are the table's");

namespace {

constexpr long kWindowRoom = 100;
constexpr long kWindowControl = 200;
constexpr long kCtrlScrollText = 203;
constexpr long kScrollTextString = 10204;
// Where the panel's windows wait out of sight.
constexpr long kOutOfSight = 600;
constexpr long kRoomWidth = 800;
constexpr long kRoomHeight = 490;
// The room's picture is the whole screen's: the panel stands on its lower
// part.
constexpr long kScreenHeight = 600;
// The ids from here to kCtrlWin are bases to which the window index 0 to 2 is added: the right
// window's name is 1026 + 2 = 1028. Some bases lie directly behind one another, so a fourth
// window's frame, 1023 + 3, would already be the first window's name.
constexpr long kCtrlIcon = 1017;
constexpr long kCtrlFrame = 1023;
constexpr long kCtrlName = 1026;
constexpr long kCtrlCash = 1029;
constexpr long kCtrlStatus = 1035;
constexpr long kCtrlWin = 1038;
constexpr long kCtrlOwnCash = 1296;
// The lamps of the remote windows: three plays from the base, three
// stakes from the base + 4.
constexpr long kLampBases[kQkRemoteWindows] = { 1182, 1382, 1482 };
// Distance from a window's first play lamp to its first stake lamp. For the middle window the
// plays are 1382 to 1384 and the stakes start at 1382 + 4 = 1386.
constexpr long kValueLamps = 4;
const char* const kAttractItems[kQkRemoteWindows] = { "ATTRACT_ANIM_LEFT", "ATTRACT_ANIM_MIDDLE", "ATTRACT_ANIM_RIGHT" };
// A seat's win: its window's show, run so many times.
const char* const kWinItems[kQkRemoteWindows] = { "WIN_ANIM_LEFT", "WIN_ANIM_MIDDLE", "WIN_ANIM_RIGHT" };
constexpr long kWinRuns = 4;
// The random steps of the windows' shows wait 0 to 40 ms.
constexpr unsigned long kShowLeast = 0;
constexpr unsigned long kShowGreatest = 40;
// Resource strings of the samples and pictures.
constexpr long kSeatSamples = 10000;
constexpr long kSeatSampleCount = 7;
constexpr long kResultSamples = 10020;
constexpr long kResultSampleCount = 4;
constexpr long kDrawSample = 10030;
constexpr long kCallSamples = 10100;
constexpr long kRoomPicture = 10600;
constexpr long kBoardMap = 10601;
constexpr long kBoardNormal = 10602;
constexpr long kBoardPicked = 10603;
constexpr long kBoardHit = 10604;
constexpr long kSeatMap = 10605;
constexpr long kSeatNormal = 10606;
constexpr long kSeatPicked = 10607;
constexpr long kSeatHit = 10608;
constexpr long kSignBall = 10609;
constexpr long kSeatCard = 10610;
constexpr long kSignPicture = 10611;
constexpr long kIconSheet = 10400;
// The data items of the own window's panels and of the sign's round
// panels are named by resource strings.
constexpr long kPanelStrings = 10816;
constexpr long kRoundPanelStrings = 10840;

// Two decimals at all times, so 12.5 gives "12.50". snprintf cuts a longer text to 31 characters
// instead of running past the buffer.
std::string Money(double amount)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", amount);
    return text;
}

} // namespace

CKenoClientView::CKenoClientView(CKenoClient& table)
    : m_table(table)
{
}

CKenoClientView::~CKenoClientView()
{
    Exit();
}

// The dialogs call a plain function, so the view travels as the last argument, the pointer that
// Init gives to both the room and the panel. The event goes straight to the table, which decides
// what it means; a call without a view is dropped.
void CKenoClientView::Callback(long event, long, long control, long, void* view)
{
    if (view)
        static_cast<CKenoClientView*>(view)->m_table.OnGuiEvent(event, control);
}

// Builds everything in an order where later steps use earlier ones, and returns 1 on success. A
// failure leaves at once with the parts made so far still held; Exit copes with such a half-built
// view, and m_ready stays unset so that Pass draws nothing.
long CKenoClientView::Init()
{
    m_script = new CResData;
    if (!m_script->Load(kQkMainScript))
        return xErrorf("%s", "CKenoClient::ClientInit: Unable to find main res file.");
    if (!xQkReadClientData(*m_script, &m_data))
        return xErrorf("%s", "KenoClient::ClientInit: Unable to get client parameters.");
    m_room = new CDialog;
    if (!m_room->Create(m_script, kWindowRoom, Callback, 0, this))
        return xErrorf("%s", "CKenoClient::ClientGUIInit: Unable to create main window.");
    CPanel* panel = m_table.panel;
    if (!panel
        || !panel->Init(m_script, &m_table, m_data.panelAnimFrames, Callback, { { kWindowControl, &m_table.controlDialog } },
            this))
        return xErrorf("%s", "KenoClient::ClientInit: Unable to int panel.");
    // The seat choice waits out of sight for its first mode.
    long controlX = 0;
    // The resting height is read before the dialog is moved away, because FollowPanelMode slides
    // it back to m_controlY. Read afterwards, it would be the out-of-sight height and the dialog
    // would stay hidden.
    m_table.controlDialog.GetPos(controlX, m_controlY);
    m_modeShown = 0;
    panel->MoveWindow(&m_table.controlDialog, controlX, kOutOfSight, 1);
    m_picture = std::make_unique<CBitmap>();
    const char* room = m_script->GetResString(kRoomPicture, nullptr);
    // The picture must fill 800 by 600, not just the 490 lines of the room, since the first pass
    // copies the full screen height from it.
    if (!room || !m_picture->Load(room, 0) || static_cast<long>(m_picture->width) < kRoomWidth
        || static_cast<long>(m_picture->height) < kScreenHeight)
        return xErrorf("%s", "CKenoClient::ClientGUIInit: Unable to create main window.");
    glb->activeScreen->MakeScreenFormat(m_picture.get(), 1);
    // The sign lies over the room as a picture of its own, which moves as
    // the room turns; the ball bounces over the room with the sign.
    m_clean = std::make_unique<CBitmap>();
    m_bare = std::make_unique<CBitmap>();
    m_signPicture = std::make_unique<CBitmap>();
    const char* signPicture = m_script->GetResString(kSignPicture, nullptr);
    // The same room file is loaded twice more, so the size test above holds for these copies too.
    // They are kept apart because m_picture soon carries boards, cards and the ball, which must
    // not come back when an area is restored.
    if (!m_clean->Load(room, 0) || !m_bare->Load(room, 0) || !signPicture || !m_signPicture->Load(signPicture, 0))
        return xErrorf("%s", "CKenoScreen::Create: Unable to create sign window.");
    for (CBitmap* picture : { m_clean.get(), m_bare.get(), m_signPicture.get() })
        glb->activeScreen->MakeScreenFormat(picture, 1);
    // The sign goes into m_picture before the panels and boards are created, as those are handed
    // m_picture and some of them lie on the sign.
    if (!InitSign())
        return 0;
    if (!InitPanels())
        return 0;
    // Remembers where the round panels stand while the sign is unmoved. PlaceSign adds its offset
    // to these bases, not to the current places, so repeated turns do not add up.
    for (long side = 0; side < 2; ++side)
        m_roundBase[side] = m_roundPanels[side].X();
    m_ball = std::make_unique<CBitmap>();
    const char* ball = m_script->GetResString(kSignBall, nullptr);
    // The frames lie side by side in one row: ballFrames holds frame width, frame height, the
    // number of frames and the time for one frame. With frames 40 wide and 8 of them, the sheet
    // must be at least 320 wide, or the last frames would be copied from beyond its edge.
    if (!ball || !m_ball->Load(ball, 0)
        || static_cast<long>(m_ball->width) < m_data.ballFrames[0] * m_data.ballFrames[2]
        || static_cast<long>(m_ball->height) < m_data.ballFrames[1])
        return xErrorf("%s", "CKenoSign::Create: Unable to create left ball animation.");
    glb->activeScreen->MakeScreenFormat(m_ball.get(), 1);
    m_card = std::make_unique<CBitmap>();
    const char* card = m_script->GetResString(kSeatCard, nullptr);
    if (!card || !m_card->Load(card, 0) || static_cast<long>(m_card->width) < m_data.cardFrames[0] * m_data.cardFrames[2]
        || static_cast<long>(m_card->height) < m_data.cardFrames[1])
        return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to create card animation.");
    glb->activeScreen->MakeScreenFormat(m_card.get(), 1);
    // The card places are tested here once against the screen's right and lower edges, because
    // FollowCards copies these rectangles without clipping them itself.
    for (long window = 0; window < kQkRemoteWindows; ++window)
        if (m_data.cardPlaces[2 * window] + m_data.cardFrames[0] > kRoomWidth
            || m_data.cardPlaces[2 * window + 1] + m_data.cardFrames[1] > kScreenHeight)
            return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to create card animation.");
    for (CKenoCard& seatCard : m_cards)
        seatCard.Setup(m_data.cardFrames[2], static_cast<uint32_t>(m_data.cardFrames[3]));
    // The ball moves along with the sign, so both of its places are tested with every offset the
    // sign can take. A ball at 700 that is 60 wide fits with an offset of 40, since 700 + 40 + 60
    // is exactly 800, and fails with 41.
    for (long side = 0; side < 2; ++side)
        for (long offset : m_data.scrollBackground)
            if (m_data.signBalls[2 * side] + offset < 0
                || m_data.signBalls[2 * side] + offset + m_data.ballFrames[0] > kRoomWidth
                || m_data.signBalls[2 * side + 1] + m_data.ballFrames[1] > kScreenHeight)
                return xErrorf("%s", "CKenoSign::Create: Unable to create right ball animation.");
    // One setup serves all five boards. The own board and the sign use the same files and differ
    // in place only; the file names are then replaced for the seats' boards, while background and
    // number colours carry over.
    TQkBoardSetup setup;
    setup.mapFile = m_script->GetResString(kBoardMap, nullptr);
    setup.normalFile = m_script->GetResString(kBoardNormal, nullptr);
    setup.pickedFile = m_script->GetResString(kBoardPicked, nullptr);
    setup.hitFile = m_script->GetResString(kBoardHit, nullptr);
    setup.background = m_data.background;
    std::copy(std::begin(m_data.numberColours), std::end(m_data.numberColours), setup.numberColours);
    setup.boardX = m_data.ownBoard[0];
    setup.boardY = m_data.ownBoard[1];
    if (!m_own.Create(setup, m_picture.get(), true))
        return xErrorf("%s", "CKenoScreen::Create: Unable to create player window.");
    setup.boardX = m_data.signBoard[0];
    setup.boardY = m_data.signBoard[1];
    if (!m_sign.Create(setup, m_picture.get(), true))
        return xErrorf("%s", "CKenoScreen::Create: Unable to create sign window.");
    // The seats' small boards share their own pictures.
    setup.mapFile = m_script->GetResString(kSeatMap, nullptr);
    setup.normalFile = m_script->GetResString(kSeatNormal, nullptr);
    setup.pickedFile = m_script->GetResString(kSeatPicked, nullptr);
    setup.hitFile = m_script->GetResString(kSeatHit, nullptr);
    static const char* const kRemoteFailures[kQkRemoteWindows] = {
        "CKenoScreen::Create: Unable to create left remote player window.",
        "CKenoScreen::Create: Unable to create middle remote player window.",
        "CKenoScreen::Create: Unable to create right remote player window.",
    };
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        setup.boardX = m_data.remoteBoards[2 * window];
        setup.boardY = m_data.remoteBoards[2 * window + 1];
        if (!m_remote[window].Create(setup, m_picture.get(), true))
            return xErrorf("%s", kRemoteFailures[window]);
    }
    if (!InitIcons())
        return 0;
    // Without a music object no containers are made, and the sound code elsewhere tests for the
    // empty pointers. The seats' containers share one set of samples; the draw, result and call
    // containers have their own ranges.
    if (m_table.musicObj) {
        for (long seat = 0; seat < kQkContainers; ++seat) {
            m_samples[seat] = std::make_unique<CSampleContainer>(110);
            long first = kSeatSamples;
            long count = kSeatSampleCount;
            if (seat == kQkContainerDraw) {
                first = kDrawSample;
                count = 1;
            } else if (seat == kQkContainerResult) {
                first = kResultSamples;
                count = kResultSampleCount;
            } else if (seat == kQkContainerCalls) {
                first = kCallSamples;
                count = static_cast<long>(kQkNumbers);
            }
            for (long sample = 0; sample < count; ++sample)
                if (const char* file = m_script->GetResString(first + sample, nullptr))
                    m_samples[seat]->Load(static_cast<unsigned long>(sample), file);
        }
    }
    // The panel shows its scrolling texts, chat and buttons; a keno table
    // takes no chips.
    panel->Show();
    panel->SwitchScrollAndBet(0);
    if (CDialog* chips = panel->GetDialog(CPanel::kChipDlg))
        chips->HideWindow();
    // Set last, so that Pass starts only with a complete room. The dirty mark makes the first pass
    // send the whole picture instead of single areas.
    m_ready = true;
    m_dirty = true;
    return 1;
}

// Can be called after a failed Init, and again from the destructor: pointers are tested or reset,
// so a second call finds nothing left to free. Users go before what they were given: animators
// stop before the room is destroyed, icons go before their sheet, and boards and panels before
// m_picture.
void CKenoClientView::Exit()
{
    m_ready = false;
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        m_attract[window].Stop();
        m_attractStarted[window] = false;
        m_win[window].Stop();
        m_winOn[window] = false;
    }
    for (auto& samples : m_samples)
        samples.reset();
    m_icons.reset();
    m_iconSheet.reset();
    m_ball.reset();
    m_card.reset();
    m_clean.reset();
    m_bare.reset();
    m_signPicture.reset();
    m_signOffset = 0;
    m_ballFrame = -1;
    for (CKenoDisplayPanel& panel : m_panels)
        panel.Destroy();
    for (CKenoDisplayPanel& panel : m_roundPanels)
        panel.Destroy();
    m_own.Destroy();
    m_sign.Destroy();
    for (CKenoDisplayNumbers& board : m_remote)
        board.Destroy();
    if (m_room) {
        m_room->Destroy();
        delete m_room;
        m_room = nullptr;
    }
    // The remembered amounts belong to the destroyed controls. Kept, they would make SetMoneyText
    // skip the same amounts in a newly created room, leaving its texts unwritten.
    m_moneyShown.clear();
    m_picture.reset();
    delete m_script;
    m_script = nullptr;
}

// Quietly does nothing for a container out of range or one that was not created, so callers need
// not know whether the table has sound.
void CKenoClientView::PlaySample(long container, long sample)
{
    if (container >= 0 && container < kQkContainers && m_samples[container])
        m_samples[container]->Play(static_cast<unsigned long>(sample), 0, 0);
}

// Sound counts as on when there are no options. The setting reaches just the containers that exist
// at the time of the call, and Init does not apply it to the ones it creates, so it has to be
// called after Init to have an effect on them.
void CKenoClientView::EnableSound(COptions* options)
{
    bool on = true;
    if (options)
        options->GetBool(kOptionSoundOn, &on);
    for (auto& samples : m_samples)
        if (samples)
            samples->Enable(on ? 1 : 0);
}

// Gives a point inside a number's field on the own board, in room coordinates; numbers count from
// 1. It first assumes a grid of ten fields to a row, each 40 by 25: number 14 has index 13, so
// column 3 and row 1, which is 140 right and 37 down from the board's corner. If the board knows
// the field's real shape, the middle of its first line replaces that estimate.
void CKenoClientView::NumberPoint(long number, long* x, long* y) const
{
    const long index = number - 1;
    *x = m_data.ownBoard[0] + index % 10 * 40 + 20;
    *y = m_data.ownBoard[1] + index / 10 * 25 + 12;
    const auto& lines = m_own.Lines(static_cast<unsigned long>(index < 0 ? 0 : index % kQkNumbers));
    if (!lines.empty()) {
        *x = m_own.BoardX() + static_cast<long>(lines[0].x + lines[0].length / 2);
        *y = m_own.BoardY() + static_cast<long>(lines[0].y + lines[0].height / 2);
    }
}

// One round of following the table. The mouse comes first, so that what a click changes in the
// table can show in the same pass. FollowBoards precedes the other drawing because it may send the
// whole picture, and UpdateTexts precedes FollowPanels because it prints into the panels that
// FollowPanels then sends to the screen.
long CKenoClientView::Pass()
{
    if (!m_ready || !glb || !glb->activeScreen)
        return 1;
    Pick();
    // The seats' sounds come from their places around the seat the room is
    // turned to, the draw's from the sign's side.
    for (long container = 0; container <= kQkContainerDraw; ++container) {
        // The seats' containers come first and are numbered like the seats, with the draw's
        // container right behind them, so the loop index serves as the seat number until it
        // reaches the draw.
        const long pan = container == kQkContainerDraw ? m_table.DrawPan() : m_table.SeatPan(container);
        if (m_samples[container] && m_samples[container]->GetPan() != pan)
            m_samples[container]->SetPan(static_cast<short>(pan));
    }
    // The draw's sample runs while the sign's ball does.
    if (m_table.drawSampleLooping != m_drawLooping && m_samples[kQkContainerDraw]) {
        m_drawLooping = m_table.drawSampleLooping;
        if (m_drawLooping)
            m_samples[kQkContainerDraw]->Play(0, 1, 0);
        else
            m_samples[kQkContainerDraw]->Stop(0);
    }
    FollowBoards();
    FollowBall();
    FollowCards();
    FollowPanelMode();
    FollowScroll();
    FollowWins();
    FollowLamps();
    UpdateTexts();
    FollowPanels();
    UpdateButtons();
    return 1;
}

// Creates the own window's panels and the sign's two round panels. The script's data names come
// from consecutive strings, so the order of kFailures and of the panel indexes has to follow the
// order of those strings.
long CKenoClientView::InitPanels()
{
    static const char* const kFailures[kQkPanels] = {
        "CKenoDisplayNumbers::Create: Unable to create PANELPAYTABLE_HITS_DATA.",
        "CKenoDisplayNumbers::Create: Unable to create PANELPAYTABLE_PAYOUT_DATA.",
        "CKenoDisplayNumbers::Create: Unable to create PANELPAYTABLE_BET_DATA.",
        "CKenoDisplayNumbers::Create: Unable to create PANELPAYTABLE_WON_DATA.",
        "CKenoDisplayNumbers::Create: Unable to create PANELHITS_HITS_ROUNDS_DATA.",
        "CKenoDisplayNumbers::Create: Unable to create PANELHITS_HITS_HITS_DATA.",
    };
    for (long panel = 0; panel < kQkPanels; ++panel)
        if (!m_panels[panel].Create(m_script, kPanelStrings + panel, "PANELDIGITS", m_picture.get()))
            return xErrorf("%s", kFailures[panel]);
    static const char* const kRoundFailures[2] = {
        "CKenoSign::Create: Unable to create PANEL_SIGN_LEFT_DATA.",
        "CKenoSign::Create: Unable to create PANEL_SIGN_RIGHT_DATA.",
    };
    for (long side = 0; side < 2; ++side)
        if (!m_roundPanels[side].Create(m_script, kRoundPanelStrings + side, "ROUNDDIGITS", m_picture.get()))
            return xErrorf("%s", kRoundFailures[side]);
    return 1;
}

// Works out the one rectangle that holds the sign at all its offsets, then draws the sign unmoved
// into m_clean and m_picture. For a sign at 200 that is 300 wide, with offsets -50, 0 and 50, the
// area runs from 150 to 550 and is 400 wide. PlaceSign can then wipe this area without knowing
// where the sign stood before. m_bare is left without the sign on purpose.
long CKenoClientView::InitSign()
{
    // The area the sign may cover as the room turns: its picture at the
    // farthest places either way. The sign stays on the screen and apart
    // from the room's right column.
    const long width = static_cast<long>(m_signPicture->width);
    const long height = static_cast<long>(m_signPicture->height);
    long left = m_data.signPicture[0];
    long right = left + width;
    for (long offset : m_data.scrollBackground) {
        left = std::min(left, m_data.signPicture[0] + offset);
        right = std::max(right, m_data.signPicture[0] + offset + width);
    }
    if (left < 0 || right > kRoomWidth || m_data.signPicture[1] + height > kScreenHeight)
        return xErrorf("%s", "CKenoScreen::GetParams: Couldn't find 'SCROLL_BACKGROUND'.");
    m_signArea[0] = left;
    m_signArea[1] = m_data.signPicture[1];
    m_signArea[2] = right - left;
    m_signArea[3] = height;
    const long x = m_data.signPicture[0];
    const long y = m_data.signPicture[1];
    m_clean->Blt(m_signPicture.get(), 0, 0, x, y, width, height, 1, 0, 0);
    m_picture->Blt(m_signPicture.get(), 0, 0, x, y, width, height, 1, 0, 0);
    m_signOffset = 0;
    return 1;
}

// Moves the sign and what it carries to the given offset from its unmoved place. The layers are
// rebuilt from the bottom up: m_clean from m_bare plus the sign, m_picture from m_clean, then
// board and round panels over it. The caller must have made sure that no window lies in front of
// the area.
void CKenoClientView::PlaceSign(long offset)
{
    const long x = m_signArea[0];
    const long y = m_signArea[1];
    const long width = m_signArea[2];
    const long height = m_signArea[3];
    // The room without the sign, the sign at its new place, and what it
    // carries drawn over it there.
    m_clean->Blt(m_bare.get(), x, y, x, y, width, height, 0, 0, 0);
    m_clean->Blt(m_signPicture.get(), 0, 0, m_data.signPicture[0] + offset, m_data.signPicture[1],
        static_cast<long>(m_signPicture->width), static_cast<long>(m_signPicture->height), 1, 0, 0);
    m_picture->Blt(m_clean.get(), x, y, x, y, width, height, 0, 0, 0);
    m_sign.MoveTo(m_data.signBoard[0] + offset, m_data.signBoard[1]);
    for (long side = 0; side < 2; ++side)
        m_roundPanels[side].MoveTo(m_roundBase[side] + offset, m_roundPanels[side].Y());
    m_signOffset = offset;
    // The ball's old frame has gone with the old sign: it is drawn anew.
    m_ballFrame = -1;
    // The whole area goes to the screen just below, so the changes noted while moving are taken
    // here. Otherwise the next board and panel steps would send the same pixels again.
    m_sign.TakeChanged();
    for (CKenoDisplayPanel& panel : m_roundPanels)
        panel.TakeChanged();
    DrawArea(x, y, width, height);
}

// Moves the sign when the seat the room is turned to asks for another offset. While it waits under
// a window m_signOffset keeps the old value, so the ball stays with the sign as it is shown and a
// later pass tries again.
void CKenoClientView::FollowScroll()
{
    const long position = m_table.viewPosition;
    if (position < 0 || position >= kQkSeats || m_data.scrollBackground[position] == m_signOffset)
        return;
    // Under a window the sign waits, as the boards do.
    if (IsCovered(m_signArea[0], m_signArea[1], m_signArea[2], m_signArea[3]))
        return;
    PlaceSign(m_data.scrollBackground[position]);
}

// Ties each remote window's icon to its controls in the room, so the room must have been created.
// The sheet is shared by the three icons and has to outlive them.
long CKenoClientView::InitIcons()
{
    m_iconSheet = std::make_unique<CBitmap>();
    const char* sheet = m_script->GetResString(kIconSheet, nullptr);
    if (!sheet)
        return xErrorf("%s", "CKenoScreen::GetParams: Couldn't find 'STR_PLAYERICONS_FILENAME'.");
    if (!m_iconSheet->Load(sheet, 0))
        return xErrorf("%s", "CKenoScreen::CreatePlayerIcons: Unable to load player icons bitmap.");
    m_icons = std::make_unique<CPlayerIcon[]>(kQkRemoteWindows);
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        CPlayerIcon& icon = m_icons[window];
        if (!icon.Init(nullptr, m_room->GetCtrl(kCtrlIcon + window), m_room->GetCtrl(kCtrlFrame + window),
                m_room->GetCtrl(kCtrlName + window), m_room->GetCtrl(kCtrlCash + window),
                m_room->GetCtrl(kQkCtrlJoinFirst + window), m_data.showOtherUsersCash ? 1 : 0)
            || !icon.InitIconBitmap(m_iconSheet.get(), m_data.iconWidth, m_data.iconHeight, m_data.iconsMale,
                m_data.iconsFemale, m_data.iconsOther, 1)
            || !icon.SetPlayMode(0))
            return xErrorf("%s", "CKenoScreen::CreatePlayerIcons: Couldn't init player icon bitmap.");
        // The second remembered value is a taken flag of 0 or 1, so -2 matches nothing and the
        // first UpdateIcons sets up every window.
        std::fill(std::begin(m_iconShown[window]), std::end(m_iconShown[window]), -2);
    }
    return 1;
}

// Sets a window's icon again only when its seat, the taken flag, the kind or the picture number
// differs from last time. The seat is part of the comparison because turning the room puts another
// seat in the window even if both players use the same picture.
void CKenoClientView::UpdateIcons()
{
    for (long window = 0; window < kQkRemoteWindows && m_icons; ++window) {
        const long seat = m_table.WindowSeat(window);
        const long taken = m_table.IsSeatTaken(seat) ? 1 : 0;
        // A window without a seat gives -1. The index is moved to 0 to keep the conversion to
        // size_t harmless, and the taken flag keeps that entry from being read for a free seat.
        const size_t at = static_cast<size_t>(seat < 0 ? 0 : seat);
        const long kind = taken && at < m_table.iconFlags.size() ? m_table.iconFlags[at] : 0;
        const long number = CPlayerIcon::WrapNumber(kind,
            taken && at < m_table.picIndexes.size() ? m_table.picIndexes[at] : 0, m_data.iconsMale,
            m_data.iconsFemale, m_data.iconsOther);
        const long now[4] = { seat, taken, kind, number };
        if (std::equal(now, now + 4, m_iconShown[window]))
            continue;
        std::copy(now, now + 4, m_iconShown[window]);
        CPlayerIcon& icon = m_icons[window];
        icon.SetPlayMode(taken);
        // An icon the sheet does not hold leaves the frame empty.
        if (taken && !icon.SetIcon(kind, number, m_table.IsOwnSeat(seat) ? 0 : 1))
            if (CControlBase* picture = m_room->GetCtrl(kCtrlIcon + window))
                picture->SetBitmap(nullptr, nullptr, nullptr, nullptr);
        for (long id : { kCtrlName + window, kCtrlCash + window })
            if (CControlBase* text = m_room->GetCtrl(id))
                text->Validate();
    }
}

// Looks for a window in front of the room at nine points: the corners, the middles of the edges
// and the centre. For an area of 100 by 50 at 10, 20 these are the columns 10, 60 and 109 and the
// rows 20, 45 and 69. The last column and row are width - 1 and height - 1 further on, so a window
// that merely touches the area from outside does not count.
bool CKenoClientView::IsCovered(long x, long y, long width, long height) const
{
    const long xs[3] = { x, x + width / 2, x + width - 1 };
    const long ys[3] = { y, y + height / 2, y + height - 1 };
    for (long px : xs)
        for (long py : ys)
            if (xWindowInFrontAt(m_room, px, py))
                return true;
    return false;
}

// Sends one rectangle of m_picture to the same place on the screen; picture and screen share their
// coordinates. The copy takes a width and height while the clear area takes its last column and
// row, hence the - 1.
void CKenoClientView::DrawArea(long x, long y, long width, long height)
{
    CScreenBase* screen = glb->activeScreen;
    screen->DrawBitmapPersistent(m_picture.get(), x, y, x, y, width, height, 0, 0);
    screen->AddClearAreaPersistent(x, y, x + width - 1, y + height - 1);
}

// Shows the ball frame that belongs to the current time, or none. m_ballFrame and m_ballSide
// describe what is in m_picture now, with -1 for no ball, and change only when the drawing is
// really done.
void CKenoClientView::FollowBall()
{
    // The ball bounces at the sign's side while the room waits for a draw,
    // and is gone while a draw is shown.
    const long width = m_data.ballFrames[0];
    const long height = m_data.ballFrames[1];
    const long side = m_table.signSide == 1 ? 1 : 0;
    long frame = -1;
    if (m_table.signBallRunning)
        frame = static_cast<long>(static_cast<uint32_t>(xGetTime()) / static_cast<uint32_t>(m_data.ballFrames[3])
            % static_cast<uint32_t>(m_data.ballFrames[2]));
    if (frame == m_ballFrame && side == m_ballSide)
        return;
    // Under a window the ball waits until the window has gone.
    for (long at : { side, m_ballSide })
        if (IsCovered(m_data.signBalls[2 * at] + m_signOffset, m_data.signBalls[2 * at + 1], width, height))
            return;
    if (m_ballFrame >= 0) {
        const long x = m_data.signBalls[2 * m_ballSide] + m_signOffset;
        const long y = m_data.signBalls[2 * m_ballSide + 1];
        m_picture->Blt(m_clean.get(), x, y, x, y, width, height, 0, 0, 0);
        DrawArea(x, y, width, height);
    }
    m_ballFrame = frame;
    m_ballSide = side;
    if (frame < 0)
        return;
    const long x = m_data.signBalls[2 * side] + m_signOffset;
    const long y = m_data.signBalls[2 * side + 1];
    m_picture->Blt(m_clean.get(), x, y, x, y, width, height, 0, 0, 0);
    m_picture->Blt(m_ball.get(), frame * width, 0, x, y, width, height, 1, 0, 0);
    DrawArea(x, y, width, height);
}

// Fills rect with x, y, width and height in that order. Drawing and pressing both take the
// rectangle from here, so the card reacts exactly where it is seen.
void CKenoClientView::CardRect(long window, long* rect) const
{
    rect[0] = m_data.cardPlaces[2 * window];
    rect[1] = m_data.cardPlaces[2 * window + 1];
    rect[2] = m_data.cardFrames[0];
    rect[3] = m_data.cardFrames[1];
}

// Advances the cards by seat but draws them by window. A window is drawn again when its frame
// changes or when the room's turning gives it another seat; -1 as the frame leaves the place
// empty.
void CKenoClientView::FollowCards()
{
    const auto now = static_cast<uint32_t>(xGetTime());
    // A seat taken or left while the room is on show slides its card; the
    // seats found at the table, and the replay, show theirs at once.
    for (long seat = 0; seat < kQkSeats; ++seat)
        m_cards[seat].Show(m_table.IsSeatTaken(seat), m_table.replayEnded, now);
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long seat = m_table.WindowSeat(window);
        const long frame = seat >= 0 ? m_cards[seat].Frame(now) : -1;
        if (seat == m_cardDrawn[window][0] && frame == m_cardDrawn[window][1])
            continue;
        long rect[4];
        CardRect(window, rect);
        // Under a window the card waits, as the boards do.
        if (IsCovered(rect[0], rect[1], rect[2], rect[3]))
            continue;
        // Noted after the cover test, so a card that had to wait still differs in the next pass.
        // PressCard also relies on this being the frame that is really drawn.
        m_cardDrawn[window][0] = seat;
        m_cardDrawn[window][1] = frame;
        m_picture->Blt(m_clean.get(), rect[0], rect[1], rect[0], rect[1], rect[2], rect[3], 0, 0, 0);
        if (frame >= 0)
            m_picture->Blt(m_card.get(), frame * rect[2], 0, rect[0], rect[1], rect[2], rect[3], 1, 0, 0);
        if (!m_dirty)
            DrawArea(rect[0], rect[1], rect[2], rect[3]);
    }
}

// Brings the seat choice in or out when the table's panel mode changes: mode 2 shows it and other
// modes send it below the screen. The move takes a single step unless the table asks for sliding
// and the script gives a number of frames.
void CKenoClientView::FollowPanelMode()
{
    CPanel* panel = m_table.panel;
    if (!panel || m_table.panelMode == m_modeShown)
        return;
    m_modeShown = m_table.panelMode;
    auto* scroll = dynamic_cast<CScrollText*>(m_table.controlDialog.GetCtrl(kCtrlScrollText));
    if (scroll)
        scroll->Stop();
    const long steps = m_table.panelSlides && m_data.panelAnimFrames > 0 ? m_data.panelAnimFrames : 1;
    long x = 0;
    long y = 0;
    m_table.controlDialog.GetPos(x, y);
    if (m_modeShown != 2) {
        panel->MoveWindow(&m_table.controlDialog, x, kOutOfSight, steps);
        return;
    }
    // A player who may choose a seat: the invitation runs, the scroll
    // buttons slide up.
    if (scroll) {
        CParsedScrollText text(m_script->GetResString(kScrollTextString, const_cast<char*>("")));
        if (text.GetText()) {
            // SetText wants characters it may write to, so it gets a copy and not the parsed text
            // itself.
            std::string copy = text.GetText();
            scroll->SetText(copy.data());
            scroll->Start(20);
        }
    }
    panel->MoveWindow(&m_table.controlDialog, x, m_controlY, steps);
}

// Turns a press on the player's own card into a press of the leave button. The latch is set before
// any card is tested, so a held button acts at most once, and a press that began elsewhere in the
// room does not count when it is dragged onto the card.
void CKenoClientView::PressCard(long x, long y, bool down)
{
    if (!down) {
        m_cardPressed = false;
        return;
    }
    if (m_cardPressed)
        return;
    m_cardPressed = true;
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        long rect[4];
        CardRect(window, rect);
        const long seat = m_table.WindowSeat(window);
        // Only the player's own card, whole in its place, takes the press.
        if (!m_table.IsOwnSeat(seat) || m_cardDrawn[window][1] != m_data.cardFrames[2] - 1 || x < rect[0]
            || y < rect[1] || x >= rect[0] + rect[2] || y >= rect[1] + rect[3])
            continue;
        m_table.OnGuiEvent(kQkEventPressed, kQkCtrlLeave);
        return;
    }
}

// Starts a win show when a seat's winsTold differs from the count seen here, and ends it after
// kWinRuns runs. Counts are compared instead of a flag, so several wins told while a draw is on
// show lead to one show, with the amount of the last.
void CKenoClientView::FollowWins()
{
    // A win shows once the draw that brought it has been shown whole: the
    // window of its seat runs its win show a few times over.
    const bool shown = m_table.presentation.State() == CKenoPresentation::kIdle;
    for (long seat = 0; seat < kQkSeats; ++seat) {
        if (!shown || m_winsSeen[seat] == m_table.winsTold[seat])
            continue;
        // The count is noted even when the seat has no window or its player has left. Without
        // that, turning the room later would start the show for a win long past.
        m_winsSeen[seat] = m_table.winsTold[seat];
        const long window = m_table.SeatWindow(seat);
        if (window < 0 || !m_table.IsSeatTaken(seat))
            continue;
        ShowControl(kCtrlWin + window, false);
        m_winSeat[window] = seat;
        m_winRuns[window] = 0;
        m_winPosition[window] = 0;
        m_win[window].Setup(m_room, m_script, kWinItems[window], kShowLeast, kShowGreatest);
        // A script without the show leaves the win unshown; the room plays
        // on.
        m_winOn[window] = m_win[window].Start() != 0;
    }
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long seat = m_table.WindowSeat(window);
        if (seat >= 0)
            SetMoneyText(kCtrlWin + window, "WIN ", m_table.lastWin[seat]);
        CControlAnimator& win = m_win[window];
        if (m_winOn[window]) {
            // The show goes back to its first step at the end of each run.
            const long position = win.GetPosition();
            // A position smaller than the last one means that the show has begun again: after 3,
            // 4, 5 a position of 0 counts one run. The fourth such step back ends it.
            if (position < m_winPosition[window])
                ++m_winRuns[window];
            m_winPosition[window] = position;
            // It ends after its runs, or as soon as the window shows
            // another seat or the winner has left.
            if (m_winRuns[window] >= kWinRuns || seat != m_winSeat[window] || !m_table.IsSeatTaken(seat)) {
                win.Stop();
                m_winOn[window] = false;
            }
        }
        // Hidden in each pass without a show, since an ended show may leave the text lit. While a
        // show runs the control belongs to the animator and is not touched here.
        if (!m_winOn[window])
            ShowControl(kCtrlWin + window, false);
    }
}

// Accepts window numbers out of range, so a seat without a window simply gives false.
bool CKenoClientView::IsWinFlashing(long window) const
{
    return window >= 0 && window < kQkRemoteWindows && m_winOn[window];
}

// Gives each remote window's lamps either to its attract show or to the state of its seat. The two
// must not write in the same pass, so a running attract skips the seat's lamps, and the change
// between them first puts the lamps out.
void CKenoClientView::FollowLamps()
{
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long base = kLampBases[window];
        const bool attract = m_table.IsAttractRunning(window);
        if (attract != m_attractStarted[window]) {
            m_attractStarted[window] = attract;
            // Either way the lamps start dark: the seat's own lamps are
            // lit below, the attract lights its own.
            for (long lamp = 0; lamp < kQkPlayLengths; ++lamp) {
                ShowControl(base + lamp, false);
                ShowControl(base + kValueLamps + lamp, false);
            }
            if (attract) {
                m_attract[window].Setup(m_room, m_script, kAttractItems[window], kShowLeast, kShowGreatest);
                // A script without the steps leaves the lamps dark; the
                // room plays on.
                m_attract[window].Start();
            } else {
                m_attract[window].Stop();
            }
        }
        if (attract)
            continue;
        for (long lamp = 0; lamp < kQkPlayLengths; ++lamp)
            ShowControl(base + lamp, m_table.IsPlayLampLit(window, lamp));
        for (long lamp = 0; lamp < kQkValues; ++lamp)
            ShowControl(base + kValueLamps + lamp, m_table.IsValueLampLit(window, lamp));
    }
}

// Passes the number states to the own board, the sign and the three remote boards, then sends the
// changed ones to the screen. Indexes count from 0 here. The states are set anew in each pass, and
// a board reports through HasChanged whether it needs drawing.
void CKenoClientView::FollowBoards()
{
    const long seat = m_table.OwnSeat();
    for (unsigned long index = 0; index < kQkNumbers; ++index) {
        // The player's picks stay on his board through his play, with the
        // ones each draw hits.
        m_own.SetNumberState(index, m_table.SeatNumberState(seat, index));
        m_sign.SetNumberState(index, m_table.sign[index] ? CKenoDisplayNumbers::kStatePicked : 0);
        // A seat's board shows its player's picks and hits; a free seat has
        // none, and its board stands unlit.
        for (long window = 0; window < kQkRemoteWindows; ++window)
            m_remote[window].SetNumberState(index, m_table.SeatNumberState(m_table.WindowSeat(window), index));
    }
    CScreenBase* screen = glb->activeScreen;
    // The whole picture holds the boards and panels too, so their noted changes are taken before
    // it is sent; they would otherwise be drawn a second time. The full 600 lines go out,
    // including the part where the panel stands.
    if (m_dirty) {
        m_dirty = false;
        m_own.TakeChanged();
        m_sign.TakeChanged();
        for (CKenoDisplayNumbers& board : m_remote)
            board.TakeChanged();
        for (CKenoDisplayPanel& panel : m_panels)
            panel.TakeChanged();
        for (CKenoDisplayPanel& panel : m_roundPanels)
            panel.TakeChanged();
        screen->DrawBitmapPersistent(m_picture.get(), 0, 0, 0, 0, kRoomWidth, kScreenHeight, 0, 0);
        screen->AddClearAreaPersistent(0, 0, kRoomWidth - 1, kScreenHeight - 1);
        return;
    }
    // Only a board that changed goes to the screen again.
    CKenoDisplayNumbers* const boards[] = { &m_own, &m_sign, &m_remote[0], &m_remote[1], &m_remote[2] };
    for (CKenoDisplayNumbers* board : boards) {
        // A window in front (the panel's Options, a box) would be drawn
        // over by the board: the board keeps its change until it is clear.
        if (!board->HasChanged() || IsCovered(board->BoardX(), board->BoardY(), board->Width(), board->Height()))
            continue;
        board->TakeChanged();
        const long x = board->BoardX();
        const long y = board->BoardY();
        DrawArea(x, y, board->Width(), board->Height());
    }
}

// Runs after UpdateTexts has printed into the panels. With a full redraw still due it does
// nothing, since that will bring the panels along.
void CKenoClientView::FollowPanels()
{
    if (m_dirty)
        return;
    for (CKenoDisplayPanel* panel : { &m_panels[0], &m_panels[1], &m_panels[2], &m_panels[3], &m_panels[4],
             &m_panels[5], &m_roundPanels[0], &m_roundPanels[1] }) {
        // As a board: a panel under a window keeps its change until clear.
        if (!panel->HasChanged() || IsCovered(panel->X(), panel->Y(), panel->Width(), panel->Height()))
            continue;
        panel->TakeChanged();
        DrawArea(panel->X(), panel->Y(), panel->Width(), panel->Height());
    }
}

// Reads the mouse once a pass and turns a press on the own board into the press of that number's
// control. Picking is possible for a seated player whose last play has ended and been shown;
// otherwise the mode is kPickNone. The latch is still called then, so it also learns of buttons
// going up or down while nothing can be picked.
void CKenoClientView::Pick()
{
    if (!glb->mouse)
        return;
    long x = 0;
    long y = 0;
    signed char buttons = 0;
    glb->mouse->GetState(&x, &y, &buttons);
    const long seat = m_table.OwnSeat();
    long mode = CKenoPickLatch::kPickNone;
    if (seat >= 0 && m_table.ownShown && !m_table.records[seat].IsPlaying())
        mode = m_table.records[seat].numbers.GetCount() < kQkMaxPicks ? CKenoPickLatch::kPickAny
                                                                       : CKenoPickLatch::kPickPicked;
    // A box in front of the board takes the click, not the board.
    const bool covered = xWindowInFrontAt(m_room, x, y);
    // The board is asked in its own coordinates, and -1 stands for no number. A covered point also
    // gives -1, so a click on a box does not reach the number behind it.
    const long number = covered ? -1 : m_own.NumberAt(x - m_own.BoardX(), y - m_own.BoardY());
    const long state = number >= 0 ? m_own.NumberState(static_cast<unsigned long>(number)) : 0;
    const long picked = m_latch.Pass(mode, number, state != 0 ? 1 : 0, (buttons & 3) != 0);
    PressCard(x, y, (buttons & 3) != 0 && !covered);
    if (picked >= 0)
        m_table.OnGuiEvent(kQkEventPressed, kQkCtrlNumberBase + picked + 1);
}

// Writes a control's text only if it differs, as this runs for many controls in each pass. The
// comparison covers the size - 1 characters that fit: with a buffer of 8, "Cash: 12.00" is kept as
// "Cash: 1" and still counts as equal, so a cut text is not written again and again. An id without
// a buffer is ignored.
void CKenoClientView::SetText(long id, const std::string& text)
{
    char* buffer = m_room->GetTextBuffer(id, 0);
    const long size = m_room->GetTextBufferSize(id);
    if (!buffer || size <= 0 || std::strncmp(buffer, text.c_str(), static_cast<size_t>(size - 1)) == 0)
        return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
    m_room->GetTextBuffer(id, 1);
}

// Remembers the amount last written for each control and skips the formatting while it stays the
// same. The prefix is not remembered, so a control has to keep the same prefix; a changed prefix
// with an equal amount would not appear.
void CKenoClientView::SetMoneyText(long id, const char* prefix, double amount)
{
    const auto shown = m_moneyShown.find(id);
    if (shown != m_moneyShown.end() && shown->second == amount)
        return;
    SetText(id, prefix + Money(amount));
    m_moneyShown[id] = amount;
}

// For a control that at other times shows an amount. Forgetting the remembered amount is what lets
// the same sum be written again after this text has replaced it.
void CKenoClientView::SetPlainText(long id, const std::string& text)
{
    m_moneyShown.erase(id);
    SetText(id, text);
}

void CKenoClientView::ShowControl(long id, bool shown)
{
    xShowControl(m_room, id, shown);
}

// Unlike xEnableControl, a hidden control stays hidden when it is disabled:
// the room hides a seat's buttons and then disables them in the same pass.
void CKenoClientView::EnableControl(long id, bool enabled)
{
    // The room is asked first and the seat choice's dialog second, so the caller need not know
    // which of them holds the control. An id found in neither is ignored.
    CControlBase* control = m_room->GetCtrl(id);
    if (!control)
        control = m_table.controlDialog.GetCtrl(id);
    if (!control)
        return;
    const long state = control->GetState();
    // Everything but XGUI_DISABLED counts as enabled, so a button that is being held down is not
    // set back to released by the next pass.
    if (state == XGUI_HIDDEN || (state != XGUI_DISABLED) == enabled)
        return;
    control->SetState(enabled ? XGUI_RELEASED : XGUI_DISABLED);
    control->Invalidate();
    control->Validate();
}

// Writes the texts of the own window, the sign and the remote windows. Without an own seat the
// paytable and hits texts stay empty, and printing them clears what the last seat left in the
// panels.
void CKenoClientView::UpdateTexts()
{
    const long seat = m_table.OwnSeat();
    TQkPaytableTexts pays;
    TQkHitsTexts hits;
    if (seat >= 0) {
        CKenoPlayer& own = m_table.records[seat];
        pays = xQkPaytableTexts(m_table.formats, m_table.payTable, own.valueIndex, own.numbers.GetCount(),
            own.totalBet, own.totalWon);
        hits = xQkHitsTexts(m_table.formats, own.hits);
    }
    m_panels[kQkPanelPayHits].Print(pays.hits);
    m_panels[kQkPanelPayout].Print(pays.payout);
    m_panels[kQkPanelBet].Print(pays.bet);
    m_panels[kQkPanelWon].Print(pays.won);
    m_panels[kQkPanelRounds].Print(hits.rounds);
    m_panels[kQkPanelHits].Print(hits.hits);
    const double cash = m_table.SeatCash(seat);
    // A negative cash value means there is no amount to show, so the line is emptied. It goes
    // through SetPlainText so that the same cash appears again later.
    if (seat >= 0 && cash >= 0)
        SetMoneyText(kCtrlOwnCash, "Cash: ", cash);
    else
        SetPlainText(kCtrlOwnCash, "");
    CRoundOutcome::ShowLine(m_room, kQkCtrlOutcome, m_table.OutcomeText());
    for (CKenoDisplayPanel& panel : m_roundPanels)
        panel.Print(m_table.signRound);
    UpdateIcons();
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long shown = m_table.WindowSeat(window);
        std::string name;
        // The own seat comes first, so the player reads "You" and not the name in the list. A free
        // seat, or one beyond the list of names, gets an empty text that clears the former name.
        if (m_table.IsOwnSeat(shown))
            name = "You";
        else if (m_table.IsSeatTaken(shown) && static_cast<size_t>(shown) < m_table.slotNames.size())
            name = m_table.slotNames[static_cast<size_t>(shown)];
        SetText(kCtrlName + window, name);
        SetText(kCtrlCash + window, m_table.cashTexts[window]);
        SetText(kCtrlStatus + window, m_table.WindowStatusText(window));
    }
}

// Sets which buttons are shown and which can be pressed. ShowControl has to come before
// EnableControl for the same id, because EnableControl leaves a hidden control alone and a button
// just brought back would miss its state.
void CKenoClientView::UpdateButtons()
{
    const long seat = m_table.OwnSeat();
    const bool seated = seat >= 0;
    // The own window's buttons wait, as its board does, until the play's
    // last draw has been shown.
    const bool idle = seated && m_table.ownShown && !m_table.records[seat].IsPlaying();
    for (long index = 0; index < kQkValues; ++index) {
        const long id = kQkCtrlValueFirst + index;
        ShowControl(id, seated && m_table.specReceived);
        SetMoneyText(id, "", m_table.values[index]);
        // The stake already chosen is disabled, which marks it and keeps it from being chosen
        // twice.
        EnableControl(id, idle && m_table.records[seat].valueIndex != index);
    }
    for (long index = 0; index < kQkPlayLengths; ++index) {
        const long id = kQkCtrlPlayFirst + index;
        ShowControl(id, seated && m_table.specReceived);
        const unsigned long rounds = m_table.playTimes[index];
        SetText(id, std::to_string(rounds) + (rounds == 1 ? " round" : " rounds"));
        EnableControl(id, m_table.CanPlay(index));
    }
    ShowControl(kQkCtrlLeave, seated);
    EnableControl(kQkCtrlLeave, idle);
    for (long window = 0; window < kQkRemoteWindows; ++window) {
        const long shown = m_table.WindowSeat(window);
        // A player id of 0 marks a free seat. Ids that have not arrived yet could look the same,
        // so the join button also waits for playerIdsReceived.
        const bool free = shown >= 0 && m_table.playerConnection && m_table.playerConnection[shown]->playerId == 0;
        ShowControl(kQkCtrlJoinFirst + window, !seated && free && m_table.playerIdsReceived);
    }
    // The room turns only for someone without a seat, and the buttons stop at the first and last
    // seat, which keeps viewPosition between 0 and kQkSeats - 1.
    EnableControl(kQkCtrlScrollLeft, !seated && m_table.viewPosition > 0);
    EnableControl(kQkCtrlScrollRight, !seated && m_table.viewPosition < kQkSeats - 1);
}
