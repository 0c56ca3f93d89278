#pragma once
// The coins of a poker reel machine's cash-out falling into the tray of its
// window: one coin after another at random moments, each falling straight
// down, then hopping once along the tray in a half sine while it slides
// sideways and bounces off the tray's ends, with a clink when it lands.
// This class moves the coins; the window draws each at its place and frame.
// When the last coin has gone, one frame later, the end is reported.
//
// The moments and places come from a cosmetic generator of the cash-out's
// own (fixed seed), never from the game's random numbers.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/game/machine/CRoleTimer.h"

class CResData;

class CCashout {
public:
    // The numbers of the window's script.
    struct TParams {
        long coinDelayMin = 40; // ms between two coins
        long coinDelayMax = 120;
        long fallSpeed = 12; // pixels a frame
        long xBase = 0;
        long xSpread = 100;
        long hopHeight = 20;
        float angleStep = 0.3f; // radians a frame of the hop
        long xSpeedLimit = 6;
        long frameWidth = 20;
        long frameHeight = 20;
        long frameCount = 8;
        long framesPerRow = 8;
        unsigned long frameInterval = 40; // ms
        long trayWidth = 120;
        long trayHeight = 60;
    };

    struct TCoin {
        long frame = 0;
        long x = 0;
        long y = 0;
        float angle = 0;
        long xSpeed = 0;
        long clinked = 0;
    };

    CCashout();
    // The script's items (its data chunk): the cash-out item `name` (the
    // coin item's name, the least and most wait between two coins, the fall
    // speed, the band the coins drop in, the hop's height, its angle a frame
    // and the most sideways speed) and the coin item it names (picture,
    // frame size, frames, frames a row, ms a frame). The tray's size is not
    // read. 1, or 0 with the reason in the current error.
    static long ReadItems(CResData& script, const char* name, TParams* params, std::string* picture);
    void Create(const TParams& params, std::function<void()> onEnd, std::function<void()> onClink);
    // 1, or 0 before Create or for no coins. A start while coins still fall
    // adds to them.
    long Start(long coins);
    void ClearCoins() { m_coins.clear(); }

    void FrameTick();
    void CoinTick();
    // The next wait between two coins (never the frame interval itself, so
    // that the two timers stay apart).
    long DrawCoinInterval();
    // The draw of the coin generator, 0 to 32767; tests give their own.
    void SetDraw(std::function<long()> draw) { m_draw = std::move(draw); }
    // A coin at a given place and speed, as AddCoin would make it.
    void AddCoinAt(long x, long xSpeed);

    const std::vector<TCoin>& Coins() const { return m_coins; }
    long IsRunning() const { return m_frames.IsRunning(); }
    long GetCoinsDropped() const { return m_dropped; }
    long GetCoinsToDrop() const { return m_toDrop; }
    const TParams& Params() const { return m_p; }

private:
    void AddCoin();
    long Draw();

    TParams m_p;
    long m_created = 0;
    long m_dropped = 0;
    long m_toDrop = 0;
    long m_coinInterval = 0;
    std::vector<TCoin> m_coins;
    std::function<void()> m_onEnd;
    std::function<void()> m_onClink;
    std::function<long()> m_draw;
    std::minstd_rand m_rand { 7 };
    CRoleTimer m_frames;
    CRoleTimer m_coinTimer;
};
