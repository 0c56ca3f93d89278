/*
 * Moves the coins of a cash-out and reads its numbers from the script. Start puts in the first
 * coin and arms two timers that share m_coins and the counters: CoinTick adds a coin after a
 * random wait until m_dropped reaches m_toDrop, while FrameTick moves the coins, removes those
 * whose hop is over and reports the end. ReadItems only fills a parameter set, which the caller
 * has to hand to Create; without Create, Start refuses.
 */
#include "CCashout.h"

#include <cmath>

#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

constexpr float kHalfTurn = 3.1415927f;
constexpr size_t kMaxCoinItemName = 50;
constexpr size_t kMaxPictureName = 260;
constexpr long kMaxDelayMs = 60000;
constexpr long kMaxFrames = 1000;

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

long CCashout::ReadItems(CResData& s, const char* name, TParams* params, std::string* picture)
{
    if (!name || !params || !picture || !s.EnterDataChunk())
        return Fail("CCashout::Create():Unable to enter VIVU data chunk");
    // The values go into a copy, so a failure further down leaves the caller's parameters and
    // picture name as they were.
    TParams p = *params;
    std::string coinItem;
    bool got = s.FindItem(name) && s.GetNumStrings() >= 9 && s.GetString(0);
    if (got) {
        coinItem = s.GetString(0);
        long* longs[] = { &p.coinDelayMin, &p.coinDelayMax, &p.fallSpeed, &p.xBase, &p.xSpread, &p.hopHeight };
        for (long i = 0; got && i < 6; ++i)
            got = s.GetLong(1 + i, longs[i]) != 0;
        got = got && s.GetFloat(7, &p.angleStep) && s.GetLong(8, &p.xSpeedLimit);
    }
    if (!got) {
        s.ExitDataChunk();
        return Fail("CCashout::Create():Unable to get cashout data");
    }
    long coin[5] = {};
    got = coinItem.size() <= kMaxCoinItemName && s.FindItem(coinItem.c_str()) && s.GetNumStrings() >= 6
        && s.GetString(0) && std::string(s.GetString(0)).size() <= kMaxPictureName;
    std::string pictureName = got ? s.GetString(0) : "";
    for (long i = 0; got && i < 5; ++i)
        got = s.GetLong(1 + i, &coin[i]) != 0;
    if (!got) {
        s.ExitDataChunk();
        return Fail("CCashout::Create(): Unable to find SingleCoinAnim data");
    }
    if (!s.ExitDataChunk())
        return Fail("CCashout::Create():Unable to leave VIVU data chunk");
    // A coin that cannot be drawn or never lands is refused: it would hang
    // the cash-out, which holds the seat choice until the last coin.
    const bool sound = coin[0] > 0 && coin[1] > 0 && coin[2] > 0 && coin[2] <= kMaxFrames && coin[3] > 0
        && coin[4] > 0 && coin[4] <= kMaxDelayMs && p.fallSpeed > 0 && p.coinDelayMin > 0
        && p.coinDelayMax >= p.coinDelayMin && p.coinDelayMax <= kMaxDelayMs && p.xSpread >= 0 && p.hopHeight >= 0
        && p.xSpeedLimit >= 0 && std::isfinite(p.angleStep) && p.angleStep > 0.0f;
    if (!sound)
        return xErrorf("CCashout::Create(): the items of \"%s\" cannot drop a coin.", name);
    p.frameWidth = coin[0];
    p.frameHeight = coin[1];
    p.frameCount = coin[2];
    p.framesPerRow = coin[3];
    p.frameInterval = static_cast<unsigned long>(coin[4]);
    *params = p;
    *picture = pictureName;
    return 1;
}

CCashout::CCashout()
{
    m_frames.SetTick([this] { FrameTick(); });
    m_coinTimer.SetTick([this] { CoinTick(); });
}

void CCashout::Create(const TParams& params, std::function<void()> onEnd, std::function<void()> onClink)
{
    m_p = params;
    // A count of zero would divide by zero in the frame modulo of AddCoinAt and FrameTick.
    if (m_p.frameCount < 1)
        m_p.frameCount = 1;
    if (m_p.coinDelayMax < m_p.coinDelayMin)
        m_p.coinDelayMax = m_p.coinDelayMin;
    m_onEnd = std::move(onEnd);
    m_onClink = std::move(onClink);
    m_created = 1;
}

long CCashout::Draw()
{
    if (m_draw)
        return m_draw() & 32767;
    return static_cast<long>(m_rand() % 32768);
}

long CCashout::DrawCoinInterval()
{
    // Draw 0 gives the least wait and 32767 the greatest; with 40 and 120 ms a draw of 16384 gives
    // 40 + 40 = 80.
    long interval = m_p.coinDelayMin + (Draw() * (m_p.coinDelayMax - m_p.coinDelayMin)) / 32767;
    if (interval == static_cast<long>(m_p.frameInterval))
        ++interval;
    return interval;
}

long CCashout::Start(long coins)
{
    if (!m_created || coins <= 0)
        return 0;
    m_toDrop = coins;
    m_dropped = 0;
    AddCoin();
    // The new coin moves at once instead of a frame interval later. As the list is not empty here,
    // this call cannot report the end.
    FrameTick();
    m_coinInterval = DrawCoinInterval();
    m_frames.Start(m_p.frameInterval);
    m_coinTimer.Start(static_cast<unsigned long>(m_coinInterval));
    return 1;
}

void CCashout::AddCoinAt(long x, long xSpeed)
{
    TCoin coin;
    coin.x = x;
    coin.y = -m_p.frameHeight;
    coin.xSpeed = xSpeed;
    coin.frame = Draw() % m_p.frameCount;
    m_coins.push_back(coin);
    ++m_dropped;
}

void CCashout::AddCoin()
{
    if (!m_created || m_dropped >= m_toDrop)
        return;
    const long x = m_p.xBase + (Draw() * (m_p.xSpread - m_p.frameWidth)) / 32767;
    // Maps the draw onto -limit to +limit: with a limit of 6, draw 0 gives -6 and 32767 gives 12 -
    // 6 = 6.
    const long xSpeed = (Draw() * 2 * m_p.xSpeedLimit) / 32767 - m_p.xSpeedLimit;
    AddCoinAt(x, xSpeed);
}

void CCashout::FrameTick()
{
    if (m_coins.empty() && m_dropped >= m_toDrop) {
        // The timer stops before the callback runs, so a Start made from the callback keeps its
        // frame timer.
        m_frames.Stop();
        if (m_onEnd)
            m_onEnd();
        return;
    }
    const long floor = m_p.trayHeight;
    const long right = m_p.trayWidth - m_p.frameWidth;
    for (size_t i = 0; i < m_coins.size();) {
        TCoin& coin = m_coins[i];
        coin.frame = (coin.frame + 1) % m_p.frameCount;
        coin.y += m_p.fallSpeed;
        // Angle 0 means the coin is still falling. From y -20 at 12 a frame towards a floor of 60,
        // the seventh step reaches 64 and lands it; the sine of 0 then puts it on 60 exactly.
        if (coin.y <= floor && coin.angle == 0) {
            ++i;
            continue;
        }
        if (!coin.clinked) {
            coin.clinked = 1;
            if (m_onClink)
                m_onClink();
        }
        coin.y = floor - static_cast<long>(std::sin(coin.angle) * static_cast<float>(m_p.hopHeight));
        // Each bounce turns the coin and halves its speed, rounding towards zero: 6 becomes -3,
        // then 1, then 0.
        if (coin.x <= 0 || coin.x >= right)
            coin.xSpeed = -coin.xSpeed / 2;
        coin.x += coin.xSpeed;
        if (coin.x < 0)
            coin.x = 0;
        if (coin.x > right)
            coin.x = right;
        coin.angle += m_p.angleStep;
        if (coin.angle >= kHalfTurn) {
            // The next coin moves into this index, so i stays where it is, and the coin reference
            // must not be used after the erase.
            m_coins.erase(m_coins.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

void CCashout::CoinTick()
{
    AddCoin();
    m_coinInterval = DrawCoinInterval();
    m_coinTimer.Start(static_cast<unsigned long>(m_coinInterval));
}
