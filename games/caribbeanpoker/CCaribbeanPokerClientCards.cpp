// The caribbean stud table on the 3D card table: its pockets, the move lists
// of the deal and the dealer's turn, a card's move, the gathering of a
// pocket's cards to the discard place and the chip points of the view.
#include "CCaribbeanPokerClientTable.h"

#include <cstdio>

#include "CCaribbeanPokerClientView.h"
#include "common/game/cardtable/xCardGather.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"

namespace {

// Move types: 0-5 the deal to pocket e, 6 the dealer's first card turned.
constexpr long kTurnMove = 6;
// The drawing words around the gathering's drawing.
constexpr int kW1 = kDrawShadows;
constexpr int kW2 = kDrawCardShadows;
constexpr int kW3 = kDrawOverlay;

} // namespace

bool CCaribbeanPokerClientTable::CardsAtOnce() const
{
    // Without a window nothing is seen moving; a replay reaches the
    // current state without waiting.
    return reconnecting || !m_gui;
}

// Slots are counted from 0 and lie on a straight line. With a start x of 1.0 and an x step of 0.2,
// slot 2 lies at 1.0 + 2 * 0.2 = 1.4. e must be 0-5, because the arrays hold six pairs.
void CCaribbeanPokerClientTable::CardSlot(long e, long slot, double* x, double* z) const
{
    *x = tableData.deckPos[2 * e] + slot * tableData.deckOffset[2 * e];
    *z = tableData.deckPos[2 * e + 1] + slot * tableData.deckOffset[2 * e + 1];
}

long CCaribbeanPokerClientTable::InitCardTable()
{
    static const char* const kWho = "CCaribbeanPokerClientTable::InitCardTable:";
    const TVqTableData& d = tableData;
    if (!cardTable->Init(d.numPockets, 4, 13, 13))
        return 0;
    // The bound is inclusive: the record after the five seats' is the dealer's.
    for (long record = 0; record <= kVqSeats; ++record)
        vqPlayers[record].BindPocket(cardTable->GetPocket(record));
    // Without a script there are no pictures to load, but the pockets are already bound, so the
    // records can still hold cards.
    if (!m_script)
        return 1;
    const char* faces = m_script->GetResString(10310, nullptr);
    const char* back = m_script->GetResString(10311, nullptr);
    if (!faces || !back)
        return xErrorf("%s unable to find cardspath in res", kWho);
    cardTable->SetCardSize(d.cardWidth, d.cardHeight);
    cardTable->SetCardDimension(d.cardX, d.cardY);
    if (!cardTable->LoadTextures(faces, back))
        return xErrorf("%s unable to load textures", kWho);
    for (int i = 0; i < 4; ++i)
        cardTable->m_light.m_position[i] = d.lightPos[i];
    // The mask hides the cards that pile up at the discard place; a picture
    // that does not load leaves the place as it is.
    if (const char* mask = m_script->GetResString(10315, nullptr)) {
        m_discardMask = std::make_unique<CBitmap>();
        // DrawDiscardMask takes an empty m_discardMask as no mask, so a bitmap that did not load
        // must be dropped here.
        if (!m_discardMask->Load(mask, 0))
            m_discardMask.reset();
        else if (glb && glb->activeScreen)
            glb->activeScreen->MakeScreenFormat(m_discardMask.get(), 1);
    }
    return 1;
}

// Builds the moves for one slot and hands out a bare pointer; m_lists and m_moves keep the
// ownership, so both must live as long as the pockets use the lists. The unique_ptrs keep the
// objects at fixed addresses while the vectors grow.
C3DMoveList* CCaribbeanPokerClientTable::BuildCardMove(long type, long slot, CObject* card)
{
    const TVqTableData& d = tableData;
    const double* O = d.dealOrigin;
    const double Y = d.tableY;
    const double K = d.tableYStrength;
    // Type 6 would index past the six entries of deckRotZ, so the turn is mapped to the dealer's
    // pocket first.
    const long e = type == kTurnMove ? kVqDealer : type;
    const double R = d.deckRotZ[e];
    const auto move = [&](double frames) {
        m_moves.push_back(std::make_unique<C3DMove>());
        C3DMove* m = m_moves.back().get();
        // A move lasts at least one frame and fractions are cut: 0.4 gives 1 and 6.9 gives 6.
        m->Init(card, frames < 1 ? 1 : static_cast<long>(frames));
        return m;
    };
    m_lists.push_back(std::make_unique<C3DMoveList>());
    C3DMoveList* list = m_lists.back().get();
    list->Init(1, 1);
    double x = 0;
    double z = 0;
    if (type == kTurnMove) {
        CardSlot(kVqDealer, 0, &x, &z);
        C3DMove* m = move(d.deck5TurnSpeed);
        m->SetX(x, 0.035, x, 0);
        m->SetY(Y, K, Y, K);
        m->SetZ(z, 0, z, 0);
        m->SetRotX(90, 0, 90, 0);
        m->SetRotY(0, 0, -180, 0);
        m->SetRotZ(R + 180, 0, R + 180, 0);
        list->AddMove(m);
    } else if (slot == 0) {
        // From the deal origin to the first slot, face down; a seat's card
        // turns face up where it lands.
        CardSlot(e, 0, &x, &z);
        C3DMove* m = move(d.deckSpeed[e]);
        m->SetX(O[0], -0.04, x, 0);
        m->SetY(O[1], K, Y, K);
        m->SetZ(O[2], -0.04, z, 0.02);
        m->SetRotX(O[3], 0, 90, 0);
        m->SetRotY(O[4], 0, 0, 0);
        m->SetRotZ(O[5], 0, R, 0);
        list->AddMove(m);
        // One frame swaps the x rotation from 90 to -90 at the landing place. The spread moves
        // below start with -90 too, so the card's rotation does not jump. The dealer's first card
        // skips this and waits for kTurnMove.
        if (e != kVqDealer) {
            m = move(1);
            m->SetX(x, 0, x, 0);
            m->SetY(Y, 0, Y, 0);
            m->SetZ(z, 0, z, 0);
            m->SetRotX(90, 0, -90, 0);
            m->SetRotY(0, 0, 0, 0);
            m->SetRotZ(R, 0, R, 0);
            list->AddMove(m);
        }
    } else {
        // The top card spreads from the slot below to its own.
        double x0 = 0;
        double z0 = 0;
        CardSlot(e, slot - 1, &x0, &z0);
        CardSlot(e, slot, &x, &z);
        C3DMove* m = move(d.clearSpeedSmall);
        m->SetX(x0, 0, x, 0);
        m->SetY(Y, 0, Y, 0);
        m->SetZ(z0, 0, z, 0);
        m->SetRotX(-90, 0, -90, 0);
        m->SetRotY(0, 0, 0, 0);
        m->SetRotZ(R, 0, R, 0);
        list->AddMove(m);
    }
    list->First();
    return list;
}

// Fills the pockets in the order AnimCard counts on. A seat's list n is for its card n + 1. The
// dealer's list 0 is the turn, the next ones spread the later cards and the last is the face-down
// deal; with 5 cards a pocket these are 0, 1-4 and 5. It also makes m_scratch, which
// StartGatherMove needs, so it must run before a gathering.
long CCaribbeanPokerClientTable::SetupMoves()
{
    std::unique_ptr<CObject> dummy(cardTable->GetCardObj(2, 8, 0, 0, 1, 1));
    if (!dummy)
        return xErrorf("%s", "CCaribbeanPokerClientTable::SetupMoves: unable to get dummy card object");
    const long M = tableData.maxCardsInPocket;
    for (long e = 0; e < kVqSeats; ++e)
        for (long n = 0; n < M; ++n)
            cardTable->GetPocket(e)->AddMove(BuildCardMove(e, n, dummy.get()));
    CPocket* dealer = cardTable->GetPocket(kVqDealer);
    dealer->AddMove(BuildCardMove(kTurnMove, 0, dummy.get()));
    for (long n = 1; n < M; ++n)
        dealer->AddMove(BuildCardMove(kVqDealer, n, dummy.get()));
    // Added last so that its index is maxCardsInPocket, the list AnimCard picks for the dealer's
    // unturned lone card.
    dealer->AddMove(BuildCardMove(kVqDealer, 0, dummy.get()));
    m_scratch = std::make_unique<C3DMoveList>();
    m_scratch->Init(0, 1);
    return 1;
}

// Plays the move of the pocket's top card, which must already be in the pocket, since the count
// picks the list: three cards at a seat give list 2, the spread from slot 1 to slot 2. turn
// matters for the dealer's first card alone. The result is 0 when there is no pocket, card or
// list.
long CCaribbeanPokerClientTable::AnimCard(long pocket, long turn)
{
    CPocket* p = cardTable->GetPocket(pocket);
    const long n = p ? p->GetNumCards() : 0;
    if (n == 0)
        return 0;
    CObject* object = nullptr;
    if (!p->GetCard(&object, n) || !object)
        return 0;
    // The dealer's lone card without a turn is dealt face down (list M).
    long list = n - 1;
    if (pocket == kVqDealer && n == 1 && !turn)
        list = tableData.maxCardsInPocket;
    C3DMoveList* moves = p->GetMove(list);
    if (!moves)
        return 0;
    moves->First();
    return CardsAtOnce() ? cardTable->DrawLastFrame(moves, object) : cardTable->StartAnim(moves, object);
}

long CCaribbeanPokerClientTable::WaitCards(long withMask)
{
    if (!withMask)
        return xWaitCardMoves(*cardTable);
    return xWaitCardMoves(*cardTable, [this] { DrawDiscardMask(); });
}

// Draws the pockets from the dealer's down to seat 0, then the discarded card, which belongs to no
// pocket and would otherwise be missing. A null area means no clip. Without a window or screen
// there is nothing to draw, and that counts as success.
long CCaribbeanPokerClientTable::RedrawPockets(const CRect* area)
{
    CScreenBase* screen = m_gui && glb ? glb->activeScreen : nullptr;
    if (!screen)
        return 1;
    if (area) {
        CRect clip = *area;
        clip.Inflate(2, 2);
        screen->PushClip();
        screen->SetClip(clip.left, clip.top, clip.right, clip.bottom);
    }
    for (long pocket = kVqDealer; pocket >= 0; --pocket)
        cardTable->DrawPocket(pocket, 0);
    if (m_discarded) {
        CSceneHandler::TDrawStyle style;
        style.persistent = true;
        style.smooth = true;
        style.shadows = cardTable->m_drawSwitch[kW1] != 0;
        style.shadowsOnTable = true;
        cardTable->DrawObject(m_discarded.get(), style);
    }
    if (area)
        screen->PopClip();
    return 1;
}

void CCaribbeanPokerClientTable::DrawDiscardMask()
{
    CScreenBase* screen = m_gui && glb ? glb->activeScreen : nullptr;
    // A view has six numbers, so view 2 starts at entry 12. A first number of -1 marks a view
    // without a mask.
    const long* at = &tableData.discardMaskPos[6 * cameraView];
    if (!screen || !m_discardMask || at[0] == -1)
        return;
    // The mask is the tray's walls alone: its key colour lets the cloth and
    // the cards in the tray show around them.
    screen->DrawBitmapPersistent(m_discardMask.get(), at[0], at[1], at[2], at[3], at[4], at[5], 1, 0);
    screen->DrawBitmapScreen(m_discardMask.get(), at[0], at[1], at[2], at[3], at[4], at[5], 1, 0);
}

// n is the count before GatherStep took the top card away, so the flying card starts at slot n -
// 1. With n = 3 it slides from slot 2 to slot 1; with n = 1 it leaves slot 0 for the discard
// place. m_flying must be set.
void CCaribbeanPokerClientTable::StartGatherMove(long e, long n)
{
    const TVqTableData& d = tableData;
    const double Y = d.tableY;
    const double R = d.deckRotZ[e];
    double x = 0;
    double z = 0;
    CardSlot(e, n - 1, &x, &z);
    // One move a gathering step; the last step's has ended before this one.
    m_scratch->Delete();
    m_scratch->Init(0, 1);
    // This frees the last step's move, so the list has to be emptied first or it would keep a
    // pointer to it.
    m_gatherMove = std::make_unique<C3DMove>();
    C3DMove* m = m_gatherMove.get();
    if (n >= 2) {
        double tx = 0;
        double tz = 0;
        CardSlot(e, n - 2, &tx, &tz);
        m->Init(m_flying.get(), d.clearSpeedSmall < 1 ? 1 : static_cast<long>(d.clearSpeedSmall));
        xSetCardSlide(*m, x, Y, z, R, tx, tz, R);
    } else {
        PlaySample(kVqSampleCard);
        m->Init(m_flying.get(), d.clearSpeedBig < 1 ? 1 : static_cast<long>(d.clearSpeedBig));
        xSetCardDiscard(*m, x, Y, z, R, d.discard);
    }
    m_scratch->AddMove(m);
    m_scratch->First();
    if (CardsAtOnce())
        cardTable->DrawLastFrame(m_scratch.get(), m_flying.get());
    else
        cardTable->StartAnim(m_scratch.get(), m_flying.get());
}

// Gathers a pocket one card a call. The top card is cloned once, and that clone flies down over
// the slots while the pocket loses its cards. Five cards take five calls with a move, 4 to 3, 3 to
// 2, 2 to 1, 1 to 0 and 0 to the discard place, and a sixth that sets done. m_flying and
// m_gatherDone are shared by the pockets, so one gathering must reach done before another begins.
long CCaribbeanPokerClientTable::GatherStep(long e, long* done)
{
    *done = 0;
    // Done comes one call after the last move was started, so that the flight can end before the
    // flying card becomes the discarded one.
    if (m_gatherDone) {
        m_gatherDone = 0;
        cardTable->m_drawSwitch[kW3] = 0;
        // The last card flew into the discard tray: it stays shown there.
        if (m_flying)
            m_discarded = std::move(m_flying);
        m_flying.reset();
        m_flyingSource = nullptr;
        *done = 1;
        return 1;
    }
    CCaribbeanPokerClientPlayer& record = vqPlayers[e];
    CPocket* p = cardTable->GetPocket(e);
    const long n = record.GetNumCards();
    // An empty pocket goes through m_gatherDone as well, so its done comes with the next call.
    if (!p || n == 0 || p->GetCard() == -1) {
        record.RemoveCards();
        m_gatherDone = 1;
        return 1;
    }
    CObject* top = nullptr;
    p->GetCard(&top, n);
    if (!m_flying && top) {
        m_flying = xCloneFlyingCard(top);
        m_flyingSource = m_flying ? top : nullptr;
    }
    cardTable->m_drawSwitch[kW3] = 0;
    CRect area;
    // The rectangle is asked for while card n is still in the pocket. The table picture then
    // covers the card's old place, and the remaining cards are drawn over it below.
    const bool drawn = m_gui && p->GetClip(n, &area) != 0;
    CScreenBase* screen = m_gui && glb ? glb->activeScreen : nullptr;
    if (drawn && screen && m_view) {
        area.Inflate(2, 2);
        screen->PushClip();
        screen->SetClip(area.left, area.top, area.right, area.bottom);
        m_view->DrawTablePicture();
    }
    record.RemoveCard();
    if (drawn && screen && m_view)
        screen->PopClip();
    if (m_gui) {
        // These settings are for the one DrawPocket call. Afterwards the switches get fixed
        // values, not their earlier ones; RedrawPockets reads kW1 for the discarded card's shadow.
        cardTable->m_drawSwitch[kW1] = e == kVqDealer ? 0 : 1;
        cardTable->m_drawSwitch[kW2] = 1;
        cardTable->DrawPocket(e, 0);
        cardTable->m_drawSwitch[kW1] = 1;
        cardTable->m_drawSwitch[kW2] = 0;
        cardTable->m_drawSwitch[kW3] = 0;
    }
    if (m_flying)
        StartGatherMove(e, n);
    if (record.GetNumCards() == 0)
        m_gatherDone = 1;
    return 1;
}

long CCaribbeanPokerClientTable::ClearCardsStep(long* done, long seat)
{
    if (seat < 0 || seat >= kVqSeats) {
        *done = 1;
        return 1;
    }
    return GatherStep(seat, done);
}

long CCaribbeanPokerClientTable::ClearDealerStep(long* done)
{
    return GatherStep(kVqDealer, done);
}

// Stores the screen points that ChipSpot hands out, so it must run before ChipSpot and again after
// the camera changes. Seat 2, spot 3 is entry 11, which reads chip3d[22] and chip3d[23]. The
// projected values are halved in whole numbers: 301 becomes 150.
long CCaribbeanPokerClientTable::ProjectChipSpots()
{
    const TVqTableData& d = tableData;
    for (long seat = 0; seat < kVqSeats; ++seat)
        for (long spot = 0; spot < 4; ++spot) {
            long sx = 0;
            long sy = 0;
            const double* at = &d.chip3d[2 * (4 * seat + spot)];
            cardTable->ProjectPoint2Screen(at[0], d.tableY, at[1], &sx, &sy);
            chipSpots[seat][spot][0] = sx / 2;
            chipSpots[seat][spot][1] = sy / 2;
        }
    return 1;
}

void CCaribbeanPokerClientTable::ChipSpot(long seat, long spot, long* x, long* y) const
{
    *x = chipSpots[seat][spot][0];
    *y = chipSpots[seat][spot][1];
}

void CCaribbeanPokerClientTable::DealerPoint(long* x, long* y) const
{
    *x = tableData.dealerCoords[2 * cameraView];
    *y = tableData.dealerCoords[2 * cameraView + 1];
}

void CCaribbeanPokerClientTable::PlayerPoint(long seat, long* x, long* y) const
{
    // View 1 and seat 2 give 2 * (5 * 1 + 2) = 14, so the icon's x and y are entries 14 and 15.
    const long* icon = &tableData.playerIconCoords[2 * (5 * cameraView + seat)];
    *x = icon[0] + tableData.betRemoveOffset[0];
    *y = icon[1] + tableData.betRemoveOffset[1];
}
