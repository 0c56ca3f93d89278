#pragma once
// The craps client table against the real server table in one process
// (play for fun), the player seated, with dice the test lays down: what
// the client table tests and the view tests share.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <utility>

#include "CCrapsClientTable.h"
#include "TableFixture.h"
#include "common/testing/ClientTableHarness.h"
#include "xCrapsTableText.h"

inline constexpr double kCash = 1000;
inline constexpr long kSeat = 1;

class CJzClientTest : public CClientTableHarness<CCrapsServerTable, CCrapsClientTable> {
protected:
    CJzClientTest()
        : CClientTableHarness({ "Dana", kCash, kJzTestTableId, 6000, 20 })
    {
    }

    // The server rolling the dice laid down with Dice(); the client of the
    // player, seated at kSeat, answering the shooter's questions by `shoot`
    // and `style` unless a test plays them itself.
    void Start()
    {
        server.SetBetLimits(kJzTestBetLimits);
        server.SetTimeLimits(kJzTestTimeLimits);
        server.ChooseBetLevel(0);
        server.SetBetTimeout(kJzTestTimeLimits[0]);
        server.SetRandom([this](uint32_t bound) -> uint32_t {
            if (bound != 6)
                return static_cast<uint32_t>(drawn++ % static_cast<long>(bound));
            EXPECT_FALSE(dice.empty()) << "the table rolled more dice than the test laid down";
            if (dice.empty())
                return 0;
            const long die = dice.front();
            dice.pop_front();
            return static_cast<uint32_t>(die - 1);
        });
        OpenTables();
        server.SetMaxTimeOuts(kJzMaxTimeOuts);
        play = [this] {
            if (answer >= 0 && client->shooterAsked)
                client->AnswerShooter(answer);
            if (style >= 0 && client->styleAsked)
                client->ChooseStyle(style);
        };
        ASSERT_TRUE(RunUntil([&] { return client->playerIdsReceived && client->timeDiffDone == 1; }));
        ASSERT_EQ(client->SetWantToAllocSlot(kSeat + 1), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] { return client->OwnSeat() == kSeat && BetsOpen(); }))
            << "client state " << client->clientState << " game state " << client->gameState << " animating "
            << client->animating << " seat " << client->OwnSeat() << " final " << client->betFinished << " allowed "
            << client->IsAllowedToBet() << " server " << server.roundState << "/" << server.gameState;
    }

    // Start, 10 on the pass line and a six thrown: the point is six.
    void StartWithAPassLineOnSix()
    {
        Start();
        ASSERT_FALSE(HasFatalFailure());
        Place(1, 5, 2); // "Passline" 10
        Dice({ { 3, 3 } });
        Roll();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(client->point, 6);
    }

    void Dice(std::initializer_list<std::pair<long, long>> rolls)
    {
        for (const auto& [a, b] : rolls) {
            dice.push_back(a);
            dice.push_back(b);
        }
    }

    bool BetsOpen()
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished;
    }

    // A click (press and release) of the left (1) or right (2) button.
    void Click(long code, long button)
    {
        ASSERT_EQ(client->PressArea(code, button), 1) << xCurrentErrorText();
        ASSERT_EQ(client->PressArea(code, 0), 1);
    }
    // Chips of `chip` on an area until the position holds `amount`.
    void Place(long code, long chip, long clicks)
    {
        client->SetCurrentChip(chip);
        client->currentChip = chip;
        for (long n = 0; n < clicks; ++n)
            Click(code, 1);
    }

    // The bets go final, the roll runs and is settled on the client, and
    // the next round's bets open.
    void Roll()
    {
        const long rolls = server.oldDie1 * 10 + server.oldDie2;
        ASSERT_EQ(client->FinishBet(), 1) << xCurrentErrorText();
        ASSERT_TRUE(RunUntil([&] {
            return BetsOpen() && !client->animating && client->bettingStarts == 0
                && server.oldDie1 * 10 + server.oldDie2 != rolls;
        }));
    }
    const CCrapsClientPlayer& Own() { return client->jzPlayers[kSeat]; }

    // The client's table of the seat is the server's.
    void ExpectServerTable()
    {
        for (long i = 0; i < kJzPositions; ++i)
            EXPECT_EQ(Own().bets[i], xJzAmount(server.players[kSeat]->book.bets[i])) << kJzPositionNames[i];
    }

    double ServerCash()
    {
        double cash = 0;
        EXPECT_EQ(server.ReadUserCash(player, &cash, "test"), 1);
        return cash;
    }

    std::deque<long> dice;
    long drawn = 0;
    long answer = 1;
    long style = 1;
};
