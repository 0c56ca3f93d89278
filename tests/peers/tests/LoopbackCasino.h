#pragma once
// The loopback casino of the real-money tests: each player's client in a
// child process of its own, on one TLS link to his user process as the
// program's (it logs in, creates or joins the table of its ticket, and plays
// the table's nodes through the user process's relay with a scripted client
// of the table's packets); the user processes, the process manager and the
// table processes in the test's process; the games' rounds as the scripted
// players play them, with what they may book; the cash log read back.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCasinoPeer.h"
#include "CPeerTables.h"
#include "CProcessManagerPeer.h"
#include "CTableProcess.h"
#include "CTableRelay.h"
#include "common/game/xLayoutTableText.h"
#include "common/table/CTableTicket.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedDB.h"
#include "common/testing/CScriptedTableClient.h"
#include "common/testing/TableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xTableProcessGames.h"

namespace loopback {

// How long a scripted client and the casino wait for the rounds in all; a
// machine busy with other builds may be slow, but the rounds never take
// this long. A table that has sent nothing for kQuiet has stopped.
constexpr std::chrono::seconds kPatience { 420 };
constexpr std::chrono::seconds kQuiet { 150 };
// How long a client waits for one answer of his user process.
constexpr std::chrono::seconds kAnswerTime { 90 };
// How long the casino waits for its clients, which stop waiting before.
constexpr std::chrono::seconds kCasinoPatience { 540 };
// What a client's exit code says.
constexpr const char* kSteps = " (-2: still running; 40: stopped waiting without a seat; 50 + n: stopped waiting "
                               "after n rounds; else the step of RunPlayer that failed)";
// The rounds each player plays to their result.
constexpr int kRounds = 3;
constexpr double kStartCash = 500.0;

using TClock = std::chrono::steady_clock;
using TItems = std::function<bool(CCommNode&)>;
using TRequests = std::vector<std::pair<std::string, TItems>>;

inline bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// What one player's round may book: the stake, in cents, and each win it
// may pay for it.
struct TStake {
    int64_t stake;
    std::vector<int64_t> wins;
};

// The player's state in the round, for the game's answers.
struct TRoundState {
    unsigned long id = 0;
    long seat = -1;
    // The player plays boldly (doubles, calls) rather than safely.
    bool bold = false;
    // Requests of his already made in this round (the game counts them).
    int moves = 0;
};

// One game's round as a scripted player plays it: his bet when the bets
// open, his requests on a line of the table node, and what his rounds may
// book.
struct TGameScript {
    const char* name;
    long game; // its table type / 1000, as the lobby names it
    const char* code;
    const char* betChunk;
    // The chunk that tells a seat what its round won (settled), and what in
    // it says that the bets stay on the table for the next round unsettled
    // (null: never).
    const char* resultChunk;
    const char* betsStay;
    // The line that asks the seat whose turn it is for his decision (null:
    // the game asks none).
    const char* decide;
    // The cards its table deals, over and over, so that the rounds do not
    // depend on a draw.
    const char* shoe;
    // The options its creator sets (null: none scripted).
    TItems options;
    // His bet for the round, by his way of playing.
    std::function<TItems(bool bold)> bet;
    std::function<TRequests(const std::string& line, TRoundState& round)> answer;
    std::function<std::vector<TStake>(bool bold)> stakes;
    // A game without rounds (keno, the machines): the requests of his next
    // play, made as soon as he has his seat and again as soon as his play
    // is settled, by how many he has played. Null: the bet goes at each new
    // round.
    std::function<TRequests(bool bold, int played)> plays = {};
    // What the result chunk holds when it settles his play (null: any).
    const char* resultHolds = nullptr;
    // The stake is booked when the play is made and a win is credited apart
    // (null wins are not booked); else one settlement books both.
    bool stakeFirst = false;
    // What the result chunk of his seat holds once his play is paid and is
    // still to be played (null: the play's first step is the one his answer
    // follows, as a deal's draw).
    const char* paid = nullptr;
};

// One pack in a fixed mixed order: every round draws known cards, and no
// card comes twice in one round.
constexpr const char* kFullShoe = "5d As 6h Jc 2s Qc Ac 7d 2d Qs 4d 9c Kh 6s 8h 7s Qd 4h Td Kc 9d 5s 5h 3h Js Ks 8c Ts 6d Th 2c Jh 4s 3d 8s Ah 2h "
    "6c 3c Ad 7h 9s Qh Jd 7c 9h 5c 4c 3s Kd Tc 8d";

// The games as the scripted players play them (roulette on its three
// wheels).
extern const TGameScript kBlackjack;
extern const TGameScript kCaribbeanStud;
extern const TGameScript kPaigow;
extern const TGameScript kMiniBaccarat;
extern const TGameScript kCraps;
extern const TGameScript kRoulette;
extern const TGameScript kEuropeanRoulette;
extern const TGameScript kFrenchRoulette;
extern const TGameScript kKeno;
extern const TGameScript kSlot;
extern const TGameScript kFourReelSlot;
extern const TGameScript kVideoPoker;
extern const TGameScript kPokerReels;
extern const TGameScript kPirateSlot;

// The player's account in the working folder's database; its id, 0 on
// failure.
long MakeAccount(const char* name, const char* password, const char* nick, double cash);

// --- the player's process ---------------------------------------------------------------

// Where a client is killed in the middle of his second round (his first
// settled): once the game is under way after his bet (a round game), once
// the first step of his play of two has come (video poker's deal, the poker
// reels' first spin), or as soon as his play has gone (a play of one step).
enum class EMidRoundKill { None, GameUnderWay, FirstStepShown, PlaySent };

struct TPlayerPlan {
    const TGameScript* game;
    const char* name;
    const char* password;
    const char* otherNick;
    unsigned long id;
    bool creates;
    bool bold;
    long tableId;
    // The creator announces himself to his reserved table and sets its
    // options (the game's) before he asks for a seat.
    bool setsOptions = false;
    // The client goes without a word when he is first asked to decide (a
    // turn that asks nothing, as a blackjack's, he waits out).
    bool vanishes = false;
    // The client is killed in the middle of a round.
    EMidRoundKill killed = EMidRoundKill::None;
    // The client only logs in and restores the round stored for him, which
    // must be offered with this much of his money in it (0: none may be
    // offered).
    bool restores = false;
    double stored = 0;
    // He then takes his restored round up at its table and plays it to its
    // result.
    bool playsRestored = false;
    // He gives the offered round up instead of restoring it.
    bool givesUp = false;
    // The restoring table cannot take his round up and must say so.
    bool refused = false;
    // He opens the table, goes back to the lobby (the table closes), asks
    // for the same table again at once and until it is his.
    bool reopens = false;
    // He stops once his play's first step has come (a deal, a first spin, a
    // paid keno ticket), leaves its second step unasked and answers nothing
    // more; he says so with the file "<name>.open" in the working folder and
    // waits for his link to go.
    bool holdsOpen = false;
};

// The file by which a player says his play stands open.
std::string OpenPlayMark(const char* name);

// The player's process: 0 when his plan was played out, else the step that
// failed.
int RunPlayer(int portPipe, const TPlayerPlan& plan);

// Two players' client processes, started before any link or node exists in
// this process; each waits for the port of its user process on a pipe.
struct TPlayerProcesses {
    pid_t pids[2] = { -1, -1 };
    int go[2] = { -1, -1 };
    int exits[2] = { -2, -2 };

    bool Start(const TPlayerPlan (&plans)[2])
    {
        for (int i = 0; i < 2; ++i) {
            int ends[2];
            if (pipe(ends) != 0)
                return false;
            pids[i] = fork();
            if (pids[i] < 0)
                return false;
            if (pids[i] == 0)
                _exit(RunPlayer(ends[0], plans[i]));
            close(ends[0]);
            go[i] = ends[1];
        }
        return true;
    }
    // Player i goes to the user process on that port.
    bool Go(int i, long port)
    {
        const bool sent = write(go[i], &port, sizeof(port)) == static_cast<ssize_t>(sizeof(port));
        close(go[i]);
        go[i] = -1;
        return sent;
    }
    // Notes the exit codes of the processes that have ended.
    void Reap()
    {
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            if (exits[i] == -2 && waitpid(pids[i], &status, WNOHANG) == pids[i])
                exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    bool Ended(int i) const { return exits[i] != -2; }
    // A process still running is killed.
    ~TPlayerProcesses()
    {
        for (int i = 0; i < 2; ++i) {
            if (go[i] >= 0)
                close(go[i]);
            if (pids[i] > 0 && exits[i] == -2) {
                kill(pids[i], SIGKILL);
                waitpid(pids[i], nullptr, 0);
            }
        }
    }
};

// --- the casino ---------------------------------------------------------------------------

class CLoopbackCasinoTest : public CTableTest {
protected:
    void SetUp() override
    {
        CTableTest::SetUp();
        ASSERT_EQ(xCommSetTrustFile(CASINO_TLS_DIR "/ca.pem"), 1);
        std::FILE* key = std::fopen("ticket.key", "w");
        ASSERT_NE(key, nullptr);
        std::fputs("0f1e2d3c4b5a69788796a5b4c3d2e1f0\n", key);
        std::fclose(key);
        folder = std::filesystem::current_path().string();
    }

    TTableProcessSetup Setup() const
    {
        TTableProcessSetup setup;
        setup.programFolder = TABLE_PROCESS_FOLDER;
        setup.certFile = CASINO_TLS_DIR "/server.pem";
        setup.keyFile = CASINO_TLS_DIR "/server.key";
        setup.dataFolder = CASINO_STAGE_DIR;
        setup.dbFolder = folder;
        setup.ticketKeyFile = folder + "/ticket.key";
        setup.idleSeconds = 30;
        return setup;
    }
    // The setup of tables that report to the process manager and deal the shoe.
    TTableProcessSetup ManagedSetup(const CProcessManagerPeer& manager, const char* shoe) const
    {
        TTableProcessSetup setup = Setup();
        setup.managerPort = manager.Port();
        setup.trustFile = CASINO_TLS_DIR "/ca.pem";
        setup.shoe = shoe;
        return setup;
    }

    std::string folder;
};

// The bookings of the player of that kind (0 credit, 1 stake, 2
// settlement) in the cash log from its record `from` on.
std::vector<TCashLogRecord> Bookings(long player, size_t from, int kind);

// The settlements of the player from the record `from` on.
std::vector<TCashLogRecord> Settlements(long player, size_t from);

// Whether the player's round waits stored in the database: 1 or 0, -1
// when the database does not read.
long StoredRound(long player);

// The cash log's records of the player, of every kind, from `from` on.
size_t RecordsOf(long player, size_t from);

// A player whose client goes in the middle of his round (at his first
// decision), and his return once the table has stored it: what the casino
// saw. The table deals a known shoe: a blackjack, then a hard 16 against a
// 9, over and over.
struct TCrashRun {
    int exits[2] = { -2, -2 };
    bool stored = false;
    bool tableEndedFirst = false;
    pid_t played = 0;
    pid_t restoring = 0;
    std::vector<std::string> received;
};

class CLoopbackCrashTest : public CLoopbackCasinoTest {
protected:
    // The returning client plays his restored round to its result when
    // playOut is set; else he only takes up the restore.
    // The game and what the round he left holds of his money: by default a
    // blackjack bet of 10, which he doubles (a stake that only his own
    // decision books) when he plays the round out.
    struct TCrashGame {
        const TGameScript* game = &kBlackjack;
        double stored = 10.0;
        bool boldOnReturn = true;
        const char* shoe = "Ac Kd 5h 9s Tc 6d 9h 8s";
        bool givesUp = false;
        // The stored round is damaged before he comes back (its table
        // cannot read it back).
        bool damaged = false;
        // The client is killed there instead of going at his decision.
        EMidRoundKill killed = EMidRoundKill::None;
        // With nothing stored (stored 0) he comes back once the table has
        // let him go and the cash log holds this many of his records from
        // record logFrom on.
        size_t logFrom = 0;
        size_t recordsBeforeReturn = 0;
    };
    void CrashAndReturn(long player, long tableId, bool playOut, TCrashRun* run)
    {
        CrashAndReturn(player, tableId, playOut, run, TCrashGame());
    }
    // The player logs in as `name` (password "ada-Pw-1").
    void CrashAndReturn(
        long player, long tableId, bool playOut, TCrashRun* run, const TCrashGame& crash, const char* name = "ada")
    {
        TPlayerPlan plans[2] = {
            { crash.game, name, "ada-Pw-1", "", static_cast<unsigned long>(player), true, false, tableId },
            { crash.game, name, "ada-Pw-1", "", static_cast<unsigned long>(player), false, false, tableId },
        };
        plans[0].vanishes = crash.killed == EMidRoundKill::None;
        plans[0].killed = crash.killed;
        const int goneExit = crash.killed == EMidRoundKill::None ? 0 : -1;
        bool returned = false;
        plans[1].restores = true;
        plans[1].playsRestored = playOut;
        plans[1].bold = playOut && crash.boldOnReturn;
        plans[1].stored = crash.stored;
        plans[1].givesUp = crash.givesUp;
        plans[1].refused = crash.damaged;
        TPlayerProcesses players;
        ASSERT_TRUE(players.Start(plans));

        CProcessManagerPeer manager;
        ASSERT_TRUE(manager.Listen(CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
        auto tables = std::make_shared<CPeerTables>();
        const TLoopbackGame* loopback = xLoopbackGameOf(tableId);
        ASSERT_NE(loopback, nullptr);
        ASSERT_TRUE(tables->AddGame(crash.game->game, crash.game->code, loopback->seats));
        TTableProcessSetup setup = ManagedSetup(manager, crash.shoe);
        setup.drawSeed = 20261218;
        tables->SetManager(&manager);
        tables->RunTablesInProcesses(setup, false);
        CUserProcessPeer user;
        user.ShareTables(tables);
        ASSERT_TRUE(user.Listen(0, CASINO_TLS_DIR "/server.pem", CASINO_TLS_DIR "/server.key"));
        const long port = user.Port();
        ASSERT_TRUE(players.Go(0, port));

        const std::string ended = std::to_string(tableId) + " ended";
        for (const TClock::time_point until = TClock::now() + kCasinoPatience;
             TClock::now() < until && !players.Ended(1);) {
            user.Pass();
            manager.Pass();
            if (const CTableProcess* process = tables->ProcessOf(tableId)) {
                if (!run->played)
                    run->played = process->Pid();
                else if (process->Pid() != run->played)
                    run->restoring = process->Pid();
            }
            players.Reap();
            // Once the table has stored the round (the manager hears of
            // it then), the player comes back.
            // His user process serves one client at a time: the one that
            // went must have been let go first.
            if (!run->stored && crash.stored != 0 && players.Ended(0) && !user.Busy()
                && manager.CrashedTable(static_cast<unsigned long>(player)) == tableId
                && xStoredRoundWhole(static_cast<unsigned long>(player))) {
                run->stored = true;
                if (crash.damaged) {
                    CDBConn db;
                    long ok = 0;
                    const char damage[] = "xx";
                    ASSERT_TRUE(db.Init());
                    db.DeleteRaw(player, "varStore", 0, &ok);
                    ok = 0;
                    ASSERT_TRUE(db.WriteRaw(player, tableId, "varStore", 0, damage, 2, &ok) && ok);
                    db.Exit();
                }
                ASSERT_TRUE(players.Go(1, port));
            }
            // A play that was over when he went leaves nothing stored: he
            // comes back once the table has let him go and booked it.
            if (!returned && crash.stored == 0 && players.Ended(0) && user.Relay().Legs() == 0
                && RecordsOf(player, crash.logFrom) >= crash.recordsBeforeReturn) {
                returned = true;
                ASSERT_TRUE(players.Go(1, port));
            }
            // Nothing more can come of a client that failed, or of a table
            // that ended without storing the round.
            const std::vector<std::string>& heard = manager.Received();
            run->tableEndedFirst = crash.stored != 0 && !run->stored
                && std::find(heard.begin(), heard.end(), ended) != heard.end();
            if ((players.Ended(0) && players.exits[0] != goneExit) || run->tableEndedFirst)
                break;
            FakeClock::Advance(5);
            poll(nullptr, 0, 1);
        }
        std::copy(std::begin(players.exits), std::end(players.exits), std::begin(run->exits));
        run->received = manager.Received();
        EXPECT_EQ(manager.CrashedTable(static_cast<unsigned long>(player)), 0) << "the round is offered again";
        user.Stop();
    }

    // That the table crashed the vanishing client at his decision, stored
    // his round, and restored it in a table process of its own for him.
    static void ExpectStoredAndRestored(const TCrashRun& run, long player, long tableId, const char* nick = "Ada")
    {
        EXPECT_EQ(run.exits[0], 0) << "where the vanishing client stopped" << kSteps;
        EXPECT_FALSE(run.tableEndedFirst) << "the table ended without crashing its player";
        EXPECT_TRUE(run.stored) << ::testing::PrintToString(run.received);
        EXPECT_EQ(run.exits[1], 0) << "where the returning client stopped (60 and on: the restored round)" << kSteps;
        EXPECT_NE(std::find(run.received.begin(), run.received.end(),
                      std::to_string(tableId) + " UserCrashed " + std::to_string(player) + " " + nick),
            run.received.end())
            << ::testing::PrintToString(run.received);
        EXPECT_NE(run.played, 0);
        EXPECT_NE(run.restoring, 0) << "no table process restored the round";
    }
};

} // namespace loopback
