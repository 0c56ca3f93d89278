/*
 * Turns an amount of money into a pile of chips and draws, stamps or slides it. SplitAmount counts
 * the chips, CreateChipBitmap copies them from the sheet into a picture, and DrawAt puts the
 * stack's own picture on the screen. Draw, Stamp and InitMove all build into that one picture, so
 * a Draw in the middle of a move changes the pile that is moving. After InitMove, Move has to be
 * called once a frame until it reports the end. Chip values, sheet and size must be set before a
 * pile is built, as later changes do not reach a finished picture.
 */
#include "common/table/panel/CChipStack.h"

#include <algorithm>
#include <cmath>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"

namespace {

CScreenBase* Screen()
{
    return glb ? glb->activeScreen : nullptr;
}

} // namespace

CChipStack::CChipStack() = default;

CChipStack::~CChipStack()
{
    Exit();
}

long CChipStack::Init()
{
    if (!m_own)
        m_own = new CBitmap();
    return 1;
}

// Setting m_done and the height as well makes a later Move end at once instead of using the freed
// picture.
long CChipStack::Exit()
{
    delete m_own;
    m_own = nullptr;
    m_ownHeight = 0;
    m_done = 1;
    return 1;
}

long CChipStack::SetChipValues(long v1, long v2, long v3, long v4, long v5)
{
    const long values[kValues] = { v1, v2, v3, v4, v5 };
    std::copy(values, values + kValues, m_values);
    return 1;
}

void CChipStack::SetDimension(long chipWidth, long chipHeight)
{
    m_chipWidth = chipWidth;
    m_chipHeight = chipHeight;
}

// A bet of 75 gives 25, 30 gives 5, and 7.50 is cut to 7 and gives 1.
long CChipStack::ChipToTakeOff(double bet)
{
    if (!std::isfinite(bet) || bet < 1)
        return 0;
    const double whole = std::trunc(std::min(bet, 1e12));
    for (long chip : { 500L, 100L, 25L, 5L })
        if (whole >= chip && std::fmod(whole, static_cast<double>(chip)) == 0)
            return chip;
    return 1;
}

// With the default values 130.50 becomes one chip each of 100, 25 and 5, and the odd chip for the
// 50 cents.
long CChipStack::SplitAmount(double amount, long counts[kCounts]) const
{
    std::fill(counts, counts + kCounts, 0);
    if (!std::isfinite(amount) || amount < 0 || amount > 1e12)
        return xErrorf("CChipStack: no pile for the amount %g", amount);
    const double cents = std::round(amount * 100.0);
    // A double seldom holds cents exactly, so a difference is allowed that grows with the amount.
    if (std::fabs(cents - amount * 100.0) > 1e-6 * std::max(1.0, cents))
        return xErrorf("CChipStack: the amount %.6f is not a whole number of cents", amount);
    auto rest = static_cast<long long>(cents) / 100;
    const bool fraction = static_cast<long long>(cents) % 100 != 0;

    // Largest value first; equal values keep their order.
    long order[kValues] = { 0, 1, 2, 3, 4 };
    std::stable_sort(order, order + kValues, [this](long a, long b) { return m_values[a] > m_values[b]; });
    long long chips = 0;
    for (long i : order) {
        // Values of 0 or less stand for no chip, and dividing by them must be avoided.
        if (m_values[i] <= 0)
            continue;
        const long long n = rest / m_values[i];
        rest -= n * m_values[i];
        chips += n;
        // Checked before the count is narrowed to long. On this failure some counts are already
        // filled in, so the caller must not use them.
        if (chips > kMaxChips)
            return xErrorf("CChipStack: the amount %.2f needs more than %ld chips", amount, kMaxChips);
        counts[i] = static_cast<long>(n);
    }
    // The odd chip also stands for whole units that no value covers: with 5 as the smallest value,
    // 7 gives a 5 and the odd chip.
    if (fraction || rest > 0)
        counts[kValues] = 1;
    return 1;
}

long CChipStack::CreateChipBitmap(double amount, CBitmap* picture, long* height)
{
    long counts[kCounts];
    if (height)
        *height = 0;
    if (!SplitAmount(amount, counts))
        return 0;
    long total = 0;
    for (long c : counts)
        total += c;
    // Four chips of height 13 need 13 + 3 * 4 = 25 pixels. The bottom chip starts at y 12 and the
    // top one at y 3, so the upper 3 rows stay green.
    const long h = total ? m_chipHeight + kRise * total : 0;
    if (height)
        *height = h;
    // A height of 0 marks the own picture as empty; DrawAt and Move go by it.
    if (picture == m_own && !h)
        m_ownHeight = 0;
    if (!picture || !h)
        return 1;

    if (!picture->CreateRGB(m_chipWidth, h, 24, 8, 8, 8, 16, 8, 0, 0))
        return 0;
    const TRGBA green(0, 255, 0);
    picture->Fill(&green);
    if (CScreenBase* screen = Screen())
        screen->MakeScreenFormat(picture, 1);
    const bool own = picture == m_own;
    if (own) {
        std::fill(m_counts, m_counts + kCounts, 0);
        m_ownHeight = h;
    }
    if (!m_sheet)
        return 1;

    // From the bottom: the largest values first, the odd chip last.
    long order[kValues] = { 0, 1, 2, 3, 4 };
    std::stable_sort(order, order + kValues, [this](long a, long b) { return m_values[a] > m_values[b]; });
    long k = 0;
    auto put = [&](long sheetIndex) {
        // Chips go in from the bottom up, since each one overlaps the one below. On the sheet,
        // chip 3 of width 30 starts at 3 * 31 = 93.
        const long y = h - kRise * k - m_chipHeight;
        picture->Blt(m_sheet, sheetIndex * (m_chipWidth + 1), 0, 0, y, m_chipWidth, m_chipHeight, 1, 0, 0);
        ++k;
        if (own)
            ++m_counts[sheetIndex];
    };
    for (long i : order)
        for (long n = 0; n < counts[i]; ++n)
            put(i);
    if (counts[kValues])
        put(kValues);
    return 1;
}

long CChipStack::DrawAt(long x, long y, bool persistent)
{
    CScreenBase* screen = Screen();
    if (!screen || !m_own || !m_ownHeight)
        return 0;
    const long left = x - m_chipWidth / 2;
    // The pile's bottom edge lies half a chip below y: for y 100, chip height 13 and a pile of 25,
    // the top is 100 + 6 - 25 = 81.
    const long top = y + m_chipHeight / 2 - m_ownHeight;
    return persistent ? screen->DrawBitmapPersistent(m_own, 0, 0, left, top, -1, -1, 1, 0)
                      : screen->DrawBitmapScreen(m_own, 0, 0, left, top, -1, -1, 1, 0);
}

long CChipStack::Draw(double amount, long x, long y)
{
    if (amount == 0)
        return 1;
    Init();
    if (!CreateChipBitmap(amount, m_own, nullptr))
        return 0;
    return DrawAt(x, y, false);
}

long CChipStack::Stamp(double amount, long x, long y)
{
    if (amount == 0)
        return 1;
    Init();
    if (!CreateChipBitmap(amount, m_own, nullptr))
        return 0;
    return DrawAt(x, y, true);
}

long CChipStack::InitMove(long stampAtTarget, double amount, long fromX, long fromY, long toX, long toY)
{
    // Set first, so that an amount of 0 or a failure leaves no old move running.
    m_done = 1;
    if (amount == 0)
        return 1;
    Init();
    if (!CreateChipBitmap(amount, m_own, nullptr))
        return 0;
    m_targetX = toX;
    m_targetY = toY;
    m_stamp = stampAtTarget;
    m_fromX = fromX;
    m_fromY = fromY;
    // The move keeps its own number of steps; SetSpeed during a move counts from the next one.
    m_moveSteps = m_steps;
    m_stepX = static_cast<double>(toX - fromX) / static_cast<double>(m_moveSteps);
    m_stepY = static_cast<double>(toY - fromY) / static_cast<double>(m_moveSteps);
    m_frame = 0;
    PlaceMove();
    m_done = 0;
    return 1;
}

void CChipStack::PlaceMove()
{
    // From the start and the frame count rather than by adding steps up, so
    // that the pile stands exactly on its target at the last frame.
    const double f = static_cast<double>(m_frame) / static_cast<double>(m_moveSteps);
    m_x = m_fromX + (m_targetX - m_fromX) * f;
    m_y = m_fromY + (m_targetY - m_fromY) * f;
}

// Draws first and steps on afterwards, so 20 steps take 21 calls, from frame 0 to frame 20. done
// is only written at the end; the caller must clear it beforehand.
long CChipStack::Move(long* done)
{
    if (m_done || !m_own || !m_ownHeight) {
        m_done = 1;
        if (done)
            *done = 1;
        return 1;
    }
    if (!m_animation) {
        // Without animation the first call draws the pile on its target and ends the move.
        m_frame = m_moveSteps;
        PlaceMove();
    }
    // Half a pixel and more rounds up.
    DrawAt(static_cast<long>(std::floor(m_x + 0.5)), static_cast<long>(std::floor(m_y + 0.5)), false);
    ++m_frame;
    // Past the target once the frames of the move are used up: a pile moving
    // onto its own spot ends the same way.
    if (m_frame > m_moveSteps) {
        if (m_stamp)
            DrawAt(m_targetX, m_targetY, true);
        m_done = 1;
        if (done)
            *done = 1;
        return 1;
    }
    PlaceMove();
    return 1;
}
