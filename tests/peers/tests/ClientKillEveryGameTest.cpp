// Every game on the real-money road, its client killed in the middle of a
// round: the player's client (a child process, on its TLS link to his user
// process) plays a first round to its result, is killed in the second, and
// comes back. A round cut in the middle is stored by its table, offered at
// his next login with his stake, restored in a table process of its own
// and played to its result; a play already over when he went (a reel's
// spin, booked with its result) is offered as nothing. Either way the
// peers' cash log holds every round booked once, each stake restored or
// paid back, and his account adds up to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LoopbackCasino.h"

namespace {

using namespace loopback;

struct TKillCase {
    const TGameScript* game;
    // The cards its table deals (null: the game's own shoe).
    const char* shoe;
    EMidRoundKill killed;
    // The stake offered at the next login; 0: nothing may be stored.
    double stored;
    // With nothing stored: his records in the cash log once the table has
    // booked the play he left (the first and the second).
    size_t recordsBeforeReturn;
    // A fault of the game's table that this case shows (null: none known);
    // the case is skipped with it until it is mended.
    const char* tableFault = nullptr;
};

// The card games with decisions keep the round open at the table while
// the player decides: it is stored. Mini baccarat's coup, craps' roll and
// roulette's spin are decided and booked at the table the moment the bets
// close; the client only shows them, so a client killed then finds the
// round booked and nothing to restore.
const TKillCase kCases[] = {
    { &kBlackjack, kFullShoe, EMidRoundKill::GameUnderWay, 10.0, 0 },
    { &kCaribbeanStud, kFullShoe, EMidRoundKill::GameUnderWay, 10.0, 0 },
    { &kPaigow, kFullShoe, EMidRoundKill::GameUnderWay, 10.0, 0 },
    { &kMiniBaccarat, nullptr, EMidRoundKill::GameUnderWay, 0.0, 2 },
    { &kCraps, "", EMidRoundKill::GameUnderWay, 0.0, 2 },
    { &kRoulette, "", EMidRoundKill::GameUnderWay, 0.0, 2 },
    { &kKeno, "", EMidRoundKill::PlaySent, 1.0, 0 },
    { &kSlot, "", EMidRoundKill::PlaySent, 0.0, 2 },
    { &kFourReelSlot, "", EMidRoundKill::PlaySent, 0.0, 2 },
    { &kPirateSlot, "", EMidRoundKill::PlaySent, 0.0, 2 },
    { &kVideoPoker, "", EMidRoundKill::FirstStepShown, 0.25, 0 },
    { &kPokerReels, "", EMidRoundKill::FirstStepShown, 0.25, 0 },
};

class CClientKillEveryGameTest : public CLoopbackCrashTest, public ::testing::WithParamInterface<TKillCase> { };

// What a booking of the game may be: a round settled, or a stake taken at
// the play (or given back) and a win of the pay table credited apart.
bool Settles(const TGameScript& game, const TCashLogRecord& record)
{
    const std::vector<TStake> stakes = game.stakes(false);
    return std::any_of(stakes.begin(), stakes.end(), [&](const TStake& stake) {
        return stake.stake == record.amountCents
            && std::find(stake.wins.begin(), stake.wins.end(), record.winCents) != stake.wins.end();
    });
}

TEST_P(CClientKillEveryGameTest, AClientKilledMidRoundComesBackToItsRoundSettledOnceOrToNothingLost)
{
    const TKillCase& c = GetParam();
    if (c.tableFault)
        GTEST_SKIP() << c.tableFault;
    const TGameScript& game = *c.game;
    const long player = MakeAccount("kim", "ada-Pw-1", "Kim", kStartCash);
    ASSERT_NE(player, 0);
    const long tableId = game.game * 1000 + 51;
    const size_t logStart = xReadCashLog().size();

    TCrashRun run;
    TCrashGame crash;
    crash.game = &game;
    crash.stored = c.stored;
    crash.boldOnReturn = false;
    crash.shoe = c.shoe ? c.shoe : (game.shoe ? game.shoe : "");
    crash.killed = c.killed;
    crash.logFrom = logStart;
    crash.recordsBeforeReturn = c.recordsBeforeReturn;
    ASSERT_NO_FATAL_FAILURE(CrashAndReturn(player, tableId, true, &run, crash, "kim"));

    EXPECT_EQ(run.exits[0], -1) << "the client was not killed mid-round (else the step where it stopped)" << kSteps;
    EXPECT_EQ(run.exits[1], 0) << "where the returning client stopped (30-39: the offer; 60-70: the restored round; "
                                  "88: a round offered where none was left)"
                               << kSteps << ::testing::PrintToString(run.received);
    if (c.stored != 0) {
        EXPECT_TRUE(run.stored) << "the table never stored the round" << ::testing::PrintToString(run.received);
        EXPECT_FALSE(run.tableEndedFirst) << "the table ended without storing its player's round";
        EXPECT_NE(std::find(run.received.begin(), run.received.end(),
                      std::to_string(tableId) + " UserCrashed " + std::to_string(player) + " Kim"),
            run.received.end())
            << ::testing::PrintToString(run.received);
        EXPECT_NE(run.restoring, 0) << "no table process restored the round";
    } else {
        EXPECT_FALSE(run.stored) << "a play that was over was stored";
    }
    EXPECT_EQ(StoredRound(player), 0) << "a round is still stored (-1: the database does not read)";

    // Both rounds booked once: the first as it was played, the second
    // settled where it was restored (or with its spin); a stake taken at the
    // play has its win or its refund, never both, never twice.
    const std::vector<TCashLogRecord> settled = Bookings(player, logStart, 2);
    const std::vector<TCashLogRecord> staked = Bookings(player, logStart, 1);
    const std::vector<TCashLogRecord> credited = Bookings(player, logStart, 0);
    const std::string log = ::testing::PrintToString(xCashLogTexts());
    double cash = kStartCash;
    if (game.stakeFirst) {
        EXPECT_TRUE(settled.empty()) << log;
        ASSERT_EQ(staked.size(), 2u) << log;
        EXPECT_LE(credited.size(), staked.size()) << log;
        const TStake play = game.stakes(false)[0];
        for (const TCashLogRecord& record : staked) {
            EXPECT_EQ(record.amountCents, play.stake) << record.Text();
            cash -= record.amountCents / 100.0;
        }
        for (const TCashLogRecord& record : credited) {
            const bool paysOrRefunds = record.amountCents == play.stake
                || std::find(play.wins.begin(), play.wins.end(), record.amountCents) != play.wins.end();
            EXPECT_TRUE(paysOrRefunds) << record.Text();
            cash += record.amountCents / 100.0;
        }
    } else {
        EXPECT_TRUE(staked.empty() && credited.empty()) << log;
        EXPECT_EQ(settled.size(), 2u) << log;
        for (const TCashLogRecord& record : settled) {
            EXPECT_TRUE(Settles(game, record)) << record.Text();
            cash += (record.winCents - record.amountCents) / 100.0;
        }
    }
    EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(player)), cash) << log;
}

INSTANTIATE_TEST_SUITE_P(Games, CClientKillEveryGameTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<TKillCase>& info) {
        std::string name;
        for (const char* c = info.param.game->name; *c; ++c)
            if (*c != ' ')
                name += *c;
        return name;
    });

} // namespace
