#include "CPaigowClientView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

#include "CPaigowClientTable.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/xTableItems.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CPalette.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "feltview/C3DMove.h"
#include "feltview/C3DMoveList.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/CPolygon.h"
#include "xPaigowSettle.h"

namespace {

// The cards are drawn down to kTableBottom; the cloth reaches on to the
// panel's top at kClothBottom, under the chat window's header.
constexpr long kTableBottom = 464;
constexpr long kClothBottom = 490;
constexpr double kRadians = 0.017453293005625408;
// The share of a win that reaches the player: the house keeps 5 per cent.
constexpr double kPaidShare = 0.95;
// How high a card rises while it turns over (table units; a card is 0.8
// wide).
constexpr double kTurnLift = 0.4;
// The discard pile shows one card for every three that lie there.
constexpr long kQvDiscardShare = 3;
// Frames of a chip pile's flight across the table.
constexpr long kPileFrames = 16;
// The face sheet: four suits of thirteen, the joker alone in a fifth row.
constexpr long kSheetRows = 5;
constexpr long kSheetColumns = 13;
constexpr long kLastRowCards = 1;

// An amount to the cent, as the chip piles take it.
double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

} // namespace

CPaigowClientView::CPaigowClientView(CPaigowClientTable& table, const TQvTableData& data, CResData& script)
    : m_table(table)
    , m_data(data)
    , m_script(script)
    , m_cards(std::make_unique<CCardTable>())
{
}

CPaigowClientView::~CPaigowClientView()
{
    if (m_flying)
        m_flying->Exit();
    if (m_chips)
        m_chips->Exit();
    m_cards->Exit();
}

long CPaigowClientView::Init()
{
    static const char* const kWho = "CPaigowClientTable::InitCardTable:";
    if (!m_cards->Init(kQvPockets, kSheetRows, kSheetColumns, kLastRowCards))
        return 0;
    const char* faces = m_script.GetResString(10310, nullptr);
    const char* back = m_script.GetResString(10311, nullptr);
    if (!faces || !back || !m_script.GetResString(10312, nullptr))
        return xErrorf("%s unable to find cardspath in res", kWho);
    m_cards->SetCardSize(m_data.cardWidth, m_data.cardHeight);
    m_cards->SetCardDimension(m_data.cardX, m_data.cardY);
    if (!m_cards->LoadTextures(faces, back) || !m_cards->LoadSpareBackTexture(m_script.GetResString(10312, nullptr)))
        return xErrorf("%s unable to load textures", kWho);
    m_back = 0;
    m_cards->m_light.SetPosition(m_data.lightPos[0], m_data.lightPos[1], m_data.lightPos[2], m_data.lightPos[3]);
    std::copy(m_data.pocketZOrder, m_data.pocketZOrder + kQvZOrderPockets, m_cards->m_pocketOrder);

    // Five chip pictures must be there, though the piles are cut from the
    // first alone.
    static const char* const kWhoBitmaps = "CPaigowClientTable::ClientLoadBitmaps:";
    CBitmap* chips = m_script.GetBm("smallChipBm1");
    if (!chips)
        return xErrorf("%s Couldn't get small chip bitmap 1", "CPaigowClientTable::ClientLoadBitmaps:");
    for (const char* name : { "smallChipBm2", "smallChipBm3", "smallChipBm4", "smallChipBm5" })
        if (!m_script.GetBm(name))
            return xErrorf("%sCouldn't get small chip bitmap %c", kWhoBitmaps, name[11]);
    m_houseWayMark = m_script.GetBm("smallHouseWayBm");
    if (!m_houseWayMark)
        return xErrorf("%sCouldn't get small house way bitmap", kWhoBitmaps);
    m_puck = m_script.GetBm("smallBankerBm");
    if (!m_puck)
        return xErrorf("%sCouldn't get small banker puck bitmap", kWhoBitmaps);
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        for (CBitmap* picture : { chips, m_houseWayMark, m_puck })
            screen->MakeScreenFormat(picture, 1);
    m_chips = std::make_unique<CChipStack>();
    m_chips->SetChipBitmap(chips);
    m_chips->SetDimension(m_data.chipXSize, m_data.chipYSize);
    m_chips->SetAnimation(0);
    const unsigned long* v = m_data.chipValues;
    m_chips->SetChipValues(static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]),
        static_cast<long>(v[3]), static_cast<long>(v[4]));
    // The piles that move are drawn by a stack of their own.
    m_flying = std::make_unique<CChipStack>();
    m_flying->SetChipBitmap(chips);
    m_flying->SetDimension(m_data.chipXSize, m_data.chipYSize);
    m_flying->SetSpeed(kPileFrames);
    m_flying->SetChipValues(static_cast<long>(v[0]), static_cast<long>(v[1]), static_cast<long>(v[2]),
        static_cast<long>(v[3]), static_cast<long>(v[4]));
    return m_chips->Init() && m_flying->Init() ? 1 : 0;
}

long CPaigowClientView::SetView(long view)
{
    if (view < 0 || view >= kQvViews)
        return xErrorf("CPaigowClientTable::SetCameraPosition: there is no view %ld", view);
    if (!xLoadTableView(m_script, 10300, view, m_pictures))
        return 0;
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        if (!screen->MakeScreenFormat(m_pictures.table.get(), 1))
            return xErrorf("CPaigowClientTable::SetCameraPosition: the cloth of view %ld cannot be shown", view);
    m_view = view;
    m_pending = 0;
    // A cloth read again is drawn again.
    m_feltKey.clear();
    m_cardsKey.clear();
    const double* c = m_data.camera[view];
    CCamera* camera = m_cards->GetActiveCamera();
    camera->SetPosition(c[0], c[1], c[2]);
    camera->SetRotate(c[3], c[4], c[5]);
    m_cards->SetPersistent(m_pictures.table.get());
    DrawClothBand();
    const double* rows[kQvAnchorRows] = { m_data.chip3d, m_data.winChip3d, m_data.wagerChip3d };
    for (long row = 0; row < kQvAnchorRows; ++row)
        for (long hand = 0; hand < kQvHands; ++hand)
            if (row != kQvCoverRow || hand < kQvSeats)
                Project(rows[row][2 * hand], rows[row][2 * hand + 1], &m_anchors[row][hand][0], &m_anchors[row][hand][1]);
    return 1;
}

void CPaigowClientView::Project(double x, double z, long* sx, long* sy) const
{
    // The scene projects at twice the screen's scale.
    m_cards->ProjectPoint2Screen(x, m_data.tableY, z, sx, sy);
    *sx /= 2;
    *sy /= 2;
}

void CPaigowClientView::Anchor(long row, long hand, long* x, long* y) const
{
    const bool inside = row >= 0 && row < kQvAnchorRows && hand >= 0 && hand < kQvHands;
    *x = inside ? m_anchors[row][hand][0] : 0;
    *y = inside ? m_anchors[row][hand][1] : 0;
}

long CPaigowClientView::AreaAt(long x, long y) const
{
    const long code = xClickMapValue(m_pictures.clickMap.get(), x, y);
    return code >= 1 && code <= kQvSeats ? code : 0;
}

void CPaigowClientView::LayCard(long pocket, long id, double x, double y, double z, double rx, double ry, double rz,
    double scale)
{
    CPocket* p = m_cards->GetPocket(pocket);
    CObject* object = nullptr;
    if (!p || !p->AddCard(id) || !p->GetCard(&object, p->GetNumCards()) || !object)
        return;
    object->SetPosition(x, y, z);
    object->SetRotate(rx, ry, rz);
    object->SetScale(scale);
}

void CPaigowClientView::PilePlace(long hand, long k, double* x, double* z, double* turn) const
{
    *x = m_data.deckPos[2 * hand] + k * m_data.deckOffset[2 * hand] + m_jitter[hand][k][0];
    *z = m_data.deckPos[2 * hand + 1] + k * m_data.deckOffset[2 * hand + 1] + m_jitter[hand][k][1];
    *turn = m_data.deckRotZ[hand] + k * m_data.deckRotZOffset[hand] + m_jitter[hand][k][2];
}

bool CPaigowClientView::FaceUp(long hand) const
{
    const TQvClientHand& h = m_table.hands[hand];
    // Everyone's hand lies face down until its reveal turns it over; the
    // player sees his own seven as soon as they are his.
    return h.cardsReceived && (h.shown || (hand < kQvSeats && m_table.IsOwnSeat(hand)));
}

void CPaigowClientView::LayHand(long hand)
{
    const TQvClientHand& h = m_table.hands[hand];
    if (hand == kQvDealer && m_table.dealerRow && h.cardsReceived) {
        LayRow();
        return;
    }
    // A face-up hand shows its two hands once the split is known; until
    // then its seven lie in the pile they were dealt in.
    const bool known = FaceUp(hand);
    const bool split = known && h.splitKnown;
    const auto lay = [&](long pocket, long k, long id) {
        double x = m_data.deckPos[2 * pocket] + k * m_data.deckOffset[2 * pocket];
        double z = m_data.deckPos[2 * pocket + 1] + k * m_data.deckOffset[2 * pocket + 1];
        double turn = m_data.deckRotZ[pocket] + k * m_data.deckRotZOffset[pocket];
        if (pocket < kQvHands && split) {
            // The shown five fan out: the middle cards stand out of the row.
            const double a = (m_data.deckRotZ[pocket] + 2 * m_data.deckRotZOffset[pocket] - 90) * kRadians;
            const double out = 0.03 * static_cast<double>(std::min(k, 4 - k));
            x -= out * std::cos(a);
            z -= out * std::sin(a);
        } else if (pocket < kQvHands) {
            PilePlace(hand, k, &x, &z, &turn);
        }
        const bool up = id != kHiddenCard;
        LayCard(pocket, id, x, m_data.tableY, z, 90, up ? -180 : 0, up ? -turn : turn, m_data.scaleNormal);
    };
    if (!split) {
        for (long k = 0; k < kQvHandCards; ++k)
            lay(hand, k, known ? h.cards[k] : kHiddenCard);
        return;
    }
    for (long k = 0; k < kQvHandCards - kQvLowCards; ++k)
        lay(hand, k, h.cards[kQvLowCards + k]);
    for (long k = 0; k < kQvLowCards; ++k)
        lay(kQvLowPocket + hand, k, h.cards[k]);
}

void CPaigowClientView::MoveFrom(CObject* object, double x, double z, double ry, double rz, double lift, long frames)
{
    const felt::TVec3 at = object->Position();
    const felt::TVec3 end = object->Rotate();
    C3DMove move;
    move.Init(object, std::max(1L, frames));
    move.SetX(x, 0, at.x, 0);
    move.SetY(m_data.tableY, lift, at.y, lift);
    move.SetZ(z, 0, at.z, 0);
    move.SetRotX(90, 0, end.x, 0);
    move.SetRotY(ry, 0, end.y, 0);
    move.SetRotZ(rz, 0, end.z, 0);
    C3DMoveList list;
    list.Init(1, 1);
    list.AddMove(&move);
    m_cards->StartAnim(&list, object);
}

void CPaigowClientView::TurnOver(long hand)
{
    // Each card rises from its place in the dealt pile, turns over and
    // comes down where it lies in its hand: the five-card hand's from the
    // pile's places 2 to 6, the two-card hand's from 0 and 1.
    const auto turn = [&](long pocket, long first) {
        CPocket* p = m_cards->GetPocket(pocket);
        for (long k = 1; p && k <= p->GetNumCards() && first + k - 1 < kQvHandCards; ++k) {
            CObject* object = nullptr;
            if (!p->GetCard(&object, k) || !object)
                continue;
            double x = 0;
            double z = 0;
            double rz = 0;
            PilePlace(hand, first + k - 1, &x, &z, &rz);
            MoveFrom(object, x, z, 0, rz, kTurnLift, m_data.deckTurnSpeed);
        }
    };
    turn(hand, kQvLowCards);
    turn(kQvLowPocket + hand, 0);
}

void CPaigowClientView::RowPlace(long slot, double* x, double* z) const
{
    *x = m_data.dealerShow[0] + static_cast<double>(slot) * m_data.dealerShowOffset[0];
    *z = m_data.dealerShow[1] + static_cast<double>(slot) * m_data.dealerShowOffset[1];
}

void CPaigowClientView::ShuffleRow()
{
    std::iota(std::begin(m_rowSlot), std::end(m_rowSlot), 0L);
    std::shuffle(std::begin(m_rowSlot), std::end(m_rowSlot), m_look);
}

void CPaigowClientView::LayRow()
{
    const TQvClientHand& dealer = m_table.hands[kQvDealer];
    // Slot after slot, so that each card lies over the one before it.
    for (long slot = 0; slot < kQvHandCards; ++slot)
        for (long k = 0; k < kQvHandCards; ++k) {
            if (m_rowSlot[k] != slot)
                continue;
            double x = 0;
            double z = 0;
            RowPlace(slot, &x, &z);
            LayCard(kQvDealer, dealer.cards[k], x, m_data.tableY, z, 90, -180, -m_data.dealerShow[2], m_data.scaleNormal);
        }
}

namespace {

// Which of the hand's seven cards a card id is; -1 when none.
long CardIndex(const TQvClientHand& hand, long id)
{
    for (long k = 0; k < kQvHandCards; ++k)
        if (hand.cards[k] == id)
            return k;
    return -1;
}

} // namespace

CPaigowClientView::TPose CPaigowClientView::RestOf(CObject* object)
{
    const felt::TVec3& at = object->Position();
    const felt::TVec3& turn = object->Rotate();
    return { at.x, at.y, at.z, turn.x, turn.y, turn.z };
}

CPaigowClientView::TPose CPaigowClientView::PileOf(long hand, long k) const
{
    TPose pose { 0, m_data.tableY, 0, 90, 0, 0 };
    PilePlace(hand, k, &pose.x, &pose.z, &pose.rz);
    return pose;
}

CPaigowClientView::TPose CPaigowClientView::SlotOf(long slot) const
{
    TPose pose { 0, m_data.tableY, 0, 90, -180, -m_data.dealerShow[2] };
    RowPlace(slot, &pose.x, &pose.z);
    return pose;
}

void CPaigowClientView::Chain(CObject* object, const TPose& from, const std::vector<TLeg>& legs)
{
    std::vector<C3DMove> moves(legs.size());
    C3DMoveList list;
    list.Init(1, 1);
    TPose at = from;
    for (size_t i = 0; i < legs.size(); ++i) {
        const TLeg& leg = legs[i];
        C3DMove& move = moves[i];
        move.Init(object, std::max(1L, leg.frames));
        move.SetX(at.x, 0, leg.to.x, 0);
        move.SetY(at.y, leg.lift, leg.to.y, leg.lift);
        move.SetZ(at.z, 0, leg.to.z, 0);
        move.SetRotX(at.rx, 0, leg.to.rx, 0);
        move.SetRotY(at.ry, 0, leg.to.ry, 0);
        move.SetRotZ(at.rz, 0, leg.to.rz, 0);
        list.AddMove(&move);
        at = leg.to;
    }
    if (!legs.empty())
        m_cards->StartAnim(&list, object);
}

namespace {

// The card objects of a pocket, bottom first.
std::vector<CObject*> PocketCards(CCardTable& cards, long pocket)
{
    std::vector<CObject*> out;
    CPocket* p = cards.GetPocket(pocket);
    for (long n = 1; p && n <= p->GetNumCards(); ++n) {
        CObject* object = nullptr;
        if (p->GetCard(&object, n) && object)
            out.push_back(object);
    }
    return out;
}

} // namespace

void CPaigowClientView::ShowHand(long hand)
{
    // Step by step, as a dealer shows a hand: the two-card hand turns over
    // on its first place and its second card slides off to the second
    // place; then the five-card hand turns over on its first place and its
    // top card slides on place by place, leaving each card of the hand
    // behind on its own, so that the hand ends fanned.
    const std::vector<CObject*> low = PocketCards(*m_cards, kQvLowPocket + hand);
    const std::vector<CObject*> high = PocketCards(*m_cards, hand);
    const long turn = m_data.deckTurnSpeed;
    const long slide = m_data.showSpeed;
    const auto show = [&](const std::vector<CObject*>& cards, long first, long wait) {
        std::vector<TPose> rest;
        for (CObject* object : cards)
            rest.push_back(RestOf(object));
        for (size_t k = 0; k < cards.size(); ++k) {
            const TPose from = PileOf(hand, std::min(first + static_cast<long>(k), kQvHandCards - 1));
            std::vector<TLeg> legs;
            if (wait > 0)
                legs.push_back({ from, wait, 0 });
            legs.push_back({ rest[0], turn, kTurnLift });
            for (size_t i = 1; i <= k; ++i)
                legs.push_back({ rest[i], slide, 0 });
            Chain(cards[k], from, legs);
        }
    };
    show(low, 0, 0);
    show(high, static_cast<long>(low.size()), low.empty() ? 0 : turn + (low.size() > 1 ? slide : 0));
}

void CPaigowClientView::RowMoves(bool into)
{
    const TQvClientHand& dealer = m_table.hands[kQvDealer];
    const long turn = m_data.deckTurnSpeed;
    if (into) {
        // The seven turn over together onto the row's first slot; then the
        // top card slides on slot by slot, leaving each card behind on its
        // own slot.
        // The row lies slot by slot in the pocket.
        CPocket* row = m_cards->GetPocket(kQvDealer);
        const std::vector<CObject*> cards = PocketCards(*m_cards, kQvDealer);
        for (size_t n = 0; n < cards.size(); ++n) {
            const long k = CardIndex(dealer, row->GetCard(static_cast<long>(n) + 1));
            if (k < 0)
                continue;
            std::vector<TLeg> legs { { SlotOf(0), turn, kTurnLift } };
            for (long slot = 1; slot <= m_rowSlot[k]; ++slot)
                legs.push_back({ SlotOf(slot), m_data.dealerShowSpeed, 0 });
            Chain(cards[n], PileOf(kQvDealer, k), legs);
        }
        return;
    }
    // Out of the row: the two-card hand leaves first; then the other five,
    // from the last slot to the first, gather on his place one after
    // another and spread out there.
    const long choose = m_data.dealerChooseSpeed;
    CPocket* lowPocket = m_cards->GetPocket(kQvLowPocket + kQvDealer);
    const std::vector<CObject*> low = PocketCards(*m_cards, kQvLowPocket + kQvDealer);
    for (size_t n = 0; n < low.size(); ++n) {
        const long k = CardIndex(dealer, lowPocket->GetCard(static_cast<long>(n) + 1));
        if (k >= 0)
            Chain(low[n], SlotOf(m_rowSlot[k]), { { RestOf(low[n]), choose, kTurnLift / 2 } });
    }
    const std::vector<CObject*> high = PocketCards(*m_cards, kQvDealer);
    if (high.empty())
        return;
    const TPose place = RestOf(high.front());
    std::vector<std::pair<long, size_t>> bySlot; // slot, card in the pocket
    for (size_t j = 0; j < high.size(); ++j) {
        const long k = CardIndex(dealer, m_cards->GetPocket(kQvDealer)->GetCard(static_cast<long>(j) + 1));
        if (k >= 0)
            bySlot.push_back({ m_rowSlot[k], j });
    }
    std::sort(bySlot.rbegin(), bySlot.rend());
    const long count = static_cast<long>(bySlot.size());
    for (long i = 0; i < count; ++i) {
        const size_t j = bySlot[static_cast<size_t>(i)].second;
        const TPose from = SlotOf(bySlot[static_cast<size_t>(i)].first);
        std::vector<TLeg> legs { { from, choose + i * turn, 0 }, { place, turn, kTurnLift / 2 },
            { place, (count - 1 - i) * turn, 0 } };
        if (j > 0)
            legs.push_back({ RestOf(high[j]), m_data.showSpeed, 0 });
        Chain(high[j], from, legs);
    }
}

void CPaigowClientView::LaySetting(long seat)
{
    const CPaigowHandSetting& setting = m_table.Setting();
    for (long place = 0; place < kQvSettingPlaces; ++place) {
        const long id = setting.PlaceCard(place);
        if (id < 0)
            continue;
        const long pocket = kQvChoosePocket + kQvSettingPlaces * seat + place;
        const long at = pocket - kQvChoosePocket;
        // The places stand up from the table towards the player's eye: a
        // face-up card lying flat has the x-turn 90, and tilting it by the
        // place's angle out of the upright turns its face to the camera.
        LayCard(pocket, id, m_data.deckPos[2 * pocket], m_data.chooseYPos[at], m_data.deckPos[2 * pocket + 1],
            180 - m_data.chooseRotX[at], -180 + m_data.chooseRotY[at], -m_data.deckRotZ[pocket], m_data.scaleChoose);
    }
}

void CPaigowClientView::LayDiscardPile()
{
    // Once the deal is over the cards it did not use, and later the hands
    // cleared off the table, rest face down on the discard pile until the
    // next round's bets: one card shown for every three.
    const bool dealt = m_table.handsDealt >= kQvHands && m_table.discardCount < kQvDiscardStart;
    if (!dealt && !m_table.cardsCleared)
        return;
    const double* d = m_data.discard;
    const long shown = std::max(0L, m_table.discardCount) / kQvDiscardShare;
    for (long k = 0; k < shown; ++k)
        LayCard(kQvHolderPocket, kHiddenCard, d[0], m_data.tableY + static_cast<double>(k) * m_data.cardThickness, d[2],
            d[3], d[4], d[5], m_data.scaleNormal);
}

void CPaigowClientView::LayCards()
{
    for (long pocket = 0; pocket < kQvPockets; ++pocket)
        if (CPocket* p = m_cards->GetPocket(pocket))
            p->RemoveCards();
    LayDiscardPile();
    if (m_table.cardsCleared)
        return;
    const long own = m_table.PlayerSeat();
    for (long hand = 0; hand < kQvHands; ++hand) {
        const TQvClientHand& h = m_table.hands[hand];
        // Cards lie on the table from the deal (hand by hand while it runs;
        // then the discard counter has fallen) until the round is cleared.
        const bool dealing = m_table.handsDealt < kQvHands;
        const bool dealt = hand < m_table.handsDealt
            && (h.cardsReceived
                || (h.playing && m_table.HandPlays(hand) && (dealing || m_table.discardCount < kQvDiscardStart)));
        if (!dealt)
            continue;
        // The player's own cards stand on the choosing places while he
        // sets them.
        if (hand == own && m_table.settingRunning)
            LaySetting(own);
        else
            LayHand(hand);
    }
}

void CPaigowClientView::StampCentred(CBitmap* picture, double x, double z)
{
    if (!picture)
        return;
    long sx = 0;
    long sy = 0;
    Project(x, z, &sx, &sy);
    glb->activeScreen->DrawBitmapPersistent(
        picture, 0, 0, sx - static_cast<long>(picture->width) / 2, sy - static_cast<long>(picture->height) / 2, -1, -1, 1, 0);
}

void CPaigowClientView::StampPile(double amount, long row, long hand)
{
    // A pile shows whole chips only.
    const double whole = std::floor(amount + 0.005);
    if (whole < 1)
        return;
    const TPile pile { row, hand, whole };
    m_piles.push_back(pile);
    // A win that comes, or is still flying in, lands by itself.
    if (row == kQvWinRow && PilesFly() && !Holds(m_lastPiles, pile))
        return;
    for (const TFlight& flight : m_flights)
        if (flight.stamp && flight.to[0] == m_anchors[row][hand][0] && flight.to[1] == m_anchors[row][hand][1])
            return;
    m_chips->Stamp(whole, m_anchors[row][hand][0], m_anchors[row][hand][1]);
}

void CPaigowClientView::HomePoint(long hand, long* x, long* y) const
{
    const long v = std::clamp(m_view, 0L, kQvViews - 1);
    const long at = hand >= 0 && hand < kQvHands ? hand : kQvDealer;
    *x = m_data.playerIconCoords[12 * v + 2 * at] + m_data.betRemoveOffset[0];
    *y = m_data.playerIconCoords[12 * v + 2 * at + 1] + m_data.betRemoveOffset[1];
}

bool CPaigowClientView::PlayerBanks() const
{
    return m_table.bankerKnown && m_table.bankerSeat >= 0 && m_table.bankerSeat < kQvSeats;
}

bool CPaigowClientView::PilesFly() const
{
    // Only the settlement moves money across the table: the bets made and
    // taken back while betting change in place, and a replayed round lies
    // as it rests.
    return m_table.clientState == kClientStateGame && !m_table.reconnecting;
}

bool CPaigowClientView::Holds(const std::vector<TPile>& piles, const TPile& pile)
{
    return std::any_of(
        piles.begin(), piles.end(), [&](const TPile& p) { return p.row == pile.row && p.hand == pile.hand; });
}

void CPaigowClientView::FlyPiles()
{
    if (!PilesFly())
        return;
    const std::vector<TPile>& before = m_lastPiles;
    const auto held = [](const std::vector<TPile>& piles, const TPile& pile) { return Holds(piles, pile); };
    long dealerX = 0;
    long dealerY = 0;
    HomePoint(kQvDealer, &dealerX, &dealerY);
    // The banking player's money goes home in moves of its own.
    const long bankerSeat = PlayerBanks() ? m_table.bankerSeat : -1;
    const bool bankerHome = bankerSeat >= 0 && m_table.hands[bankerSeat].settled
        && std::any_of(before.begin(), before.end(),
            [&](const TPile& p) { return p.hand == bankerSeat || p.hand == kQvDealer; });
    const TQvClientHand& dealer = m_table.hands[kQvDealer];
    for (const TPile& gone : before) {
        if (held(m_piles, gone))
            continue;
        if (bankerHome && (gone.hand == bankerSeat || gone.hand == kQvDealer))
            continue;
        // The dealer's bet that lost pays the banker from where it lies.
        if (gone.row == kQvBetRow && gone.hand == kQvDealer && dealer.outcome < 0)
            continue;
        const TQvClientHand& h = m_table.hands[gone.hand];
        // A cover used up before the round is settled went out as wins.
        if (gone.row == kQvCoverRow && !h.settled)
            continue;
        TFlight flight;
        flight.amount = gone.amount;
        flight.from[0] = m_anchors[gone.row][gone.hand][0];
        flight.from[1] = m_anchors[gone.row][gone.hand][1];
        if (h.settled && gone.hand < kQvSeats) {
            HomePoint(gone.hand, &flight.to[0], &flight.to[1]);
        } else if (PlayerBanks() && gone.row == kQvBetRow && gone.hand < kQvSeats && gone.hand != m_table.bankerSeat) {
            // A bet lost to a banking player goes onto his winnings.
            flight.to[0] = m_anchors[kQvWinRow][kQvDealer][0];
            flight.to[1] = m_anchors[kQvWinRow][kQvDealer][1];
            flight.stamp = 1;
        } else {
            flight.to[0] = dealerX;
            flight.to[1] = dealerY;
        }
        m_flights.push_back(flight);
    }
    if (bankerHome)
        FlyBankerHome(before);
    for (const TPile& come : m_piles) {
        // The banker's winnings grow by the lost bets flying onto them.
        if (come.row != kQvWinRow || come.hand == kQvDealer || held(before, come))
            continue;
        TFlight flight;
        flight.amount = come.amount;
        flight.from[0] = dealerX;
        flight.from[1] = dealerY;
        flight.to[0] = m_anchors[come.row][come.hand][0];
        flight.to[1] = m_anchors[come.row][come.hand][1];
        flight.stamp = 1;
        // A player's hand that beat the banker is paid the whole outcome;
        // the house's commission then leaves the win for the dealer.
        // The banker player beaten by the dealer is paid from the dealer's
        // bet.
        const TQvClientHand& h = m_table.hands[come.hand];
        const bool seat = come.hand < kQvSeats;
        const bool banker = seat && come.hand == m_table.bankerSeat;
        double won = 0;
        if (seat && !banker && h.outcome > 0) {
            won = h.outcome;
            // A banking player pays out of his cover.
            if (PlayerBanks()) {
                flight.from[0] = m_anchors[kQvCoverRow][m_table.bankerSeat][0];
                flight.from[1] = m_anchors[kQvCoverRow][m_table.bankerSeat][1];
            }
        } else if (banker && dealer.outcome < 0) {
            won = -dealer.outcome;
            flight.from[0] = m_anchors[kQvBetRow][kQvDealer][0];
            flight.from[1] = m_anchors[kQvBetRow][kQvDealer][1];
        }
        if (won > 0)
            flight.amount = Cents(won);
        m_flights.push_back(flight);
        // The banker's commission is taken from his whole result when his
        // money goes home.
        if (won <= 0 || banker)
            continue;
        TFlight commission;
        commission.amount = Cents(won - kPaidShare * won);
        commission.from[0] = flight.to[0];
        commission.from[1] = flight.to[1];
        commission.to[0] = dealerX;
        commission.to[1] = dealerY;
        m_flights.push_back(commission);
    }
}

double CPaigowClientView::BankerWinnings() const
{
    double won = 0;
    for (long seat = 0; seat < kQvSeats; ++seat) {
        const TQvClientHand& h = m_table.hands[seat];
        if (seat != m_table.bankerSeat && h.outcomeReceived && h.shown && h.outcome < 0)
            won -= h.outcome;
    }
    return won;
}

void CPaigowClientView::FlyBankerHome(const std::vector<TPile>& before)
{
    const long banker = m_table.bankerSeat;
    const auto lying = [&](long row, long hand) {
        for (const TPile& p : before)
            if (p.row == row && p.hand == hand)
                return p.amount;
        return 0.0;
    };
    const auto fly = [&](double amount, long row, long hand, long to) {
        if (amount < 0.005)
            return;
        TFlight flight;
        flight.amount = Cents(amount);
        flight.from[0] = m_anchors[row][hand][0];
        flight.from[1] = m_anchors[row][hand][1];
        HomePoint(to, &flight.to[0], &flight.to[1]);
        m_flights.push_back(flight);
    };
    // The house's 5 per cent of his whole result, taken from his winnings
    // on the dealer's win place, and what they lack from his win against
    // the dealer's hand.
    TQvRound round;
    round.win[banker] = m_table.hands[banker].outcome;
    xQvTakeCommission(&round);
    const double commission = std::max(0.0, Cents(m_table.hands[banker].outcome - round.win[banker]));
    const double winnings = lying(kQvWinRow, kQvDealer);
    const double fromWinnings = std::min(commission, winnings);
    const double ownWin = lying(kQvWinRow, banker);
    const double fromOwn = std::min(commission - fromWinnings, ownWin);
    fly(lying(kQvBetRow, banker), kQvBetRow, banker, banker);
    fly(ownWin - fromOwn, kQvWinRow, banker, banker);
    fly(fromOwn, kQvWinRow, banker, kQvDealer);
    fly(lying(kQvCoverRow, banker), kQvCoverRow, banker, banker);
    fly(fromWinnings, kQvWinRow, kQvDealer, kQvDealer);
    fly(winnings - fromWinnings, kQvWinRow, kQvDealer, banker);
    // A dealer's bet that won goes to him.
    fly(lying(kQvBetRow, kQvDealer), kQvBetRow, kQvDealer, kQvDealer);
}

void CPaigowClientView::DrawSeatPiles(long seat)
{
    const TQvClientHand& h = m_table.hands[seat];
    const TQvClientHand& dealer = m_table.hands[kQvDealer];
    const bool banker = seat == m_table.bankerSeat;
    // While the bets are made every seated player's bet lies on his circle.
    const bool betting = m_table.clientState != kClientStateGame && m_table.SeatTaken(seat);
    const bool taken = m_table.HandPlays(seat) || betting;
    // A hand's outcome pays the wins onto the table once the hand has been
    // shown (the banker's once the dealer's has); once its money is settled
    // it has gone home.
    const bool paid = h.outcomeReceived != 0 && (banker ? dealer.shown : h.shown) != 0;
    const bool home = h.settled != 0;
    if (banker && m_table.bankerKnown) {
        StampCentred(m_puck, m_data.bankerPuck[2 * seat], m_data.bankerPuck[2 * seat + 1]);
        // The cover shrinks by every win paid out of it.
        double cover = h.bankerCover;
        for (long other = 0; other < kQvSeats; ++other) {
            const TQvClientHand& o = m_table.hands[other];
            if (other != seat && o.outcomeReceived && o.shown && o.outcome > 0)
                cover -= o.outcome;
        }
        if (!home)
            StampPile(std::max(0.0, cover), kQvCoverRow, seat);
    }
    // A paid bet stays only where it won or pushed (a push goes home with
    // the money).
    const double result = banker ? -dealer.outcome : h.outcome;
    if (taken && !home && (!paid || result >= 0))
        StampPile(h.bet, kQvBetRow, seat);
    if (paid && !home && !banker && h.outcome > 0)
        StampPile(kPaidShare * h.outcome, kQvWinRow, seat);
    // The banker's win against the dealer's hand lies whole on his win
    // place: the house takes its commission once, from his whole result,
    // when his money goes home.
    if (banker && !home && dealer.outcomeReceived && dealer.shown && dealer.outcome < 0)
        StampPile(-dealer.outcome, kQvWinRow, seat);
    if (h.playing && h.houseWay && h.finished)
        StampCentred(m_houseWayMark, m_data.houseWayMark[2 * seat], m_data.houseWayMark[2 * seat + 1]);
}

void CPaigowClientView::DrawPiles()
{
    // Nearer piles cover farther ones: the seats away from the view's own
    // first, from both ends inwards, the view's own seat last.
    const long own = std::clamp(m_view, 0L, kQvSeats - 1);
    for (long seat = 0; seat < own; ++seat)
        DrawSeatPiles(seat);
    for (long seat = kQvSeats - 1; seat > own; --seat)
        DrawSeatPiles(seat);
    DrawSeatPiles(own);
    const long banker = m_table.bankerSeat;
    if (m_table.bankerKnown && banker >= 0 && banker < kQvSeats) {
        const TQvClientHand& dealer = m_table.hands[kQvDealer];
        const TQvClientHand& bank = m_table.hands[banker];
        // The dealer's bet stays until his hand is shown; when it lost it
        // is what pays the banker.
        const bool dealerPaid = dealer.outcomeReceived && dealer.shown;
        if (!bank.settled && (!dealerPaid || dealer.outcome > 0))
            StampPile(dealer.bet, kQvBetRow, kQvDealer);
        // The bets the other seats lost to him gather on the dealer's win
        // place (his win against the dealer's hand lies on his own).
        if (!bank.settled)
            StampPile(BankerWinnings(), kQvWinRow, kQvDealer);
    }
}

void CPaigowClientView::ShuffleLooks()
{
    std::uniform_real_distribution<double> spread(-1.0, 1.0);
    for (auto& hand : m_jitter)
        for (auto& card : hand)
            for (long i = 0; i < 3; ++i)
                card[i] = spread(m_look) * m_data.maxRandom[i];
}

void CPaigowClientView::GatherCards()
{
    // Hand after hand, each card onto the discard pile, one card's
    // thickness above the one before.
    const double* d = m_data.discard;
    const long frames = std::max(1L, static_cast<long>(m_data.clearSpeedBig));
    long k = 0;
    for (long pocket = 0; pocket < 2 * kQvHands; ++pocket) {
        CPocket* p = m_cards->GetPocket(pocket);
        for (long n = 1; p && n <= p->GetNumCards(); ++n) {
            CObject* object = nullptr;
            if (!p->GetCard(&object, n) || !object)
                continue;
            const felt::TVec3 at = object->Position();
            const felt::TVec3 turn = object->Rotate();
            C3DMove move;
            move.Init(object, frames);
            move.SetX(at.x, 0.01, d[0], 0);
            move.SetY(at.y, m_data.tableYStrength, d[1] + static_cast<double>(k++) * m_data.cardThickness,
                m_data.tableYStrength);
            move.SetZ(at.z, -0.01, d[2], -0.005);
            move.SetRotX(turn.x, 0, d[3], 0);
            move.SetRotY(turn.y, 0, d[4], 0);
            move.SetRotZ(turn.z, 0, d[5], 0);
            C3DMoveList list;
            list.Init(1, 1);
            list.AddMove(&move);
            m_cards->StartAnim(&list, object);
        }
    }
}

void CPaigowClientView::FlyIn(long hand)
{
    CPocket* p = m_cards->GetPocket(hand);
    if (!p)
        return;
    const long v = std::clamp(m_view, 0L, kQvViews - 1);
    const double* bends = &m_data.holderToSlot[4 * hand];
    const long frames = std::max(1L, static_cast<long>(m_data.deckSpeed[hand]));
    for (long k = 1; k <= p->GetNumCards(); ++k) {
        CObject* object = nullptr;
        if (!p->GetCard(&object, k) || !object)
            continue;
        const felt::TVec3 at = object->Position();
        const felt::TVec3 turn = object->Rotate();
        // From the holder in an arc down onto the table, turning from the
        // holder's tilt to the card's own.
        C3DMove move;
        move.Init(object, frames);
        move.SetX(m_data.cardHouse[0][v], bends[0], at.x, bends[1]);
        move.SetY(m_data.cardHouse[1][v], m_data.tableYStrength, at.y, m_data.tableYStrength);
        move.SetZ(m_data.cardHouse[2][v], bends[2], at.z, bends[3]);
        move.SetRotX(m_data.cardHouseRot[0], 0, turn.x, 0);
        move.SetRotY(m_data.cardHouseRot[1], 0, turn.y, 0);
        move.SetRotZ(m_data.cardHouseRot[2], 0, turn.z, 0);
        C3DMoveList list;
        list.Init(1, 1);
        list.AddMove(&move);
        m_cards->StartAnim(&list, object);
    }
}

long CPaigowClientView::Animate()
{
    // The second half of a picture drawn aside waits for the next frame.
    if (m_pending == 1)
        FinishCards();
    else if (m_pending)
        m_pending = 1;
    long moving = 0;
    if (m_cards->IsAnyPolyAnim()) {
        m_cards->Handler();
        if (m_cards->IsAnyPolyAnim())
            moving = 1;
        else
            m_cards->RemoveAllPolygons();
    }
    // One pile at a time: it lands, and the next one leaves.
    if (m_pileMoving) {
        m_flying->Move(nullptr);
        if (m_flying->IsMoveDone()) {
            // A win that landed lies in the table picture from now on.
            m_redrawLanded = m_redrawLanded || m_flights.front().stamp != 0;
            m_pileMoving = false;
            m_flights.pop_front();
        }
    }
    if (!m_pileMoving && !m_flights.empty()) {
        const TFlight& flight = m_flights.front();
        m_pileMoving = m_flying->InitMove(flight.stamp, flight.amount, flight.from[0], flight.from[1], flight.to[0],
                           flight.to[1])
            && !m_flying->IsMoveDone();
        if (!m_pileMoving)
            m_flights.pop_front();
    }
    // The table is drawn again with the landed wins once no card is in the
    // air (a new picture lays every card at its rest).
    if (m_redrawLanded && !moving) {
        m_redrawLanded = false;
        Draw();
    }
    return moving || m_pileMoving ? 1 : 0;
}

void CPaigowClientView::AddLayout(const std::vector<long>& pockets, std::vector<double>* key) const
{
    for (long pocket : pockets) {
        CPocket* p = m_cards->GetPocket(pocket);
        const long count = p ? p->GetNumCards() : 0;
        key->push_back(static_cast<double>(pocket));
        key->push_back(static_cast<double>(count));
        for (long n = 1; n <= count; ++n) {
            CObject* object = nullptr;
            if (!p->GetCard(&object, n) || !object)
                continue;
            const felt::TVec3& at = object->Position();
            const felt::TVec3& turn = object->Rotate();
            key->insert(key->end(), { static_cast<double>(p->GetCard(n)), at.x, at.y, at.z, turn.x, turn.y, turn.z,
                                        object->ScaleValue() });
        }
    }
}

bool CPaigowClientView::KeepPicture(std::unique_ptr<CBitmap>* picture)
{
    CScreenBase* screen = glb->activeScreen;
    CBitmap* persistent = screen->LockPersistentBitmap(0, 0, 0, 0);
    bool kept = false;
    if (persistent && persistent->data) {
        if (!*picture || (*picture)->depth != persistent->depth) {
            auto made = std::make_unique<CBitmap>();
            if (made->CreateRGB(800, kTableBottom, persistent->depth, persistent->redBits, persistent->greenBits,
                    persistent->blueBits, persistent->redShift, persistent->greenShift, persistent->blueShift, 0))
                *picture = std::move(made);
        }
        kept = *picture && (*picture)->Blt(persistent, 0, 0, 0, 0, 800, kTableBottom, 0, 0, 0);
    }
    screen->UnlockPersistentBitmap();
    return kept;
}

void CPaigowClientView::ClearBelowTable()
{
    xClearPersistentBelow(kClothBottom);
    DrawClothBand();
}

void CPaigowClientView::DrawClothBand()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_pictures.table || static_cast<long>(m_pictures.table->height) < kClothBottom)
        return;
    screen->DrawBitmapPersistent(m_pictures.table.get(), 0, kTableBottom, 0, kTableBottom, 800,
        kClothBottom - kTableBottom, 0, 0);
    screen->AddClearAreaPersistent(0, kTableBottom, 799, kClothBottom - 1);
}

bool CPaigowClientView::SwapAside()
{
    CScreenBase* screen = glb->activeScreen;
    CBitmap* persistent = screen->LockPersistentBitmap(0, 0, 0, 0);
    bool swapped = false;
    if (persistent && persistent->data) {
        if (!m_aside || m_aside->width != persistent->width || m_aside->height != persistent->height
            || m_aside->pitch != persistent->pitch || m_aside->depth != persistent->depth) {
            auto made = std::make_unique<CBitmap>();
            if (made->CreateRGB(persistent->width, persistent->height, persistent->depth, persistent->redBits,
                    persistent->greenBits, persistent->blueBits, persistent->redShift, persistent->greenShift,
                    persistent->blueShift, 0)
                && made->pitch == persistent->pitch)
                m_aside = std::move(made);
        }
        if (m_aside && m_aside->pitch == persistent->pitch && m_aside->height == persistent->height) {
            std::swap(m_aside->data, persistent->data);
            persistent->changed = 1;
            swapped = true;
        }
    }
    screen->UnlockPersistentBitmap();
    return swapped;
}

void CPaigowClientView::DrawCards(CScreenBase* screen, bool spread, bool pendingBefore)
{
    // Drawing the resting cards is what a new picture costs: the cloth with
    // the discard pile (first in the drawing order, clear of every hand) is
    // kept as drawn until the pile changes, and so is the whole table of
    // cards until a card lies otherwise. Nothing is kept while a card is in
    // the air: it is drawn where it lands.
    const bool still = !m_cards->IsAnyPolyAnim();
    std::vector<double> key { static_cast<double>(m_view), static_cast<double>(m_back) };
    AddLayout({ kQvHolderPocket }, &key);
    const std::vector<double> feltKey = key;
    key.push_back(static_cast<double>(m_cards->m_drawSwitch[kDrawShadows]));
    std::vector<long> order;
    for (long n : m_cards->m_pocketOrder)
        if (n >= 0 && n < kQvPockets && n != kQvHolderPocket && std::find(order.begin(), order.end(), n) == order.end())
            order.push_back(n);
    for (long n = 0; n < kQvPockets; ++n)
        if (n != kQvHolderPocket && std::find(order.begin(), order.end(), n) == order.end())
            order.push_back(n);
    AddLayout(order, &key);
    if (still && m_cardsPicture && key == m_cardsKey) {
        screen->DrawBitmapPersistent(m_cardsPicture.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
        return;
    }
    // The half drawn aside in an earlier frame still holds: it is finished
    // in this one.
    if (pendingBefore && spread && key == m_pendingLayout && still == !m_pendingKey.empty()) {
        m_pending = 1;
        return;
    }
    // A new table of cards in a window is drawn aside over two frames, half
    // of the cards in each, and shown whole in the second: one frame would
    // not hold it all. The old picture shows meanwhile; a card that starts
    // to move now leaves from where it lies in it.
    const bool aside = spread && SwapAside();
    // The pile's cards never move: the cloth with the pile is kept once
    // drawn, and the pile is drawn first when it is not.
    const bool feltKept = m_feltPicture && feltKey == m_feltKey;
    screen->DrawBitmapPersistent(
        feltKept ? m_feltPicture.get() : m_pictures.table.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
    std::vector<long> todo;
    if (!feltKept)
        todo.push_back(kQvHolderPocket);
    todo.insert(todo.end(), order.begin(), order.end());
    const auto cardsIn = [&](long pocket) {
        CPocket* p = m_cards->GetPocket(pocket);
        return p ? p->GetNumCards() : 0L;
    };
    // Aside, the first frame draws the first half of the cards: every
    // pocket before the split and the split pocket's cards up to `upTo`.
    size_t split = todo.size();
    long upTo = 0;
    if (aside) {
        // The second frame also shows the whole picture: the first takes
        // a little more than half of the cards.
        long total = 0;
        for (long pocket : todo)
            total += cardsIn(pocket);
        long left = (total * 3 + 4) / 5;
        split = 0;
        while (split < todo.size() && cardsIn(todo[split]) <= left)
            left -= cardsIn(todo[split++]);
        upTo = split < todo.size() ? left : 0;
        // The pile is drawn whole, in the first frame.
        if (split < todo.size() && todo[split] == kQvHolderPocket && upTo > 0) {
            ++split;
            upTo = 0;
        }
    }
    m_cardsKey.clear();
    m_pendingMoving.clear();
    for (size_t i = 0; i < split || (i == split && i < todo.size() && upTo > 0); ++i) {
        CPocket* p = m_cards->GetPocket(todo[i]);
        const long last = i < split ? cardsIn(todo[i]) : upTo;
        // The pile keeps its shadow while the hands slide onto it.
        const long shadows = m_cards->m_drawSwitch[kDrawShadows];
        if (todo[i] == kQvHolderPocket)
            m_cards->m_drawSwitch[kDrawShadows] = 1;
        m_cards->DrawCards(p, 1, last, 0);
        m_cards->m_drawSwitch[kDrawShadows] = shadows;
        if (todo[i] == kQvHolderPocket && last == cardsIn(todo[i])) {
            m_feltKey.clear();
            if (KeepPicture(&m_feltPicture))
                m_feltKey = feltKey;
        }
        // A card in the air lands in the old picture: it is drawn aside
        // once it has.
        for (long n = 1; aside && p && n <= last; ++n) {
            CObject* object = nullptr;
            if (p->GetCard(&object, n) && object && m_cards->IsMoving(object))
                m_pendingMoving.push_back({ todo[i], n });
        }
    }
    if (aside) {
        SwapAside();
        m_pendingLayout = key;
        m_pendingOrder.assign(todo.begin() + static_cast<long>(split), todo.end());
        m_pendingFrom = upTo + 1;
        m_pendingKey.clear();
        if (still)
            m_pendingKey = key;
        m_pending = 2;
        return;
    }
    if (still && KeepPicture(&m_cardsPicture))
        m_cardsKey = key;
}

void CPaigowClientView::FinishCards()
{
    m_pending = 0;
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !SwapAside())
        return;
    for (const auto& [pocket, n] : m_pendingMoving) {
        CPocket* p = m_cards->GetPocket(pocket);
        CObject* object = nullptr;
        if (p && p->GetCard(&object, n) && object && !m_cards->IsMoving(object))
            p->DrawCard(n, 0);
    }
    for (size_t i = 0; i < m_pendingOrder.size(); ++i) {
        CPocket* p = m_cards->GetPocket(m_pendingOrder[i]);
        if (p)
            m_cards->DrawCards(p, i == 0 ? m_pendingFrom : 1, p->GetNumCards(), 0);
    }
    SwapAside();
    screen->DrawBitmapPersistent(m_aside.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
    if (!m_pendingKey.empty() && KeepPicture(&m_cardsPicture))
        m_cardsKey = m_pendingKey;
    m_piles.clear();
    DrawPiles();
    screen->AddClearAreaPersistent(0, 0, 799, kTableBottom - 1);
}

long CPaigowClientView::Draw(bool spread)
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_pictures.table || !m_chips)
        return 1;
    const bool pendingBefore = m_pending != 0;
    m_pending = 0;
    if (m_table.cardBack != m_back && m_cards->SwapBackTextures())
        m_back = m_table.cardBack;
    // A new deal starts with the first hand.
    const long dealt = m_table.handsDealt;
    if (dealt < m_handsLaid) {
        m_handsLaid = 0;
        ShuffleLooks();
    }
    bool wasUp[kQvHands] = {};
    for (long hand = 0; hand < kQvHands; ++hand)
        wasUp[hand] = m_faceUp[hand];
    const bool wasRow = m_rowShown;
    m_rowShown = m_table.dealerRow && m_table.hands[kQvDealer].cardsReceived;
    if (m_rowShown && !wasRow)
        ShuffleRow();
    LayCards();
    if (m_rowShown && !wasRow && !m_table.reconnecting)
        RowMoves(true);
    // A replayed round lies where it rests at once.
    for (long hand = m_handsLaid; hand < dealt; ++hand)
        if (!m_table.reconnecting)
            FlyIn(hand);
    m_handsLaid = dealt;
    // The round's end gathers the cards where they lie.
    const bool clearing = m_table.animating == kQvAnimClear;
    if (clearing && !m_gathering && !m_table.reconnecting)
        GatherCards();
    m_gathering = clearing;
    // A whole table of cards sliding away casts no soft shadows: drawn for
    // every card in every frame they would cost the frame its time.
    m_cards->m_drawSwitch[kDrawShadows] = clearing ? 0 : 1;
    for (long hand = 0; hand < kQvHands; ++hand) {
        m_faceUp[hand] = FaceUp(hand);
        // A hand that lay face down in its pile turns over at its reveal.
        if (!m_faceUp[hand] || wasUp[hand] || !m_table.hands[hand].shown || m_table.reconnecting)
            continue;
        if (hand == kQvDealer && wasRow)
            RowMoves(false);
        else if (m_table.hands[hand].splitKnown)
            ShowHand(hand);
        else
            TurnOver(hand);
    }
    DrawCards(screen, spread, pendingBefore);
    // The player's setting cards answer clicks where they show, drawn now
    // or kept from before.
    const long own = m_table.PlayerSeat();
    for (long place = 0; own >= 0 && place < kQvSettingPlaces; ++place) {
        CPocket* p = m_cards->GetPocket(kQvChoosePocket + kQvSettingPlaces * own + place);
        for (long n = 1; p && n <= p->GetNumCards(); ++n) {
            CObject* object = nullptr;
            CRect bounds;
            if (p->GetCard(&object, n) && object)
                m_cards->ObjectClip(object, &bounds);
        }
    }
    m_lastPiles.swap(m_piles);
    m_piles.clear();
    DrawPiles();
    FlyPiles();
    if (!m_pending)
        screen->AddClearAreaPersistent(0, 0, 799, kTableBottom - 1);
    return 1;
}

long CPaigowClientView::PlacePoint(long place, long* x, long* y) const
{
    *x = -1;
    *y = -1;
    const long seat = m_table.PlayerSeat();
    if (seat < 0 || place < 0 || place >= kQvSettingPlaces)
        return 0;
    CPocket* p = m_cards->GetPocket(kQvChoosePocket + kQvSettingPlaces * seat + place);
    CObject* object = nullptr;
    if (!p || p->GetNumCards() == 0 || !p->GetCard(&object, 1) || !object)
        return 0;
    const felt::TVec3& at = object->Position();
    m_cards->ProjectPoint2Screen(at.x, at.y, at.z, x, y);
    *x /= 2;
    *y /= 2;
    return 1;
}

bool CPaigowClientView::Covers(long pocket, long x, long y) const
{
    CPocket* p = m_cards->GetPocket(pocket);
    CObject* object = nullptr;
    if (!p || p->GetNumCards() == 0 || !p->GetCard(&object, p->GetNumCards()) || !object)
        return false;
    const CPolygon* face = object->GetPolygon(0);
    if (!face || !face->IsProjected())
        return false;
    // The card's four corners where it was drawn; the point lies inside
    // when it is on the same side of every edge.
    long cx[4] = {};
    long cy[4] = {};
    for (int i = 0; i < 4; ++i) {
        const felt::TVec3& c = face->SceneCorner(i);
        m_cards->ProjectPoint2Screen(c.x, c.y, c.z, &cx[i], &cy[i]);
        cx[i] /= 2;
        cy[i] /= 2;
    }
    bool left = false;
    bool right = false;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const long cross = (cx[j] - cx[i]) * (y - cy[i]) - (cy[j] - cy[i]) * (x - cx[i]);
        left = left || cross > 0;
        right = right || cross < 0;
    }
    return !(left && right);
}

long CPaigowClientView::CardActionAt(long x, long y) const
{
    const long seat = m_table.PlayerSeat();
    if (seat < 0 || !m_table.settingRunning)
        return kQvActionNone;
    // The places overlap: the card on top, the one drawn last, is meant.
    // The card table draws the pockets of its order first, then the rest.
    std::vector<long> order;
    for (long n : m_cards->m_pocketOrder)
        if (n >= 0 && n < kQvPockets && std::find(order.begin(), order.end(), n) == order.end())
            order.push_back(n);
    for (long n = 0; n < kQvPockets; ++n)
        if (std::find(order.begin(), order.end(), n) == order.end())
            order.push_back(n);
    const long first = kQvChoosePocket + kQvSettingPlaces * seat;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const long place = *it - first;
        if (place < 0 || place >= kQvSettingPlaces || !Covers(*it, x, y))
            continue;
        return place < kQvChoosePlaces ? kQvActionChooseFirst + place : kQvActionLowFirst + place - kQvChoosePlaces;
    }
    return kQvActionNone;
}

long CPaigowClientView::Click(long x, long y)
{
    const long action = CardActionAt(x, y);
    if (action == kQvActionNone)
        return 0;
    m_table.Choose(action);
    return 1;
}
