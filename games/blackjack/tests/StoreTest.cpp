// The table's part of the game store: stored and read back in every table
// state, damaged stores refused, and the new face-down card after a restore.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <set>

#include "TableFixture.h"
#include "common/table/CPlayerConnection.h"
#include "common/testing/CCheatDeck.h"

namespace {

using TBytes = TStoreBytes;

class CQjStoreTest : public TGameStoreHarness<CQjTableTest, CBlackJackServerTable> {
protected:
    // The copy takes the next table id because both tables are open at the same time, and a cheat
    // deck of its own so that its shoe is of the same kind as the server's.
    void OpenCopy()
    {
        OpenCopyAs(kQjTestTableId + 1, [](CBlackJackServerTable& table) { table.SetShoe(new CCheatDeck); });
    }
};

// Bytes of one seat record in the store.
constexpr size_t kRecordBytes = 3 * 8 + 8 * 4 + 8 + 2 * kQjMaxCards * 4 + 4 * 4 + 8;

} // namespace

TEST_F(CQjStoreTest, EveryTableStateStoresAndReadsBackWhole)
{
    // Four rounds whose deals lead through every state: an ace up with
    // insurance declined, a ten up scanned, a blackjack paid at once, and a
    // hand that busts so that nothing is left to play.
    struct TRound {
        const char* deal;
        std::deque<long> actions; // the seat's actions at its decisions
    };
    // A deal reads as the seat's two cards, the dealer's up card, the card under it, then the
    // cards drawn. In the last round ten and six meet a seven with a nine under it, and the hit
    // brings a king: 26, a bust.
    std::deque<TRound> rounds = {
        { "T9 A7 5", { kQjActionStand } },
        { "98 T7", { kQjActionStand } },
        { "AK 7 8", {} },
        { "T6 7 9 K", { kQjActionHit } },
    };
    Start(rounds.front().deal);
    OpenCopy();
    Seat({ 2 });
    std::set<long> seen;
    for (int round = 0; !rounds.empty(); ++round) {
        TRound& current = rounds.front();
        if (round > 0) {
            // A cheat deck repeats its own text, so each further round needs a new one with its
            // own cards, and Init has to run on it before it deals.
            server.SetShoe(new CCheatDeck(xQjCards(current.deal)));
            ASSERT_EQ(server.shoe->Init(kQjShoeDecks, kQjDeckCards), 1);
        }
        ASSERT_TRUE(Bet(2, 10, 1));
        // Tells the passes before play, which are skipped, from those after it, which end the
        // round: in both the round state is something other than kRoundGame.
        bool playing = false;
        // The bound keeps a stuck table from hanging the test. Each pass moves the fake clock 100
        // ms, so a round has up to 500 seconds of table time.
        for (int pass = 0; pass < 5000; ++pass) {
            ASSERT_TRUE(xRunPasses(server, 1));
            FakeClock::Advance(100);
            if (server.roundState != kRoundGame) {
                if (playing)
                    break;
                continue;
            }
            playing = true;
            seen.insert(server.gameState);
            const TBytes stored = Stored(server);
            // The store goes into the copy and is taken from it again. Equal bytes show that
            // nothing was lost or altered on the way, in whatever state this pass found the table.
            ASSERT_EQ(Restore(stored), 1) << "state " << server.gameState << ": " << xCurrentErrorText();
            ASSERT_EQ(Stored(copy), stored) << "state " << server.gameState;
            // The table stays in this state for several passes, so the answer is sent only while
            // the seat has none.
            if (server.gameState == kQjStateInsuranceAnswers && !server.players[2]->answered) {
                ASSERT_TRUE(Insure(2, 0));
            }
            if (server.gameState == kQjStateAction && !server.sleeping && server.currentSeat == 2) {
                // With its list used up the seat stands, so an unexpected further decision cannot
                // hold up the round.
                const long action = current.actions.empty() ? kQjActionStand : current.actions.front();
                if (!current.actions.empty())
                    current.actions.pop_front();
                ASSERT_TRUE(Action(2, action));
            }
        }
        rounds.pop_front();
    }
    // The rounds together must pass through all twelve states. A state added to the table needs a
    // round here that reaches it, and its number in this set.
    EXPECT_EQ(seen, (std::set<long> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
}

TEST_F(CQjStoreTest, ADamagedStoreIsRefusedAndChangesNothing)
{
    Start("88 7 9 K 6 T 5");
    OpenCopy();
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    // The split puts two hands into the seat's record, so the store to be damaged has both in use.
    Play(2, kQjActionSplit);
    const TBytes good = Stored(server);
    // The undamaged store goes in first. The copy then holds a real round, and a refused store
    // that overwrote even part of it would show against these bytes.
    ASSERT_EQ(Restore(good), 1);
    const TBytes before = Stored(copy);

    // Records lie in seat order, the dealer's as the sixth, and the table's own fields follow
    // them. Within a record three doubles fill bytes 0 to 23 and eight longs of four bytes 24 to
    // 55, so offset 28 is the second long and 40 the fifth. The card ids begin at 64 and take 160
    // bytes, two hands of 20.
    const size_t seat2 = 2 * kRecordBytes;
    const size_t table = 6 * kRecordBytes;
    // Several values are the first ones out of range: 52 after the card ids 0 to 51, seat 6 after
    // the dealer's 5, 21 cards after 20. NaN stands beside the negative bet because every ordered
    // comparison with it is false, so a test for less than zero alone lets it pass.
    const struct {
        const char* name;
        std::function<void(TBytes&)> damage;
    } kCases[] = {
        { "a bet that is no number", [&](TBytes& b) { xPutStoreDouble(b, seat2, std::nan("")); } },
        { "a negative bet", [&](TBytes& b) { xPutStoreDouble(b, seat2 + 8, -10); } },
        { "current hand 3", [&](TBytes& b) { xPutStoreLong(b, seat2 + 28, 3); } },
        { "another seat's record", [&](TBytes& b) { xPutStoreLong(b, seat2 + 32, 3); } },
        { "21 cards", [&](TBytes& b) { xPutStoreLong(b, seat2 + 40, 21); } },
        { "a card id beyond the deck", [&](TBytes& b) { xPutStoreLong(b, seat2 + 64, 52); } },
        { "a stake state that is none", [&](TBytes& b) { xPutStoreLong(b, seat2 + 56 + 8 + 160 + 8, 3); } },
        { "a current seat beyond the dealer", [&](TBytes& b) { xPutStoreLong(b, table + 16, 6); } },
        { "a hole card beyond the deck", [&](TBytes& b) { xPutStoreLong(b, table + 20, 52); } },
        { "a shoe of no decks", [&](TBytes& b) { xPutStoreLong(b, table + 16 + 7 * 4, 0); } },
        { "a store that ends early", [&](TBytes& b) { b.resize(b.size() - 4); } },
    };
    for (const auto& c : kCases) {
        // Each case spoils a fresh copy of the good store, so a refusal is due to that one damage.
        TBytes bad = good;
        c.damage(bad);
        EXPECT_EQ(Restore(bad), 0) << c.name;
        EXPECT_EQ(Stored(copy), before) << c.name << " changed the table";
    }
}

TEST_F(CQjStoreTest, TheNewHoleCardNeverTurnsUpARuledOutBlackjack)
{
    Start("T9 7 8");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    const long stored = server.holeCard;
    // Once insurance or the ten scan is over, the players know the dealer has no blackjack, so the
    // new card must not make one. With "TJQK4" and insurance done, the four ten-valued cards are
    // passed over and the 4 is taken. The dealer shows a seven throughout, so the flags decide
    // here, not the up card.
    const struct {
        const char* name;
        const char* deck;
        long insurance;
        long scan;
        long expected; // -1: the stored card stays
    } kCases[] = {
        { "after the insurance round: no ten", "TJQK4", 1, 0, xQjCards("4")[0] },
        { "after the ten scan: no ace", "AA3", 0, 1, xQjCards("3")[0] },
        { "neither: the next card", "K", 0, 0, xQjCards("K")[0] },
        { "only tens left: the stored card stays", "TJQK", 1, 0, -1 },
        { "only aces left: the stored card stays", "A", 0, 1, -1 },
    };
    for (const auto& c : kCases) {
        server.SetShoe(new CCheatDeck(xQjCards(c.deck)));
        server.shoe->Init(kQjShoeDecks, kQjDeckCards);
        // The case before may have replaced the card, so the stored one is put back each time.
        server.holeCard = stored;
        server.insuranceDone = c.insurance;
        server.tenScanDone = c.scan;
        EXPECT_EQ(server.RestoreGameAlterationCallback(), 1) << c.name;
        EXPECT_EQ(server.holeCard, c.expected < 0 ? stored : c.expected) << c.name;
    }
}

TEST_F(CQjStoreTest, NoNewHoleCardOutsidePlayOrInTheSettlement)
{
    Start("T9 7 8");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    const long stored = server.holeCard;
    // The deck offers only a five while the stored card is an eight, so any replacement would be
    // seen.
    server.SetShoe(new CCheatDeck(xQjCards("5")));
    server.shoe->Init(kQjShoeDecks, kQjDeckCards);
    server.gameState = kQjStateSettle;
    server.RestoreGameAlterationCallback();
    EXPECT_EQ(server.holeCard, stored);
    // Each step puts the former condition right before it breaks the next, so that one reason
    // alone keeps the card: the settlement, then a round not in play, then a dealer without cards.
    server.gameState = kQjStateAction;
    server.roundState = kRoundTableInfo;
    server.RestoreGameAlterationCallback();
    EXPECT_EQ(server.holeCard, stored);
    server.roundState = kRoundGame;
    server.players[kQjDealer]->ResetSeat();
    server.RestoreGameAlterationCallback();
    EXPECT_EQ(server.holeCard, stored) << "the dealer has no card yet";
}

// A round restored at a decision: its time is announced again, whole, and
// the table waits that long for the answer.
TEST_F(CQjStoreTest, ARestoredDecisionIsAnnouncedAgainWithItsWholeTime)
{
    Start("T9 6 8 5");
    SeatBetAndDeal({ 2 }, 10);
    RunToDecision();
    ASSERT_EQ(server.gameState, kQjStateAction);
    // Takes away the messages sent so far, so that the list read after the callback begins with
    // the new announcement.
    Table();
    EXPECT_EQ(server.RestoreGameAlterationCallback(), 1);
    const std::vector<std::string> table = Table();
    ASSERT_GE(table.size(), 3u) << ::testing::PrintToString(table);
    EXPECT_EQ(table[0], "ChangeGameState " + std::to_string(QJGETTIMEOUTTIME));
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the message and leaves its later fields open.
    EXPECT_EQ(table[1].rfind("Command PlayerTimeOut; TimeOut " + std::to_string(server.decisionTime) + ";", 0), 0u)
        << table[1];
    EXPECT_EQ(table[2], "ChangeGameState " + std::to_string(QJDECIDE));
    EXPECT_EQ(server.TimeLeft(), (server.decisionTime + kQjTurnGraceSeconds) * 1000);
}

TEST_F(CQjStoreTest, ABlackjackToPayOnASeatThatIsGoneIsPassedOver)
{
    Start("T9 7 8");
    SeatBetAndDeal({ 2 }, 10);
    // Seat 3 has nobody on it, and kQjNoSeat is no seat at all. In both cases the handler must
    // move on to the next state without a payment rather than fail or reach for a missing player.
    for (long seat : { 3L, kQjNoSeat }) {
        server.gameState = kQjStatePayBlackjack;
        server.currentSeat = seat;
        EXPECT_EQ(server.GameHandler(), 1) << seat;
        EXPECT_EQ(server.gameState, kQjStateBlackjacks) << seat;
    }
    EXPECT_TRUE(CashLog().empty());
}
