// The table's part of the game store: stored and read back in every table
// state of two rounds (the hands, the bank and the deck included), and a
// damaged store refused.
#include <gtest/gtest.h>

#include <set>

#include "TableFixture.h"
#include "common/testing/CCheatDeck.h"

namespace {

class CQvStoreTest : public TGameStoreHarness<CQvTableTest, CPaigowServerTable> {
protected:
    void OpenCopy()
    {
        OpenCopyAs(kQvTestTableId + 1, [](CPaigowServerTable& table) { table.SetDeck(new CCheatDeck); });
    }
};

const char* const kDeal = "Ac Ad Kc Kd Kh Ks 2c Qc Qd Qh Qs 7s 7h 3d 3s 4h 6d 8c 9s Th Jd";

} // namespace

TEST_F(CQvStoreTest, EveryTableStateStoresAndReadsBackWhole)
{
    // Round 1: seat 0 cannot cover seat 1's 990 (his cash falls by 10 once
    // both bets stand) and acknowledges; round 2: seat 1 is offered the bank
    // and takes it.
    // The options chose the second hand-setting time: a restored table
    // gives the hands that time too.
    Start(kDeal, [](CPaigowServerTable& table) {
        table.dealerBanksNext = 0;
        table.maxTable = 1000;
        table.handTime = kQvTestTimeLimits[1];
    });
    OpenCopy();
    Seat({ 0, 1 });
    ASSERT_TRUE(Bet(0, 10, 1));
    ASSERT_TRUE(Bet(1, 990, 1));
    RunUntil([this] { return server.players[1]->bet == 990; }, 20);
    long ok = 0;
    ASSERT_EQ(db->DecUserCash(static_cast<long>(local), 10, 1, &ok, 0), 1);
    ASSERT_EQ(ok, 1);
    std::set<long> seen;
    long rounds = 0;
    bool answered = false;
    bool handsSent = false;
    RunUntil([&] {
        if (server.roundState == kRoundGame) {
            seen.insert(server.gameState);
            const TStoreBytes bytes = Stored(server);
            EXPECT_EQ(Restore(bytes), 1) << xCurrentErrorText();
            EXPECT_EQ(Stored(copy), bytes) << "state " << server.gameState;
            EXPECT_EQ(copy.bankerSeat, server.bankerSeat);
            EXPECT_EQ(copy.players[1]->bet, server.players[1]->bet);
            EXPECT_EQ(copy.handTime, kQvTestTimeLimits[1]);
            if (server.gameState == kQvStateCannotBank && !answered)
                answered = NonBankerOk(0);
            if (server.gameState == kQvStateBankOffer && !answered)
                answered = BankerWish(1, 1);
            if (server.gameState == kQvStateCollectHands && !handsSent) {
                handsSent = SetHand(0, "") && SetHand(1, "");
                EXPECT_EQ(copy.players[0]->dealt[6], server.players[0]->dealt[6]);
            }
            if (server.gameState == kQvStateEndRound) {
                answered = handsSent = false;
                if (rounds++ == 0) {
                    EXPECT_TRUE(Bet(0, 10, 1));
                    EXPECT_TRUE(Bet(1, 10, 1));
                }
            }
        } else if (rounds == 1 && server.roundState == kRoundBets && !server.players[0]->finalFlag) {
            EXPECT_TRUE(Bet(0, 10, 1));
            EXPECT_TRUE(Bet(1, 10, 1));
        }
        return rounds == 2 && server.roundState == kRoundBets;
    });
    EXPECT_EQ(seen,
        std::set<long>({ kQvStateStart, kQvStateBankerChoice, kQvStateBankOffer, kQvStateCannotBank,
            kQvStateDealerBanks, kQvStateDeal, kQvStateOpenHands, kQvStateCollectHands, kQvStateSettle,
            kQvStateCleanUp, kQvStateEndRound }));
    EXPECT_EQ(server.bankerSeat, 1);
}

TEST_F(CQvStoreTest, ADamagedStoreIsRefusedAndChangesNothing)
{
    Start(kDeal);
    OpenCopy();
    Seat({ 2 });
    TStoreBytes bytes = Stored(server);
    // The first card of the first hand: no card id.
    xPutStoreLong(bytes, 0, 99);
    copy.players[0]->cards[0] = 7;
    EXPECT_EQ(Restore(bytes), 0);
    EXPECT_EQ(copy.players[0]->cards[0], 7);
    // Cut short.
    bytes = Stored(server);
    bytes.resize(bytes.size() / 2);
    EXPECT_EQ(Restore(bytes), 0);
    EXPECT_EQ(copy.players[0]->cards[0], 7);
}
