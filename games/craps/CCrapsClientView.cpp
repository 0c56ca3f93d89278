/*
 * Paints a craps table seen from one of several camera views and runs its animations. Init loads
 * the pictures; SetView then places the camera and projects the table coordinates of bets and puck
 * places to screen points, which the drawing code reads. DrawLayout rebuilds the lasting picture
 * in layers: cloth, puck, resting dice, then chip stacks with their markers. Flying chips, stick,
 * puck and thrown dice advance one pass per call, returning 0 while they run and 1 when they are
 * over. Moving pictures go to the screen only, while things at rest go into the persistent layer.
 */
#include "CCrapsClientView.h"

#include <algorithm>
#include <cmath>

#include "CCrapsClientTable.h"
#include "common/table/panel/CChipStack.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/xClock.h"
#include "corekit/xErrorf.h"
#include "feltview/CCamera.h"
#include "feltview/CSceneHandler.h"

namespace {

constexpr const char* kWhoBitmaps = "CCrapsClientTable::ClientLoadBitmaps:";
// The stack of 5999, 26 chips of 2 pixels each, stands above its point.
constexpr long kTallestStack = 53;
// The chip values from the largest, with their pictures in a seat's strip.
constexpr long kChipValues[5] = { 500, 100, 25, 5, 1 };
// Runs parallel to kChipValues: entry k is the strip column for value k, so a 500 chip comes from
// column 4 and a 1 chip from column 0.
constexpr long kChipPictures[5] = { 4, 3, 2, 1, 0 };
// The strip column drawn once for a remainder below 1, after the whole chips.
constexpr long kOddChip = 5;
// These four index m_markers and must keep the order of kMarkerNames in Init.
constexpr long kMarkerBuy = 0;
constexpr long kMarkerLay = 1;
constexpr long kMarkerOn = 2;
constexpr long kMarkerOff = 3;

CScreenBase* Screen()
{
    // Null until there is an active screen, so callers test the result and skip their drawing.
    return glb ? glb->activeScreen : nullptr;
}

bool IsComeOdds(long position)
{
    return (position >= kJzComeOdds && position < kJzComeOdds + kJzPointCount)
        || (position >= kJzDontComeOdds && position < kJzDontComeOdds + kJzPointCount);
}

} // namespace

CCrapsClientView::CCrapsClientView(CCrapsClientTable& table, const TJzClientData& data, CResData& script)
    : m_table(table)
    , m_data(data)
    , m_script(script)
    , m_scene(std::make_unique<CSceneHandler>())
{
}

// Defined here, where the types held by unique_ptr are complete, as their deletion requires.
CCrapsClientView::~CCrapsClientView() = default;

// Stops at the first missing chip strip, dice, marker or puck picture and returns the xErrorf
// result; 1 means the setup went through to its end. Missing stick pictures do not stop it.
long CCrapsClientView::Init()
{
    static const char* const kChipNames[5]
        = { "smallChipBm1", "smallChipBm2", "smallChipBm3", "smallChipBm4", "smallChipBm5" };
    for (long k = 0; k < 5; ++k) {
        CBitmap* chips = m_script.GetBm(kChipNames[k]);
        if (!chips)
            return xErrorf("%s Couldn't get small chip bitmap %ld", kWhoBitmaps, k + 1);
        // All five strips must exist, but just one per seat is kept.
        if (k < kJzSeats)
            m_chips[k] = chips;
    }
    m_dice = m_script.GetBm("dpDiceAnim");
    if (!m_dice)
        return xErrorf("%s Couldn't get dpDiceAnim", kWhoBitmaps);
    static const char* const kMarkerNames[4] = { "buyMarkerBm", "layMarkerBm", "onMarkerBm", "offMarkerBm" };
    for (long k = 0; k < 4; ++k) {
        m_markers[k] = m_script.GetBm(kMarkerNames[k]);
        if (!m_markers[k])
            return xErrorf("%s Couldn't get %s", kWhoBitmaps, kMarkerNames[k]);
    }
    const char* puck = m_script.GetResString(10310, nullptr);
    m_puck = std::make_unique<CBitmap>();
    // The puck is loaded into a bitmap owned by this object, while the other pictures are asked of
    // the script by name. A failed load drops it again, and DrawPuckFrame tests for that.
    if (!puck || !m_puck->Load(puck, 0)) {
        m_puck.reset();
        return xErrorf("%s the puck strip does not load", kWhoBitmaps);
    }
    if (CScreenBase* screen = Screen()) {
        for (CBitmap* chips : m_chips)
            screen->MakeScreenFormat(chips, 1);
        for (CBitmap* marker : m_markers)
            screen->MakeScreenFormat(marker, 1);
        screen->MakeScreenFormat(m_dice, 1);
        screen->MakeScreenFormat(m_puck.get(), 1);
    }
    for (long style = 0; style < kJzShootStyles; ++style)
        m_table.pathCounts[style] = m_data.pathCount[style];
    // A stick picture that is missing ends the stick's route quietly.
    for (long view = 0; view < kJzViews; ++view) {
        const auto picture = [this](const std::vector<std::string>& names, size_t at) -> CBitmap* {
            CBitmap* bitmap = at < names.size() ? m_script.GetBm(names[at].c_str()) : nullptr;
            if (bitmap && Screen())
                Screen()->MakeScreenFormat(bitmap, 1);
            return bitmap;
        };
        // Six heads per view, matching the 2 * held + direction of StickStep: 0 to 2 dice held,
        // times two directions. For view 1 with both dice held and direction 1 that is name 6 + 5
        // = 11.
        for (long k = 0; k < 6; ++k)
            m_stickHeads[view][k] = picture(m_data.stickHeads, static_cast<size_t>(6 * view + k));
        m_stickShafts[view] = picture(m_data.stickShafts, static_cast<size_t>(view));
    }
    m_stack = std::make_unique<CChipStack>();
    // The flying stack uses the strip of seat 0, whichever seat the chips belong to.
    m_stack->SetChipBitmap(m_chips[0]);
    m_stack->SetDimension(m_data.chipXSize, m_data.chipYSize);
    m_stack->Init();
    return 1;
}

void CCrapsClientView::StartChipMove(double amount, long fromX, long fromY, long toX, long toY, long steps)
{
    // Whole chips fly; a part of a chip stays in the cash texts.
    const double whole = std::floor(amount);
    // Cleared first, so an amount below 1 or NaN leaves no move behind and ChipMoveStep reports
    // the end at once. An amount of 12.5 flies as 12.
    m_stackMoving = false;
    if (!m_stack || !(whole >= 1))
        return;
    m_stack->SetSpeed(steps);
    m_stackMoving = m_stack->InitMove(0, whole, fromX, fromY, toX, toY) != 0;
}

long CCrapsClientView::ChipMoveStep()
{
    if (!m_stackMoving)
        return 1;
    long done = 0;
    m_stack->Move(&done);
    ++m_chipSteps;
    m_stackMoving = done == 0;
    return m_stackMoving ? 0 : 1;
}

// Collects the dice in three legs. Each pass draws the stick at one point of the current leg; when
// a leg has run out, the next is set up in the same call.
long CCrapsClientView::StickStep()
{
    // The route: from the stickman to the first die, to the second, back.
    // -1 stands for the first die's point, -2 for the second's.
    static const double kRoute[][4] = { { 4.5, 0, -1, -1 }, { -1, -1, -2, -2 }, { -2, -2, 4.5, 0 } };
    constexpr long kMoves = 3;
    // No die on the cloth means nothing to collect. A running stick skips this test, because the
    // route itself clears both rest places before its last leg.
    if (!m_stickRunning && m_rest[0][0] < 0 && m_rest[1][0] < 0)
        return 1;
    if (m_view < 0)
        return 1;
    // The first die lies nearer the stickman's left (the smaller x).
    const long first = m_last[0][0] <= m_last[1][0] ? 0 : 1;
    // Entered for the first leg and again whenever the current leg has reached its last point.
    if (!m_stickRunning || m_stickMove.IsLast()) {
        // Puts the route back to its first leg, so that the next collection starts from the
        // stickman.
        const auto done = [this] {
            m_stickIndex = 0;
            m_stickRunning = false;
            return 1L;
        };
        if (m_stickIndex >= kMoves)
            return done();
        const double* r = kRoute[m_stickIndex];
        // Turns a route mark into a die index. If die 1 is the first, -1 gives 1 and -2 gives 0.
        // Only meaningful for negative marks, hence the sign tests below.
        const auto die = [first](double mark) { return mark == -1 ? first : 1 - first; };
        // The ends of a leg come from m_last, the table coordinates, which stay valid after the
        // die's screen place in m_rest has been cleared.
        const double sx = r[0] < 0 ? m_last[die(r[0])][0] : r[0];
        const double sz = r[1] < 0 ? m_last[die(r[0])][2] : r[1];
        const double ex = r[2] < 0 ? m_last[die(r[2])][0] : r[2];
        const double ez = r[3] < 0 ? m_last[die(r[2])][2] : r[3];
        if (r[0] < 0) {
            // The stick takes the die up: its place on the cloth is empty.
            const long taken = die(r[0]);
            m_table.PlayPathSound(4);
            const long rw = m_data.tableDiceSize[2 * m_view];
            const long rh = m_data.tableDiceSize[2 * m_view + 1];
            const CRect at(m_rest[taken][0] - rw / 2, m_rest[taken][1] - rh / 2, m_rest[taken][0] + rw / 2 + 1,
                m_rest[taken][1] + rh / 2 + 1);
            // Must come after the rectangle is computed from it and before DrawLayout, which would
            // otherwise paint the die back.
            m_rest[taken][0] = m_rest[taken][1] = -1;
            DrawLayout(&at, true, true);
        }
        // A cleared rest place counts as a die on the stick: 0 on the first leg, 1 on the second,
        // 2 on the way back.
        const long held = (m_rest[0][0] < 0 ? 1 : 0) + (m_rest[1][0] < 0 ? 1 : 0);
        // The comparison turns round once a die is held. Going out empty from z 0 to a die at z
        // -1.2 gives direction 0 and head 0; coming back with both from z -0.8 to 0 gives
        // direction 0 again and head 4.
        const bool a = (held == 0 && sz > ez) || (held > 0 && sz < ez);
        m_stickDirection = a ? 0 : 1;
        m_stickHead = 2 * held + m_stickDirection;
        if (!m_stickHeads[m_view][m_stickHead] || !m_stickShafts[m_view])
            return done();
        const double distance = std::hypot(ex - sx, ez - sz);
        // The pass count grows with the distance, so the stick keeps about the same speed on each
        // leg: a distance of 3 with a collect time of 20 takes 60 steps. Very short legs still get
        // two.
        const long steps = std::max(2L, static_cast<long>(distance * m_data.diceCollectTime));
        m_stickMove.Init(sx, m_data.tableY, sz, ex, m_data.tableY, ez, steps);
        m_stickMove.First();
        // Already points to the next leg while this one runs; after the third it equals kMoves,
        // which ends the route.
        ++m_stickIndex;
        m_stickRunning = true;
    }
    double x = 0;
    double y = 0;
    double z = 0;
    m_stickMove.Get3DPos(&x, &y, &z);
    // Advances only after the position was read, so the starting point of a leg is drawn too.
    m_stickMove.Next();
    ++m_stickPasses;
    long px = 0;
    long py = 0;
    Project(x, y, z, &px, &py);
    if (CScreenBase* screen = Screen()) {
        // Each view has four offsets, an x and y pair per direction: view 1 with direction 1 reads
        // entries 6 and 7.
        const long* head = &m_data.stickHeadOffset[4 * m_view + 2 * m_stickDirection];
        const long* shaft = &m_data.stickOffset[4 * m_view + 2 * m_stickDirection];
        screen->DrawBitmapScreen(m_stickHeads[m_view][m_stickHead], 0, 0, px + head[0], py + head[1], -1, -1, 1, 0);
        screen->DrawBitmapScreen(m_stickShafts[m_view], 0, 0, px + shaft[0], py + shaft[1], -1, -1, 1, 0);
    }
    return 0;
}

void CCrapsClientView::DealerPoint(long* x, long* y) const
{
    // Before the first SetView m_view is negative; the coordinates of view 0 stand in, so the
    // index stays in range.
    const long view = m_view < 0 ? 0 : m_view;
    *x = m_data.dealerCoords[2 * view];
    *y = m_data.dealerCoords[2 * view + 1];
}

void CCrapsClientView::SeatCashPoint(long seat, long* x, long* y) const
{
    // Coordinates are stored view by view, then seat by seat, in x and y pairs. With four seats,
    // view 1 and seat 2 make pair 6, entries 12 and 13.
    const long view = m_view < 0 ? 0 : m_view;
    *x = m_data.playerIconCoords[2 * (kJzSeats * view + seat)] + m_data.cashTagOffset[0] + 30;
    *y = m_data.playerIconCoords[2 * (kJzSeats * view + seat) + 1] + m_data.cashTagOffset[1];
}

void CCrapsClientView::Project(double x, double y, double z, long* sx, long* sy) const
{
    // The scene projects at twice the screen's scale, so both coordinates are halved: 1001 becomes
    // 500. The result depends on the camera, so stored points are valid for the current view only.
    long hx = 0;
    long hy = 0;
    m_scene->ProjectPoint2Screen(x, y, z, &hx, &hy);
    *sx = hx >> 1;
    *sy = hy >> 1;
}

long CCrapsClientView::SetView(long view)
{
    if (view < 0 || view >= kJzViews)
        return xErrorf("CCrapsClientTable::SetView: there is no view %ld", view);
    // Loaded into a local first: if this fails, the old view, its pictures and its points remain
    // in use.
    TTableViewPictures pictures;
    if (!xLoadTableView(m_script, 10300, view, pictures))
        return xErrorf("%s", "Unable to load background pciture");
    if (CScreenBase* screen = Screen())
        screen->MakeScreenFormat(pictures.table.get(), 1);
    m_pictures = std::move(pictures);
    m_view = view;
    // Six numbers per view, position then rotation. The camera must be set before any Project call
    // below.
    const double* c = &m_data.cameraPositions[6 * view];
    CCamera* camera = m_scene->GetActiveCamera();
    camera->SetPosition(c[0], c[1], c[2]);
    camera->SetRotate(c[3], c[4], c[5]);
    const double y = m_data.tableY;
    for (long seat = 0; seat < kJzSeats; ++seat)
        for (long position = 0; position < kJzPositions; ++position) {
            // The odds of a come or don't come point stand on its stack.
            const long own = IsComeOdds(position) ? position - kJzPointCount : position;
            // Come odds read the table point of the bet they belong to, kJzPointCount positions
            // earlier, not their own entry.
            const double* p = &m_data.markerPositions[2 * (seat * kJzPositions + own)];
            // The odds are set 0.1 table units aside in x; DrawLayout supplies their height above
            // the point's chips.
            const double dx = IsComeOdds(position) ? 0.1 : 0.0;
            Project(p[0] + dx, y, p[1], &m_stacks[seat][position][0], &m_stacks[seat][position][1]);
        }
    for (long place = 0; place < kJzPuckPlaces; ++place)
        Project(m_data.puckCoords[2 * place], y, m_data.puckCoords[2 * place + 1], &m_puckPlaces[place][0],
            &m_puckPlaces[place][1]);
    SortDrawOrder();
    // Starts inside out, with the minimums at the far corner of the 800 by 600 screen and the
    // maximums at 0, so the first point sets all four edges.
    long left = 800;
    long top = 600;
    long right = 0;
    long bottom = 0;
    for (const auto& seat : m_stacks)
        for (const auto& point : seat) {
            left = std::min(left, point[0] - m_data.chipXSize + 1);
            // Stacks grow upwards, so only the top edge needs room for the tallest one.
            top = std::min(top, point[1] - m_data.chipYSize - kTallestStack);
            right = std::max(right, point[0] + m_data.chipXSize + 1);
            bottom = std::max(bottom, point[1] + m_data.chipYSize + 1);
        }
    m_chipArea.Set(std::max(0L, left), std::max(0L, top), right, bottom);
    // The dice rest places are screen points of the old camera and have to be projected again.
    SetDiceRest();
    // A hidden table draws its picture when it shows.
    return m_table.tableHidden ? 1 : DrawWhole();
}

long CCrapsClientView::DrawWhole()
{
    // Lays down the full table picture and caches it; DrawLayout afterwards renews no more than
    // the chip area.
    if (CScreenBase* screen = Screen())
        if (screen->SetPersistent(1) && screen->SetPersistentMode(1)) {
            screen->DrawBitmapPersistent(m_pictures.table.get(), 0, 0, 0, 0, 800, 600, 0, 0);
            screen->CachePersistentBitmap();
        }
    return DrawLayout(nullptr, true, true);
}

void CCrapsClientView::SortDrawOrder()
{
    // Position by position, the four seats within each; then nearer stacks
    // (lower on the screen) later, and the pairs without a table point of
    // their own last.
    long n = 0;
    // A pair packs seat and position into one number, seat * kJzPositions + position. Division and
    // remainder by kJzPositions take it apart again here and in DrawLayout.
    for (long position = 0; position < kJzPositions; ++position)
        for (long seat = 0; seat < kJzSeats; ++seat)
            m_order[n++] = seat * kJzPositions + position;
    const auto y = [this](long pair) { return m_stacks[pair / kJzPositions][pair % kJzPositions][1]; };
    // Looks at the pair's own data entry, so come odds stored as 0, 0 count as pointless although
    // m_stacks gives them a real place. They are then painted after the stacks they stand on.
    const auto pointless = [this](long pair) {
        const double* p = &m_data.markerPositions[2 * pair];
        return p[0] == 0.0 && p[1] == 0.0;
    };
    // Needs the points projected by SetView. Both calls are stable: equal heights keep the order
    // built above, and the partition keeps the sorted order within its two groups.
    std::stable_sort(m_order, m_order + n, [&](long a, long b) { return y(a) < y(b); });
    std::stable_partition(m_order, m_order + n, [&](long pair) { return !pointless(pair); });
}

long CCrapsClientView::AreaAt(long x, long y) const
{
    // Negative map values are folded into area 0.
    return std::max(0L, xClickMapValue(m_pictures.clickMap.get(), x, y));
}

void CCrapsClientView::StackPoint(long seat, long position, long* x, long* y) const
{
    // An unknown seat or position yields 0, 0 instead of reading outside the table.
    const bool inside = seat >= 0 && seat < kJzSeats && position >= 0 && position < kJzPositions;
    *x = inside ? m_stacks[seat][position][0] : 0;
    *y = inside ? m_stacks[seat][position][1] : 0;
}

void CCrapsClientView::PuckPlace(long place, long* x, long* y) const
{
    const bool inside = place >= 0 && place < kJzPuckPlaces;
    *x = inside ? m_puckPlaces[place][0] : 0;
    *y = inside ? m_puckPlaces[place][1] : 0;
}

// Place 0 is the puck's off place; the point numbers follow from 1 in the order of
// kJzPointNumbers. A value that is not in that list counts as off.
long CCrapsClientView::PuckPlaceOf(long point)
{
    for (long k = 0; k < kJzPointCount; ++k)
        if (kJzPointNumbers[k] == point)
            return k + 1;
    return 0;
}

void CCrapsClientView::DrawPuckFrame(long frame, long x, long y, bool persistent)
{
    CScreenBase* screen = Screen();
    if (!screen || m_view < 0 || !m_puck)
        return;
    // Six numbers per view: the strip's origin, the frame size, and the offset from a frame's
    // corner to its place on the table. Frames lie side by side, so with origin 0 and width 40,
    // frame 3 starts at 120.
    const long* d = &m_data.puckData[6 * m_view];
    if (persistent)
        screen->DrawBitmapPersistent(m_puck.get(), d[0] + frame * d[2], d[1], x, y, d[2], d[3], 1, 0);
    else
        screen->DrawBitmapScreen(m_puck.get(), d[0] + frame * d[2], d[1], x, y, d[2], d[3], 1, 0);
}

void CCrapsClientView::PuckCorner(long point, long* x, long* y) const
{
    const long* d = &m_data.puckData[6 * (m_view < 0 ? 0 : m_view)];
    const long place = PuckPlaceOf(point);
    *x = m_puckPlaces[place][0] - d[4];
    *y = m_puckPlaces[place][1] - d[5];
}

long CCrapsClientView::DrawPuck()
{
    // While PuckStep turns or slides the puck it draws it on the screen itself; a copy in the
    // layout would show a second puck.
    if (m_puckState != 0)
        return 1;
    // Until the puck moves after a roll it stays where the roll found it.
    const long animating = m_table.animating;
    const long point = animating == kJzAnimDigest || animating == kJzAnimPuck ? m_table.previousPoint : m_table.point;
    long x = 0;
    long y = 0;
    PuckCorner(point, &x, &y);
    // Frame 0 is the on face, the strip's last frame the off face.
    const long face = PuckPlaceOf(point) ? 0 : m_data.puckFrames - 1;
    DrawPuckFrame(face, x, y, true);
    DrawAllPucks(face);
    return 1;
}

void CCrapsClientView::DrawAllPucks(long frame)
{
    // The test mode that shows every place of the puck.
    if (!m_data.showAllPucks)
        return;
    const long* d = &m_data.puckData[6 * (m_view < 0 ? 0 : m_view)];
    for (long place = 0; place < kJzPuckPlaces; ++place)
        DrawPuckFrame(frame, m_puckPlaces[place][0] - d[4], m_puckPlaces[place][1] - d[5], true);
}

// Runs through states 0 (start), 2 (turning over at the old place), 3 (sliding to the new one) and
// back to 0. It compares the table's previous and present point, so both must stay as they are
// until it returns 1.
long CCrapsClientView::PuckStep()
{
    const long before = m_table.previousPoint;
    const long after = m_table.point;
    // Nothing to animate when both points share a place, as with two values that both mean off.
    if (PuckPlaceOf(before) == PuckPlaceOf(after) || m_view < 0) {
        m_puckState = 0;
        DrawAllPucks(PuckPlaceOf(after) ? 0 : m_data.puckFrames - 1);
        return 1;
    }
    long ox = 0;
    long oy = 0;
    long tx = 0;
    long ty = 0;
    PuckCorner(before, &ox, &oy);
    PuckCorner(after, &tx, &ty);
    const long off = m_data.puckFrames - 1;
    ++m_puckPasses;
    switch (m_puckState) {
    case 0:
        // The layout without the puck: from now on it is drawn on the
        // screen, a pass at a time.
        m_puckState = 2;
        m_puckPass = 0;
        m_puckFrame = PuckPlaceOf(before) ? 0 : off;
        // The puck turns to the opposite face before it moves: from on to the last frame, from off
        // to frame 0.
        m_puckTarget = PuckPlaceOf(before) ? off : 0;
        DrawLayout(nullptr, false, true);
        DrawPuckFrame(m_puckFrame, ox, oy, false);
        return 0;
    case 2:
        // The old count is compared, so with a delay of 3 the frame changes on every fourth pass.
        if (m_puckPass++ >= m_data.puckTurnDelay) {
            m_puckFrame += m_puckFrame > m_puckTarget ? -1 : 1;
            m_puckPass = 0;
            if (m_puckFrame == m_puckTarget) {
                m_puckPos[0] = static_cast<double>(ox);
                m_puckPos[1] = static_cast<double>(oy);
                // puckMoveSpeed is a number of passes, not pixels: 120 pixels at 40 gives a step
                // of 3.
                m_puckStep[0] = static_cast<double>(tx - ox) / static_cast<double>(m_data.puckMoveSpeed);
                m_puckStep[1] = static_cast<double>(ty - oy) / static_cast<double>(m_data.puckMoveSpeed);
                m_puckState = 3;
            }
        }
        DrawPuckFrame(m_puckFrame, ox, oy, false);
        return 0;
    default: {
        // Half a pixel rounds down.
        DrawPuckFrame(m_puckFrame, static_cast<long>(std::ceil(m_puckPos[0] - 0.5)),
            static_cast<long>(std::ceil(m_puckPos[1] - 0.5)), false);
        m_puckPos[0] += m_puckStep[0];
        m_puckPos[1] += m_puckStep[1];
        // Past the new place in either coordinate, in the direction it
        // moves (a move without length ends at once).
        const double* at = m_puckPos;
        const double* step = m_puckStep;
        // The test is strict, so landing exactly on the target takes one more pass: 120 pixels in
        // steps of 3 are drawn 41 times, the last time on the target itself.
        const bool passed = (step[0] > 0 && at[0] > static_cast<double>(tx))
            || (step[0] < 0 && at[0] < static_cast<double>(tx)) || (step[1] > 0 && at[1] > static_cast<double>(ty))
            || (step[1] < 0 && at[1] < static_cast<double>(ty)) || (step[0] == 0 && step[1] == 0);
        if (!passed)
            return 0;
        // Back to state 0, so that DrawPuck takes over again. The puck is then painted at the
        // exact target, whatever the steps overshot.
        m_puckState = 0;
        DrawPuckFrame(m_puckFrame, tx, ty, true);
        DrawAllPucks(m_puckFrame);
        return 1;
    }
    }
}

long CCrapsClientView::DrawLayout(const CRect* clip, bool puck, bool restingDice)
{
    CScreenBase* screen = Screen();
    if (!screen || m_view < 0)
        return 1;
    // Paired with the PopClip at the end; the early return above comes before it, so the clip
    // stack stays balanced.
    screen->PushClip();
    if (clip)
        screen->SetClip(clip->left, clip->top, clip->right, clip->bottom);
    const CRect& a = m_chipArea;
    screen->DrawBitmapPersistent(m_pictures.table.get(), a.left, a.top, a.left, a.top, a.Width(), a.Height(), 0, 0);
    if (puck)
        DrawPuck();
    // An advance of 0 only paints the dice at rest. ThrowStep calls back into DrawLayout while
    // dice fly, and this form keeps the two from recursing.
    if (restingDice)
        ThrowStep(0);
    const long own = m_table.OwnSeat();
    const bool comeOut = m_table.comeOut != 0;
    const bool markers = m_table.Option(kJzOptionMarkers) != 0;
    const long cw = m_data.chipXSize;
    const long ch = m_data.chipYSize;
    // In the test mode every stack of every seat shows the test amount.
    const bool testMode = m_data.showAllChips;
    for (long pair : m_order) {
        const long seat = pair / kJzPositions;
        const long position = pair % kJzPositions;
        const double* bets = m_table.jzPlayers[seat].bets;
        double amount = testMode ? m_table.testAmount : bets[position];
        // Written as a negation so that NaN is skipped along with empty and negative bets.
        if (!(amount > 0))
            continue;
        const long x = m_stacks[seat][position][0] - cw / 2;
        const long y = m_stacks[seat][position][1] - ch / 2;
        // The odds chips continue the stack of their point.
        const double below = testMode ? m_table.testAmount : IsComeOdds(position) ? bets[position - kJzPointCount] : 0;
        // n is the height in chips. If CountChips gives 2 for the point's bet, the first odds chip
        // is drawn 4 pixels up.
        long n = IsComeOdds(position) ? CCrapsClientTable::CountChips(below) : 0;
        // Takes the largest chips first: 637.5 becomes 500, 100, 25, 5, 5, 1, 1 and leaves 0.5 for
        // the odd chip.
        for (long k = 0; k < 5; ++k)
            while (amount >= kChipValues[k]) {
                screen->DrawBitmapPersistent(m_chips[seat], (cw + 1) * kChipPictures[k], 0, x, y - 2 * n, cw, ch, 1, 0);
                amount -= kChipValues[k];
                ++n;
            }
        // A stack topped by an odd chip gets no marker, in whatever position it stands.
        if (amount > 0) {
            screen->DrawBitmapPersistent(m_chips[seat], (cw + 1) * kOddChip, 0, x, y - 2 * n, cw, ch, 1, 0);
            continue;
        }
        // Markers are put on the player's own bets only.
        if (seat != own)
            continue;
        long marker = -1;
        if (xJzIsLay(position)) {
            marker = kMarkerLay;
        } else if (position >= kJzBuy && position < kJzBuy + kJzPointCount) {
            // A buy bet shows its buy marker, except on a come-out roll with markers switched on,
            // when on or off takes its place.
            marker = markers && comeOut ? (m_table.Option(kJzOptionBuyWorking) ? kMarkerOn : kMarkerOff) : kMarkerBuy;
        } else if (markers && comeOut) {
            // 0 means that the position has no working option; bets outside the three groups below
            // stay unmarked.
            long option = 0;
            if (position >= kJzPlace && position < kJzPlace + kJzPointCount)
                option = kJzOptionPlaceWorking;
            else if (position >= kJzComeOdds && position < kJzComeOdds + kJzPointCount)
                option = kJzOptionComeOddsWorking;
            else if (position >= kJzHard6 && position <= kJzHard4)
                option = kJzOptionHardWorking;
            if (option)
                marker = m_table.Option(option) ? kMarkerOn : kMarkerOff;
        }
        if (marker >= 0)
            screen->DrawBitmapPersistent(m_markers[marker], 0, 0, x, y - 2 * n, cw, ch, 1, 0);
    }
    screen->AddClearAreaPersistent(a.left, a.top, a.right, a.bottom);
    screen->PopClip();
    return 1;
}

// Gives the x, y and z of point n on the die's path, or null for an unknown throw style or a point
// out of range. A y of -1 marks the end of a path.
const double* CCrapsClientView::PathPoint(long die, long n) const
{
    const long style = m_table.throwStyle;
    if (style < 0 || style >= kJzShootStyles || n < 0 || n >= kJzPathPoints)
        return nullptr;
    const long count = m_data.pathCount[style];
    // Wraps any path number into 0 to count - 1, negative ones too: with 8 paths, -1 becomes 7.
    // The count must not be 0.
    const long path = ((m_table.dicePaths[die] % count) + count) % count;
    return &m_data.paths[style][static_cast<size_t>(3 * (kJzPathPoints * path + n))];
}

// Finds where each die ends without playing the throw, and sets the path back to its start.
// Without a valid throw style it returns 0 and leaves no dice on the table.
long CCrapsClientView::SetDiceRest()
{
    for (auto& rest : m_rest)
        rest[0] = rest[1] = -1;
    m_pathPos = 0;
    if (m_table.throwStyle < 0 || m_table.throwStyle >= kJzShootStyles)
        return 0;
    for (long n = 0; n < kJzPathPoints; ++n) {
        bool bothEnded = true;
        for (long die = 0; die < 2; ++die) {
            // Cannot be null here, since the style was checked above and n stays in range.
            const double* p = PathPoint(die, n);
            const double* next = n + 1 < kJzPathPoints ? PathPoint(die, n + 1) : nullptr;
            bothEnded = bothEnded && p[1] == -1;
            // The rest is the last real point: if point 58 has y -1, point 57 counts. A path that
            // fills all its points rests on the final one.
            if (p[1] != -1 && (!next || next[1] == -1)) {
                std::copy(p, p + 3, m_last[die]);
                Project(p[0], p[1], p[2], &m_rest[die][0], &m_rest[die][1]);
            }
        }
        if (bothEnded)
            break;
    }
    return 1;
}

void CCrapsClientView::ForgetDice()
{
    // A rest x of -1 means no die there: DrawRestingDie skips it and StickStep finds nothing to
    // collect.
    for (auto& rest : m_rest)
        rest[0] = rest[1] = -1;
    m_pathPos = 0;
}

void CCrapsClientView::DiceRest(long die, long* x, long* y) const
{
    const bool inside = die == 0 || die == 1;
    *x = inside ? m_rest[die][0] : -1;
    *y = inside ? m_rest[die][1] : -1;
}

void CCrapsClientView::DrawRestingDie(long die)
{
    CScreenBase* screen = Screen();
    if (!screen || m_rest[die][0] < 0 || m_view < 0)
        return;
    // Keeps the strip column within the six faces; a 4 is cut three widths from the left.
    const long value = std::clamp(m_table.dice[die], 1L, 6L);
    const long w = m_data.tableDiceSize[2 * m_view];
    const long h = m_data.tableDiceSize[2 * m_view + 1];
    // The face stands centred on its rest place.
    screen->DrawBitmapPersistent(m_dice, m_data.tableDicePos[2 * m_view] + (value - 1) * w,
        m_data.tableDicePos[2 * m_view + 1], m_rest[die][0] - w / 2, m_rest[die][1] - h / 2, w, h, 1, 0);
}

long CCrapsClientView::ThrowStep(long advance)
{
    if (!advance) {
        DrawRestingDie(0);
        DrawRestingDie(1);
        return 1;
    }
    CScreenBase* screen = Screen();
    // Entry 0 is the time per frame, 1 and 2 the origin in the strip, 3 and 4 the frame size, 5
    // the number of frames and 6 the frames per row.
    const long* anim = m_data.diceAnim;
    const long w = anim[3];
    const long h = anim[4];
    const long rw = m_data.tableDiceSize[2 * std::max(0L, m_view)];
    const long rh = m_data.tableDiceSize[2 * std::max(0L, m_view) + 1];
    for (long die = 0; die < 2; ++die) {
        const double* p = PathPoint(die, m_pathPos);
        // Also guards the code further down, which indexes by throwStyle without another check.
        if (!p)
            return 1;
        const double* next = m_pathPos + 1 < kJzPathPoints ? PathPoint(die, m_pathPos + 1) : nullptr;
        long x = 0;
        long y = 0;
        Project(p[0], p[1], p[2], &x, &y);
        // Still in flight as long as a real point follows; otherwise a real point is the landing
        // place.
        if (next && next[1] != -1) {
            std::copy(p, p + 3, m_last[die]);
            long sx = 0;
            long sy = 0;
            // The same point at height 0 gives the shadow's place on the screen.
            Project(p[0], 0.0, p[2], &sx, &sy);
            // The shadow's place loses the dice of the last throw.
            const CRect under(sx - w / 2, sy - h / 2, sx - w / 2 + std::max(w, rw), sy - h / 2 + std::max(h, rh));
            DrawLayout(&under, true, false);
            if (screen) {
                // Frames fill rows: with 8 per row, frame 10 is column 2 of row 1.
                const long fx = anim[1] + (m_frame % anim[6]) * w;
                const long fy = anim[2] + (m_frame / anim[6]) * h;
                const long shx = m_data.diceAnimShadow[0] + (m_frame % anim[6]) * w;
                const long shy = m_data.diceAnimShadow[1] + (m_frame / anim[6]) * h;
                // The shadow goes first, so the die covers it where they overlap.
                screen->DrawBitmapScreen(m_dice, shx, shy, sx - w / 2, sy - h / 2, w, h, 1, 0);
                screen->DrawBitmapScreen(m_dice, fx, fy, x - w / 2, y - h / 2, w, h, 1, 0);
            }
        } else if (p[1] != -1) {
            // The rest place must be stored before the drawing below, which reads it from m_rest.
            m_rest[die][0] = x;
            m_rest[die][1] = y;
            std::copy(p, p + 3, m_last[die]);
            DrawRestingDie(die);
            const CRect at(x - rw / 2, y - rh / 2, x + rw / 2 + 1, y + rh / 2 + 1);
            DrawLayout(&at, true, true);
        }
    }
    const unsigned long now = xGetTime();
    // Tumbling follows the clock, while the way along the path follows the passes.
    if (xTimeDiff(m_frameTime, now) > static_cast<unsigned long>(std::max(0L, anim[0]))) {
        m_frame = (m_frame + 1) % anim[5];
        m_frameTime = now;
    }
    const double* a = PathPoint(0, m_pathPos);
    const double* b = PathPoint(1, m_pathPos);
    // The throw is over only when both dice are past their ends; the one that lands first waits
    // for the other.
    if (a && b && a[1] == -1 && b[1] == -1)
        return 1;
    // m_advance gathers fractions of a point: at a speed of 0.5 the dice move on every second
    // pass. One pass moves one point at most, and a surplus is carried over.
    if (m_advance >= 1 && m_pathPos + 1 < kJzPathPoints) {
        ++m_pathPos;
        m_advance -= 1;
        for (long die = 0; die < 2; ++die) {
            const long style = m_table.throwStyle;
            const long count = m_data.pathCount[style];
            const long path = ((m_table.dicePaths[die] % count) + count) % count;
            const long* marks = &m_data.pathSounds[style][static_cast<size_t>(2 * kJzPathSoundMarks * path)];
            // Marks are pairs of path position and sound. Tested only right after a move, so a
            // sound does not repeat while the dice stay on the same point.
            for (long k = 0; k < kJzPathSoundMarks; ++k)
                if (marks[2 * k] == m_pathPos)
                    m_table.PlayPathSound(marks[2 * k + 1]);
        }
    }
    m_advance += m_data.pathSpeed[m_table.throwStyle];
    return 0;
}
