#pragma once
// Every game's button of the lobby, clicked once: each must open its join
// table at the first click with nothing of the start page (the launcher's
// "Play for fun" and "Play for real money") before it, and the join table's
// "Lobby" must lead back to the lobby. For the casino's window fixtures.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "CasinoXvfbFixture.h"

namespace casino_xvfb {

template <class Base>
class TLobbyButtons : public Base {
protected:
    // From the lobby, every game's button in turn. The strip's first game
    // stands at the first of the five buttons; the strip steps on once the
    // five shown were tried.
    void EveryButtonToItsJoinTable()
    {
        constexpr long kButtonXs[5] = { 126, 262, 398, 535, 670 };
        constexpr long kButtonY = 210;
        constexpr int kGames = 14;
        std::vector<uint8_t> window;
        std::string reason;
        ASSERT_TRUE(this->WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << "no games: " << reason;
        ASSERT_NO_FATAL_FAILURE(this->StandsShowing({ kTileX, kTileY, 163, 60, 63 }, window));
        int first = 0;
        for (int game = 0; game < kGames; ++game) {
            if (game >= first + 5) {
                // A step once the strip has slid the one before.
                const int steps = std::min(5, kGames - 5 - first);
                for (int step = 0; step < steps; ++step)
                    ASSERT_NO_FATAL_FAILURE(this->ClickAndStand(762, 216, window));
                first += steps;
            }
            this->Click(kButtonXs[game - first], kButtonY);
            const std::string went = ToTheJoinTable();
            ASSERT_EQ(went, "") << "the game at place " << game << " of the strip";
            ASSERT_NO_FATAL_FAILURE(this->JoinTableStands(window));
            this->ClickAt(754, 35);
            ASSERT_TRUE(this->WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason))
                << "no lobby after game " << game;
            ASSERT_EQ(Tool({ "mousemove", std::to_string(this->m_left + 400), std::to_string(this->m_top + 440) }),
                0);
            ASSERT_NO_FATAL_FAILURE(this->StandsShowing({ kWoodX, kWoodY, 84, 40, 15 }, window));
        }
    }

    // Whether the frame shows the start page: a card's white face and the
    // gold of "Play for fun".
    static bool StartPage(const std::vector<uint8_t>& window)
    {
        const auto near = [&](long x, long y, int r, int g, int b) {
            const uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
        };
        return near(260, 300, 250, 250, 250) && near(kGoldX, kGoldY, 233, 204, 134);
    }

    // After a click on a game's button, every frame until the join table's
    // room digit stands: empty when it came with nothing of the start page
    // before it, else what went wrong.
    std::string ToTheJoinTable()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        std::vector<uint8_t> window;
        std::string reason;
        bool startPage = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, this->m_left, this->m_top, reason))
                return reason;
            startPage = startPage || StartPage(window);
            const uint8_t* p = &window[static_cast<size_t>((kRoomDigitY * kWidth + kRoomDigitX) * 3)];
            if (std::abs(p[0] - 200) < 24 && std::abs(p[1] - 154) < 24 && std::abs(p[2] - 60) < 24)
                return startPage ? "the start page showed before the join table" : "";
        }
        return startPage ? "the start page showed and no join table came" : "no join table came";
    }
};

} // namespace casino_xvfb
