// Real-money rounds on one machine: two players' user processes of one
// table world run here, each table in a table process of its own
// (table_process), and each player's client in a child process of its own,
// on one TLS link to his user process as the program's: it logs in, creates
// or joins the table for its ticket, and plays the table's nodes through the
// user process's relay with a scripted client of the table's packets. The
// cash log of the file database is then checked against the rounds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include "LoopbackCasino.h"

namespace {

using namespace loopback;

// His bookings from the record logStart on: the rounds settled before a
// round that went (settledBefore of them, kept), and the stake a machine
// booked at that round's play given back once (refunded, in cents; 0: a
// round game, which booked nothing of it); his account holds what they add
// up to.
void ExpectSettledAndGivenBack(long player, size_t logStart, size_t settledBefore, int64_t refunded)
{
    const std::vector<TCashLogRecord> settled = Settlements(player, logStart);
    const std::vector<TCashLogRecord> staked = Bookings(player, logStart, 1);
    const std::vector<TCashLogRecord> credited = Bookings(player, logStart, 0);
    EXPECT_EQ(settled.size(), settledBefore) << ::testing::PrintToString(xCashLogTexts());
    double cash = kStartCash;
    for (const TCashLogRecord& record : settled)
        cash += (record.winCents - record.amountCents) / 100.0;
    if (refunded == 0) {
        EXPECT_TRUE(staked.empty() && credited.empty()) << ::testing::PrintToString(xCashLogTexts());
    } else {
        ASSERT_EQ(staked.size(), 1u) << ::testing::PrintToString(xCashLogTexts());
        ASSERT_EQ(credited.size(), 1u) << "given back once" << ::testing::PrintToString(xCashLogTexts());
        EXPECT_EQ(staked[0].amountCents, refunded);
        EXPECT_EQ(credited[0].amountCents, refunded);
    }
    EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(player)), cash);
}

class CTableProcessTest : public CLoopbackCasinoTest, public ::testing::WithParamInterface<const TGameScript*> { };

TEST_P(CTableProcessTest, TwoPlayersPlayRealMoneyRoundsThroughTheirUserProcessesAndOneTableProcess)
{
    const TGameScript* game = GetParam();
    const long ada = MakeAccount("ada", "ada-Pw-1", "Ada", kStartCash);
    const long bob = MakeAccount("bob", "bob-Pw-1", "Bob", kStartCash);
    ASSERT_NE(ada, 0);
    ASSERT_NE(bob, 0);
    const long tableId = game->game * 1000 + 11;
    const size_t logStart = xReadCashLog().size();
    const std::map<long, double> startCash { { ada, xTestUserCash(static_cast<unsigned long>(ada)) },
        { bob, xTestUserCash(static_cast<unsigned long>(bob)) } };

    // The players' processes start before any link or node is made here.
    const TPlayerPlan plans[2] = {
        { game, "ada", "ada-Pw-1", "Bob", static_cast<unsigned long>(ada), true, true, tableId },
        { game, "bob", "bob-Pw-1", "Ada", static_cast<unsigned long>(bob), false, false, tableId },
    };
    TPlayerProcesses players;
    ASSERT_TRUE(players.Start(plans));

    auto tables = std::make_shared<CPeerTables>();
    const TLoopbackGame* loopback = xLoopbackGameOf(tableId);
    ASSERT_NE(loopback, nullptr);
    ASSERT_TRUE(tables->AddGame(game->game, game->code, loopback->seats));
    TTableProcessSetup setup = Setup();
    setup.shoe = game->shoe ? game->shoe : "";
    // Dice, wheels, balls and reels: a repeatable sequence.
    setup.drawSeed = 20261216;
    // Neither client here makes the table's options: the table opens for
    // everybody at once.
    tables->RunTablesInProcesses(setup, false);
    CUserProcessPeer users[2];
    for (int i = 0; i < 2; ++i) {
        users[i].ShareTables(tables);
        ASSERT_TRUE(users[i].Listen(0, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"))
            << glb->error.GetError(nullptr);
        ASSERT_TRUE(players.Go(i, users[i].Port()));
    }
    pid_t tablePid = 0;
    for (const TClock::time_point until = TClock::now() + kCasinoPatience;
         TClock::now() < until && !(players.Ended(0) && players.Ended(1));) {
        for (CUserProcessPeer& user : users)
            user.Pass();
        if (const CTableProcess* process = tables->ProcessOf(tableId))
            tablePid = process->Pid();
        players.Reap();
        FakeClock::Advance(5);
        poll(nullptr, 0, 1);
    }
    EXPECT_EQ(players.exits[0], 0) << "where the creator stopped" << kSteps;
    EXPECT_EQ(players.exits[1], 0) << "where the joining player stopped" << kSteps;
    EXPECT_NE(tablePid, 0) << "no table process ran the table";
    EXPECT_GT(users[0].Relay().ToTables(), 0);
    EXPECT_GT(users[1].Relay().ToPlayers(), 0);
    for (CUserProcessPeer& user : users)
        user.Stop();

    // Every round each played is settled once for his bet and his
    // decisions, with what they can win, and his account holds what the
    // log adds up to.
    for (const auto& [player, bold] : { std::pair { ada, true }, std::pair { bob, false } }) {
        SCOPED_TRACE(player);
        const std::vector<TStake> stakes = game->stakes(bold);
        double cash = startCash.at(player);
        if (game->stakeFirst) {
            // One stake a play, and no more credits than plays, each a pay
            // of the pay table.
            const std::vector<TCashLogRecord> staked = Bookings(player, logStart, 1);
            const std::vector<TCashLogRecord> credited = Bookings(player, logStart, 0);
            EXPECT_EQ(staked.size(), static_cast<size_t>(kRounds)) << ::testing::PrintToString(xCashLogTexts());
            EXPECT_LE(credited.size(), staked.size()) << ::testing::PrintToString(xCashLogTexts());
            for (const TCashLogRecord& record : staked) {
                EXPECT_EQ(record.amountCents, stakes[0].stake) << record.Text();
                cash -= record.amountCents / 100.0;
            }
            for (const TCashLogRecord& record : credited) {
                EXPECT_NE(std::find(stakes[0].wins.begin(), stakes[0].wins.end(), record.amountCents),
                    stakes[0].wins.end())
                    << record.Text();
                cash += record.amountCents / 100.0;
            }
            EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(player)), cash);
            continue;
        }
        const std::vector<TCashLogRecord> settled = Bookings(player, logStart, 2);
        EXPECT_EQ(settled.size(), static_cast<size_t>(kRounds)) << ::testing::PrintToString(xCashLogTexts());
        for (const TCashLogRecord& record : settled) {
            const bool allowed = std::any_of(stakes.begin(), stakes.end(), [&](const TStake& stake) {
                return stake.stake == record.amountCents
                    && std::find(stake.wins.begin(), stake.wins.end(), record.winCents) != stake.wins.end();
            });
            EXPECT_TRUE(allowed) << record.Text();
            cash += (record.winCents - record.amountCents) / 100.0;
        }
        EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(player)), cash);
    }
}

// A player whose client goes in the middle of his round is crashed by the
// table once his decision time has run out: the table stores his round and
// tells the process manager, and at his next login his user process offers
// the round with the money he has in it, restores it into a table process of
// its own and grants him a ticket for it. Nothing of that round is booked
// before it is played out; the round before it, a blackjack that never asked
// him, stays booked.
TEST_F(CLoopbackCrashTest, ARoundLeftInTheMiddleIsStoredByTheTableAndOfferedForRestoreAtTheNextLogin)
{
    const long ada = MakeAccount("ada", "ada-Pw-1", "Ada", kStartCash);
    ASSERT_NE(ada, 0);
    const long tableId = kBlackjack.game * 1000 + 21;
    TCrashRun run;
    ASSERT_NO_FATAL_FAILURE(CrashAndReturn(ada, tableId, false, &run));
    ExpectStoredAndRestored(run, ada, tableId);
    // The round waits in the database for the restoring table.
    EXPECT_EQ(StoredRound(ada), 1) << "the table stored no round";
    // Only the blackjack is booked: 10 staked, paid 3 to 2.
    const std::vector<TCashLogRecord> settled = Settlements(ada, 0);
    ASSERT_EQ(settled.size(), 1u) << ::testing::PrintToString(xCashLogTexts());
    EXPECT_EQ(settled[0].amountCents, 1000);
    EXPECT_EQ(settled[0].winCents, 2500);
}

// The returning player takes his restored round up at its table process
// with the restore's ticket, is shown the round again, doubles his 16 and
// gets its result: the round is booked once, for his doubled bet of 20
// (which a table that timed him out would not take; lost, pushed or won
// even), after the blackjack before it, and the stored round is gone.
TEST_F(CLoopbackCrashTest, ARestoredRoundIsPlayedToItsEndFromTheClientAndBookedOnce)
{
    const long ada = MakeAccount("ada", "ada-Pw-1", "Ada", kStartCash);
    ASSERT_NE(ada, 0);
    const long tableId = kBlackjack.game * 1000 + 22;
    TCrashRun run;
    ASSERT_NO_FATAL_FAILURE(CrashAndReturn(ada, tableId, true, &run));
    ExpectStoredAndRestored(run, ada, tableId);
    const std::vector<TCashLogRecord> settled = Settlements(ada, 0);
    ASSERT_EQ(settled.size(), 2u) << ::testing::PrintToString(xCashLogTexts());
    EXPECT_EQ(settled[0].winCents, 2500) << "the blackjack first";
    EXPECT_EQ(settled[1].amountCents, 2000) << settled[1].Text();
    const std::vector<int64_t> results { 0, 2000, 4000 };
    EXPECT_NE(std::find(results.begin(), results.end(), settled[1].winCents), results.end()) << settled[1].Text();
    EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(ada)),
        kStartCash + (settled[0].winCents - settled[0].amountCents + settled[1].winCents - settled[1].amountCents) / 100.0);
    EXPECT_EQ(StoredRound(ada), 0) << "the played round is still stored (-1: the database does not read)";
}

// A round given up at the next login is settled by its game's rule and is
// gone with its records: it is not offered again, and it does not stand in
// the way of the next crash's store as a game that still waits. A round
// game books nothing of it (its stake is booked only with its result); a
// machine gives back, once, the stake it booked at the deal: a play given up
// is never forfeited.
TEST_F(CLoopbackCrashTest, ARoundGivenUpIsDeletedAndNeverBlocksTheNextStore)
{
    struct TCase {
        const TGameScript* game;
        double stored;
        const char* shoe;
        // Settled before the crash and kept: blackjack's first round (a
        // blackjack paid 3 to 2).
        size_t settledBefore;
        // The stake booked at the play and given back, in cents.
        int64_t refunded;
    };
    const TCase cases[] = {
        { &kBlackjack, 10.0, "Ac Kd 5h 9s Tc 6d 9h 8s", 1, 0 },
        { &kVideoPoker, 0.25, "", 0, 25 },
    };
    long number = 23;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.game->name);
        const std::string name = std::string("gu") + static_cast<char>('a' + number - 23);
        const long ada = MakeAccount(name.c_str(), "ada-Pw-1", name.c_str(), kStartCash);
        ASSERT_NE(ada, 0);
        const long tableId = c.game->game * 1000 + number++;
        const size_t logStart = xReadCashLog().size();
        TCrashRun run;
        TCrashGame crash;
        crash.game = c.game;
        crash.stored = c.stored;
        crash.shoe = c.shoe;
        crash.givesUp = true;
        ASSERT_NO_FATAL_FAILURE(CrashAndReturn(ada, tableId, false, &run, crash, name.c_str()));
        EXPECT_EQ(run.exits[0], 0) << "where the vanishing client stopped" << kSteps;
        EXPECT_TRUE(run.stored) << ::testing::PrintToString(run.received);
        EXPECT_EQ(run.exits[1], 0) << "where the returning client stopped (30 and on: the offer)" << kSteps;
        EXPECT_EQ(run.restoring, 0) << "a round given up was restored";
        EXPECT_FALSE(xStoredRoundWhole(static_cast<unsigned long>(ada)));
        EXPECT_EQ(StoredRound(ada), 0) << "the round given up is still stored (-1: the database does not read)";
        ExpectSettledAndGivenBack(ada, logStart, c.settledBefore, c.refunded);
    }
}

// A machine player whose client goes between the two steps of his play
// (video poker's deal and draw, the poker reels' first and second spin, a
// keno ticket paid and its draw):
// the stake booked at the first step stays booked, the table stores the
// play and tells the manager once it is stored, his next login offers it
// with that stake, and the restored play is finished and paid from the pay
// table; the stake is booked once, nothing of it is given back besides, and
// the stored play is gone.
TEST_F(CLoopbackCrashTest, AMachinePlayLeftBetweenItsTwoStepsIsStoredOfferedAndFinishedOnce)
{
    struct TCase {
        const TGameScript* game;
        double stored;
        // The credits the play may bring.
        size_t mostCredits;
    };
    const TCase cases[] = {
        { &kVideoPoker, 0.25, 1 },
        { &kPokerReels, 0.25, 1 },
        { &kKeno, 1.0, 1 },
    };
    long number = 21;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.game->name);
        const std::string name = std::string("ma") + static_cast<char>('a' + number - 21);
        const long ada = MakeAccount(name.c_str(), "ada-Pw-1", name.c_str(), kStartCash);
        ASSERT_NE(ada, 0);
        const long tableId = c.game->game * 1000 + number++;
        const size_t logStart = xReadCashLog().size();
        TCrashRun run;
        TCrashGame crash;
        crash.game = c.game;
        crash.stored = c.stored;
        crash.boldOnReturn = false;
        crash.shoe = "";
        ASSERT_NO_FATAL_FAILURE(CrashAndReturn(ada, tableId, true, &run, crash, name.c_str()));
        ExpectStoredAndRestored(run, ada, tableId, name.c_str());
        const TStake play = c.game->stakes(false)[0];
        const std::vector<TCashLogRecord> staked = Bookings(ada, logStart, 1);
        const std::vector<TCashLogRecord> credited = Bookings(ada, logStart, 0);
        ASSERT_EQ(staked.size(), 1u) << ::testing::PrintToString(xCashLogTexts());
        EXPECT_EQ(staked[0].amountCents, play.stake);
        ASSERT_LE(credited.size(), c.mostCredits) << ::testing::PrintToString(xCashLogTexts());
        double cash = kStartCash - play.stake / 100.0;
        for (const TCashLogRecord& record : credited) {
            EXPECT_NE(std::find(play.wins.begin(), play.wins.end(), record.amountCents), play.wins.end())
                << record.Text();
            cash += record.amountCents / 100.0;
        }
        EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(ada)), cash);
        EXPECT_EQ(StoredRound(ada), 0) << "the finished play is still stored (-1: the database does not read)";
    }
}

// A stored round its table cannot read back is refused to the returning
// player at once and settled by its game, once: a round game books its
// stake only with the round's result, so nothing of the round is booked; a
// machine booked the stake of the deal, and it is given back. Either way the
// records are gone, and the round is never offered again.
TEST_F(CLoopbackCrashTest, ARoundThatCannotBeRestoredIsSettledOnceAndNeverOfferedAgain)
{
    struct TCase {
        const TGameScript* game;
        double stored;
        const char* shoe;
        // Bookings of the round before the crash that stay: blackjack's
        // first round (a blackjack, paid 3 to 2) is settled.
        size_t settledBefore;
        // The stake booked at the play and given back, in cents.
        int64_t refunded;
    };
    const TCase cases[] = {
        { &kBlackjack, 10.0, "Ac Kd 5h 9s Tc 6d 9h 8s", 1, 0 },
        { &kVideoPoker, 0.25, "", 0, 25 },
    };
    long number = 41;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.game->name);
        const std::string name = std::string("ad") + static_cast<char>('a' + number - 41);
        const long ada = MakeAccount(name.c_str(), "ada-Pw-1", name.c_str(), kStartCash);
        ASSERT_NE(ada, 0);
        const long tableId = c.game->game * 1000 + number++;
        const size_t logStart = xReadCashLog().size();
        TCrashRun run;
        TCrashGame crash;
        crash.game = c.game;
        crash.stored = c.stored;
        crash.shoe = c.shoe;
        crash.damaged = true;
        ASSERT_NO_FATAL_FAILURE(CrashAndReturn(ada, tableId, true, &run, crash, name.c_str()));
        EXPECT_EQ(run.exits[0], 0) << "where the vanishing client stopped" << kSteps;
        EXPECT_TRUE(run.stored) << ::testing::PrintToString(run.received);
        EXPECT_EQ(run.exits[1], 0) << "where the returning client stopped (70: the table took the round up)" << kSteps;
        EXPECT_NE(run.restoring, 0) << "no table process tried the restore";
        EXPECT_FALSE(xStoredRoundWhole(static_cast<unsigned long>(ada)));
        EXPECT_EQ(StoredRound(ada), 0) << "the unreadable round is still stored (-1: the database does not read)";
        ExpectSettledAndGivenBack(ada, logStart, c.settledBefore, c.refunded);
    }
}

// A table process killed while its player plays, at every game: his user
// process closes his link at once, so that his client leaves through its
// lost-connection box whatever it shows, and his money comes out whole,
// checked in the cash log to the cent. A round game books a stake only with
// its settlement, and a slot books each spin's stake and pay in one
// settlement, so what the table never settled books nothing. A play whose
// stake was booked at its first step (video poker's deal, the poker reels'
// first spin, a paid keno ticket) stays stored while it is open: the
// manager finds it when the table's link goes, the player's next login
// offers it with its stake, and the restored play is finished once, paid
// from the pay table.
TEST_F(CLoopbackCasinoTest, APlayerWhoseTableProcessDiesLosesHisLinkAndNoMoney)
{
    struct TCase {
        const TGameScript* game;
        const char* shoe;
        // The table dies once his play's first step has come and its second
        // is still to come; the play then holds that much of his money.
        // Else it dies as soon as his bet (or spin) has gone to it.
        bool leftOpen = false;
        double open = 0;
    };
    const TCase cases[] = {
        { &kBlackjack, "Tc 6d 9h 8s" },
        { &kCaribbeanStud, kFullShoe },
        { &kPaigow, kFullShoe },
        { &kMiniBaccarat, kMiniBaccarat.shoe },
        { &kCraps, "" },
        { &kRoulette, "" },
        { &kSlot, "" },
        { &kFourReelSlot, "" },
        { &kPirateSlot, "" },
        { &kVideoPoker, "", true, 0.25 },
        { &kPokerReels, "", true, 0.25 },
        { &kKeno, "", true, 1.0 },
    };
    long number = 31;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.game->name);
        const std::string name = std::string("ka") + static_cast<char>('a' + number - 31);
        const long ada = MakeAccount(name.c_str(), "ada-Pw-1", name.c_str(), kStartCash);
        ASSERT_NE(ada, 0);
        const long tableId = c.game->game * 1000 + number++;
        const size_t logStart = xReadCashLog().size();
        TPlayerPlan plans[2] = {
            { c.game, name.c_str(), "ada-Pw-1", "", static_cast<unsigned long>(ada), true, false, tableId },
            { c.game, name.c_str(), "ada-Pw-1", "", static_cast<unsigned long>(ada), false, false, tableId },
        };
        plans[0].holdsOpen = c.leftOpen;
        plans[1].restores = true;
        plans[1].playsRestored = true;
        plans[1].stored = c.open;
        TPlayerProcesses players;
        ASSERT_TRUE(players.Start(plans));
        CProcessManagerPeer manager;
        ASSERT_TRUE(manager.Listen(CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
        auto tables = std::make_shared<CPeerTables>();
        const TLoopbackGame* loopback = xLoopbackGameOf(tableId);
        ASSERT_NE(loopback, nullptr);
        ASSERT_TRUE(tables->AddGame(c.game->game, c.game->code, loopback->seats));
        TTableProcessSetup setup = ManagedSetup(manager, c.shoe);
        setup.drawSeed = 20261218;
        tables->SetManager(&manager);
        tables->RunTablesInProcesses(setup, false);
        CUserProcessPeer user;
        user.ShareTables(tables);
        ASSERT_TRUE(user.Listen(0, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
        const long port = user.Port();
        ASSERT_TRUE(players.Go(0, port));
        // Before his bet goes: a clock request, the join and the seat; a
        // machine's money insert besides.
        const long sentBeforeBet = c.game->plays ? 4 : 3;
        const std::string ended = std::to_string(tableId) + " ended";
        bool killed = false;
        bool returned = false;
        TClock::time_point markSeen {};
        for (const TClock::time_point until = TClock::now() + kCasinoPatience; TClock::now() < until;) {
            user.Pass();
            manager.Pass();
            const CTableProcess* process = tables->ProcessOf(tableId);
            // The play left open: once he holds it, and once the table has
            // stored it (a table that never stores it is killed all the
            // same, a while later).
            bool dies = false;
            if (c.leftOpen && std::filesystem::exists(OpenPlayMark(name.c_str()))) {
                if (markSeen == TClock::time_point {})
                    markSeen = TClock::now();
                dies = xStoredRoundWhole(static_cast<unsigned long>(ada)) || TClock::now() - markSeen > kAnswerTime;
            }
            if (!c.leftOpen)
                dies = user.Relay().ToTables() > sentBeforeBet;
            if (!killed && process && dies) {
                ASSERT_EQ(kill(process->Pid(), SIGKILL), 0);
                killed = true;
            }
            players.Reap();
            const std::vector<std::string>& heard = manager.Received();
            const bool gone = std::find(heard.begin(), heard.end(), ended) != heard.end();
            // He comes back once his table is gone and his play waits for him.
            if (!returned && players.Ended(0) && gone && !user.Busy()
                && manager.CrashedTable(static_cast<unsigned long>(ada)) == tableId) {
                ASSERT_TRUE(players.Go(1, port));
                returned = true;
            }
            if (players.Ended(0) && gone && (!c.leftOpen || players.Ended(1) || (!returned && killed)))
                break;
            FakeClock::Advance(5);
            poll(nullptr, 0, 1);
        }
        ASSERT_TRUE(killed) << "the table never ran";
        EXPECT_EQ(players.exits[0], 21) << "where the player stopped (21: his link went)" << kSteps;
        const std::vector<std::string> heard = manager.Received();
        user.Stop();
        // A restored play's table deletes what it kept of the play right
        // after it has told him its result.
        for (const TClock::time_point until = TClock::now() + kAnswerTime;
             StoredRound(ada) != 0 && TClock::now() < until;)
            poll(nullptr, 0, 10);
        EXPECT_EQ(StoredRound(ada), 0) << "a play is still stored (-1: the database does not read)";
        EXPECT_EQ(manager.CrashedTable(static_cast<unsigned long>(ada)), 0) << "a play waits to be offered again";
        const std::vector<TCashLogRecord> settled = Settlements(ada, logStart);
        const std::vector<TCashLogRecord> staked = Bookings(ada, logStart, 1);
        const std::vector<TCashLogRecord> credited = Bookings(ada, logStart, 0);
        double cash = kStartCash;
        if (!c.leftOpen) {
            // Every round or spin the table settled is booked whole, with
            // what it can pay, and nothing else.
            const std::vector<TStake> stakes = c.game->stakes(false);
            for (const TCashLogRecord& record : settled) {
                const bool allowed = std::any_of(stakes.begin(), stakes.end(), [&](const TStake& stake) {
                    return stake.stake == record.amountCents
                        && std::find(stake.wins.begin(), stake.wins.end(), record.winCents) != stake.wins.end();
                });
                EXPECT_TRUE(allowed) << record.Text();
                cash += (record.winCents - record.amountCents) / 100.0;
            }
            EXPECT_TRUE(staked.empty() && credited.empty()) << ::testing::PrintToString(xCashLogTexts());
            EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(ada)), cash);
            continue;
        }
        // The open play: offered, restored in a table process of its own,
        // finished once; its stake booked once and never given back, at
        // most one pay of the pay table for it.
        EXPECT_NE(std::find(heard.begin(), heard.end(),
                      std::to_string(tableId) + " OpenPlayStored " + std::to_string(ada)),
            heard.end())
            << ::testing::PrintToString(heard);
        EXPECT_TRUE(returned) << ::testing::PrintToString(heard);
        EXPECT_EQ(players.exits[1], 0) << "where the returning player stopped (30 and on: the offer, 60 and on: "
                                          "the restored play)"
                                       << kSteps;
        const TStake play = c.game->stakes(false)[0];
        EXPECT_TRUE(settled.empty()) << ::testing::PrintToString(xCashLogTexts());
        ASSERT_EQ(staked.size(), 1u) << ::testing::PrintToString(xCashLogTexts());
        EXPECT_EQ(staked[0].amountCents, play.stake);
        ASSERT_LE(credited.size(), 1u) << ::testing::PrintToString(xCashLogTexts());
        cash -= play.stake / 100.0;
        for (const TCashLogRecord& record : credited) {
            EXPECT_NE(std::find(play.wins.begin(), play.wins.end(), record.amountCents), play.wins.end())
                << record.Text();
            cash += record.amountCents / 100.0;
        }
        EXPECT_DOUBLE_EQ(xTestUserCash(static_cast<unsigned long>(ada)), cash);
    }
}

// A table closed while its process still runs keeps its id: asked for again
// at once, it is refused as open, and only once its process has ended (a
// table with nobody at it ends after its idle time, by itself) is the id
// given to a new table and its new process.
TEST_F(CLoopbackCasinoTest, AClosedTablesIdIsGivenAgainOnlyOnceItsProcessHasEnded)
{
    const long ada = MakeAccount("ada", "ada-Pw-1", "Ada", kStartCash);
    ASSERT_NE(ada, 0);
    const long tableId = kPaigow.game * 1000 + 1;
    TPlayerPlan plans[2] = {
        { &kPaigow, "ada", "ada-Pw-1", "", static_cast<unsigned long>(ada), true, false, tableId },
        { &kPaigow, "ada", "ada-Pw-1", "", static_cast<unsigned long>(ada), true, false, tableId },
    };
    plans[0].reopens = true;
    TPlayerProcesses players;
    ASSERT_TRUE(players.Start(plans));
    auto tables = std::make_shared<CPeerTables>();
    ASSERT_TRUE(tables->AddGame(kPaigow.game, kPaigow.code, 5));
    TTableProcessSetup setup = Setup();
    setup.idleSeconds = 5;
    tables->RunTablesInProcesses(setup, false);
    CUserProcessPeer user;
    user.ShareTables(tables);
    ASSERT_TRUE(user.Listen(0, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
    ASSERT_TRUE(players.Go(0, user.Port()));
    std::vector<pid_t> pids;
    bool overlapped = false;
    for (const TClock::time_point until = TClock::now() + kCasinoPatience;
         TClock::now() < until && !players.Ended(0);) {
        user.Pass();
        if (const CTableProcess* process = tables->ProcessOf(tableId)) {
            if (pids.empty() || pids.back() != process->Pid()) {
                // A new process for the id: every one before it has ended
                // (and is reaped).
                for (pid_t earlier : pids)
                    overlapped = overlapped || kill(earlier, 0) == 0;
                pids.push_back(process->Pid());
            }
        }
        players.Reap();
        FakeClock::Advance(5);
        poll(nullptr, 0, 1);
    }
    EXPECT_EQ(players.exits[0], 0) << "where the player stopped (83, 84: the id was given while its process ran)"
                                   << kSteps;
    EXPECT_EQ(pids.size(), 2u) << "one process for each opening";
    EXPECT_FALSE(overlapped) << "two processes ran one table id side by side";
    user.Stop();
}

// The creator of a table run by a table process sets its options there, as
// his client's options window sends them, and plays at it.
TEST_F(CLoopbackCasinoTest, TheCreatorOfATableProcessesTableSetsItsOptionsAndPlays)
{
    const long ada = MakeAccount("ada", "ada-Pw-1", "Ada", kStartCash);
    ASSERT_NE(ada, 0);
    const long tableId = kBlackjack.game * 1000 + 31;
    TPlayerPlan plans[2] = {
        { &kBlackjack, "ada", "ada-Pw-1", "", static_cast<unsigned long>(ada), true, false, tableId },
        { &kBlackjack, "ada", "ada-Pw-1", "", static_cast<unsigned long>(ada), false, false, tableId },
    };
    plans[0].setsOptions = true;
    TPlayerProcesses players;
    ASSERT_TRUE(players.Start(plans));
    CProcessManagerPeer manager;
    ASSERT_TRUE(manager.Listen(CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
    auto tables = std::make_shared<CPeerTables>();
    ASSERT_TRUE(tables->AddGame(kBlackjack.game, kBlackjack.code, 5));
    const TTableProcessSetup setup = ManagedSetup(manager, kFullShoe);
    tables->SetManager(&manager);
    // The table is reserved for its creator until he has set its options.
    tables->RunTablesInProcesses(setup, true);
    CUserProcessPeer user;
    user.ShareTables(tables);
    ASSERT_TRUE(user.Listen(0, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
    ASSERT_TRUE(players.Go(0, user.Port()));
    const std::string ended = std::to_string(tableId) + " ended";
    for (const TClock::time_point until = TClock::now() + kCasinoPatience; TClock::now() < until && !players.Ended(0);) {
        user.Pass();
        manager.Pass();
        // A table that ended leaves nothing to play.
        const std::vector<std::string>& heard = manager.Received();
        if (std::find(heard.begin(), heard.end(), ended) != heard.end())
            break;
        players.Reap();
        FakeClock::Advance(5);
        poll(nullptr, 0, 1);
    }
    EXPECT_EQ(players.exits[0], 0) << "where the creator stopped (38: options refused)" << kSteps;
    EXPECT_EQ(Settlements(ada, 0).size(), static_cast<size_t>(kRounds)) << ::testing::PrintToString(xCashLogTexts());
    user.Stop();
}

// The round games whose server is the framework's round with a game of its
// own: each its own case.
INSTANTIATE_TEST_SUITE_P(Games, CTableProcessTest,
    ::testing::Values(&kBlackjack, &kCaribbeanStud, &kPaigow, &kMiniBaccarat, &kCraps, &kRoulette, &kEuropeanRoulette, &kFrenchRoulette, &kKeno, &kSlot, &kFourReelSlot, &kVideoPoker, &kPokerReels, &kPirateSlot),
    [](const ::testing::TestParamInfo<const TGameScript*>& info) {
        std::string name;
        for (const char* c = info.param->name; *c; ++c)
            if (*c != ' ')
                name += *c;
        return name;
    });

} // namespace
