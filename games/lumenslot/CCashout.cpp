#include "CCashout.h"

#include <cmath>

namespace {

constexpr float kHalfTurn = 3.1415927f;

} // namespace

CCashout::CCashout()
{
    m_frames.SetTick([this] { FrameTick(); });
    m_coinTimer.SetTick([this] { CoinTick(); });
}

void CCashout::Create(const TParams& params, std::function<void()> onEnd, std::function<void()> onClink)
{
    m_p = params;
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
    const long xSpeed = (Draw() * 2 * m_p.xSpeedLimit) / 32767 - m_p.xSpeedLimit;
    AddCoinAt(x, xSpeed);
}

void CCashout::FrameTick()
{
    if (m_coins.empty() && m_dropped >= m_toDrop) {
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
        if (coin.x <= 0 || coin.x >= right)
            coin.xSpeed = -coin.xSpeed / 2;
        coin.x += coin.xSpeed;
        if (coin.x < 0)
            coin.x = 0;
        if (coin.x > right)
            coin.x = right;
        coin.angle += m_p.angleStep;
        if (coin.angle >= kHalfTurn) {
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
