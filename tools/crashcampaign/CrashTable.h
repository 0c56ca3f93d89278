#pragma once
// Both halves of a play-for-fun table in this process, as the game's entry
// runs them inside the client: the server table booking in the file
// database of the working folder (its cash log switched on), the client
// table drawing its window on an off-screen screen, and a scripted player
// who works the client table's own controls. The loop is the entry's: the
// framework's pass, the server table's, the client table's; the 20 ms frame
// runs on the fake clock, so that a round costs no real waiting and a kill
// at a random moment of real time can fall into any step of it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xHandler.h"

// One game's table with its scripted player, as the campaign plays it.
class ICrashTable {
public:
    virtual ~ICrashTable() = default;
    // The table opened for the player and his seat taken; false when it did
    // not start (the reason in the current error when there is one).
    virtual bool Open(unsigned long player, const char* name) = 0;
    // One round at `bet` (in dollars, on the table's grid; a machine bets
    // its own bet max): `staked` is told the round's stake before the bet
    // goes out, then the round is played to the next round's bets. False
    // when the round stopped.
    virtual bool Round(double bet, const std::function<void(double)>& staked) = 0;
    // The player leaves the table as the entry does at its end.
    virtual void Close() = 0;
};

template <class TServer, class TClient> class TCrashTable : public ICrashTable {
public:
    static constexpr long kFrameMs = 20;
    static constexpr int kLimitFrames = 200000;

    explicit TCrashTable(long tableId)
        : m_tableId(tableId)
    {
    }
    ~TCrashTable() override { Close(); }

    void Close() override
    {
        if (client)
            client->ExitTable();
        client.reset();
        if (m_serverOpen)
            server.ExitTable();
        m_serverOpen = false;
    }

    // Frames until done(); false when a frame fails or the round does not
    // come there within its frames.
    bool Run(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < kLimitFrames; ++frame) {
            if (done())
                return true;
            if (!Frame())
                return false;
        }
        return done();
    }

protected:
    // The server table (set up by `setUp`) and the client table opened.
    bool OpenTables(unsigned long player, const char* name, const std::function<void(TServer&)>& setUp)
    {
        setUp(server);
        server.SetLocalPlayer(player);
        if (!server.InitTable(m_tableId, 0, 0, 0, 0))
            return false;
        m_serverOpen = true;
        client = std::make_unique<TClient>();
        client->SetPlayerId(player);
        client->SetUserName(name);
        if (!client->InitTable(m_tableId, 0, 0, 0, 0))
            return false;
        client->SetCreateMode(0);
        return true;
    }

    bool Frame()
    {
        const uint32_t start = FakeClock::Now();
        xHandler();
        const bool ran = server.ServerHandler() && client->ClientHandler();
        if (FakeClock::Now() == start)
            FakeClock::Advance(1);
        FakeClock::ClearSleeps();
        return ran;
    }

    TServer server;
    std::unique_ptr<TClient> client;

private:
    long m_tableId;
    bool m_serverOpen = false;
};

// The game of a crash player (each game's player is a program of its own,
// so that no two games' classes meet in one program): its table, and what
// its settlements look like in the cash log.
struct TCrashGame {
    std::function<std::unique_ptr<ICrashTable>()> make;
    // The code a round's stake is booked under.
    std::function<int32_t()> betCode;
    // A settlement's stake is the round's bet times one of these.
    std::vector<int64_t> stakeMultiples;
    // The bets the player picks from at random, in dollars.
    std::vector<double> bets;
    // Whether the stake is booked before the round's outcome (a deal before
    // its draw, a ticket before its draw, a first spin before the second).
    bool stakeFirst = false;
};

// The bets of a table game: nineteen, from 5 to 95 in fives.
std::vector<double> xCrashTableBets();

// This program's game.
const TCrashGame& xCrashGame();
