#include "CPaigowClientView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CPaigowClientTable.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "feltview/CCamera.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"
#include "feltview/CPocket.h"
#include "feltview/CPolygon.h"

namespace {

constexpr long kTableBottom = 464;
constexpr double kRadians = 0.017453293005625408;
// The share of a win that reaches the player: the house keeps 5 per cent.
constexpr double kPaidShare = 0.95;
// The face sheet: four suits of thirteen, the joker alone in a fifth row.
constexpr long kSheetRows = 5;
constexpr long kSheetColumns = 13;
constexpr long kLastRowCards = 1;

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
    if (!m_cards->LoadTextures(faces, back))
        return xErrorf("%s unable to load textures", kWho);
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
    return m_chips->Init();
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
    const double* c = m_data.camera[view];
    CCamera* camera = m_cards->GetActiveCamera();
    camera->SetPosition(c[0], c[1], c[2]);
    camera->SetRotate(c[3], c[4], c[5]);
    m_cards->SetPersistent(m_pictures.table.get());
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

void CPaigowClientView::LayHand(long hand)
{
    const TQvClientHand& h = m_table.hands[hand];
    // A hand shows its faces once the table knows them, and its two hands
    // once it knows the split: the player's own seven lie face up until
    // his split is taken or the house way's comes, everyone else's face
    // down until shown.
    const bool known = h.cardsReceived != 0;
    const bool split = known && h.splitKnown;
    const auto lay = [&](long pocket, long k, long id) {
        double x = m_data.deckPos[2 * pocket] + k * m_data.deckOffset[2 * pocket];
        double z = m_data.deckPos[2 * pocket + 1] + k * m_data.deckOffset[2 * pocket + 1];
        const double turn = m_data.deckRotZ[pocket] + k * m_data.deckRotZOffset[pocket];
        if (pocket < kQvHands && split) {
            // The shown five fan out: the middle cards stand out of the row.
            const double a = (m_data.deckRotZ[pocket] + 2 * m_data.deckRotZOffset[pocket] - 90) * kRadians;
            const double out = 0.03 * static_cast<double>(std::min(k, 4 - k));
            x -= out * std::cos(a);
            z -= out * std::sin(a);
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

void CPaigowClientView::LayCards()
{
    for (long pocket = 0; pocket < kQvPockets; ++pocket)
        if (CPocket* p = m_cards->GetPocket(pocket))
            p->RemoveCards();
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
    if (whole >= 1)
        m_chips->Stamp(whole, m_anchors[row][hand][0], m_anchors[row][hand][1]);
}

void CPaigowClientView::DrawSeatPiles(long seat)
{
    const TQvClientHand& h = m_table.hands[seat];
    const TQvClientHand& dealer = m_table.hands[kQvDealer];
    const bool banker = seat == m_table.bankerSeat;
    // While the bets are made every seated player's bet lies on his circle.
    const bool betting = m_table.clientState != kClientStateGame && m_table.SeatTaken(seat);
    const bool taken = m_table.HandPlays(seat) || betting;
    // A hand's outcome pays the wins onto the table; once its money is
    // settled it has gone home.
    const bool paid = h.outcomeReceived != 0;
    const bool home = h.settled != 0;
    if (banker && m_table.bankerKnown) {
        StampCentred(m_puck, m_data.bankerPuck[2 * seat], m_data.bankerPuck[2 * seat + 1]);
        if (!home)
            StampPile(h.bankerCover, kQvCoverRow, seat);
    }
    // A paid bet stays only where it won.
    const bool won = banker ? dealer.outcome < 0 : h.outcome > 0;
    if (taken && !home && (!paid || won))
        StampPile(h.bet, kQvBetRow, seat);
    if (paid && !home && !banker && h.outcome > 0)
        StampPile(kPaidShare * h.outcome, kQvWinRow, seat);
    if (banker && !home && dealer.outcomeReceived && dealer.outcome < 0)
        StampPile(kPaidShare * -dealer.outcome, kQvWinRow, seat);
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
        if (!bank.settled && (!dealer.outcomeReceived || dealer.outcome > 0))
            StampPile(dealer.bet, kQvBetRow, kQvDealer);
        if (bank.outcomeReceived && !bank.settled)
            StampPile(bank.bankerWin, kQvWinRow, kQvDealer);
    }
}

long CPaigowClientView::Draw()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_pictures.table || !m_chips)
        return 1;
    screen->DrawBitmapPersistent(m_pictures.table.get(), 0, 0, 0, 0, 800, kTableBottom, 0, 0);
    LayCards();
    m_cards->Redraw();
    DrawPiles();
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
