// The blackjack table's display: windows, pictures, card moves, chips,
// value texts and samples.
#include "CBlackJackClientView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "CBlackJackClientTable.h"
#include "common/game/CRoundOutcome.h"
#include "common/game/cardtable/xCardGather.h"
#include "common/options/xMoneyText.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

// The table's whole layout works in an 800 by 600 frame. Rectangles take inclusive corners, which
// is why the repaint code uses 799 and 599 as the last column and row and adds 1 again where a
// width or height is wanted.
constexpr long kScreenW = 800;
constexpr long kScreenH = 600;
// A window whose top is at 600 starts one row below the last visible one (599), so a slide to this
// y takes it out of sight without hiding it.
constexpr long kOffScreenY = 600;
constexpr long kChatWindow = 304;
constexpr long kBetDoneButton = 413;
constexpr long kBetWindow = 305;
constexpr unsigned long kSequenceGapMs = 110;
// The face-down card's move lists after the deal and the three of the peek.
constexpr long kQjHoleTurn = 4;
// Both indexes depend on the order in which BuildMoves adds lists to the face-down card's pocket:
// 0 deal, 1 slide out, 2 lift, 3 lower and slide back, 4 turn over, 5 show a blackjack. Inserting
// a list there shifts these numbers and the literal 1 to 3 used in AnimStep.
constexpr long kQjHoleShow = 5;
// Room above a chip point that a seat's piles may take (pixels).
constexpr long kTallPile = 90;

// Null while there are no globals or no active screen. The drawing code therefore tests the
// result, and set-up steps that only draw are skipped rather than failed.
CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

// Accepts a null dialog and an id the dialog does not have, so callers need not know which windows
// were created. An unchanged state is not set again; UpdateSeats leans on this, as it passes the
// state of every seat control on each call.
void SetCtrlState(CDialog* dialog, long id, long state)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (control && control->GetState() != state)
        control->SetState(state);
}

} // namespace

CBlackJackClientView::CBlackJackClientView(CBlackJackClientTable& table)
    : m_table(table)
{
}

// Exit sets the window pointers to null after deleting them, so the destructor may follow an
// explicit Exit without deleting a window twice.
CBlackJackClientView::~CBlackJackClientView()
{
    Exit();
}

// --- set-up ------------------------------------------------------------------------

long CBlackJackClientView::Init()
{
    // The order below matters: the main window must exist before the icons and chip statics that
    // live in it, and the view data must be read before the chips, camera, cards and moves that
    // are sized from it. A failing step returns at once and leaves what was made so far in the
    // members, where Exit frees it.
    CResData* script = m_table.script;
    if (!script)
        return xErrorf("%s", "CBlackJackClientTable::ClientGUIInit: Couldn't load res");
    mainWin = new CDialog;
    if (!mainWin->Create(script, kQjWindowMain, CBlackJackClientTable::WindowCallback, 0, &m_table))
        return xErrorf("%s", "CBlackJackClientTable::ClientGUIInit: Couldn't create dlg");
    // No round has ended yet at this table.
    ShowOutcome(std::string());
    // These two dialogs are only allocated here. InitPanel later hands them to the panel together
    // with their window numbers, so InitPanel has to run after this method.
    actionWin = new CDialog;
    idleWin = new CDialog;
    for (long seat = 0; seat < 5; ++seat) {
        insuranceWin[seat] = new CDialog;
        if (!insuranceWin[seat]->Create(
                script, kQjWindowInsurance + seat, CBlackJackClientTable::WindowCallback, 0, &m_table))
            return xErrorf("CBlackJackClientTable::ClientGUIInit: Couldn't create insurance dlg %ld", seat + 1);
        insuranceWin[seat]->HideWindow();
    }
    // The reason is copied into a string before the next error is raised, so the new message is
    // not formatted from the text of the error it takes the place of.
    if (!xQjReadViewData(*script, &data)) {
        const std::string reason = CBlackJackClientTable::xErrorText();
        return xErrorf("CBlackJackClientTable::ClientInit: ClientGetParams failed (%s)", reason.c_str());
    }
    std::memcpy(spotlight.spotCoords, data.spotCoords, sizeof(spotlight.spotCoords));
    if (!CreatePlayerIcons())
        return 0;
    if (!LoadSounds())
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: ClientInitSound failed");
    chips.Init();
    chips.SetChipBitmap(script->GetBm("smallChipBm1"));
    chips.SetDimension(data.chipXSize, data.chipYSize);
    // Chip animation stays off until ReplayEnded turns it on.
    chips.SetAnimation(0);
    // The first five values are the chip denominations. The sixth entry of the same array is no
    // denomination but the number of the chip selected at the start, which InitPanel reads.
    chips.SetChipValues(static_cast<long>(data.chipValues[0]), static_cast<long>(data.chipValues[1]),
        static_cast<long>(data.chipValues[2]), static_cast<long>(data.chipValues[3]),
        static_cast<long>(data.chipValues[4]));
    const char* spot = script->GetResString(10312);
    if (!spot)
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: no memory for spot");
    if (!spotlight.Init(spot))
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: spots->Init() failed");
    SetCameraFOV(data.hfov, data.vfov);
    CCardTable& cards = *m_table.cardTable;
    const char* faces = script->GetResString(10310);
    const char* back = script->GetResString(10311);
    if (!faces || !back)
        return xErrorf("%s", "CBlackJackClientTable::InitCardTable: unable to find cardspath in res");
    cards.SetCardSize(data.cardWidth, data.cardHeight);
    cards.SetCardDimension(data.cardX, data.cardY);
    if (!cards.LoadTextures(faces, back))
        return xErrorf("%s", "CBlackJackClientTable::InitCardTable: unable to load textures");
    for (int i = 0; i < 4; ++i)
        cards.m_light.m_position[i] = data.lightPos[i];
    if (!BuildMoves())
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: SetupMoves failed");
    translate.SetCurrency(script->GetResString(10800));
    // One flag for each place where a win can lie: five seats times three places, indexed seat * 3
    // + k with k 0 for split hand 1, 1 for the unsplit hand and 2 for split hand 2. Seat 2's
    // unsplit win is flag 7. DrawChipsOf stamps a win only while its flag is set.
    m_winShown.assign(15, false);
    return CreateChipStatics();
}

// Makes 45 bet piles and 5 insurance piles once, hidden and with no size; ShowPile later fills the
// picture and gives size and place. The main window gets a raw pointer while this view keeps the
// ownership, so a pile has to be taken out of the window before it is destroyed.
long CBlackJackClientView::CreateChipStatics()
{
    const auto make = [&](std::unique_ptr<CStatic>& pile, std::unique_ptr<CBitmap>& picture) {
        picture = std::make_unique<CBitmap>();
        pile = std::make_unique<CStatic>();
        pile->Create(nullptr, 0, 0, 0, 0, CNTRL_TRANSPARENT | CNTRL_BMTRANS);
        CBitmap* p = picture.get();
        // One bitmap serves all four control states, so redrawing the pile into that bitmap
        // changes its look whatever state the static is in.
        pile->SetBitmap(p, p, p, p);
        pile->SetState(XGUI_HIDDEN);
        pile->Invalidate();
        return !mainWin || mainWin->AddCntrl(pile.get());
    };
    for (long seat = 0; seat < 5; ++seat)
        for (long spot = 0; spot < 9; ++spot)
            if (!make(chipStatic[seat][spot], chipPicture[seat][spot]))
                return xErrorf("%s", "CBlackJackClientTable::ClientInit: no memory for chipsstatics");
    for (long seat = 0; seat < 5; ++seat)
        if (!make(insuranceStatic[seat], insurancePicture[seat]))
            return xErrorf("%s", "CBlackJackClientTable::ClientInit: no memory for insurancestatics");
    return 1;
}

// Each pile leaves the main window before it is freed, since the window holds only a raw pointer
// to it. The static goes before its picture for the same reason: it points at the bitmap.
void CBlackJackClientView::DeleteChipStatics()
{
    const auto drop = [&](std::unique_ptr<CStatic>& pile, std::unique_ptr<CBitmap>& picture) {
        if (pile && mainWin)
            mainWin->RemoveCntrl(pile.get());
        pile.reset();
        picture.reset();
    };
    for (long seat = 0; seat < 5; ++seat) {
        for (long spot = 0; spot < 9; ++spot)
            drop(chipStatic[seat][spot], chipPicture[seat][spot]);
        drop(insuranceStatic[seat], insurancePicture[seat]);
    }
}

// Flattens the seat and spot tables into one list for the placing helper, with index seat * 9 +
// spot, so seat 3's spot 4 is entry 31. The chip points must already be projected for the current
// view. The closing UpdateChipStatics is needed because a pile's final corner depends on its
// height, which ShowPile works out.
void CBlackJackClientView::PlaceChipStatics()
{
    if (!mainWin)
        return;
    CStatic* piles[45];
    long points[45][2];
    for (long seat = 0; seat < 5; ++seat)
        for (long spot = 0; spot < 9; ++spot) {
            piles[seat * 9 + spot] = chipStatic[seat][spot].get();
            points[seat * 9 + spot][0] = chipSpot[seat][spot][0];
            points[seat * 9 + spot][1] = chipSpot[seat][spot][1];
        }
    xPlaceStaticsByY(*mainWin, piles, points, 45);
    CStatic* stakes[5];
    long stakePoints[5][2];
    for (long seat = 0; seat < 5; ++seat) {
        stakes[seat] = insuranceStatic[seat].get();
        stakePoints[seat][0] = insuranceSpot[seat][0][0];
        stakePoints[seat][1] = insuranceSpot[seat][0][1];
    }
    xPlaceStaticsByY(*mainWin, stakes, stakePoints, 5);
    for (long seat = 0; seat < 5; ++seat)
        UpdateChipStatics(seat);
}

// Turns a seat's record into the amount lying on one of its nine spots; a spot that does not apply
// gives 0, which hides its pile. An unsplit bet of 75 shows 75 on spot 4. Doubled to 150, it shows
// 75 on spots 3 and 5 and nothing on spot 4.
double CBlackJackClientView::SpotAmount(long seat, long spot) const
{
    const CBlackJackClientPlayer& r = m_table.players[seat];
    // Spots 0-2 the first split hand, 3-5 the unsplit hand, 6-8 the second
    // split hand: the middle one the bet, the outer two the halves of a
    // doubled bet.
    const long hand = spot / 3;
    // A split seat uses the outer groups 0 and 2, an unsplit seat only the middle group 1, so the
    // pile of the old hand disappears as soon as the record is split.
    if (r.IsSplit() ? hand == 1 : hand != 1)
        return 0;
    const double bet = hand == 2 ? r.bet2 : r.bet1;
    const long doubled = hand == 2 ? r.IsDoubled2() : r.IsDoubled1();
    // IsBust takes 0 for an unsplit hand and 1 or 2 for the split hands. A bust hand shows no pile
    // even while its bet is still in the record, because phase 15 moves that bet to the dealer.
    if (r.IsBust(r.IsSplit() ? (hand == 2 ? 2 : 1) : 0))
        return 0;
    const double whole = std::floor(bet);
    if (doubled)
        return spot % 3 == 1 ? 0 : std::floor(whole / 2);
    return spot % 3 == 1 ? whole : 0;
}

// Draws an amount into the pile's picture and stands it on the point: centred across, with its
// foot half a chip below. With chips of 20 by 16, a pile 40 high at (400, 300) gets its corner at
// (390, 268) and its foot at 308, so taller piles grow upwards.
void CBlackJackClientView::ShowPile(CStatic* pile, CBitmap* picture, double amount, const long* at)
{
    if (!pile)
        return;
    CScreenBase* screen = Screen();
    // The area of the old pile is marked before size and position change. A lower new pile would
    // otherwise leave the top of the old one on the screen.
    const auto clearOld = [&] {
        long x = 0, y = 0, w = 0, h = 0;
        pile->GetPos(x, y);
        pile->GetSize(w, h);
        if (screen && pile->GetState() != XGUI_HIDDEN && w > 0 && h > 0)
            screen->AddClearAreaGui(x, y, x + w, y + h);
    };
    long height = 0;
    // The negated comparison also sends a NaN amount to the hiding branch. Zero is the normal way
    // to hide a pile, and an amount for which no chip picture can be made ends here too.
    if (!(amount > 0) || !chips.CreateChipBitmap(amount, picture, &height) || height <= 0) {
        if (pile->GetState() != XGUI_HIDDEN) {
            pile->SetState(XGUI_HIDDEN);
            pile->Invalidate();
        }
        return;
    }
    clearOld();
    pile->SetFlag(CNTRL_HASBITMAP);
    pile->SetSize(data.chipXSize, height);
    pile->SetPos(at[0] - data.chipXSize / 2, at[1] + data.chipYSize / 2 - height);
    if (pile->GetState() == XGUI_HIDDEN)
        pile->SetState(XGUI_RELEASED);
    pile->Invalidate();
    pile->Validate();
}

// The dealer has seat number 5 and no bets, so that number is turned away here before it can index
// the five-seat arrays.
void CBlackJackClientView::UpdateChipStatics(long seat)
{
    if (seat < 0 || seat >= 5)
        return;
    for (long spot = 0; spot < 9; ++spot)
        ShowPile(chipStatic[seat][spot].get(), chipPicture[seat][spot].get(), SpotAmount(seat, spot), chipSpot[seat][spot]);
    const CBlackJackClientPlayer& r = m_table.players[seat];
    // A paid insurance is stamped with its win; the static holds the stake
    // while it waits.
    const double stake = r.IsInsured() && r.insuranceWin == 0 ? std::floor(r.bet1 / 2) : 0;
    // The stake is half the bet in whole units, so a bet of 25 shows 12. Once insuranceWin is set
    // the static is empty, and DrawChipsOf stamps the stake and its win instead.
    ShowPile(insuranceStatic[seat].get(), insurancePicture[seat].get(), stake, insuranceSpot[seat][0]);
}

// Hides a pile by showing 0 without touching the record. The next UpdateChipStatics brings it back
// if the record still holds the bet, so this suits a pile that is about to fly while its record is
// cleared later.
void CBlackJackClientView::HideChipStatic(long seat, long spot)
{
    if (seat >= 0 && seat < 5 && spot >= 0 && spot < 9)
        ShowPile(chipStatic[seat][spot].get(), chipPicture[seat][spot].get(), 0, chipSpot[seat][spot]);
}

// Needs the two dialogs and the view data from Init. The panel also receives the table's window
// callback, so its buttons report to the table just like those of the main window.
long CBlackJackClientView::InitPanel()
{
    CPanel* panel = m_table.panel;
    std::vector<CPanel::TPanelDialog> dialogs = { { kQjWindowIdle, idleWin }, { kQjWindowActions, actionWin } };
    if (!panel->Init(m_table.script, &m_table, data.panelAnimFrames, CBlackJackClientTable::WindowCallback, dialogs,
            &m_table))
        return xErrorf("%s", "CBlackJackClientTable::ClientInit: panel->Init failed");
    long x = 0;
    // The resting height from the script is remembered before the window is moved off the screen;
    // SlideActions and ShowIdle slide back to it. Reading it after SetPos would leave both windows
    // resting at 600, out of sight.
    actionWin->GetPos(x, actionY);
    actionWin->SetPos(x, kOffScreenY);
    idleWin->GetPos(x, idleY);
    idleWin->SetPos(x, kOffScreenY);
    if (CDialog* chat = panel->GetDialog(kChatWindow))
        chat->GetPos(x, chatY);
    EnableActions(0, 0, 0, 0);
    panel->SetChipValues(static_cast<long>(data.chipValues[0]), static_cast<long>(data.chipValues[1]),
        static_cast<long>(data.chipValues[2]), static_cast<long>(data.chipValues[3]),
        static_cast<long>(data.chipValues[4]));
    // The start chip is a position from 1 to 5, not a value in money. Data outside that range is
    // pulled to the nearest end, so 0 selects chip 1 and 9 selects chip 5.
    const long start = std::clamp(static_cast<long>(data.chipValues[5]), 1L, 5L);
    panel->SetCurrentChip(start);
    return 1;
}

// Sample number id has its file name in script string 10000 + id, and an id without a string is
// passed over. The container is left disabled here; ApplyOptions enables it once the player's wish
// is known and no reconnect is running.
long CBlackJackClientView::LoadSounds()
{
    samples = std::make_unique<CSampleContainer>(kSequenceGapMs);
    CResData* script = m_table.script;
    for (long id = 0; id < kQjSampleCount; ++id) {
        // The table's own samples come only with a music player; the
        // bonus and the farewell always.
        if (id <= kQjSampleDealerBust && !m_table.musicObj)
            continue;
        if (const char* file = script->GetResString(10000 + id))
            samples->Load(static_cast<unsigned long>(id), file);
    }
    samples->Enable(0);
    return 1;
}

// Joins the script's controls of each seat into one icon object, each kind numbered from its base
// by seat: seat 2 has its picture in control 142 and its name plate in 129. The five icons share
// one sheet, so the sheet must outlive them, and Exit frees the icons first.
long CBlackJackClientView::CreatePlayerIcons()
{
    CResData* script = m_table.script;
    iconSheet = std::make_unique<CBitmap>();
    const char* file = script->GetResString(10400);
    if (!file || !iconSheet->Load(file, 0))
        return xErrorf("%s", "CBlackJackClientTable::ClientGetParams: Couldn't load playericons");
    for (long seat = 0; seat < 5; ++seat) {
        const auto control = [&](long id) { return mainWin->GetCtrl(id); };
        icons[seat] = std::make_unique<CPlayerIcon>();
        CPlayerIcon& icon = *icons[seat];
        if (!icon.Init(control(145 + seat), control(140 + seat), control(180 + seat), control(127 + seat),
                control(kQjTextCash + seat), control(kQjButtonJoin + seat), data.showOtherUsersCash ? 1 : 0)
            || !icon.InitIconBitmap(iconSheet.get(), data.iconWidth, data.iconHeight, data.iconsMale,
                data.iconsFemale, data.iconsOther, 1))
            return xErrorf("%s", "CBlackJackClientTable::ClientGetParams: CreatePlayerIcons() failed");
        icon.SetBubble(0);
        icon.SetPlayMode(0);
        // No real kind or number is negative one, so the first UpdateSeats for an occupied seat
        // sees a difference and sets the picture.
        iconShown[seat][0] = iconShown[seat][1] = -1;
    }
    return 1;
}

// Builds 15 arrows from flat script data and is run again for every change of view. Each arrow has
// four coordinates, x and z of its start and then of its end: arrow 2's end reads entries 10 and
// 11 and goes to position 5 of the point arrays.
long CBlackJackClientView::CreateArrows()
{
    CCardTable& cards = *m_table.cardTable;
    const char* file = m_table.script->GetResString(10313);
    if (!file || !arrow.Init(file, cards.GetActiveCamera(), &cards.m_light, data.arrowXSize, data.arrowYSize))
        return 0;
    double xs[30], ys[30], zs[30], rx[15], ry[15], rz[15];
    // The arrows lie at the table's height plus the shadow offset, so they do not share the plane
    // of the table top.
    const double y = data.tableY + data.shadowOffset;
    for (long a = 0; a < 15; ++a) {
        for (long end = 0; end < 2; ++end) {
            xs[2 * a + end] = data.arrowCoords[4 * a + 2 * end];
            ys[2 * a + end] = y;
            zs[2 * a + end] = data.arrowCoords[4 * a + 2 * end + 1];
        }
        rx[a] = data.arrowRot[3 * a];
        ry[a] = data.arrowRot[3 * a + 1];
        rz[a] = data.arrowRot[3 * a + 2];
    }
    return arrow.CreateArrows(15, xs, ys, zs, rx, ry, rz);
}

void CBlackJackClientView::ArrowHandler()
{
    if (!hidden)
        arrow.Handler();
}

void CBlackJackClientView::StartArrow(long which)
{
    arrow.StartArrow(which);
}

void CBlackJackClientView::StopArrow()
{
    arrow.StopArrow();
}

// The order follows who points at whom: icons before their sheet, polygons before the moves they
// may be playing, and chip statics before the main window they are registered in. Deleting the
// main window earlier would leave DeleteChipStatics nothing to remove them from.
void CBlackJackClientView::Exit()
{
    arrow.Exit();
    for (auto& icon : icons)
        icon.reset();
    iconSheet.reset();
    m_flying.reset();
    m_scratch.reset();
    if (m_table.cardTable)
        m_table.cardTable->RemoveAllPolygons();
    m_lists.clear();
    m_moves.clear();
    spotlight.Exit();
    chips.Exit();
    samples.reset();
    for (CDialog*& win : insuranceWin) {
        delete win;
        win = nullptr;
    }
    delete actionWin;
    actionWin = nullptr;
    delete idleWin;
    idleWin = nullptr;
    DeleteChipStatics();
    delete mainWin;
    mainWin = nullptr;
    xFreeTableView(viewPictures);
}

// --- the card moves -----------------------------------------------------------------

void CBlackJackClientView::Slot(long place, long slot, double* x, double* z) const
{
    *x = data.deckPos[2 * place] + slot * data.deckOffset[2 * place];
    *z = data.deckPos[2 * place + 1] + slot * data.deckOffset[2 * place + 1];
}

// The list is owned by m_lists and the returned pointer stays good until Exit. Pockets receive
// this raw pointer, so m_lists must not be cleared while a card can still be moved.
C3DMoveList* CBlackJackClientView::NewList(long replay)
{
    m_lists.push_back(std::make_unique<C3DMoveList>());
    m_lists.back()->Init(replay, 1);
    return m_lists.back().get();
}

// A speed below one frame from the script becomes one frame, so a move has a length of at least 1.
// Ownership stays in m_moves, as with the lists.
C3DMove* CBlackJackClientView::NewMove(long frames)
{
    m_moves.push_back(std::make_unique<C3DMove>());
    m_moves.back()->Init(nullptr, frames < 1 ? 1 : frames);
    return m_moves.back().get();
}

// Fills each pocket with its move lists once, in an order the rest of the code relies on. For
// seats and dealer, list n deals card n. In a split pocket, list 0 is the slide out of the pair
// and list n deals card n. The face-down card's pocket has six lists of its own.
long CBlackJackClientView::BuildMoves()
{
    CCardTable& cards = *m_table.cardTable;
    const double* H = data.house;
    const double* O = data.dealOrigin;
    const double Y = data.tableY;
    const double K = data.tableYStrength;
    const long M = data.maxCardsInPocket;
    // Makes a two-part deal: four frames from the house to the dealing origin, then the flight to
    // the card's slot at the speed set for that seat. The place and the speed are separate
    // arguments because a split hand lies at a place of its own but is dealt at its seat's speed.
    const auto deal = [&](long place, long slot, long speedOf) {
        C3DMoveList* list = NewList(1);
        C3DMove* a = NewMove(4);
        a->SetX(H[0], 0, O[0], 0);
        a->SetY(H[1], 0, O[1], 0);
        a->SetZ(H[2], 0, O[2], 0);
        a->SetRotX(H[3], 0, O[3], 0);
        a->SetRotY(H[4], 0, O[4], 0);
        a->SetRotZ(H[5], 0, O[5], 0);
        list->AddMove(a);
        double x, z;
        Slot(place, slot, &x, &z);
        C3DMove* b = NewMove(static_cast<long>(data.deckSpeed[speedOf]));
        b->SetX(O[0], -0.04, x, 0);
        b->SetY(O[1], K, Y, K);
        b->SetZ(O[2], -0.04, z, 0.02);
        b->SetRotX(O[3], 0, -90, 0);
        b->SetRotY(O[4], 0, 0, 0);
        b->SetRotZ(O[5], 0, data.deckRotZ[place], 0);
        list->AddMove(b);
        return list;
    };
    // The loop runs to 5 inclusive because the dealer's pocket is number 5 and gets ordinary deal
    // lists like the seats.
    for (long seat = 0; seat <= 5; ++seat)
        for (long n = 0; n < M; ++n)
            cards.GetPocket(seat)->AddMove(deal(seat, n, seat));
    // Slot 1 of place 5 is the dealer's second card. The face-down card's moves below all start
    // from or return to this point, so the real card can take its place without a jump.
    double x5, z5;
    Slot(5, 1, &x5, &z5);
    const double R5 = data.deckRotZ[5];
    const double A = data.cardRotAngle;
    // The face-down card lies in a pocket of its own after the table's.
    CPocket* hole = cards.GetPocket(kQjHolePocket);
    {
        C3DMoveList* list = deal(5, 1, 5);
        C3DMove* b = nullptr;
        list->First();
        list->Next();
        (void)b;
        // The second move of the deal, made face down and turned a little.
        C3DMove* down = m_moves.back().get();
        // NewMove appends, so the last entry of m_moves is still the flight that deal has just
        // made. Only the axes that differ are overwritten: the card ends at 90 degrees about x
        // instead of -90, which puts it face down, and a small angle is added about z.
        down->SetX(O[0], -0.05, x5, 0);
        down->SetY(O[1], K - 0.005, Y, K - 0.005);
        down->SetZ(O[2], -0.05, z5, 0.02);
        down->SetRotX(O[3], 0, 90, 0);
        down->SetRotZ(O[5], 0, R5 + A, 0);
        hole->AddMove(list);
    }
    const double SX = data.scan[0], SY = data.scan[1], SR = data.scan[2];
    const long scan = static_cast<long>(data.scanSpeed);
    {
        // Peek: slide out, lift, lower and slide back.
        C3DMoveList* out = NewList(1);
        // The end of each peek list is the start of the next, in position and in angle. Changing
        // the offset or the tilt in one list means changing it in its neighbours as well, or the
        // card jumps between the steps.
        C3DMove* m = NewMove(scan);
        m->SetX(x5, 0, x5 + SX, 0);
        m->SetY(Y, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        out->AddMove(m);
        hole->AddMove(out);
        C3DMoveList* lift = NewList(1);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5 + SX, 0);
        m->SetY(Y, 0, Y + SY, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, SR, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        lift->AddMove(m);
        hole->AddMove(lift);
        C3DMoveList* back = NewList(1);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5 + SX, 0);
        m->SetY(Y + SY, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(SR, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        back->AddMove(m);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5, 0);
        m->SetY(Y, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        back->AddMove(m);
        hole->AddMove(back);
        // The face-down card turned over where it lies.
        const long turnFrames = static_cast<long>(data.turnSpeed);
        C3DMoveList* turn = NewList(1);
        // The card stays at 90 degrees about x and turns half a circle about y, which brings its
        // face up without moving it to another slot.
        m = NewMove(turnFrames);
        m->SetX(x5, 0.035, x5, 0);
        m->SetY(Y, K, Y, K);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, -180, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        turn->AddMove(m);
        hole->AddMove(turn);
        // After a peek that found the blackjack: lowered, slid back and
        // turned over.
        C3DMoveList* show = NewList(1);
        m = NewMove(scan);
        m->SetX(x5 + SX, 0, x5 + SX, 0);
        m->SetY(Y + SY, 0, Y, 0);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(SR, 0, 90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R5 - A, 0, R5 - A, 0);
        show->AddMove(m);
        // Sliding back and turning over happen in one move here, at the turning speed and not the
        // peeking speed.
        m = NewMove(turnFrames);
        m->SetX(x5 + SX, 0.035, x5, 0);
        m->SetY(Y, K, Y, K);
        m->SetZ(z5, 0, z5, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, -180, 0);
        m->SetRotZ(R5 + A, 0, R5 + A, 0);
        show->AddMove(m);
        hole->AddMove(show);
    }
    // Split pockets: the slide from the seat's place, then the deals.
    for (long seat = 0; seat < 5; ++seat) {
        // Pockets and places count differently. The two split pockets of a seat are neighbours,
        // while the places are grouped by hand: seat 3 has pockets 12 and 13 but places 9 and 14.
        // HandPocket and HandPlace give the same numbers and must stay in step with this loop.
        for (long k = 0; k < 2; ++k) {
            const long pocket = 6 + 2 * seat + k;
            const long place = k == 0 ? 6 + seat : 11 + seat;
            C3DMoveList* slide = NewList(1);
            double xs, zs, xe, ze;
            Slot(seat, 0, &xs, &zs);
            Slot(place, 0, &xe, &ze);
            C3DMove* m = NewMove(static_cast<long>(data.splitSpeed));
            m->SetX(xs, 0, xe, 0);
            m->SetY(Y, 0, Y, 0);
            m->SetZ(zs, 0, ze, 0);
            m->SetRotX(-90, 0, -90, 0);
            m->SetRotY(0, 0, 0, 0);
            m->SetRotZ(data.deckRotZ[seat], 0, data.deckRotZ[place], 0);
            slide->AddMove(m);
            cards.GetPocket(pocket)->AddMove(slide);
            // The deals begin at card 1 because card 0 of a split hand comes by the slide. This
            // keeps the list number equal to the card's index in these pockets too.
            for (long n = 1; n < M; ++n)
                cards.GetPocket(pocket)->AddMove(deal(place, n, seat));
        }
    }
    // One list is kept for the gathering of cards and refilled for each step by StartGatherMove,
    // since those paths depend on the cards lying on the table at that moment.
    m_scratch = std::make_unique<C3DMoveList>();
    m_scratch->Init(0, 1);
    return 1;
}

// Borrows a list from the face-down card's pocket for the card in the dealer's pocket, so the
// revealed card continues where the hidden one lay. The dealer must already hold that card;
// without one the result is 0.
long CBlackJackClientView::StartHoleList(long list, bool replay)
{
    // The face-down card's moves, played on the dealer's second card.
    CCardTable& cards = *m_table.cardTable;
    C3DMoveList* moves = cards.GetPocket(kQjHolePocket)->GetMove(list);
    CObject* object = nullptr;
    CPocket* dealer = cards.GetPocket(kQjDealer);
    if (!moves || !dealer || !dealer->GetCard(&object) || !object)
        return 0;
    // Lists are used again round after round, so each has to be set back to its first move before
    // it is played.
    moves->First();
    return replay ? cards.DrawLastFrame(moves, object) : cards.StartAnim(moves, object);
}

// Plays list number `list` on the card the pocket hands out. In a replay the card is put straight
// at the end of the path, so restoring a table needs no animation time. A missing pocket or card
// gives 0, which DealCard and DealHoleCard report as an error.
long CBlackJackClientView::StartList(long pocket, long list, bool replay)
{
    CCardTable& cards = *m_table.cardTable;
    CPocket* p = cards.GetPocket(pocket);
    if (!p)
        return 0;
    C3DMoveList* moves = p->GetMove(list);
    CObject* object = nullptr;
    if (!p->GetCard(&object) || !object)
        return 0;
    // With six lists, a seventh card asks for list 6 and finds none, so it is drawn at the end of
    // list 5. A pocket with no lists at all still counts as success.
    if (!moves) {
        // More cards than move lists: the card lies where the last list
        // puts it, no move.
        moves = p->GetMove(p->GetNumMoves() - 1);
        if (!moves)
            return 1;
        cards.DrawLastFrame(moves, object);
        return 1;
    }
    moves->First();
    return replay ? cards.DrawLastFrame(moves, object) : cards.StartAnim(moves, object);
}

// The pocket is emptied first so that it holds one card at most. The card put in is a placeholder
// without a value; the real one goes to the dealer's record when it is revealed.
long CBlackJackClientView::DealHoleCard(bool replay)
{
    CCardTable& cards = *m_table.cardTable;
    CPocket* hole = cards.GetPocket(kQjHolePocket);
    hole->RemoveCards();
    hole->AddCard(kHiddenCard);
    if (!replay)
        Play(kQjSampleCard);
    return StartList(kQjHolePocket, 0, replay) ? 1 : xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
}

// The still-picture version of a found blackjack: the placeholder goes, and the dealer's card is
// drawn where the showing list ends. The dealer's pocket needs its second card before this is
// called.
void CBlackJackClientView::ShowPeekedCard()
{
    ClearHoleCard();
    if (StartHoleList(kQjHoleShow, true))
        m_table.cardTable->DrawPocket(kQjDealer, 0);
}

// The card's screen area has to be asked for before the card is removed, because an empty pocket
// has none to give. If it could not be worked out, the whole table is repainted instead. An empty
// pocket returns early and saves the repaint.
void CBlackJackClientView::ClearHoleCard()
{
    CPocket* hole = m_table.cardTable->GetPocket(kQjHolePocket);
    if (hole->GetNumCards() == 0)
        return;
    CRect area;
    const bool drawn = hole->GetClip(1, &area) != 0;
    hole->RemoveCards();
    if (drawn)
        RepaintArea(area);
    else
        RepaintAll();
}

// Moves a card that is already in the seat's record and pocket; adding it comes first. Revealing
// swaps the placeholder for the dealer's real second card and turns that one over in place. A
// replay draws the pocket at once, as no animation will do it.
long CBlackJackClientView::DealCard(long seat, bool reveal, bool replay)
{
    CBlackJackClientPlayer& record = m_table.players[seat];
    if (reveal) {
        ClearHoleCard();
        if (!StartHoleList(kQjHoleTurn, replay))
            return xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
        if (replay)
            m_table.cardTable->DrawPocket(kQjDealer, 0);
        return 1;
    }
    const long pocket = record.CurrentPocketNumber();
    // The newest card is the last one, so the third card has index 2 and plays list 2. The split
    // pockets are numbered the same way.
    const long n = record.CardCount() - 1;
    // In a split pocket list 0 is the slide.
    const long list = pocket >= 6 ? n : n;
    if (!StartList(pocket, list, replay))
        return xErrorf("%s", "CBlackJackClientTable::AnimCard: Couldn't animate card");
    if (replay)
        m_table.cardTable->DrawPocket(pocket, 0);
    return 1;
}

void CBlackJackClientView::BeforeSplit(long)
{
}

// Both cards must already be in the seat's two split pockets. The repaint wipes the pair from its
// old place, and each card then plays list 0, the slide.
void CBlackJackClientView::SlideSplit(long seat, bool replay)
{
    RepaintAll();
    for (long k = 0; k < 2; ++k)
        StartList(6 + 2 * seat + k, 0, replay);
}

// --- pictures of the view -----------------------------------------------------------

long CBlackJackClientView::SetCameraPosition(long view)
{
    // The view number indexes tables with five entries for each kind of data, so it is checked
    // before it is stored. After that the order is fixed: the pictures are loaded, the camera is
    // set, and only then are points projected, because the projection uses the camera.
    if (view < 0 || view > 4)
        return xErrorf("CBlackJackClientTable::SetCameraPosition: no view %ld", view);
    m_view = view;
    if (!xLoadTableView(*m_table.script, 10300, m_view, viewPictures))
        return 0;
    const double* c = data.camera[m_view];
    CCardTable& cards = *m_table.cardTable;
    cards.GetActiveCamera()->SetPosition(c[0], c[1], c[2]);
    cards.GetActiveCamera()->SetRotate(c[3], c[4], c[5]);
    // Seat controls to the view's places.
    if (mainWin) {
        for (long seat = 0; seat < 5; ++seat) {
            // Pairs are stored view by view and seat by seat. In view 2, seat 3 is pair 13, so x
            // and y are entries 26 and 27. The other seat tables below use the same index.
            const long* icon = &data.playerIconCoords[2 * (m_view * 5 + seat)];
            const auto place = [&](long id, long x, long y) {
                if (CControlBase* control = mainWin->GetCtrl(id))
                    control->SetPos(x, y);
            };
            place(140 + seat, icon[0], icon[1]);
            place(145 + seat, data.thinkBubbleCoords[2 * (m_view * 5 + seat)],
                data.thinkBubbleCoords[2 * (m_view * 5 + seat) + 1]);
            place(180 + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            place(kQjButtonJoin + seat, icon[0] + data.tagOffset[0], icon[1] + data.tagOffset[1]);
            place(127 + seat, icon[0] + data.nameTagOffset[0], icon[1] + data.nameTagOffset[1]);
            place(kQjTextCash + seat, icon[0] + data.cashTagOffset[0], icon[1] + data.cashTagOffset[1]);
            if (insuranceWin[seat])
                insuranceWin[seat]->SetPos(data.insuranceWindowCoords[2 * (m_view * 5 + seat)],
                    data.insuranceWindowCoords[2 * (m_view * 5 + seat) + 1]);
        }
        // The script lists the value texts seat by seat (unsplit, first split, second split) while
        // the control numbers run by kind. This table joins the two: seat 1 takes entries 3 to 5,
        // controls 160, 166 and 171. The dealer's text comes last.
        static const long kValueOrder[16] = { 159, 165, 170, 160, 166, 171, 161, 167, 172, 162, 168, 173, 163, 169, 174,
            164 };
        for (long i = 0; i < 16; ++i)
            if (CControlBase* control = mainWin->GetCtrl(kValueOrder[i]))
                control->SetPos(data.cardValueCoords[2 * (m_view * 16 + i)], data.cardValueCoords[2 * (m_view * 16 + i) + 1]);
        // The place for two cards is remembered because UpdateHandValue shifts the text from this
        // point as the dealer draws. Shifting from the control's current position would add up
        // from call to call.
        dealerValuePos[0] = data.cardValueCoords[2 * (m_view * 16 + 15)];
        dealerValuePos[1] = data.cardValueCoords[2 * (m_view * 16 + 15) + 1];
        if (CControlBase* meter = mainWin->GetCtrl(kQjTimeMeter))
            meter->SetPos(data.timeoutMeterPos[2 * m_view], data.timeoutMeterPos[2 * m_view + 1]);
    }
    if (!spotlight.SetView(m_view, tablePicture.get()))
        return 0;
    if (!CreateArrows())
        return 0;
    // Turns a point on the table top into a screen point, halving what the projection returns.
    // Chip and win positions come from here, so they are right for one view only and are worked
    // out again when it changes.
    const auto project = [&](double x, double z, long* out) {
        long sx = 0, sy = 0;
        cards.ProjectPoint2Screen(x, data.tableY, z, &sx, &sy);
        out[0] = sx >> 1;
        out[1] = sy >> 1;
    };
    for (long seat = 0; seat < 5; ++seat) {
        for (long s = 0; s < 9; ++s)
            project(data.chip3d[2 * (seat * 9 + s)], data.chip3d[2 * (seat * 9 + s) + 1], chipSpot[seat][s]);
        for (long s = 0; s < 3; ++s)
            project(data.handout3d[2 * (seat * 3 + s)], data.handout3d[2 * (seat * 3 + s) + 1], handoutSpot[seat][s]);
        // The insurance table holds ten numbers for the five stake points and then ten for the win
        // points. Seat 2's stake is at entries 4 and 5, its win at 14 and 15.
        project(data.insurance3d[2 * seat], data.insurance3d[2 * seat + 1], insuranceSpot[seat][0]);
        project(data.insurance3d[10 + 2 * seat], data.insurance3d[10 + 2 * seat + 1], insuranceSpot[seat][1]);
    }
    CScreenBase* screen = Screen();
    if (screen && !screen->MakeScreenFormat(tablePicture.get(), 1))
        xErrorf("%s", "Unable to make screen bitmap");
    // Has to follow the projections above, since it reads the new chip points.
    PlaceChipStatics();
    cards.SetPersistent(tablePicture.get());
    RepaintAll();
    if (screen && !hidden)
        screen->CachePersistentBitmap();
    UpdateSeats();
    return 1;
}

// Uses the last column and row, not the width and height, because the rectangle includes both
// corners.
void CBlackJackClientView::RepaintAll()
{
    RepaintArea(CRect(0, 0, kScreenW - 1, kScreenH - 1));
}

// Rebuilds a part of the picture from the bottom up: table, spotlight, stamped chips, cards. A
// different order would paint the table or the light over the chips. Nothing is drawn while the
// table is hidden, so showing it again needs a full repaint.
void CBlackJackClientView::RepaintArea(const CRect& where)
{
    CScreenBase* screen = Screen();
    if (!screen || !tablePicture || hidden)
        return;
    CRect area = where;
    // Callers may pass corners in either order, so they are sorted first. The two extra pixels on
    // each side take in the soft edges of what lay there, and the part outside the screen is then
    // cut off; if nothing remains, there is nothing to draw.
    area.Normalize();
    area.Inflate(2, 2);
    CRect whole(0, 0, kScreenW - 1, kScreenH - 1);
    CRect clip;
    if (!clip.Intersect(&area, &whole))
        return;
    screen->PushClip();
    screen->SetClip(clip.left, clip.top, clip.right, clip.bottom);
    if (screen->SetPersistent(1) == 1 && screen->SetPersistentMode(1) == 1)
        screen->DrawBitmapPersistent(tablePicture.get(), clip.left, clip.top, clip.left, clip.top, clip.Width() + 1,
            clip.Height() + 1, 0, 0);
    if (litSeat >= 0)
        spotlight.LightOn(litSeat, nullptr);
    // Every seat is stamped again, whichever area is asked for. The clip set above keeps the
    // drawing inside it, so no test is needed of which piles touch the area.
    for (long seat = 0; seat < 5; ++seat)
        DrawChipsOf(seat);
    m_table.cardTable->Redraw();
    screen->PopClip();
    screen->AddClearArea(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
}

// Hiding greys the screen and hides panel and main window; showing reverses this and slides the
// chat to its position 1. The welcome text is left out in restore mode.
long CBlackJackClientView::ShowTable(long show)
{
    CScreenBase* screen = Screen();
    if (!show) {
        if (screen)
            screen->SetScreenToPersistentGrey();
        if (m_table.panel)
            m_table.panel->Hide();
        if (mainWin)
            mainWin->HideWindow();
        hidden = 1;
        return 1;
    }
    if (samples)
        samples->Enable(0);
    // The flag must be cleared before the repaint, because RepaintArea returns at once while it is
    // set.
    hidden = 0;
    RepaintAll();
    if (screen)
        screen->CachePersistentBitmap();
    if (m_table.panel)
        m_table.panel->Show();
    if (mainWin)
        mainWin->ShowWindow();
    SlideChat(1);
    if (!m_table.restoreMode)
        m_table.scrollHandler.AddMessage(m_table.ResString(10200, ""));
    return 1;
}

// Chips were shown without animation up to now. The piles are brought in line with the records the
// replay has left, and one repaint draws the stamped wins and the cards.
void CBlackJackClientView::ReplayEnded()
{
    chips.SetAnimation(1);
    for (long seat = 0; seat < 5; ++seat)
        UpdateChipStatics(seat);
    RepaintAll();
}

// The player's wish is kept in samplesOn apart from the container's state, because the container
// also stays off during a reconnect. Play and Speak check the wish, so a call made while
// reconnecting does not lose it.
void CBlackJackClientView::ApplyOptions(bool samplesWanted, bool valueTexts)
{
    samplesOn = samplesWanted ? 1 : 0;
    if (samples)
        samples->Enable(samplesWanted && !m_table.IsReconnecting() ? 1 : 0);
    valueTextsOn = valueTexts ? 1 : 0;
    if (!mainWin)
        return;
    // The value texts have consecutive control numbers, 159 to 174. The dealer's text, 164, lies
    // within this range and is switched along with the seats'.
    for (long id = kQjTextValue; id <= kQjTextSplit2Value + 4; ++id)
        SetCtrlState(mainWin, id, valueTexts ? XGUI_RELEASED : XGUI_HIDDEN);
}

// --- sounds --------------------------------------------------------------------------

void CBlackJackClientView::Play(long id)
{
    if (samples && samplesOn)
        samples->Play(static_cast<unsigned long>(id), 0, 0);
}

long CBlackJackClientView::IsPlaying(long id)
{
    // Without samples the answer is 0, so a phase that waits for a sound to end goes on at once.
    return samples ? samples->IsPlaying(static_cast<unsigned long>(id)) : 0;
}

void CBlackJackClientView::PlayToEnd(long id)
{
    if (samples)
        samples->Play(static_cast<unsigned long>(id), 0, 1);
}

// --- windows -----------------------------------------------------------------------

void CBlackJackClientView::SetMeter(long totalMs, long elapsedMs)
{
    auto* meter = mainWin ? dynamic_cast<CProgress*>(mainWin->GetCtrl(kQjTimeMeter)) : nullptr;
    if (!meter)
        return;
    // A total of zero would give the meter an empty range, so it is raised to 1.
    meter->SetRange(0, totalMs > 0 ? totalMs : 1);
    meter->SetValue(elapsedMs);
}

void CBlackJackClientView::SetMeterValue(long ms)
{
    if (auto* meter = mainWin ? dynamic_cast<CProgress*>(mainWin->GetCtrl(kQjTimeMeter)) : nullptr)
        meter->SetValue(ms);
}

// Each argument has three meanings: above zero enables the button, zero disables it and a negative
// one leaves it as it is. EnableActions(-1, -1, 0, -1) therefore takes away Split alone.
void CBlackJackClientView::EnableActions(long hit, long stand, long split, long dbl)
{
    const long ids[4] = { kQjButtonHit, kQjButtonStand, kQjButtonSplit, kQjButtonDouble };
    const long states[4] = { hit, stand, split, dbl };
    for (int i = 0; i < 4; ++i)
        if (states[i] >= 0)
            SetCtrlState(actionWin, ids[i], states[i] ? XGUI_RELEASED : XGUI_DISABLED);
}

void CBlackJackClientView::SlideActions(long up)
{
    if (!actionWin || !m_table.panel)
        return;
    long x = 0, y = 0;
    actionWin->GetPos(x, y);
    m_table.panel->MoveWindow(actionWin, x, up ? actionY : kOffScreenY, data.panelAnimFrames);
    // While an idle message is up, the chat waits below the screen to make room for it. Moving the
    // chat here would bring it back over that message, so it is left alone until ShowIdle closes.
    if (!m_table.idleMessage)
        SlideChat(up ? 1 : 0);
}

// Position 0 is the chat's resting height from the script, 1 the panel's height for the disabled
// state, and other values send it off the screen. Without a chat window there is nothing to move.
void CBlackJackClientView::SlideChat(long where)
{
    CPanel* panel = m_table.panel;
    CDialog* chat = panel ? panel->GetDialog(kChatWindow) : nullptr;
    if (!chat)
        return;
    long x = 0, y = 0;
    chat->GetPos(x, y);
    const long target = where == 0 ? chatY : where == 1 ? panel->GetChatYDisabled() : kOffScreenY;
    panel->MoveWindow(chat, x, target, data.panelAnimFrames);
}

void CBlackJackClientView::DisableJoinButtons()
{
    for (long seat = 0; seat < 5; ++seat)
        SetCtrlState(mainWin, kQjButtonJoin + seat, XGUI_HIDDEN);
}

void CBlackJackClientView::ShowIdle(long show, const char* text)
{
    if (!idleWin || !m_table.panel)
        return;
    // The text is changed only when the message opens, so the old words stay readable while the
    // window slides away. A text longer than the control's buffer is cut to fit.
    if (show) {
        if (char* buffer = idleWin->GetTextBuffer(kQjTextIdle, 0)) {
            const long size = idleWin->GetTextBufferSize(kQjTextIdle);
            if (size > 0)
                std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
            if (CControlBase* control = idleWin->GetCtrl(kQjTextIdle))
                control->Validate();
        }
    }
    long x = 0, y = 0;
    idleWin->GetPos(x, y);
    m_table.panel->MoveWindow(idleWin, x, show ? idleY : kOffScreenY, data.panelAnimFrames);
    SlideChat(show ? 2 : 1);
}

// The state of the Yes button matters only when the window opens; hiding ignores it. The seat is
// checked here, which lets HideInsuranceWindows run over the five seats whether or not their
// windows were created.
void CBlackJackClientView::ShowInsuranceWindow(long seat, long show, long yesEnabled)
{
    CDialog* win = seat >= 0 && seat < 5 ? insuranceWin[seat] : nullptr;
    if (!win)
        return;
    if (show) {
        SetCtrlState(win, kQjButtonInsuranceYes, yesEnabled ? XGUI_RELEASED : XGUI_DISABLED);
        win->ShowWindow();
        win->ToFront();
    } else {
        win->HideWindow();
    }
}

void CBlackJackClientView::DisableInsuranceYes(long seat)
{
    if (seat >= 0 && seat < 5)
        SetCtrlState(insuranceWin[seat], kQjButtonInsuranceYes, XGUI_DISABLED);
}

void CBlackJackClientView::HideInsuranceWindows()
{
    for (long seat = 0; seat < 5; ++seat)
        ShowInsuranceWindow(seat, 0, 0);
}

void CBlackJackClientView::EnableBetDone(long on)
{
    CDialog* bet = m_table.panel ? m_table.panel->GetDialog(kBetWindow) : nullptr;
    SetCtrlState(bet, kBetDoneButton, on ? XGUI_RELEASED : XGUI_DISABLED);
}

// --- the spotlight -------------------------------------------------------------------

void CBlackJackClientView::LightSeat(long seat)
{
    // At most one seat is lit. When the light moves to another seat, SpotOff first repaints the
    // table without it. Lighting the same seat again only repaints.
    if (litSeat >= 0 && litSeat != seat)
        SpotOff();
    litSeat = seat;
    RepaintAll();
}

void CBlackJackClientView::SpotOff()
{
    if (litSeat < 0)
        return;
    // The seat is forgotten before the repaint because RepaintArea draws the light for whichever
    // seat is still stored.
    litSeat = -1;
    RepaintAll();
}

void CBlackJackClientView::AllSpotsOff()
{
    SpotOff();
}

// --- texts -------------------------------------------------------------------------

void CBlackJackClientView::SetValueText(long control, const char* text)
{
    if (!mainWin)
        return;
    char* buffer = mainWin->GetTextBuffer(control, 0);
    const long size = mainWin->GetTextBufferSize(control);
    if (!buffer || size <= 0)
        return;
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text ? text : "");
    // A new text is drawn anew over the table, not only when the control's
    // state changes.
    if (CControlBase* c = mainWin->GetCtrl(control))
        c->Validate();
}

// Writes the value of the hand being played and starts the spoken value. The result is 1 when a
// spoken sequence has begun, which the caller can wait for through SequenceOver, and otherwise 0.
long CBlackJackClientView::UpdateHandValue(long seat)
{
    CBlackJackClientPlayer& record = m_table.players[seat];
    long high = 0, low = 0;
    record.GetHandTotals(&high, &low);
    const long count = record.CardCount();
    long control = kQjTextDealerValue;
    if (seat < 5) {
        if (record.IsSplit()) {
            // After a split the unsplit text is blanked, or the pair's old value would stay beside
            // the two new ones. Only the current hand's text is written; the other hand keeps its
            // own.
            SetValueText(kQjTextValue + seat, "");
            control = (record.GetCurrentHand() == 2 ? kQjTextSplit2Value : kQjTextSplit1Value) + seat;
        } else {
            control = kQjTextValue + seat;
        }
    } else if (mainWin) {
        // The dealer's text moves along as cards are added. Two cards or fewer leave it at its
        // base; with four cards and an offset of 12.5 it stands 25 pixels further on.
        const long cardsShown = count < 2 ? 2 : count;
        if (CControlBase* c = mainWin->GetCtrl(kQjTextDealerValue))
            c->SetPos(dealerValuePos[0] + static_cast<long>(data.dealerOffsetX[m_view] * (cardsShown - 2)),
                dealerValuePos[1] + static_cast<long>(data.dealerOffsetY[m_view] * (cardsShown - 2)));
    }
    if (count == 0) {
        SetValueText(control, "");
        return 0;
    }
    // The value is judged by more than the totals: whether the hand is split, whether it is the
    // dealer's and whether the table pays are passed too, together with the script's words for a
    // blackjack and a bust.
    const TQjHandValue value = xQjHandValue(high, low, count, record.IsSplit() != 0, seat == kQjDealer,
        m_table.pays != 0, m_table.ResString(10211, "Black Jack"), m_table.ResString(10212, "BUST!"));
    SetValueText(control, value.text);
    // A single card's value is shown, not said.
    return count >= 2 ? Speak(value.voice) : 0;
}

// Starts a spoken sequence unless there is nothing to say, samples are off or a reconnect is
// running. In those cases it returns 0 and leaves the stored sequence as it was.
long CBlackJackClientView::Speak(const std::vector<long>& ids)
{
    if (ids.empty() || m_table.IsReconnecting() || !samples || !samplesOn)
        return 0;
    // The list is copied to a member and closed with -1 as its end mark. The container is given a
    // pointer to it and goes on playing in later calls, so a local vector would be gone too early.
    m_playingSequence = ids;
    m_playingSequence.push_back(-1);
    return samples->StartSequence(m_playingSequence.data()) ? 1 : 0;
}

// Both asks and drives: each call lets the container go on with the sequence, so a waiting phase
// must keep calling it. With no sequence, no samples or a reconnect it answers 1, and nobody waits
// for silent words.
long CBlackJackClientView::SequenceOver()
{
    if (m_table.IsReconnecting() || !samples || m_playingSequence.empty())
        return 1;
    if (!samples->PlaySequence())
        return 0;
    m_playingSequence.clear();
    return 1;
}

void CBlackJackClientView::ShowOutcome(const std::string& text)
{
    CRoundOutcome::ShowLine(mainWin, kQjTextOutcome, text);
}

void CBlackJackClientView::ClearValueTexts()
{
    for (long id = kQjTextValue; id <= kQjTextSplit2Value + 4; ++id)
        SetValueText(id, "");
}

std::string CBlackJackClientView::Currency(double amount)
{
    char text[64] = {};
    xCreateMoneyStr(translate, text, sizeof(text), amount);
    return text;
}

void CBlackJackClientView::UpdateCashTexts()
{
    if (!mainWin)
        return;
    // An empty seat gets an empty text, so the last player's money does not remain. An occupied
    // seat shows its money less the committed bets, as the table works it out.
    for (long seat = 0; seat < 5; ++seat) {
        std::string text;
        if (m_table.playerConnection && m_table.playerConnection[seat]->playerId)
            text = Currency(m_table.FreeMoney(seat));
        SetValueText(kQjTextCash + seat, text.c_str());
    }
}

void CBlackJackClientView::UpdateSeats()
{
    if (!mainWin || !m_table.playerConnection)
        return;
    for (long seat = 0; seat < 5; ++seat) {
        const long status = m_table.slotStatus[static_cast<size_t>(seat)];
        // A seat counts as free only if its slot status says so and no player is registered there.
        // The join button is offered on such a seat only while the table has join buttons switched
        // on; otherwise the place stays empty.
        const bool free = status <= 0 && !m_table.playerConnection[seat]->playerId;
        SetValueText(127 + seat, free ? "" : m_table.slotNames[static_cast<size_t>(seat)].c_str());
        // A free seat shows its join button where the name plate would be.
        SetCtrlState(mainWin, 127 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, kQjTextCash + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        const bool offerJoin = free && m_table.joinButtons;
        SetCtrlState(mainWin, kQjButtonJoin + seat, offerJoin ? XGUI_RELEASED : XGUI_HIDDEN);
        if (status == 1 && icons[seat]) {
            // The sheet has the groups and the checkered mark; the extra
            // seat's mark above them is the table's own.
            const long kind = m_table.iconFlags[static_cast<size_t>(seat)] & 7;
            const long number = m_table.picIndexes[static_cast<size_t>(seat)];
            // The icon is set only when its kind or number has changed. The pair is stored after
            // SetIcon succeeds, so a picture that failed is tried again at the next update.
            if ((iconShown[seat][0] != kind || iconShown[seat][1] != number)
                && icons[seat]->SetIcon(kind, number, m_table.IsOwnSeat(seat) ? 0 : 1)) {
                iconShown[seat][0] = kind;
                iconShown[seat][1] = number;
            }
        }
        SetCtrlState(mainWin, 140 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, 180 + seat, free ? XGUI_HIDDEN : XGUI_RELEASED);
        SetCtrlState(mainWin, 145 + seat,
            !free && m_table.thinkFlags[static_cast<size_t>(seat)] ? XGUI_RELEASED : XGUI_HIDDEN);
    }
}

// --- chips ---------------------------------------------------------------------------

void CBlackJackClientView::DrawChipsOf(long seat)
{
    // The bets and a waiting insurance stake are statics; what is stamped
    // is paid out: a paid insurance with its stake, and the hands' wins.
    CBlackJackClientPlayer& r = m_table.players[seat];
    // Stamps whole units only; an amount below 1 draws nothing.
    const auto stamp = [&](double amount, const long* at) {
        const double whole = std::floor(amount);
        if (whole > 0)
            chips.Stamp(whole, at[0], at[1]);
    };
    // The win is twice the stake, so a win of 50 is drawn beside a stake of 25. Of the two piles,
    // the one nearer the bottom of the screen is stamped second, so it overlaps the one behind it.
    if (r.IsInsured() && r.insuranceWin != 0) {
        // The stake and its win; the pile lower on the screen last.
        const long first = insuranceSpot[seat][1][1] > insuranceSpot[seat][0][1] ? 0 : 1;
        for (long k : { first, 1 - first })
            stamp(k == 1 ? r.insuranceWin : r.insuranceWin / 2, insuranceSpot[seat][k]);
    }
    for (long k = 0; k < 3; ++k)
        if (m_winShown[static_cast<size_t>(seat * 3 + k)]) {
            // A blackjack paid during the round is drawn from the bet, not from win1: a bet of 10
            // shows a pile of 15, the same amount that phase 3 moves.
            const double win = k == 2 ? r.win2 : r.IsBlackjackPaid() ? 1.5 * r.bet1 : r.win1;
            stamp(win, handoutSpot[seat][k]);
        }
}

// Brings the piles of all seats up to date, whichever seat is passed, and then the table's mark
// for changed chips is no longer needed.
void CBlackJackClientView::DrawSeatChips(long)
{
    m_table.chipsChanged = 0;
    for (long seat = 0; seat < 5; ++seat)
        UpdateChipStatics(seat);
}

void CBlackJackClientView::ShowInsuranceChips(long seat)
{
    UpdateChipStatics(seat);
}

// Clears the marks of the stamped wins only and draws nothing. The piles stay on the screen until
// the next repaint, and the bet statics keep following the records.
void CBlackJackClientView::HideAllChips()
{
    std::fill(m_winShown.begin(), m_winShown.end(), false);
}

void CBlackJackClientView::ClearTableAreas()
{
    RepaintAll();
}

void CBlackJackClientView::PlayerPoint(long seat, long* x, long* y) const
{
    // The point depends on the view as well as the seat: it is the seat's icon shifted by a fixed
    // offset, so chips fly to where the player is shown at the moment.
    const long* icon = &data.playerIconCoords[2 * (m_view * 5 + seat)];
    *x = icon[0] + data.betRemoveOffset[0];
    *y = icon[1] + data.betRemoveOffset[1];
}

void CBlackJackClientView::DealerPoint(long* x, long* y) const
{
    *x = data.dealerCoords[2 * m_view];
    *y = data.dealerCoords[2 * m_view + 1];
}

// --- the mouse over the betting spots -----------------------------------------------

long CBlackJackClientView::SpotAt(long x, long y) const
{
    // The click map holds 1 to 5 for the five betting spots, which become seats 0 to 4. Everything
    // else gives -1, for no seat.
    const long value = xClickMapValue(clickMap.get(), x, y);
    return value >= 1 && value <= 5 ? value - 1 : -1;
}

void CBlackJackClientView::MouseOverSpot(long* seat, long* buttons)
{
    *seat = -1;
    *buttons = 0;
    // The outputs are set to no seat and no buttons before this test, so callers get defined
    // values even without a mouse or with the table hidden.
    if (!glb || !glb->mouse || hidden)
        return;
    long x = 0, y = 0;
    signed char state = 0;
    glb->mouse->GetState(&x, &y, &state);
    *buttons = static_cast<unsigned char>(state) & 3;
    // A click on a window over a spot is that window's: a box in front of
    // the table, or the panel's options behind its see-through window.
    *seat = xWindowOverSpotAt(mainWin, x, y) ? -1 : SpotAt(x, y);
}

void CBlackJackClientView::SetSpotCursor(bool clickable)
{
    if (glb && glb->mouse && clickable)
        glb->mouse->SetCursor(1, 0);
}

// --- animation ---------------------------------------------------------------------

long CBlackJackClientView::Wait()
{
    return xWaitCardMoves(*m_table.cardTable);
}

// Starts a pile on its way and sets m_chipMoving; later calls of chips.Move carry it on. An amount
// below one whole unit is a success without a move, so callers look at m_chipMoving to learn
// whether there is something to wait for. A fraction is dropped: 37.5 flies as 37.
long CBlackJackClientView::MoveChips(double amount, long fromX, long fromY, long toX, long toY, long stamp, long steps)
{
    chips.SetSpeed(steps);
    const double whole = std::floor(amount);
    if (!(whole > 0))
        return 1;
    if (!chips.InitMove(stamp, whole, fromX, fromY, toX, toY))
        return 0;
    m_chipMoving = 1;
    return 1;
}

// The three step members are shared by all phases. They have to be reset between two phases, or
// the next one would start in the middle of its own steps.
void CBlackJackClientView::PhaseEnded()
{
    m_phaseStep = 0;
    m_cursor = 0;
    m_chipMoving = 0;
}

// Carries out `count` items one after another over many calls. A moving pile is finished first;
// then items are begun until one starts a move. Items with nothing to move are passed over within
// the same call. The result 0 means an error, and *done becomes 1 after the last item.
long CBlackJackClientView::WalkChipMoves(long count, long* done, const std::function<long(long item)>& begin,
    const std::function<void()>& landed)
{
    if (m_chipMoving) {
        long moved = 0;
        if (!chips.Move(&moved))
            return 0;
        if (!moved)
            return 1;
        m_chipMoving = 0;
        if (landed)
            landed();
    }
    while (m_cursor < count) {
        // The cursor moves on before the item is begun, so the next call continues behind it. An
        // item can therefore clear its own record without being visited twice.
        if (!begin(m_cursor++))
            return 0;
        if (m_chipMoving)
            return 1;
    }
    *done = 1;
    return 1;
}

// Works out the pile's height again from the amount, without drawing it, and repaints that
// rectangle. What should vanish must already be out of the record, because the repaint stamps what
// the record still shows.
void CBlackJackClientView::EraseChips(double amount, const long* at)
{
    long height = 0;
    const double whole = std::floor(amount);
    if (!(whole > 0) || !chips.CreateChipBitmap(whole, nullptr, &height))
        return;
    const long half = data.chipXSize / 2;
    RepaintArea(CRect(at[0] - half - 1, at[1] + data.chipYSize / 2 - height - 1, at[0] + half + 1,
        at[1] + data.chipYSize / 2 + 1));
}

// Takes the smallest box around every chip point of the seat and widens it: half a chip to the
// sides and below, and 90 pixels above, as piles grow upwards from their points.
void CBlackJackClientView::EraseSeatChips(long seat)
{
    // Every chip point of the seat, and room above them for tall piles.
    CRect area(chipSpot[seat][0][0], chipSpot[seat][0][1], chipSpot[seat][0][0], chipSpot[seat][0][1]);
    const auto widen = [&](const long* at) {
        area.left = std::min<long>(area.left, at[0]);
        area.right = std::max<long>(area.right, at[0]);
        area.top = std::min<long>(area.top, at[1]);
        area.bottom = std::max<long>(area.bottom, at[1]);
    };
    for (const auto& at : chipSpot[seat])
        widen(at);
    for (const auto& at : handoutSpot[seat])
        widen(at);
    for (const auto& at : insuranceSpot[seat])
        widen(at);
    area.left -= data.chipXSize / 2 + 1;
    area.right += data.chipXSize / 2 + 1;
    area.top -= kTallPile;
    area.bottom += data.chipYSize / 2 + 1;
    RepaintArea(area);
}

long CBlackJackClientView::SettleStep(long* done)
{
    // One hand an item: seats 0 to 4, a split seat's hand 1 then hand 2.
    const auto begin = [&](long item) {
        const long seat = item / 3;
        const long k = item % 3; // 0 hand 1 of a split, 1 unsplit, 2 hand 2
        CBlackJackClientPlayer& r = m_table.players[seat];
        // Each seat has three items, and the ones that do not fit its hands are passed over: a
        // split seat uses 0 and 2, an unsplit one uses 1. Item 8 is seat 2's second split hand. A
        // blackjack paid earlier in the round is not paid again here.
        if ((r.IsSplit() && k == 1) || (!r.IsSplit() && k != 1) || r.IsBlackjackPaid())
            return 1L;
        const double bet = k == 2 ? r.bet2 : r.bet1;
        const double win = k == 2 ? r.win2 : r.win1;
        const long condition = k == 2 ? r.condition2 : r.condition1;
        const long bust = r.IsBust(r.IsSplit() ? (k == 2 ? 2 : 1) : 0);
        long dx, dy;
        DealerPoint(&dx, &dy);
        if (win > 0) {
            // The win lands beside the bet and stays stamped there.
            m_winShown[static_cast<size_t>(item)] = true;
            return MoveChips(win, dx, dy, handoutSpot[seat][k][0], handoutSpot[seat][k][1], 1, 20);
        }
        // A lost bet goes to the dealer, except for a bust hand, whose chips left in phase 15. A
        // push matches neither branch, so its bet stays where it lies.
        if (bet > 0 && condition == kQjWinLost && !bust) {
            const long spot = r.IsSplit() ? (k == 2 ? 7 : 1) : 4;
            (k == 2 ? r.bet2 : r.bet1) = 0;
            // The bet was copied before the record was set to 0, so the pile disappears from its
            // spot here while the same amount sets off for the dealer.
            UpdateChipStatics(seat);
            return MoveChips(bet, chipSpot[seat][spot][0], chipSpot[seat][spot][1], dx, dy, 0, 20);
        }
        return 1L;
    };
    return WalkChipMoves(15, done, begin);
}

namespace {

// The pocket and the card place of a seat's hand: 0 unsplit, 1 and 2 the
// split hands; the dealer's hand is pocket and place 5.
long HandPocket(long seat, long hand)
{
    // Gives the pocket numbers that BuildMoves uses: seat 3's hand 2 is 5 + 6 + 2 = 13, and its
    // hand 1 is 12.
    return seat == kQjDealer || hand == 0 ? seat : 5 + 2 * seat + hand;
}

long HandPlace(long seat, long hand)
{
    // Gives the index into the place data, which differs from the pocket for split hands: seat 3's
    // hand 1 lies at place 9 and its hand 2 at place 14.
    return seat == kQjDealer || hand == 0 ? seat : hand == 1 ? 6 + seat : 11 + seat;
}

} // namespace

void CBlackJackClientView::StartGatherMove(long place, long slot, long toPlace, long toSlot, bool discard, long frames)
{
    CCardTable& cards = *m_table.cardTable;
    double x, z, tx, tz;
    Slot(place, slot, &x, &z);
    Slot(toPlace, toSlot, &tx, &tz);
    const double Y = data.tableY;
    const double R = data.deckRotZ[place];
    // The list is emptied and set up again for every step. The previous move must have ended by
    // then, which ClearCardsStep makes sure of before it takes another card.
    m_scratch->Delete();
    m_scratch->Init(0, 1);
    C3DMove* m = NewMove(frames);
    if (discard) {
        xSetCardDiscard(*m, x, Y, z, R, data.discard);
    } else {
        // Within a hand the card slides flat onto the one below; onto
        // another hand it lifts a little and turns to that hand's angle.
        const bool within = toPlace == place;
        xSetCardSlide(*m, x, Y, z, R, tx, tz, data.deckRotZ[toPlace], within ? 0 : 0.015, within ? 0 : 0.5);
    }
    m_scratch->AddMove(m);
    m_scratch->First();
    cards.StartAnim(m_scratch.get(), m_flying.get());
}

// Lifts the top card off its pocket and repaints the spot where it lay. The first card of a
// gathering is copied into m_flying, and that one object stands for the growing pile until the
// gathering ends.
long CBlackJackClientView::TakeTopCard(long pocket)
{
    CCardTable& cards = *m_table.cardTable;
    CPocket* p = cards.GetPocket(pocket);
    if (!p || p->GetNumCards() == 0)
        return 0;
    CObject* top = nullptr;
    p->GetCard(&top);
    // One moving card carries the pile for the whole gathering.
    if (!m_flying)
        m_flying = xCloneFlyingCard(top);
    CRect area;
    // The area is read while the card is still in the pocket. Without an area the whole table is
    // repainted, so the card does not linger on the screen.
    const bool drawn = p->GetClip(p->GetNumCards(), &area) != 0;
    p->RemoveCard();
    if (drawn)
        RepaintArea(area);
    else
        RepaintAll();
    return 1;
}

long CBlackJackClientView::ClearCardsStep(long mode, long* done)
{
    // mode 0: every seat's hands, from seat 4 down to seat 0, a split seat's
    // hand 2 before hand 1, each pile carried onto the next hand's top card
    // and the last to the discard place; 1: the dealer's hand (the face-down
    // card first); 2: the turn seat's current hand. One card a step.
    CCardTable& cards = *m_table.cardTable;
    // While the carried card moves, each call only waits. Once it has landed, its polygons are
    // removed before the next piece of the path starts.
    if (m_flying && cards.IsAnyPolyAnim()) {
        if (!Wait())
            return 1;
    } else if (m_flying) {
        cards.RemoveAllPolygons();
    }
    // The starting hand is chosen on the first call only; later calls go on from m_gatherSeat and
    // m_gatherHand. This relies on PhaseEnded having set the step back to 0.
    if (m_phaseStep == 0) {
        m_phaseStep = 1;
        if (mode == 0) {
            m_gatherSeat = 4;
            m_gatherHand = m_table.players[4].IsSplit() ? 2 : 0;
        } else if (mode == 1) {
            m_gatherSeat = kQjDealer;
            m_gatherHand = 0;
        } else {
            m_gatherSeat = m_table.turnSeat;
            const CBlackJackClientPlayer& r = m_table.players[m_gatherSeat];
            m_gatherHand = r.IsSplit() ? (r.GetCurrentHand() == 2 ? 2 : 1) : 0;
        }
    }
    const auto finish = [&] {
        m_flying.reset();
        cards.RemoveAllPolygons();
        *done = 1;
        return 1L;
    };
    for (;;) {
        if (m_gatherSeat < 0)
            return finish();
        // In mode 1 the face-down card's pocket is emptied before the dealer's own, as long as it
        // holds a card.
        long pocket = HandPocket(m_gatherSeat, m_gatherHand);
        if (mode == 1 && cards.GetPocket(kQjHolePocket)->GetNumCards() > 0)
            pocket = kQjHolePocket;
        CPocket* p = cards.GetPocket(pocket);
        const long n = p ? p->GetNumCards() : 0;
        if (n == 0) {
            // For the dealer or a single hand an empty pocket means the work is done. In mode 0
            // the search goes on to hand 1 of a split seat or to the next lower seat, until the
            // seat number falls below 0.
            if (mode != 0)
                return finish();
            if (m_gatherHand == 2) {
                m_gatherHand = 1;
            } else {
                --m_gatherSeat;
                if (m_gatherSeat >= 0)
                    m_gatherHand = m_table.players[m_gatherSeat].IsSplit() ? 2 : 0;
            }
            continue;
        }
        const long place = HandPlace(m_gatherSeat, m_gatherHand);
        // The face-down card lies at the dealer's second slot.
        const long slot = pocket == kQjHolePocket ? 1 : n - 1;
        TakeTopCard(pocket);
        if (!m_flying)
            continue;
        const long small = static_cast<long>(data.clearSpeedSmall);
        const long big = static_cast<long>(data.clearSpeedBig);
        // A hand is folded from the top: with three cards the carried one goes from slot 2 to 1,
        // then from 1 to 0, one step for each call that starts a move. At each landing the card
        // lying there is taken off too, so the pile seems to grow.
        if (slot >= 1) {
            StartGatherMove(place, slot, place, slot - 1, false, small);
            return 1;
        }
        // The hand's last card: onto the next hand with cards, or away.
        if (mode == 0) {
            // Looks for the next hand that still has cards, in the same order as the search above.
            // The pile lands on that hand's top card, at slot count - 1, and the gathering goes on
            // from there. If no hand is left, the pile goes to the discard place.
            long seat = m_gatherSeat;
            long hand = m_gatherHand;
            for (;;) {
                if (hand == 2) {
                    hand = 1;
                } else {
                    --seat;
                    if (seat < 0)
                        break;
                    hand = m_table.players[seat].IsSplit() ? 2 : 0;
                }
                CPocket* next = cards.GetPocket(HandPocket(seat, hand));
                if (next && next->GetNumCards() > 0) {
                    StartGatherMove(place, 0, HandPlace(seat, hand), next->GetNumCards() - 1, false, big);
                    m_gatherSeat = seat;
                    m_gatherHand = hand;
                    return 1;
                }
            }
        }
        StartGatherMove(place, 0, place, 0, true, big);
        // Marks the end for mode 0, so the next call finishes once this last move has landed. The
        // other modes end by finding their pocket empty.
        if (mode == 0)
            m_gatherSeat = -1;
        return 1;
    }
}

// Clears the seats after the settlement, seat by seat. Even items pay the insurance and odd items
// the rest, so a seat's insurance chips leave before its bet and wins.
long CBlackJackClientView::BetsToPlayersStep(long* done)
{
    // Two items a seat: its insurance stake and win first, then the rest.
    const auto begin = [&](long item) {
        const long seat = item / 2;
        CBlackJackClientPlayer& r = m_table.players[seat];
        long px, py;
        PlayerPoint(seat, &px, &py);
        if (item % 2 == 0) {
            if (!r.IsInsured() || !(r.insuranceWin > 0))
                return 1L;
            const double win = r.insuranceWin;
            // The insurance is struck from the record before the two erasures; otherwise the
            // repaint would stamp both piles again. With a stake of 25 and a win of 50, 1.5 * 50 =
            // 75 then slides to the player.
            r.SetInsured(0);
            EraseChips(win / 2, insuranceSpot[seat][0]);
            EraseChips(win, insuranceSpot[seat][1]);
            return MoveChips(1.5 * win, insuranceSpot[seat][1][0], insuranceSpot[seat][1][1], px, py, 0, 20);
        }
        // Bet and win together go back to the player. A paid blackjack is worked out from the bet
        // alone: 10 comes back as 25, the stake and 15 won.
        double amount = r.TotalBet(0) + r.WinTotal();
        if (r.IsBlackjackPaid())
            amount = r.bet1 * 2.5;
        // The pile sets off from the average of the points where chips lie. A bet at x 300 and a
        // win at x 340 start from x 320. With no such point there is nothing to move, and the
        // division below is not reached.
        long from[2] = { 0, 0 };
        long spots = 0;
        const auto add = [&](const long* at) {
            from[0] += at[0];
            from[1] += at[1];
            ++spots;
        };
        if (r.bet1 > 0)
            add(chipSpot[seat][r.IsSplit() ? 1 : 4]);
        if (r.IsSplit() && r.bet2 > 0)
            add(chipSpot[seat][7]);
        for (long k = 0; k < 3; ++k)
            if (m_winShown[static_cast<size_t>(seat * 3 + k)])
                add(handoutSpot[seat][k]);
        if (spots == 0 || !(amount > 0))
            return 1L;
        // The seat's piles leave the table and slide to the player from
        // the middle of them.
        const double rebet = r.rebet;
        // The reset wipes the whole record, so the amount kept for betting again is saved and put
        // back. The win marks are cleared before the seat's area is repainted, or the wins would
        // be stamped once more.
        r.ResetSeat();
        r.rebet = rebet;
        for (long k = 0; k < 3; ++k)
            m_winShown[static_cast<size_t>(seat * 3 + k)] = false;
        EraseSeatChips(seat);
        UpdateChipStatics(seat);
        return MoveChips(amount, from[0] / spots, from[1] / spots, px, py, 0, 10);
    };
    if (!WalkChipMoves(10, done, begin))
        return 0;
    if (*done)
        chips.SetSpeed(20);
    return 1;
}

// Runs one step of an animation phase and is called again until *done is 1. A result of 0 is an
// error, and 1 without *done means still busy. Where a phase stands is kept in m_phaseStep,
// m_cursor and m_chipMoving, so PhaseEnded has to run before the next phase.
long CBlackJackClientView::AnimStep(long phase, long* done)
{
    *done = 0;
    switch (phase) {
    case 1:
        if (!Wait())
            return 1;
        *done = 1;
        return 1;
    case 2:
        return SettleStep(done);
    case 3: {
        const long seat = m_table.turnSeat;
        // A phase for the turn seat needs a player's seat. With the dealer's number or none it
        // counts as finished, and the round is not held up.
        if (seat < 0 || seat >= 5) {
            *done = 1;
            return 1;
        }
        if (m_phaseStep == 0) {
            m_phaseStep = 1;
            long dx, dy;
            DealerPoint(&dx, &dy);
            CBlackJackClientPlayer& r = m_table.players[seat];
            if (!MoveChips(1.5 * r.bet1, dx, dy, handoutSpot[seat][1][0], handoutSpot[seat][1][1], 0, 20))
                return xErrorf("%s", "Couldn't handout winnings");
            return 1;
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return xErrorf("%s", "CBlackJackClientTable::AnimHandler: Couldn't handout winnings");
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        // Set after the chips have landed. From now on each repaint stamps the 3 to 2 win at this
        // place.
        m_winShown[static_cast<size_t>(seat * 3 + 1)] = true;
        *done = 1;
        return 1;
    }
    case 15: {
        const long seat = m_table.turnSeat;
        if (seat < 0 || seat >= 5) {
            *done = 1;
            return 1;
        }
        // The cards are gathered first and the chips follow. ClearCardsStep uses the same step
        // counter and sets it to 1, so step 2 here keeps a finished gathering from being started
        // again.
        if (m_phaseStep <= 1) {
            long gathered = 0;
            if (!ClearCardsStep(2, &gathered))
                return 0;
            if (!gathered)
                return 1;
            CBlackJackClientPlayer& r = m_table.players[seat];
            m_phaseStep = 2;
            // A bust hand's bet goes to the dealer.
            const long hand = r.IsSplit() ? (m_table.bustHand == 2 ? 2 : 1) : 0;
            // A hand gathered for another reason than a bust has no bet to give up, and the phase
            // ends without moving chips. The hand is the one remembered when the bust came, since
            // the current hand may have changed.
            if (r.IsBust(hand)) {
                const long spot = r.IsSplit() ? (hand == 2 ? 7 : 1) : 4;
                const double bet = hand == 2 ? r.bet2 : r.bet1;
                long dx, dy;
                DealerPoint(&dx, &dy);
                UpdateChipStatics(seat);
                return MoveChips(bet, chipSpot[seat][spot][0], chipSpot[seat][spot][1], dx, dy, 0, 20);
            }
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return 0;
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        *done = 1;
        return 1;
    }
    case 6:
    case 7: {
        // The dealer peeks at the face-down card: out and up; then down and
        // back, or, on a blackjack, down, back and turned over.
        const bool blackjack = phase == 6 ? m_table.pays != 0 : m_table.scanCard >= 0;
        // The peek waits for its announcement to end. If the face-down card's first peek list
        // cannot start, the phase ends at once.
        if (m_phaseStep == 0) {
            if (IsPlaying(kQjSamplePeek))
                return 1;
            m_phaseStep = 1;
            return StartList(kQjHolePocket, 1, false) ? 1 : (*done = 1, 1);
        }
        // Steps 1 to 3 each start only when the card has finished the move before. The later steps
        // wait for speech or chips and are not held here.
        if (m_phaseStep <= 3 && !Wait())
            return 1;
        if (m_phaseStep == 1) {
            m_phaseStep = 2;
            StartList(kQjHolePocket, 2, false);
            return 1;
        }
        if (m_phaseStep == 2) {
            m_phaseStep = 3;
            if (!blackjack) {
                StartList(kQjHolePocket, 3, false);
                return 1;
            }
            CBlackJackClientPlayer& dealer = m_table.players[kQjDealer];
            // The card joins the record only if the dealer has fewer than two, so it is not
            // counted twice. It must be there before StartHoleList, which moves the dealer's own
            // card and not the placeholder.
            if (dealer.CardCount() < 2)
                dealer.AddCard(phase == 6 ? m_table.holeCard : m_table.scanCard);
            ClearHoleCard();
            StartHoleList(kQjHoleShow, false);
            return 1;
        }
        if (m_phaseStep == 3) {
            m_phaseStep = 4;
            if (blackjack) {
                // Writing the dealer's value also starts its spoken value; in phase 6 the sequence
                // below then takes its place in m_playingSequence.
                UpdateHandValue(kQjDealer);
                if (phase == 6)
                    Speak({ kQjSampleDealerBlackjack, kQjSampleAfterDealerBlackjack });
            } else if (phase == 6) {
                Play(kQjSampleNoBlackjack);
            } else {
                Speak({ kQjSampleTenPeekNone });
            }
            return 1;
        }
        if (m_phaseStep == 4) {
            // The dealer's words are heard out before the round goes on.
            if (!SequenceOver() || IsPlaying(kQjSampleNoBlackjack))
                return 1;
            if (phase == 7) {
                *done = 1;
                return 1;
            }
            // The insurance stakes: paid beside the stake, or taken.
            m_phaseStep = 5;
            m_cursor = 0;
        }
        if (phase == 6 && m_phaseStep == 5) {
            const auto begin = [&](long seat) {
                CBlackJackClientPlayer& r = m_table.players[seat];
                if (!r.IsInsured())
                    return 1L;
                long dx, dy;
                DealerPoint(&dx, &dy);
                // With a dealer blackjack each insured seat is paid: for a bet of 50 the stake of
                // 25 is stamped where it lies and its win flies in beside it. The static is
                // emptied so the stake is not shown twice.
                if (m_table.pays) {
                    // The stake stays where it lies, stamped; its win
                    // comes from the dealer beside it.
                    const double whole = std::floor(r.bet1 / 2);
                    if (whole > 0)
                        chips.Stamp(whole, insuranceSpot[seat][0][0], insuranceSpot[seat][0][1]);
                    ShowPile(insuranceStatic[seat].get(), insurancePicture[seat].get(), 0, insuranceSpot[seat][0]);
                    return MoveChips(r.insuranceWin, dx, dy, insuranceSpot[seat][1][0], insuranceSpot[seat][1][1], 1, 20);
                }
                // The stake is read before TakeInsurance changes the record, and the pile is
                // refreshed after it, so the chips leave their spot as they start for the dealer.
                const double stake = r.bet1 / 2;
                r.TakeInsurance();
                UpdateChipStatics(seat);
                return MoveChips(stake, insuranceSpot[seat][0][0], insuranceSpot[seat][0][1], dx, dy, 0, 20);
            };
            return WalkChipMoves(5, done, begin);
        }
        *done = 1;
        return 1;
    }
    case 12:
        if (!SequenceOver())
            return 1;
        *done = 1;
        return 1;
    case 13:
        return ClearCardsStep(0, done);
    case 14:
        return ClearCardsStep(1, done);
    case 20:
        return BetsToPlayersStep(done);
    case 16: {
        if (m_phaseStep == 0) {
            m_phaseStep = 1;
            // Stays set over all the calls of this phase and is cleared only when the last pile
            // has arrived.
            m_table.refusedReturn = 1;
            m_cursor = 0;
            Play(kQjSampleRefused);
        }
        const auto begin = [&](long seat) {
            CBlackJackClientPlayer& r = m_table.players[seat];
            // Only the player's own bets that the server has not confirmed are sent back; a
            // confirmed or empty seat is passed over. The static is hidden but bet1 is left as it
            // is, so the record still shows which bets were refused.
            if (!m_table.IsOwnSeat(seat) || r.confirmedBet1 != 0 || r.bet1 == 0)
                return 1L;
            const double bet = r.bet1;
            HideChipStatic(seat, 4);
            long px, py;
            PlayerPoint(seat, &px, &py);
            return MoveChips(bet, chipSpot[seat][4][0], chipSpot[seat][4][1], px, py, 0, 20);
        };
        if (!WalkChipMoves(5, done, begin))
            return 0;
        if (*done)
            m_table.refusedReturn = 0;
        return 1;
    }
    case 21: {
        const long seat = m_table.turnSeat;
        // The win is started once. Without a player's seat no chips move and the phase goes
        // straight to the fanfare.
        if (m_phaseStep == 0 && seat >= 0 && seat < 5) {
            m_phaseStep = 1;
            CBlackJackClientPlayer& r = m_table.players[seat];
            const double win = r.IsSplit() && r.GetCurrentHand() == 2 ? r.win2 : r.win1;
            long dx, dy;
            DealerPoint(&dx, &dy);
            if (!MoveChips(win, dx, dy, handoutSpot[seat][1][0], handoutSpot[seat][1][1], 1, 20))
                return xErrorf("%s", "Couldn't handout winnings");
        }
        if (m_chipMoving) {
            long moved = 0;
            if (!chips.Move(&moved))
                return xErrorf("%s", "CBlackJackClientTable::AnimHandler: Couldn't handout winnings");
            if (!moved)
                return 1;
            m_chipMoving = 0;
        }
        // The bonus is on the cash text before the fanfare is heard out.
        m_table.UpdateCashTexts();
        PlayToEnd(kQjSampleTripleSeven);
        *done = 1;
        return 1;
    }
    // An unknown phase counts as finished, so the round goes on and does not wait for an animation
    // that is not there.
    default:
        *done = 1;
        return 1;
    }
}
