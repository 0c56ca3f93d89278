// A crash campaign: one game's play-for-fun table played by a scripted
// player in a process of its own (crashplayer), killed with SIGKILL at
// random moments and started again, over and over; at the end the table
// plays a few rounds cleanly and the folder is checked: the balance is the
// start plus every booking of the cash log, every settlement belongs to a
// round the player staked and no round is settled twice, and no file of
// the database is damaged. The seed is printed so that a failing run can be
// replayed.
//
//   crashcampaign --game blackjack --kills 500 --folder build/crash [--seed N]
//                 [--player path/to/crashplayer_blackjack] [--stage build/stage]
//                 [--least-ms 150] [--most-ms 2500]
//
// With --road money the campaign runs on the real-money road instead: the
// loopback casino's client, table process and user process with its relay
// and process manager, killed at random and started again, every round
// checked against its own stretch of the cash log. That campaign lives with
// the loopback casino's tests (peers_tests, CMoneyCrashCampaignTest); this
// runs it in the folder for the game with the kills, seed and moments given.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CashLog.h"
#include "DatabaseFiles.h"

namespace fs = std::filesystem;

namespace {

// Play money enough for every round of a long campaign.
constexpr long kStartCash = 5000000;
constexpr long long kStartCents = kStartCash * 100LL;

struct TOptions {
    std::string game;
    long kills = 20;
    unsigned long long seed = 0;
    bool seeded = false;
    std::string folder;
    std::string player;
    std::string stage;
    long leastMs = 150;
    long mostMs = 2500;
    bool leastGiven = false;
    bool mostGiven = false;
    std::string road = "fun";
};

bool ParseOptions(int argc, char** argv, TOptions& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--game")
            options.game = value;
        else if (key == "--kills")
            options.kills = std::strtol(value, nullptr, 10);
        else if (key == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
            options.seeded = true;
        } else if (key == "--folder")
            options.folder = value;
        else if (key == "--player")
            options.player = value;
        else if (key == "--stage")
            options.stage = value;
        else if (key == "--least-ms") {
            options.leastMs = std::strtol(value, nullptr, 10);
            options.leastGiven = true;
        } else if (key == "--most-ms") {
            options.mostMs = std::strtol(value, nullptr, 10);
            options.mostGiven = true;
        } else if (key == "--road")
            options.road = value;
        else
            return false;
    }
    return argc % 2 == 1 && !options.game.empty() && !options.folder.empty() && options.kills >= 0
        && options.leastMs >= 0 && (options.road == "fun" || options.road == "money")
        && (options.road == "money" || options.mostMs > options.leastMs);
}

// The real-money campaign of the game, run by the loopback casino's tests in
// the folder; returns only when it cannot start.
int RunMoneyRoad(const TOptions& options)
{
    // The games as the play-for-fun campaign names them, and as the
    // loopback casino's tests do.
    static const std::pair<const char*, const char*> kNames[] = { { "blackjack", "blackjack" },
        { "caribbean", "caribbeanstud" }, { "paigow", "paigow" }, { "minibaccarat", "minibaccarat" },
        { "roulette", "roulette" }, { "craps", "craps" }, { "keno", "keno" }, { "slot", "threereelslot" },
        { "brimwave2", "pirateslot" }, { "videopoker", "videopoker" }, { "x3q", "fourreelslot" },
        { "lumenslot", "pokerreels" } };
    const char* name = nullptr;
    for (const auto& [fun, money] : kNames)
        if (options.game == fun)
            name = money;
    if (!name) {
        std::fprintf(stderr, "crashcampaign: no game %s (games: %s)\n", options.game.c_str(), CRASH_GAMES);
        return 2;
    }
    if (!fs::exists(PEERS_TESTS_PROGRAM)) {
        std::fprintf(stderr, "crashcampaign: build %s first (the target peers_tests)\n", PEERS_TESTS_PROGRAM);
        return 2;
    }
    std::error_code error;
    fs::create_directories(options.folder, error);
    if (::chdir(options.folder.c_str()) != 0) {
        std::fprintf(stderr, "crashcampaign: the folder %s cannot be made\n", options.folder.c_str());
        return 2;
    }
    ::setenv("CRASH_KILLS", std::to_string(options.kills).c_str(), 1);
    // A run by hand draws its seed, as the play-for-fun road does; the
    // tests' short run keeps its own.
    ::setenv("CRASH_SEED", std::to_string(options.seeded ? options.seed : std::random_device {}()).c_str(), 1);
    if (options.leastGiven)
        ::setenv("CRASH_LEAST_MS", std::to_string(options.leastMs).c_str(), 1);
    if (options.mostGiven)
        ::setenv("CRASH_MOST_MS", std::to_string(options.mostMs).c_str(), 1);
    std::string filter = std::string("--gtest_filter=Games/CMoneyCrashCampaignTest.*/") + name;
    char* argv[] = { const_cast<char*>(PEERS_TESTS_PROGRAM), filter.data(), nullptr };
    ::execv(argv[0], argv);
    std::fprintf(stderr, "crashcampaign: %s does not start\n", PEERS_TESTS_PROGRAM);
    return 2;
}

pid_t Start(const TOptions& options, const std::vector<std::string>& words)
{
    std::vector<std::string> all = { options.player, options.folder };
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : all)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return pid;
}

// The player's exit status (128 + the signal when one ended him), or -1
// when he still ran after timeoutMs (he is killed then).
int Finish(pid_t pid, long timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunOnce(const TOptions& options, const std::vector<std::string>& words, long timeoutMs)
{
    const pid_t pid = Start(options, words);
    return pid < 0 ? -1 : Finish(pid, timeoutMs);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool MakeFolder(const TOptions& options)
{
    std::error_code error;
    fs::remove_all(options.folder, error);
    if (!fs::create_directories(options.folder, error))
        return false;
    for (const char* entry : { "xrs", "pics", "fonts", "sounds", "music" })
        if (fs::exists(fs::path(options.stage) / entry))
            fs::create_directory_symlink(
                fs::absolute(fs::path(options.stage) / entry), fs::path(options.folder) / entry, error);
    fs::create_directory_symlink(
        fs::absolute(fs::path(options.stage) / "xrs"), fs::path(options.folder) / "Xrs", error);
    return !error;
}

// The account after a run: what the player's report and the cash log say.
struct TAccount {
    long long player = 0;
    long long balance = 0;
    long long stored = 0;
    long long optionsWhole = 0;
    long long stakeFirst = 0;
    long long betCode = 0;
    std::vector<int64_t> multiples;
    std::vector<TCashRecord> records;
    // Why the log does not read whole (its whole records count all the same).
    std::string logReason;
    // The balance minus the start and every booking of the log, in cents.
    long long offCents = 0;
};

bool ReadAccount(const TOptions& options, TAccount& account, std::string& problem)
{
    if (RunOnce(options, { "report" }, 60000) != 0) {
        problem = "the account cannot be read";
        return false;
    }
    std::istringstream report(ReadText(options.folder + "/balance.txt"));
    report >> account.player >> account.balance >> account.stored >> account.optionsWhole >> account.stakeFirst
        >> account.betCode;
    for (int64_t times = 0; report >> times;)
        account.multiples.push_back(times);
    if (!account.player || account.multiples.empty()) {
        problem = "the account's report is incomplete";
        return false;
    }
    const std::string log = ReadText(options.folder + "/offline.log");
    xReadCashLog(std::vector<uint8_t>(log.begin(), log.end()), account.records, account.logReason);
    account.offCents
        = account.balance - (kStartCents + xCashLogChange(account.records, static_cast<int32_t>(account.player)));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TOptions options;
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: crashcampaign --game <game> --folder <folder> [--kills N] [--seed N] [--player path]\n"
            "                     [--stage folder] [--least-ms N] [--most-ms N] [--road fun|money]\ngames: %s\n",
            CRASH_GAMES);
        return 2;
    }
    if (options.road == "money") {
        options.folder = fs::absolute(options.folder).string();
        return RunMoneyRoad(options);
    }
    if (options.player.empty())
        options.player = (self / ("crashplayer_" + options.game)).string();
    if (!fs::exists(options.player)) {
        std::fprintf(stderr, "crashcampaign: no player %s (games: %s)\n", options.player.c_str(), CRASH_GAMES);
        return 2;
    }
    if (options.stage.empty())
        options.stage = CASINO_STAGE_DIR;
    options.folder = fs::absolute(options.folder).string();
    if (!options.seeded)
        options.seed = std::random_device {}();
    std::printf("crashcampaign: game %s, %ld kills, seed %llu (replay with --seed %llu)\n", options.game.c_str(),
        options.kills, options.seed, options.seed);
    std::fflush(stdout);

    if (!MakeFolder(options)) {
        std::fprintf(stderr, "crashcampaign: the folder %s cannot be made\n", options.folder.c_str());
        return 2;
    }
    if (RunOnce(options, { "create", std::to_string(kStartCash) }, 60000) != 0) {
        std::fprintf(stderr, "crashcampaign: the player cannot be made\n");
        return 2;
    }

    std::mt19937_64 random(options.seed);
    std::uniform_int_distribution<long> wait(options.leastMs, options.mostMs);
    long failures = 0;
    long long off = 0;
    for (long kill = 1; kill <= options.kills; ++kill) {
        const pid_t pid = Start(options, { "play", std::to_string(random() % 1000000000ULL) });
        if (pid < 0) {
            std::fprintf(stderr, "crashcampaign: the player cannot start\n");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        ::kill(pid, SIGKILL);
        const int status = Finish(pid, 10000);
        if (status != 128 + SIGKILL) {
            std::fprintf(
                stderr, "crashcampaign: kill %ld: the player had ended by himself (status %d)\n", kill, status);
            ++failures;
        }
        // Each kill's harm is told at once, so that a long run names the
        // kill that did it.
        TAccount account;
        std::string problem;
        if (!ReadAccount(options, account, problem)) {
            std::fprintf(stderr, "crashcampaign: kill %ld: %s\n", kill, problem.c_str());
            ++failures;
            continue;
        }
        if (account.offCents != off) {
            std::fprintf(stderr,
                "crashcampaign: kill %ld: the balance moved %lld cents that the cash log does not hold\n", kill,
                account.offCents - off);
            off = account.offCents;
        }
    }
    // After the last kill the table still opens and plays, and the player
    // leaves it as the game's entry does.
    const int last = RunOnce(options, { "play", std::to_string(random() % 1000000000ULL), "3" }, 300000);
    if (last != 0) {
        std::fprintf(stderr, "crashcampaign: the rounds after the last kill did not play (status %d)\n", last);
        ++failures;
    }
    TAccount account;
    std::string problem;
    if (!ReadAccount(options, account, problem)) {
        std::fprintf(stderr, "crashcampaign: after the campaign: %s\n", problem.c_str());
        return 1;
    }
    long damaged = 0;
    if (!account.logReason.empty()) {
        std::fprintf(stderr, "crashcampaign: offline.log is damaged: %s\n", account.logReason.c_str());
        ++damaged;
    }
    // The options file is replaced whole by a rename; one that did not read
    // at a start was kept aside as ".bad".
    if (!account.optionsWhole || fs::exists(options.folder + "/options.cfg.bad")) {
        std::fprintf(stderr, "crashcampaign: options.cfg was found damaged\n");
        ++damaged;
    }
    for (const std::string& problem : xDatabaseFileProblems(options.folder)) {
        std::fprintf(stderr, "crashcampaign: %s\n", problem.c_str());
        ++damaged;
    }
    if (account.stored != 0) {
        std::fprintf(
            stderr, "crashcampaign: %lld stored games of the player are left in the database\n", account.stored);
        ++failures;
    }
    const long long difference = account.offCents;
    const std::vector<TCashRecord>& records = account.records;
    const long long player = account.player;
    const long long balance = account.balance;
    const long long betCode = account.betCode;
    const std::vector<int64_t>& multiples = account.multiples;
    std::string reason;
    std::vector<TStakedRound> rounds;
    if (!xReadStakedRounds(ReadText(options.folder + "/rounds.txt"), rounds, reason)) {
        std::fprintf(stderr, "crashcampaign: rounds.txt: %s\n", reason.c_str());
        ++damaged;
    }
    const std::string unmatched
        = xMatchSettlements(records, static_cast<int32_t>(player), static_cast<int32_t>(betCode), rounds, multiples);
    if (!unmatched.empty()) {
        std::fprintf(stderr, "crashcampaign: %s\n", unmatched.c_str());
        ++failures;
    }
    if (!xReadFinishedRounds(ReadText(options.folder + "/finished.txt"), rounds, reason)) {
        std::fprintf(stderr, "crashcampaign: finished.txt: %s\n", reason.c_str());
        ++damaged;
    }
    long settlements = 0;
    for (const TCashRecord& record : records)
        settlements += record.kind != 0 && record.code == betCode && record.userId == player ? 1 : 0;
    // A game that books the stake before the outcome loses the stake of a
    // round the kill cut between the two: the table died with the process,
    // and nothing of a play-for-fun round is kept for a restore. Told, as
    // the rule of such a game has it, not counted as lost.
    const long long forfeited = account.stakeFirst ? xUnfinishedStakeCents(rounds) : 0;
    std::printf("crashcampaign: %s: %ld kills, %zu rounds staked, %ld stakes booked, %zu bookings, balance %lld cents "
                "(start %lld), %lld cents lost or doubled, %lld cents staked in plays the kills cut before their "
                "outcome, %ld damaged files, seed %llu\n",
        options.game.c_str(), options.kills, rounds.size(), settlements, records.size(), balance, kStartCents,
        difference, forfeited, damaged, options.seed);
    if (difference != 0)
        std::fprintf(stderr, "crashcampaign: the balance is %lld cents off the start and the bookings\n", difference);
    const bool good = difference == 0 && damaged == 0 && failures == 0;
    std::printf("crashcampaign: %s\n", good ? "nothing lost" : "FAILED");
    if (good) {
        std::error_code error;
        fs::remove_all(options.folder, error);
    }
    return good ? 0 : 1;
}
