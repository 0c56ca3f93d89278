/*
 * Keeps the roulette window in step with the table: it loads the script, the windows, the panel
 * and the pictures, then draws into the screen's persistent picture. Pass drives each frame: it
 * refreshes the controls, advances a sliding handout, and then either redraws the whole cloth
 * through Draw or, when nothing but the wheel and the ball moved, repairs their square through
 * StepWheel. The choice rests on m_dirty and on the wheel frame and ball point last drawn, which
 * the drawing methods record. Init has to succeed before the window can show anything, and Exit
 * undoes it in an order that follows who borrows from whom. The free functions at the top hold the
 * wheel's geometry and the reading of the script's numbers.
 */
#include "CRouletteClientView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CFrenchRouletteClientTable.h"
#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteLayoutMap.h"
#include "CRouletteWheelMotion.h"
#include "common/game/xScriptItems.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CSeatIcons.h"
#include "common/table/panel/CChipStack.h"
#include "common/table/panel/CPanel.h"
#include "corekit/CRect.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CProgress.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xControlState.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/gui/xWindowAt.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "xRouletteChips.h"
#include "xRouletteResult.h"

namespace {

constexpr const char* kChipPicture = "pics/chips/stack_small.bmp";
constexpr const char* kBallPicture = "pics/roulette/ball.bmp";
constexpr const char* kDollyPicture = "pics/roulette/dolly.bmp";
constexpr const char* kDigitsPicture = "pics/roulette/digits.bmp";
constexpr long kChipWidth = 30;
// A count of rounds and a time (ms, a day at most) a script may set.
constexpr long kMostRoundsBeforeMsg = 100000;
constexpr long kLongestCashierMsgTime = 86400000;
// A chip of the panel is worth at most this.
constexpr unsigned long kLargestChip = 1000000;
constexpr long kChipHeight = 13;
// The croupier's place, behind the layout's name, and the frames of a
// handout's slide to a seat's win text.
constexpr long kDealerX = 516;
constexpr long kDealerY = 170;
constexpr long kHandoutFrames = 18;
// The dolly's foot stands on the top of the stack.
constexpr long kDollyOffsetX = 10;
constexpr long kDollyOffsetY = 24;
// The rings of the wheel picture (from its centre) that show a number.
constexpr double kRingInside = 62;
constexpr double kRingOutside = 96;
// The falling ball's last turn round the bowl, in degrees.
constexpr double kFallSweep = 270;

constexpr double kPi = 3.14159265358979323846;
// Rows of the wheel's square compared at once: the columns that changed in
// each band make one rectangle, so a wheel step copies and shows about the
// turning rings in a few rectangles rather than the whole square.
constexpr long kBandRows = 24;

// The % operator keeps the sign of the value, so a second step brings negatives back into 0 to by
// - 1: Wrap(-3, 37) is (-3 + 37) % 37 = 34. The divisor must be positive.
long Wrap(long value, long by)
{
    return ((value % by) + by) % by;
}

// Gives null with the error set when the file does not load, so the caller has to test the result.
std::unique_ptr<CBitmap> LoadPicture(const char* path)
{
    auto picture = std::make_unique<CBitmap>();
    if (!picture->Load(path, 0)) {
        xErrorf("CRouletteClientTable::ClientLoadBitmaps: the picture %s does not load", path);
        return nullptr;
    }
    // Converting once here spares a conversion at each draw. Without an active screen the picture
    // keeps the format it was loaded in.
    if (glb && glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(picture.get(), 1);
    return picture;
}

// The rectangles of the wheel's square (right and bottom inside) where two
// looks of one format differ, a band of rows each.
std::vector<CRect> ChangedBands(const CBitmap& from, const CBitmap& to)
{
    // Both pictures must be at least kWqWheelSize square and share one pixel format, since the
    // pixel size is taken from the first alone and the bytes are compared raw.
    std::vector<CRect> bands;
    const long bytes = from.bytesPerPixel;
    const auto same = [&](const uint8_t* a, const uint8_t* b, long x) {
        return std::memcmp(a + x * bytes, b + x * bytes, static_cast<size_t>(bytes)) == 0;
    };
    // With 240 rows and bands of 24 there are ten bands, so at most ten rectangles come out.
    for (long top = 0; top < kWqWheelSize; top += kBandRows) {
        const long bottom = std::min(top + kBandRows, kWqWheelSize) - 1;
        // An empty span: left starts beyond the last column and right before the first, so the
        // first differing row sets both, and a band without differences is recognised by right <
        // left.
        long left = kWqWheelSize;
        long right = -1;
        for (long y = top; y <= bottom; ++y) {
            const uint8_t* a = from.data + y * from.pitch;
            const uint8_t* b = to.data + y * to.pitch;
            // Most of the saving is here: an equal row costs one comparison and cannot widen the
            // span.
            if (std::memcmp(a, b, static_cast<size_t>(kWqWheelSize * bytes)) == 0)
                continue;
            // The scan from the left stops at the left edge already found, and the one below at
            // the right edge, because pixels inside the span cannot widen it.
            long first = 0;
            while (first < left && same(a, b, first))
                ++first;
            long last = kWqWheelSize - 1;
            while (last > right && same(a, b, last))
                --last;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        if (right >= left)
            bands.emplace_back(left, top, right, bottom);
    }
    return bands;
}

} // namespace

// The French table has its own cloth but shares the wheel with the European one; a variant that is
// neither American nor French gets the European pair.
TWqPictures xWqPictures(EWqVariant variant)
{
    if (variant == EWqVariant::American)
        return { "pics/roulette/table_american.jpg", "pics/roulette/wheel_american.bmp" };
    if (variant == EWqVariant::French)
        return { "pics/roulette/table_french.jpg", "pics/roulette/wheel_european.bmp" };
    return { "pics/roulette/table_european.jpg", "pics/roulette/wheel_european.bmp" };
}

void xWqBallPoint(
    const CRouletteWheelMotion& motion, long pockets, long spinFrames, const long* dropFrames, double* x, double* y)
{
    // Degrees from one pocket to the next, about 9.73 on a wheel of 37. Angles here count
    // clockwise from straight up.
    const double step = 360.0 / static_cast<double>(pockets);
    const long direction = motion.Direction() == 1 ? 1 : 0;
    // The ball runs against the wheel: anticlockwise while the wheel turns
    // clockwise (direction 0).
    const double against = direction == 0 ? -1.0 : 1.0;
    double angle = 0;
    double radius = kWqPocketRadius;
    const long frame = motion.PlacedFrame();
    // The motion's phase may already be Pocket while the frame placed last still belongs to the
    // rim or the fall. The ball is drawn in the pocket only once a pocket frame was placed, or
    // when no frame was placed at all (a negative one), so that it does not jump ahead.
    if (motion.Phase() == EWqBallPhase::Pocket && (frame < 0 || motion.PlacedPhase() == EWqBallPhase::Pocket)) {
        angle = static_cast<double>(motion.BallSlot()) * step;
    } else if (motion.PlacedPhase() == EWqBallPhase::Rim || frame < 0) {
        // One full circle takes spinFrames frames, starting straight up; spinFrames must not be 0.
        // In direction 0 a quarter of them gives -90 degrees, which is the left side of the bowl.
        angle = against * 360.0 * static_cast<double>(std::max(0L, frame)) / static_cast<double>(spinFrames);
        radius = kWqTrackRadius;
    } else {
        // At least one frame, as the next line divides by it.
        const long drop = std::max(1L, dropFrames[direction]);
        // Counting from frame + 1 makes the last falling frame (drop - 1) reach t = 1, which is
        // exactly the landing angle on the pocket radius. With 10 frames, frame 4 gives t = 0.5: a
        // radius of 104 - 32 * 0.5 = 88 and 135 degrees still to run.
        const double t = static_cast<double>(frame + 1) / static_cast<double>(drop);
        // The slot where the fall ends depends on the direction: it is one lower when the wheel
        // runs the other way.
        const double landing = static_cast<double>(direction == 0 ? kWqLandingSlot : kWqLandingSlot - 1) * step;
        angle = landing - against * (1.0 - t) * kFallSweep;
        radius = kWqTrackRadius - (kWqTrackRadius - kWqPocketRadius) * t;
    }
    // The angle runs clockwise from the top while y grows downward on the screen, hence the sine
    // for x and the subtracted cosine for y.
    const double radians = angle * kPi / 180.0;
    *x = kWqWheelCentreX + radius * std::sin(radians);
    *y = kWqWheelCentreY - radius * std::cos(radians);
}

// The reverse of the wheel picture's layout: the point gives an angle, the angle a slot, and the
// slot less the wheel's turn gives the index into the wheel's order.
long xWqNumberAt(EWqVariant variant, long wheelFrame, double x, double y)
{
    const double dx = x - kWqWheelCentreX;
    const double dy = y - kWqWheelCentreY;
    const double radius = std::hypot(dx, dy);
    if (radius < kRingInside || radius > kRingOutside)
        return -1;
    const long pockets = variant == EWqVariant::American ? kWqAmericanPockets : kWqEuropeanPockets;
    // With the arguments in this order the angle starts straight up and grows clockwise: a point
    // directly to the right has dx > 0 and dy = 0 and gives 90 degrees. The left half comes out
    // negative and is lifted by 360.
    double angle = std::atan2(dx, -dy) * 180.0 / kPi;
    if (angle < 0)
        angle += 360.0;
    // A slot is centred on its angle, so the nearest one is taken. Rounding may reach the pocket
    // count itself: 358 degrees on 37 pockets is 36.8, rounds to 37 and wraps to slot 0.
    const long slot = Wrap(std::lround(angle * static_cast<double>(pockets) / 360.0), pockets);
    // Pocket index i stands in slot i + wheelFrame, so the frame is taken off again: slot 2 on
    // frame 5 of a 37-pocket wheel is index Wrap(-3, 37) = 34.
    return xWqWheelOrder(variant)[Wrap(slot - wheelFrame, pockets)];
}

CRouletteClientView::CRouletteClientView(CRouletteClientTable& table)
    : m_table(table)
{
}

CRouletteClientView::~CRouletteClientView()
{
    // Exit tests or resets each pointer, so it does no harm when it has already run.
    Exit();
}

// The items are written straight into data and their ranges checked afterwards, so after a 0 the
// structure may hold refused numbers and must not be used.
long xWqReadScriptData(CResData& script, TWqScriptData* data)
{
    using K = EScriptItem;
    static const char* const kWho = "CRouletteClientTable::ClientGetParams:";
    if (!script.EnterDataChunk())
        return xErrorf("%s", "Couldn't find datachunk in res script");
    const TScriptItem items[] = {
        { "PANEL_ANIMFRAMES", K::Long, 1, &data->panelFrames, "Couldn't get panel anim frames" },
        { "WINWAITTIME", K::Long, 1, &data->winWait, "Couldn't get win wait time" },
        { "SAYWAITTIME", K::Long, 1, &data->sayWait, "Couldn't get say wait time" },
        { "SPINSTARTTIME", K::Long, 1, &data->spinStart, "Couldn't get start spin time" },
        { "PLAYERICONS_WIDTH", K::Long, 1, &data->iconWidth, "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", K::Long, 1, &data->iconHeight, "Couldn't find picture height" },
        { "PLAYERICONS_MALE", K::Long, 1, &data->iconsMale, "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", K::Long, 1, &data->iconsFemale, "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", K::Long, 1, &data->iconsOther, "Couldn't find picture number of other pictures" },
        { "SHOWOTHERUSERSCASH", K::Bool, 1, &data->showOtherUsersCash, nullptr, true },
        { "MAXROUNDSBEFOREMSG", K::Long, 1, &data->maxRoundsBeforeMsg, nullptr, true },
        { "CASHIERMSGTIME", K::Long, 1, &data->cashierMsgTime, nullptr, true },
        { "CHIP_VALUES", K::ULongArray, 6, data->chipValues, nullptr, true },
    };
    if (!xReadScriptItems(script, items, static_cast<long>(std::size(items)), kWho))
        return 0;
    if (!script.ExitDataChunk())
        return xErrorf("%s", "Couldn't exit data chunk");
    // Times are whole passes of at most a minute; sizes and counts small.
    const auto time = [](long ms) { return ms >= 0 && ms <= 60000; };
    const auto count = [](long n) { return n >= 0 && n <= 64; };
    // These limits protect later code that takes the numbers unchecked. The panel needs at least
    // one frame and an icon at least one pixel; -1 passes for the last two settings because it
    // stands for the table's own value. The sixth chip entry is a choice from 1 to 5, not a worth,
    // and so has its own test.
    if (!time(data->winWait) || !time(data->sayWait) || !time(data->spinStart) || data->panelFrames < 1
        || data->panelFrames > 100 || data->iconWidth < 1 || data->iconWidth > 200 || data->iconHeight < 1
        || data->iconHeight > 200 || !count(data->iconsMale) || !count(data->iconsFemale) || !count(data->iconsOther)
        || data->maxRoundsBeforeMsg < -1 || data->maxRoundsBeforeMsg > kMostRoundsBeforeMsg || data->cashierMsgTime < -1
        || data->cashierMsgTime > kLongestCashierMsgTime
        || !std::all_of(
            data->chipValues, data->chipValues + 5, [](unsigned long v) { return v >= 1 && v <= kLargestChip; })
        || data->chipValues[5] < 1 || data->chipValues[5] > 5)
        return xErrorf("%s a number of the \"Data\" chunk is out of its range", kWho);
    return 1;
}

void CRouletteClientView::Callback(long event, long, long control, long, void* view)
{
    // The view pointer is the one handed over when the windows were created; the events go on to
    // the table, which decides what they mean.
    if (view)
        static_cast<CRouletteClientView*>(view)->m_table.OnGuiEvent(event, control);
}

// Each step uses what the steps before it made: the script feeds the data, the windows and the
// texts, and the icons need the table window. Call it on a new view or after Exit, because the raw
// pointers are overwritten. Most failures return at once and leave what was already made to Exit.
long CRouletteClientView::Init()
{
    static const char* const kWho = "CRouletteClientTable::ClientGUIInit:";
    m_script = new CResData;
    if (!m_script->Load(m_table.GetMainScript()))
        return xErrorf("%s Couldn't load res", kWho);
    if (!xWqReadScriptData(*m_script, &m_data))
        return 0;
    m_dialog = new CDialog;
    if (!m_dialog->Create(m_script, kWqWindowTable, Callback, 0, this))
        return xErrorf("%s Couldn't create dlg.", kWho);
    CPanel* panel = m_table.panel;
    m_notice = new CDialog;
    if (!panel
        || !panel->Init(m_script, &m_table, m_data.panelFrames, Callback, { { kWqWindowNotice, m_notice } }, this))
        return xErrorf("%s", "CRouletteClientTable::ClientInit: failed to init panel!");
    const unsigned long* chips = m_data.chipValues;
    // The range check in xWqReadScriptData keeps each chip at a million or less, so the casts to
    // long lose nothing.
    panel->SetChipValues(static_cast<long>(chips[0]), static_cast<long>(chips[1]), static_cast<long>(chips[2]),
        static_cast<long>(chips[3]), static_cast<long>(chips[4]));
    panel->SetCurrentChip(static_cast<long>(chips[5]));
    // The notice waits below the screen.
    m_notice->SetPos(250, 600);
    // A text the script lacks leaves the table's own wording in place.
    for (auto [id, text] : { std::pair { 10208L, &m_table.noticeBefore }, std::pair { 10209L, &m_table.noticeAfter },
             std::pair { 10212L, &m_table.noticeAfterOne } })
        if (const char* found = m_script->GetResString(id, nullptr))
            *text = found;
    // The dealer's words for a refused chip: the texts live with the script.
    for (long message = 0; message < 6; ++message) {
        // Two texts belong to each message, side by side: message 3 fills slot 6 from string 10204
        // and slot 7 from string 10218. Slot 12, after the loop, has a single text.
        m_table.limits.SetText(2 * message, m_script->GetResString(10201 + message, nullptr));
        m_table.limits.SetText(2 * message + 1, m_script->GetResString(10215 + message, nullptr));
    }
    m_table.limits.SetText(12, m_script->GetResString(10207, nullptr));
    const TSeatIconStrip strip = xSeatIconStrip(m_script->GetResString(10400, nullptr), m_data);
    m_icons = std::make_unique<CSeatIcons>();
    if (!m_icons->Init(m_dialog, kWqSeats,
            { kWqCtrlBubble, kWqCtrlIcon, kWqCtrlTag, kWqCtrlName, kWqCtrlCash, kWqCtrlJoin }, strip)) {
        // A negative seat means that the icon strip itself failed, not the controls of one seat.
        if (m_icons->FailedSeat() < 0)
            return xErrorf("%s Couldn't load the player icons", kWho);
        return xErrorf("%s the icons of seat %ld", kWho, m_icons->FailedSeat());
    }
    // The window shows the table as it stands from the start (no old bet
    // before the player has a seat and a previous round).
    UpdateTexts();
    // The samples sound only where the host lent its sound system.
    if (m_table.musicObj) {
        m_samples = std::make_unique<CSampleContainer>(110);
        // A sample without a file name in the script is skipped but keeps its number, so the
        // others still answer to the numbers the table plays them by.
        for (long sample = 0; sample < m_table.GetSampleCount(); ++sample)
            if (const char* file = m_script->GetResString(10000 + sample, nullptr))
                m_samples->Load(static_cast<unsigned long>(sample), file);
    }
    return InitPictures();
}

// All six pictures or none: the drawing methods use them without asking whether one is missing.
long CRouletteClientView::InitPictures()
{
    const TWqPictures pictures = xWqPictures(m_table.Variant().variant);
    m_tablePicture = LoadPicture(pictures.table);
    m_wheel = LoadPicture(pictures.wheel);
    m_ball = LoadPicture(kBallPicture);
    m_chips = LoadPicture(kChipPicture);
    m_dolly = LoadPicture(kDollyPicture);
    m_digits = LoadPicture(kDigitsPicture);
    if (!m_tablePicture || !m_wheel || !m_ball || !m_chips || !m_dolly || !m_digits) {
        // This takes down more than the pictures: when called from Init, the windows, the icons
        // and the script go as well.
        Exit();
        return 0;
    }
    m_handout = std::make_unique<CChipStack>();
    // The stack gets a bare pointer to the chip picture, which stays owned here and has to outlive
    // the stack.
    m_handout->SetChipBitmap(m_chips.get());
    m_handout->SetDimension(kChipWidth, kChipHeight);
    m_handout->SetSpeed(kHandoutFrames);
    m_handout->Init();
    // Forces the next Pass on a shown table to draw the whole of it with the new pictures.
    m_dirty = true;
    return 1;
}

void CRouletteClientView::StartHandout(long seat, double amount)
{
    // Whole chips move; cents stay in the seat's cash text.
    const double whole = std::floor(amount);
    // Written as a negated comparison so that an amount that is not a number is refused too. A win
    // of 0.75 rounds down to 0 and starts no slide.
    if (!m_handout || !m_shown || seat < 0 || seat >= kWqSeats || !(whole >= 1))
        return;
    // The seats stand 118 pixels apart: seat 2 gives 300 + 236 + 40 = 576.
    const long toX = 300 + 118 * seat + 40;
    const long toY = 100;
    // When InitMove answers 0 there is nothing to wait for and HandoutDone stays true.
    m_handoutMoving = m_handout->InitMove(0, whole, kDealerX, kDealerY, toX, toY) != 0;
}

// Borrowers go before what they borrow: the handout before the chip picture, the icons before the
// table window, the windows before the script they were created from. Pointers are cleared, so
// Init may follow.
void CRouletteClientView::Exit()
{
    m_handoutMoving = false;
    m_handout.reset();
    m_speaking = false;
    m_samples.reset();
    m_icons.reset();
    for (CDialog** dialog : { &m_dialog, &m_notice }) {
        if (*dialog) {
            (*dialog)->Destroy();
            delete *dialog;
            *dialog = nullptr;
        }
    }
    // A new notice window starts below the screen, and the flag has to agree with that or
    // UpdateNotice would miss the first change.
    m_noticeUp = false;
    // The limits' texts come from the script's strings, so they are taken back before the script
    // is deleted.
    for (long text = 0; text < kWqLimitTexts; ++text)
        m_table.limits.SetText(text, nullptr);
    delete m_script;
    m_script = nullptr;
    m_digits.reset();
    m_dolly.reset();
    m_chips.reset();
    m_ball.reset();
    m_wheelLooks.clear();
    m_wheel.reset();
    m_tablePicture.reset();
}

void CRouletteClientView::Show(bool shown)
{
    m_shown = shown;
    // Whatever changed while the table was hidden was not drawn, so the next Pass draws
    // everything.
    m_dirty = true;
    // Nothing of the table shows before the table does: while a new
    // table's options are chosen its window would otherwise draw the
    // controls that change (the call-bet buttons, the round meter) over
    // the join table; the panel would stand there with buttons that answer
    // nothing yet.
    if (m_dialog && m_table.panel)
        m_table.panel->ShowWithTable({ m_dialog }, shown);
}

long CRouletteClientView::Pass()
{
    // A hidden table stands still: its texts are not refreshed and a handout under way does not
    // advance.
    if (!m_shown)
        return 1;
    UpdateTexts();
    const CRouletteWheelMotion& motion = *m_table.wheel;
    double x = 0;
    double y = 0;
    // The same call with the same arguments as in DrawBall, which is why the exact comparison of
    // doubles further down works: an unmoved ball gives identical numbers.
    xWqBallPoint(motion, m_table.GetPocketCount(), m_table.GetSpinFrameCount(), m_table.Variant().dropFrames, &x, &y);
    if (m_handoutMoving) {
        // Move sets the flag only once the pile has landed.
        long done = 0;
        m_handout->Move(&done);
        m_handoutMoving = done == 0;
    }
    // A full redraw covers the wheel and the ball as well, so the step below is not needed after
    // it.
    if (m_dirty)
        return Draw();
    if (motion.WheelFrame() == m_drawnWheel && x == m_drawnBall[0] && y == m_drawnBall[1])
        return 1;
    // Without a screen the recorded frame and ball point stay as they were, so the movement is
    // still noticed on a later pass.
    if (glb && glb->activeScreen && m_tablePicture)
        StepWheel();
    return 1;
}

long CRouletteClientView::Draw()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    // m_dirty stays set here, so the drawing is put off until there is a screen and not lost.
    if (!screen || !m_tablePicture)
        return 1;
    // The panel's windows stand below the table: their ground stays.
    screen->DrawBitmapPersistent(m_tablePicture.get(), 0, 0, 0, 0, kWqTableWidth, kWqTableBottom, 0, 0);
    // The order is that of the layers: the wheel on the cloth, then the lit fields, then the
    // chips. DrawHover changes pixels already in the layer, so after DrawChips it would lighten
    // the chips too.
    DrawWheel();
    DrawHover();
    DrawChips();
    DrawHistory();
    // The area's right and bottom edges are inside it, hence the - 1.
    screen->AddClearAreaPersistent(0, 0, kWqTableWidth - 1, kWqTableBottom - 1);
    m_dirty = false;
    return 1;
}

void CRouletteClientView::DrawWheel()
{
    CScreenBase* screen = glb->activeScreen;
    const CRouletteWheelMotion& motion = *m_table.wheel;
    const long frame = motion.WheelFrame();
    // The frames lie eight to a row: frame 11 is column 3 of row 1, so its source starts at 720,
    // 240.
    screen->DrawBitmapPersistent(m_wheel.get(), (frame % kWqWheelFramesPerRow) * kWqWheelSize,
        (frame / kWqWheelFramesPerRow) * kWqWheelSize, kWqWheelLeft, kWqWheelTop, kWqWheelSize, kWqWheelSize, 1, 0);
    m_drawnWheel = frame;
    DrawBall();
}

void CRouletteClientView::DrawBall()
{
    double x = 0;
    double y = 0;
    xWqBallPoint(
        *m_table.wheel, m_table.GetPocketCount(), m_table.GetSpinFrameCount(), m_table.Variant().dropFrames, &x, &y);
    // Kept unrounded for the comparison in Pass; StepWheel rounds them in the same way as the
    // drawing below to find the pixels the ball covered.
    m_drawnBall[0] = x;
    m_drawnBall[1] = y;
    // The motion gives the ball's centre and the picture is placed by its corner, so a centre at x
    // = 135 puts the left edge at 130.
    glb->activeScreen->DrawBitmapPersistent(
        m_ball.get(), 0, 0, std::lround(x) - kWqBallSize / 2, std::lround(y) - kWqBallSize / 2, -1, -1, 1, 0);
}

void CRouletteClientView::StepWheel()
{
    // Only the wheel and the ball moved: no chip or text of the layout
    // reaches into their square, which alone is drawn again.
    CScreenBase* screen = glb->activeScreen;
    const long frame = m_table.wheel->WheelFrame();
    // The drawn frame is asked for first. If the screen's format changed, that call empties the
    // store, and the second call finds matching looks and cannot free the one held here.
    CBitmap* drawn = m_drawnWheel >= 0 ? WheelLook(m_drawnWheel) : nullptr;
    CBitmap* look = drawn ? WheelLook(frame) : nullptr;
    // Without both looks there is nothing to compare, so the cloth under the whole square is put
    // back, which also wipes the old ball, and the wheel and ball are drawn over it.
    if (!look) {
        screen->DrawBitmapPersistent(m_tablePicture.get(), kWqWheelLeft, kWqWheelTop, kWqWheelLeft, kWqWheelTop,
            kWqWheelSize, kWqWheelSize, 0, 0);
        DrawWheel();
        return;
    }
    // If the wheel stood still and the ball alone moved, the list holds just the ball's old place.
    std::vector<CRect> areas;
    if (frame != m_drawnWheel)
        areas = ChangedBands(*drawn, *look);
    // Where the ball lay, the wheel as it stands now.
    const long ballLeft = std::lround(m_drawnBall[0]) - kWqBallSize / 2 - kWqWheelLeft;
    const long ballTop = std::lround(m_drawnBall[1]) - kWqBallSize / 2 - kWqWheelTop;
    // The ball is drawn at its picture's full size, so its width and height are used here. Edges
    // are relative to the wheel's square and inside the area.
    const long ballRight = std::min(ballLeft + static_cast<long>(m_ball->width), kWqWheelSize) - 1;
    const long ballBottom = std::min(ballTop + static_cast<long>(m_ball->height), kWqWheelSize) - 1;
    // Cut to the square, as the look has no pixels beyond it: a left edge of -3 with a ball 10
    // wide leaves columns 0 to 6.
    if (ballRight >= 0 && ballBottom >= 0 && ballLeft < kWqWheelSize && ballTop < kWqWheelSize)
        areas.emplace_back(std::max(0L, ballLeft), std::max(0L, ballTop), ballRight, ballBottom);
    for (const CRect& area : areas)
        screen->DrawBitmapPersistent(look, area.left, area.top, kWqWheelLeft + area.left, kWqWheelTop + area.top,
            static_cast<long>(area.right) - area.left + 1, static_cast<long>(area.bottom) - area.top + 1, 0, 0);
    // Recorded after the old ball's place was worked out; DrawBall then overwrites the old point
    // and puts the ball over the restored wheel.
    m_drawnWheel = frame;
    DrawBall();
}

CBitmap* CRouletteClientView::WheelLook(long frame)
{
    // The looks are made in the persistent layer's own format, so that they can be compared byte
    // by byte and copied without conversion.
    CBitmap* layer = glb && glb->activeScreen ? glb->activeScreen->m_persistent : nullptr;
    const long pockets = m_table.GetPocketCount();
    if (!layer || !layer->data || layer->kind != kBitmapDirect || (layer->depth != 16 && layer->depth != 24) || !m_wheel
        || !m_tablePicture || frame < 0 || frame >= pockets)
        return nullptr;
    // One place for each pocket, as the wheel has as many frames as pockets. At 24 bits a look
    // takes about 240 * 240 * 3 = 172800 bytes, so a wheel of 37 comes to some 6.4 million once
    // all were shown.
    m_wheelLooks.resize(static_cast<size_t>(pockets));
    std::unique_ptr<CBitmap>& look = m_wheelLooks[static_cast<size_t>(frame)];
    // A layer of another format (the mode changed) makes every look again.
    if (look
        && (look->depth != layer->depth || look->redShift != layer->redShift || look->greenShift != layer->greenShift
            || look->blueShift != layer->blueShift || look->redBits != layer->redBits
            || look->greenBits != layer->greenBits || look->blueBits != layer->blueBits)) {
        // This clears the place that `look` refers to as well, so the code goes on to make it
        // anew.
        for (std::unique_ptr<CBitmap>& old : m_wheelLooks)
            old.reset();
    }
    if (look)
        return look.get();
    // Built aside and stored when complete: if the bitmap cannot be created the place stays empty
    // and a later call tries again.
    auto made = std::make_unique<CBitmap>();
    if (!made->CreateRGB(kWqWheelSize, kWqWheelSize, layer->depth, layer->redBits, layer->greenBits, layer->blueBits,
            layer->redShift, layer->greenShift, layer->blueShift, 0))
        return nullptr;
    // As the layer takes them: the cloth, then the wheel over it.
    made->Blt(m_tablePicture.get(), kWqWheelLeft, kWqWheelTop, 0, 0, kWqWheelSize, kWqWheelSize, 0, 1, 0);
    made->Blt(m_wheel.get(), (frame % kWqWheelFramesPerRow) * kWqWheelSize,
        (frame / kWqWheelFramesPerRow) * kWqWheelSize, 0, 0, kWqWheelSize, kWqWheelSize, 1, 1, 0);
    look = std::move(made);
    return look.get();
}

void CRouletteClientView::DrawChips()
{
    CScreenBase* screen = glb->activeScreen;
    const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(m_table.Variant().variant);
    const long own = m_table.OwnSeat();
    const bool wins = m_table.showWins != 0;
    // The dolly stands on the winning number once the wins are shown.
    const long marked = wins && m_table.markerDue && m_table.winningNumber >= 0
        ? m_table.GetStraightPosition(m_table.winningNumber)
        : 0;
    // Positions are drawn in the map's order, not by number, because where two stacks overlap the
    // later one covers the earlier.
    const long* order = map.DrawingOrder();
    for (long i = 0; i < map.Count(); ++i) {
        const long position = order[i];
        long footX = 0;
        long footY = 0;
        if (!map.ChipFoot(position, &footX, &footY))
            continue;
        double stakes[kWqSeats] = {};
        bool any = false;
        for (long seat = 0; seat < kWqSeats; ++seat) {
            const TWqClientSeat& record = m_table.seats.Seat(seat);
            // Before the wins are shown a seat's stack is its bet; afterwards it is its win at
            // this position, and a seat already paid out has none left on the cloth.
            stakes[seat] = !wins ? record.bets[position] : m_table.winsPaid[seat] ? 0 : record.winTable[position];
            // An amount below 1 does not make a stack: a position holding 0.5 from a single seat
            // is passed over.
            any = any || stakes[seat] >= 1;
        }
        // The winning number goes on even without chips, so that the dolly can stand on the bare
        // field.
        if (!any && position != marked)
            continue;
        long markerX = 0;
        long markerY = 0;
        const std::vector<TWqChip> chips = xWqStackChips(
            footX, footY, stakes, own, kChipWidth, kChipHeight, kDollyOffsetX, kDollyOffsetY, &markerX, &markerY);
        // The faces stand side by side with one pixel between them: face 2 starts at 2 * 31 = 62.
        for (const TWqChip& chip : chips)
            screen->DrawBitmapPersistent(
                m_chips.get(), chip.face * (kChipWidth + 1), 0, chip.x, chip.y, kChipWidth, kChipHeight, 1, 0);
        if (position == marked)
            screen->DrawBitmapPersistent(m_dolly.get(), 0, 0, markerX, markerY, -1, -1, 1, 0);
    }
}

namespace {

// The rectangle of a direct-colour picture lightened toward white by
// percent, inside its edges.
void Lighten(CBitmap& layer, long left, long top, long width, long height, long percent)
{
    // Other layers have no colour channels to work on at these depths and are left as they are.
    if (!layer.data || layer.kind != kBitmapDirect || (layer.depth != 16 && layer.depth != 24 && layer.depth != 32))
        return;
    const long bytes = layer.depth / 8;
    const long right = std::min(left + width, static_cast<long>(layer.width));
    const long bottom = std::min(top + height, static_cast<long>(layer.height));
    // Moves a channel the given part of its way to full, so it cannot overflow: a 5-bit value of
    // 10 at 35 percent gains 21 * 35 / 100 = 7 and becomes 17, while 31 stays 31.
    const auto channel = [percent](uint32_t value, long bits) {
        const uint32_t most = (1u << bits) - 1u;
        return value + (most - value) * static_cast<uint32_t>(percent) / 100u;
    };
    for (long y = std::max(0L, top); y < bottom; ++y) {
        uint8_t* row = layer.data + y * layer.pitch;
        for (long x = std::max(0L, left); x < right; ++x) {
            // Starts at zero because a pixel of 2 or 3 bytes fills just part of it.
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * bytes, static_cast<size_t>(bytes));
            const uint32_t r = channel((pixel >> layer.redShift) & ((1u << layer.redBits) - 1u), layer.redBits);
            const uint32_t g = channel((pixel >> layer.greenShift) & ((1u << layer.greenBits) - 1u), layer.greenBits);
            const uint32_t b = channel((pixel >> layer.blueShift) & ((1u << layer.blueBits) - 1u), layer.blueBits);
            // Bits that belong to no channel are kept as they were.
            const uint32_t mask = (((1u << layer.redBits) - 1u) << layer.redShift)
                | (((1u << layer.greenBits) - 1u) << layer.greenShift)
                | (((1u << layer.blueBits) - 1u) << layer.blueShift);
            pixel = (pixel & ~mask) | (r << layer.redShift) | (g << layer.greenShift) | (b << layer.blueShift);
            std::memcpy(row + x * bytes, &pixel, static_cast<size_t>(bytes));
        }
    }
}

// How much a lit number's field is lightened, and the field's lines kept.
constexpr long kHoverPercent = 35;
// Taken off on each side, so a field 30 wide is lit over 26 pixels.
constexpr long kHoverInset = 2;

} // namespace

void CRouletteClientView::DrawHover()
{
    const long position = m_table.hoverPosition;
    CBitmap* layer = glb->activeScreen->m_persistent;
    // Nothing is lit without a position under the pointer, or once betting has ended or a spin is
    // showing, when no bet could be placed there.
    if (!position || !layer || m_table.betFinished || m_table.spinShowing)
        return;
    const CRouletteLayout& layout = CRouletteLayout::Of(m_table.Variant().variant);
    const CRouletteLayoutMap& map = CRouletteLayoutMap::Of(m_table.Variant().variant);
    // Each number is asked whether the position covers it, so an outside bet lights all the number
    // fields it pays on and a straight bet just one.
    for (long number = 0; number < layout.Pockets(); ++number) {
        long left = 0, top = 0, width = 0, height = 0;
        if (layout.Covers(position, number) && map.NumberField(number, &left, &top, &width, &height))
            Lighten(*layer, left + kHoverInset, top + kHoverInset, width - 2 * kHoverInset, height - 2 * kHoverInset,
                kHoverPercent);
    }
}

void CRouletteClientView::DrawHistory()
{
    CScreenBase* screen = glb->activeScreen;
    const unsigned long* entries = m_table.history.Entries();
    for (long row = 0; row < kWqHistoryLength; ++row) {
        TWqGlyph glyphs[2] = {};
        // An entry gives at most two glyphs; a count of 0 leaves its row bare.
        const long count = xWqHistoryGlyphs(entries[row], glyphs);
        for (long g = 0; g < count; ++g)
            screen->DrawBitmapPersistent(m_digits.get(), glyphs[g].x, glyphs[g].y,
                kWqHistoryLeft + glyphs[g].cell * kWqGlyphCell, kWqHistoryTop + row * kWqGlyphRow, kWqGlyphWidth,
                kWqGlyphHeight, 1, 0);
    }
}

long CRouletteClientView::PositionAt(long x, long y) const
{
    // A click on a window over the layout (the panel's options, a box) is
    // the window's.
    if (xWindowInFrontAt(m_dialog, x, y))
        return 0;
    return CRouletteLayoutMap::Of(m_table.Variant().variant).PositionAt(x, y);
}

void CRouletteClientView::UpdateNotice()
{
    const bool wanted = m_table.noticeShown != 0;
    // Acts on a change alone, so the slide is started once and not again at each pass.
    if (!m_notice || !m_table.panel || wanted == m_noticeUp)
        return;
    m_noticeUp = wanted;
    // The text is filled in as the notice rises; a text changed while it is up shows the next time
    // it rises.
    if (wanted) {
        char* buffer = m_notice->GetTextBuffer(kWqCtrlNoticeText, 0);
        const long size = m_notice->GetTextBufferSize(kWqCtrlNoticeText);
        if (buffer && size > 0) {
            // Cuts a text that is too long for the control and still ends it with a zero.
            std::snprintf(buffer, static_cast<size_t>(size), "%s", m_table.noticeText.c_str());
            m_notice->GetTextBuffer(kWqCtrlNoticeText, 1);
        }
    }
    m_table.panel->MoveWindow(m_notice, 250, wanted ? 220 : 600, 8);
}

// Runs at each pass of a shown table and once from Init, and copies the table's state into the
// controls without keeping any of its own beyond the notice's flag.
void CRouletteClientView::UpdateTexts()
{
    if (!m_dialog)
        return;
    UpdateNotice();
    if (m_icons)
        m_icons->Update(m_table);
    for (long seat = 0; seat < kWqSeats; ++seat) {
        // Without connections each seat counts as free, so names, cash and thinking bubbles stay
        // empty.
        const bool taken = m_table.playerConnection && m_table.playerConnection[seat]->playerId;
        const size_t at = static_cast<size_t>(seat);
        const std::string name = taken && at < m_table.slotNames.size() ? m_table.slotNames[at] : "";
        m_dialog->PutText(kWqCtrlName + seat, name.c_str());
        m_dialog->PutText(kWqCtrlCash + seat, taken ? m_table.cashTexts[seat].c_str() : "");
        m_dialog->PutText(kWqCtrlWin + seat, m_table.winTexts[seat].c_str());
        // A join button stands on free seats alone, and just while the table offers them.
        xShowControl(m_dialog, kWqCtrlJoin + seat, m_table.joinButtons && !taken);
        const bool thinking = taken && at < m_table.thinkFlags.size() && m_table.thinkFlags[at];
        xShowControl(m_dialog, kWqCtrlBubble + seat, thinking);
    }
    m_dialog->PutText(kWqCtrlResult, m_table.spinShowing ? m_table.resultText.c_str() : "");
    xShowControl(m_dialog, kWqCtrlOldBet, m_table.OldBetOffered());
    // The French table's call-bet buttons.
    for (long id : { kWqCtrlAnnounceButton, kWqCtrlNeighbourButton })
        xEnableControl(m_dialog, id, m_table.CallButtonsOffered());
    // A missing control, or one of another kind, gives null here and the meter is passed over.
    if (auto* meter = dynamic_cast<CProgress*>(m_dialog->GetCtrl(kWqCtrlMeter))) {
        // A range of 0 would leave the meter nothing to divide, so it becomes 1 with the value at
        // 0, which shows it empty.
        meter->SetRange(0, m_table.meterRange > 0 ? m_table.meterRange : 1);
        meter->SetValue(m_table.meterRange > 0 ? m_table.meterValue : 0);
    }
}

void CRouletteClientView::PlaySample(long sample, bool loop)
{
    // Without the host's sound no container was made, and playing or stopping does nothing.
    if (m_samples)
        m_samples->Play(static_cast<unsigned long>(sample), loop ? 1 : 0, 0);
}

void CRouletteClientView::StopSample(long sample)
{
    if (m_samples)
        m_samples->Stop(static_cast<unsigned long>(sample));
}

void CRouletteClientView::Speak(const std::vector<long>& samples)
{
    // The call is kept in a member because the container gets a bare pointer to the list and works
    // on through Speaking after this method has returned.
    m_call = samples;
    m_call.push_back(-1);
    // Without samples the flag stays down, so whoever waits for the call to end goes on at once.
    m_speaking = m_samples && m_samples->StartSequence(m_call.data());
}

bool CRouletteClientView::Speaking()
{
    // The question also drives the call: PlaySequence has to be called repeatedly for the sequence
    // to run, and its nonzero answer means the end. Ask regularly while a call sounds.
    if (m_speaking && m_samples && m_samples->PlaySequence())
        m_speaking = false;
    return m_speaking;
}

void CRouletteClientView::EnableSound(COptions* options)
{
    bool on = true;
    // If the option cannot be read the samples stay as they are.
    if (m_samples && options && options->GetBool(kOptionSoundOn, &on))
        m_samples->Enable(on ? 1 : 0);
}
