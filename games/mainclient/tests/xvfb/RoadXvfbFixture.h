#pragma once
// A game's road through the real program, play for fun: the play-money
// account read beside the running client after each step, and the balance
// text of one frame carried into another, so that a golden picture holds
// the rest of the screen while the account checks the balance.

#include <functional>

#include "CasinoXvfbFixture.h"

namespace casino_xvfb {

class CasinoRoadXvfbTest : public CasinoXvfbTest {
protected:
    // Play for fun from the launcher to the lobby as it first stands (its
    // frame kept in m_lobby), with a new player's play money (m_start); the
    // program is the staged one unless a test names its own.
    void StartAtTheLobby(std::vector<uint8_t>& window, const std::string& program = {})
    {
        if (program.empty())
            Start();
        else
            Start(program);
        ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
        ASSERT_NO_FATAL_FAILURE(LobbyStands(window));
        m_lobby = window;
        m_start = CashCents();
        ASSERT_EQ(m_start, 500000) << "a new player's play money";
    }
    // The lobby's strip `steps` games on, a step once the last has slid
    // and stands.
    void StepOn(int steps)
    {
        std::vector<uint8_t> window;
        for (int step = 0; step < steps; ++step)
            ASSERT_NO_FATAL_FAILURE(ClickAndStand(kLobbyForwardX, kLobbyForwardY, window));
    }
    // The lobby's forward arrow.
    static constexpr long kLobbyForwardX = 762, kLobbyForwardY = 216;

    // A game's tile opens its join table, which must look as its golden
    // picture (its frame kept in m_joinTable).
    void ToTheJoinTable(long tileX, long tileY, const std::string& golden, std::vector<uint8_t>& window)
    {
        Click(tileX, tileY);
        ASSERT_NO_FATAL_FAILURE(JoinTableStands(window));
        EXPECT_EQ(CompareGoldenPng(window, kWidth, kHeight, golden), "");
        m_joinTable = window;
    }
    // The first table is free: it is created and its options window comes
    // (a point of its "Open the table" at x, y); `choose` makes the
    // player's choices before Return opens the table.
    void OpenTheFirstTable(long x, long y, std::vector<uint8_t>& window, const std::function<void()>& choose = {})
    {
        std::string reason;
        Click(60, 215);
        ASSERT_TRUE(WaitForWindow(x, y, 104, 52, 24, window, reason)) << reason;
        if (choose)
            choose();
        ASSERT_EQ(Tool({ "key", "Return" }), 0);
    }

    // A table game's way from the launcher to a seat: its tile opens the
    // join table (golden), the first table opens (its options window's
    // "Open the table" at optionsX, optionsY), the table shows the panel's
    // "Exit" and a seat's "Sit here" (a point of its face, sitFaceX,
    // sitFaceY), which takes the seat (its middle, sitX, sitY) and the
    // panel's chips light up. Neither the table nor the seat books
    // anything.
    struct TSeatRoad {
        long tileX, tileY;
        const char* joinTableGolden;
        long optionsX, optionsY;
        long sitFaceX, sitFaceY, sitX, sitY;
    };
    void ToASeat(const TSeatRoad& road, std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(StartAtTheLobby(window));
        ASSERT_NO_FATAL_FAILURE(ToTheJoinTable(road.tileX, road.tileY, road.joinTableGolden, window));
        ASSERT_NO_FATAL_FAILURE(OpenTheFirstTable(road.optionsX, road.optionsY, window));
        ASSERT_TRUE(WaitForWindow(kPanelExitX, kPanelExitY, 104, 52, 24, window, reason)) << reason;
        ASSERT_TRUE(WaitForWindow(road.sitFaceX, road.sitFaceY, 104, 52, 24, window, reason)) << reason;
        EXPECT_EQ(CashCents(), m_start) << "opening a table books nothing";
        ClickAt(road.sitX, road.sitY);
        ASSERT_TRUE(WaitForWindow(kPanelChipX, kPanelChipY, 238, 227, 210, window, reason)) << reason;
        EXPECT_EQ(CashCents(), m_start) << "a seat books nothing";
    }
    // A click at (x, y) that the table answers with a line in the panel's
    // chat box (a refusal, say): the window once the box shows something
    // new and stands (`window` holds the box alone, the rest painted over).
    void ClickForAChatLine(long x, long y, std::vector<uint8_t>& window)
    {
        const THide chat = OnlyArea(kPanelChat);
        std::vector<uint8_t> before;
        std::string reason;
        ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, before, m_left, m_top, reason)) << reason;
        chat(before);
        Click(x, y);
        ASSERT_NO_FATAL_FAILURE(Stands(window, chat, nullptr, &before));
    }
    // The lines of the panel's chat box, without its scroll bar.
    static constexpr TCut kPanelChat = { 508, 496, 264, 66 };

    // A point of the face of the panel's "Exit"; the panel's chip of 25,
    // lit while bets are open.
    static constexpr long kPanelExitX = 760, kPanelExitY = 14;
    static constexpr long kPanelChipX = 140, kPanelChipY = 560;

    std::vector<uint8_t> m_lobby;
    std::vector<uint8_t> m_joinTable;
    long long m_start = -1;
};

} // namespace casino_xvfb
