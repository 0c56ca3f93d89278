/*
 * Drives three rows of digit sprites for win, bet and credits. Create reads the layout and the
 * step table from the script, SetPosition chooses which rows show, and Set stores new values and
 * draws them. Rising credits climb to their target on the run-up timer, while a second timer can
 * flash all the digits; the run-up waits during the flash. Every number is drawn by way of
 * ShowValue and xCounterDigits.
 */
#include "common/game/machine/CCounters.h"

#include <string>

#include "common/game/machine/CControlSprite.h"
#include "common/game/machine/CMachinePartOwner.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"

namespace {

// Digits beyond this would overflow a long's powers of ten.
constexpr long kMaxDigits = 9;
// Create checks the script's pair count against this before it sizes the step table.
constexpr long kMaxPingPairs = 64;
// The win-digit flash shows the frames after the first flash frame in turn,
// up to the last.
constexpr long kFlashFirstFrame = 10;
constexpr long kFlashLastFrame = 17;

} // namespace

// Writes one frame number per digit, -1 for a leading blank: 42 in four digits gives -1, -1, 4, 2,
// and 0 gives a single 0 at the end. A number too large shows all nines and a negative one shows
// 0; both return 0.
long xCounterDigits(long value, long digits, long* frames)
{
    if (digits <= 0 || !frames)
        return 0;
    long fits = 1;
    if (value < 0) {
        value = 0;
        fits = 0;
    }
    long top = 1;
    for (long i = 0; i < digits && i < kMaxDigits; ++i)
        top *= 10;
    if (digits <= kMaxDigits && value >= top) {
        for (long i = 0; i < digits; ++i)
            frames[i] = 9;
        return 0;
    }
    long power = top / 10;
    bool leading = true;
    for (long i = 0; i < digits; ++i) {
        // Places beyond the ninth are blanked without touching power, which starts at the highest
        // place that is computed.
        if (digits - i > kMaxDigits) {
            frames[i] = -1;
            continue;
        }
        const long digit = value / power % 10;
        // The last digit is never a leading blank, so that zero still shows.
        leading = leading && digit == 0 && i < digits - 1;
        frames[i] = leading ? -1 : digit;
        power /= 10;
    }
    return fits;
}

// The table holds pairs of limit and step, and the first limit that reaches the rise decides. With
// 10, 1, 100, 5 a rise of 50 steps by 5; a rise of 500 passes all limits and takes the last step.
// The result is at least 1, so a run-up always moves on.
long xCounterStep(long rise, const std::vector<long>& pingTable)
{
    const size_t pairs = pingTable.size() / 2;
    if (pairs == 0)
        return rise > 0 ? rise : 1;
    long step = pingTable[2 * pairs - 1];
    for (size_t i = 0; i < pairs; ++i) {
        if (pingTable[2 * i] >= rise) {
            step = pingTable[2 * i + 1];
            break;
        }
    }
    return step > 0 ? step : 1;
}

long xCounterRunUp(long shown, long step, long target)
{
    // Stops exactly on the target: 95 with step 10 and target 100 gives 100. RunUpTick relies on
    // this equality to end.
    return shown + step >= target ? target : shown + step;
}

CCounters::CCounters()
{
    m_runUp.SetTick([this] { RunUpTick(); });
    m_flash.SetTick([this] { FlashTick(); });
}

CCounters::~CCounters()
{
    // The tick functions capture this, so both timers stop before the members go.
    m_runUp.Stop();
    m_flash.Stop();
}

long CCounters::Create(CResData* script, CMachinePartOwner* owner)
{
    m_owner = owner;
    if (!script || !owner || !owner->GetPartDialog() || !script->EnterDataChunk())
        return 0;
    // The value -1 stands for unread, and an item that really holds -1 is refused as well.
    long info[6] = { -1, -1, -1, -1, -1, -1 };
    long pos[6] = { -1, -1, -1, -1, -1, -1 };
    long size[3] = { -1, -1, -1 };
    std::string bitmapName;
    bool got = script->FindItem("CounterInfo") && script->GetNumStrings() >= 6;
    for (long i = 0; got && i < 6; ++i)
        got = script->GetLong(i, &info[i]) && info[i] != -1;
    got = got && script->FindItem("CountersPos") && script->GetNumStrings() >= 10;
    for (long i = 0; got && i < 6; ++i)
        got = script->GetLong(i, &pos[i]) && pos[i] != -1;
    if (got) {
        const char* name = script->GetString(6);
        got = name && std::string(name).size() <= 300;
        if (got)
            bitmapName = name;
    }
    for (long i = 0; got && i < 3; ++i)
        got = script->GetLong(7 + i, &size[i]) && size[i] != -1;
    const long pairs = info[4];
    // The pair count must be checked before it sizes the table below.
    got = got && pairs > 0 && pairs <= kMaxPingPairs;
    if (got) {
        m_pingTable.assign(static_cast<size_t>(2 * pairs), 0);
        got = script->FindItem("CounterPingLimits") && script->GetNumStrings() >= 2 * pairs;
        for (long i = 0; got && i < 2 * pairs; ++i)
            got = script->GetLong(i, &m_pingTable[static_cast<size_t>(i)]) != 0;
    }
    if (!script->ExitDataChunk() || !got)
        return 0;
    // These are the digit counts of bet, win and credits. ShowValue's fixed array has kMaxDigits
    // entries and depends on this limit.
    for (long i = 1; i <= 3; ++i)
        if (info[i] <= 0 || info[i] > kMaxDigits)
            return 0;
    if (info[5] <= 0 || size[1] <= 0 || size[2] <= 0)
        return 0;
    CBitmap* bitmap = script->GetBm(bitmapName.c_str());
    if (!bitmap)
        return 0;
    m_spacing = info[0];
    m_interval = info[5];
    m_winX = pos[0];
    m_winY = pos[1];
    m_creditsX = pos[2];
    m_creditsY = pos[3];
    m_betX = pos[4];
    m_betY = pos[5];
    const long width = size[1];
    const long height = size[2];
    if (!MakeRow(m_winDigits, info[2], bitmap, width, height) || !MakeRow(m_betDigits, info[1], bitmap, width, height)
        || !MakeRow(m_creditDigits, info[3], bitmap, width, height))
        return 0;
    MoveRow(m_winDigits, m_winX, m_winY);
    MoveRow(m_betDigits, m_betX, m_betY);
    MoveRow(m_creditDigits, m_creditsX, m_creditsY);
    return 1;
}

long CCounters::MakeRow(TRow& row, long digits, CBitmap* bitmap, long width, long height)
{
    CDialog* dialog = m_owner->GetPartDialog();
    row.clear();
    for (long i = 0; i < digits; ++i) {
        auto sprite = std::make_unique<CControlSprite>();
        // Ten frames are needed because a digit's value is used directly as its frame number.
        if (!sprite->Create(bitmap, nullptr, width, height, 0, 0, 0, 0, 0) || sprite->GetFrameCount() < 10)
            return 0;
        m_frameCount = sprite->GetFrameCount();
        dialog->AddCntrl(sprite.get());
        sprite->SetCurrentFrame(0);
        // Digits start hidden, until ShowValue or the flash shows them.
        sprite->ClearBaseFlag(CControlSprite::kVisibleFlag);
        row.push_back(std::move(sprite));
    }
    return 1;
}

void CCounters::MoveRow(TRow& row, long x, long y)
{
    // Each digit stands at the placement's offset plus the row's own place plus its index times
    // the spacing.
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->SetPosition(m_placeX + x + static_cast<long>(i) * m_spacing, m_placeY + y);
}

void CCounters::ShowRow(TRow& row, long show)
{
    for (auto& sprite : row) {
        if (show)
            sprite->SetBaseFlag(CControlSprite::kVisibleFlag);
        else
            sprite->ClearBaseFlag(CControlSprite::kVisibleFlag);
    }
}

long CCounters::SetPosition(long placement, long x, long y)
{
    m_placement = placement;
    m_placeX = x;
    m_placeY = y;
    // A shown counter shows its value again (its leading blanks stay
    // blank); the others hide until the next Set.
    ShowPlaced();
    MoveRow(m_winDigits, m_winX, m_winY);
    MoveRow(m_betDigits, m_betX, m_betY);
    MoveRow(m_creditDigits, m_creditsX, m_creditsY);
    return 1;
}

// Placement 1 shows the credits, 2 the win, 3 all three rows and 0 none. All rows are hidden
// first, so that a row of the previous placement does not stay on.
void CCounters::ShowPlaced()
{
    ShowRow(m_winDigits, 0);
    ShowRow(m_betDigits, 0);
    ShowRow(m_creditDigits, 0);
    if (m_placement == 2 || m_placement == 3)
        ShowValue(m_winDigits, static_cast<long>(m_win));
    if (m_placement == 3)
        ShowValue(m_betDigits, m_bet);
    // Draws the credits reached so far, not the target, so moving the counter does not cut a
    // run-up short.
    if (m_placement == 1 || m_placement == 3)
        ShowValue(m_creditDigits, m_shownCredits);
}

long CCounters::ShowValue(TRow& row, long value)
{
    long frames[kMaxDigits] = {};
    const long digits = static_cast<long>(row.size());
    if (digits == 0)
        return 0;
    const long fits = xCounterDigits(value, digits, frames);
    for (long i = 0; i < digits; ++i) {
        CControlSprite& sprite = *row[static_cast<size_t>(i)];
        if (frames[i] < 0) {
            sprite.SetCurrentFrame(0);
            sprite.ClearBaseFlag(CControlSprite::kVisibleFlag);
            continue;
        }
        sprite.SetCurrentFrame(frames[i]);
        // At placement 0 the frames are still set, but no digit becomes visible.
        if (m_placement != 0)
            sprite.SetBaseFlag(CControlSprite::kVisibleFlag);
    }
    return fits;
}

// Win and bet change at once, and only the credits may climb. They jump when instant is set, when
// they do not rise, during a replay, or when the timer cannot start. With a step of 5, a rise from
// 100 to 150 takes ten ticks.
long CCounters::Set(long bet, long credits, double win, long instant)
{
    m_win = win;
    m_bet = bet;
    ShowValue(m_winDigits, static_cast<long>(win));
    ShowValue(m_betDigits, bet);
    const bool replaying = m_owner && m_owner->IsReplaying();
    if (!instant && credits > m_credits && !replaying) {
        // A new rise starts from the credits held so far (the previous
        // target), not from the value on show.
        m_shownCredits = m_credits;
        m_step = xCounterStep(credits - m_credits, m_pingTable);
        m_credits = credits;
        if (m_runUp.Start(static_cast<unsigned long>(m_interval)))
            return 1;
    }
    // Any value shown directly must end a run-up in progress, whose next tick would otherwise
    // overwrite it.
    m_runUp.Stop();
    m_credits = credits;
    m_shownCredits = credits;
    ShowValue(m_creditDigits, credits);
    return 1;
}

void CCounters::RunUpTick()
{
    // The credits wait while the digits flash.
    if (m_flashShown)
        return;
    m_shownCredits = xCounterRunUp(m_shownCredits, m_step, m_credits);
    if (m_shownCredits == m_credits)
        m_runUp.Stop();
    ShowValue(m_creditDigits, m_shownCredits);
    if (m_owner && m_stepSample >= 0)
        m_owner->PlaySample(m_stepSample, 0);
}

void CCounters::SetWinDigitsFlash(long delay, long times)
{
    // A delay of 0 means no flash; StartWinDigitsFlash then refuses.
    m_flashDelay = delay > 0 && times > 0 ? delay : 0;
    m_flashTimes = times;
}

long CCounters::StartWinDigitsFlash()
{
    // The bitmap must hold the flash frames as well as the ten digits; frame 17 needs at least 18
    // frames.
    if (m_flashDelay <= 0 || m_frameCount <= kFlashLastFrame)
        return 0;
    m_flashFrame = kFlashFirstFrame;
    m_flashRounds = 0;
    return m_flash.Start(static_cast<unsigned long>(m_flashDelay));
}

void CCounters::FlashTick()
{
    m_flashShown = true;
    // Counting up before drawing means a round shows frames 11 to 17, seven ticks; two rounds take
    // 14.
    ++m_flashFrame;
    for (TRow* row : { &m_winDigits, &m_betDigits, &m_creditDigits })
        for (auto& sprite : *row) {
            sprite->SetCurrentFrame(m_flashFrame);
            if (m_placement != 0)
                sprite->SetBaseFlag(CControlSprite::kVisibleFlag);
        }
    if (m_flashFrame >= kFlashLastFrame) {
        m_flashFrame = kFlashFirstFrame;
        if (++m_flashRounds >= m_flashTimes) {
            m_flashRounds = 0;
            m_flash.Stop();
            m_flashShown = false;
            // The flash has overwritten the digits' frames and shown hidden ones, so the values
            // and the placement's visibility are restored.
            ShowPlaced();
        }
    }
}

long CCounters::ShownFrame(ERow which, long digit)
{
    TRow& row = which == ERow::Win ? m_winDigits : which == ERow::Bet ? m_betDigits : m_creditDigits;
    if (digit < 0 || digit >= static_cast<long>(row.size()))
        return -1;
    CControlSprite& sprite = *row[static_cast<size_t>(digit)];
    if (sprite.GetState() == XGUI_HIDDEN)
        return -1;
    // Works the frame number back from the clip: left 60 with width 20 is frame 3. This holds
    // because the frames lie side by side in one row.
    return sprite.GetBkgClip().left / (sprite.GetBkgClip().right - sprite.GetBkgClip().left);
}
