// Real-money rounds on one machine: two players' user processes of one
// table world run here, each table in a table process of its own
// (table_process), and each player's client in a child process of its own,
// on one TLS link to his user process as the program's: it logs in, creates
// or joins the table for its ticket, and plays the table's nodes through the
// user process's relay with a scripted client of the table's packets. The
// cash log of the file database is then checked against the rounds.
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

namespace {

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

bool Has(const std::string& text, const std::string& part)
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

TItems Action(long action)
{
    return [action](CCommNode& n) { return n.NewItem("Action", KLONG, action, KEND) != 0; };
}

// One pack in a fixed mixed order: every round draws known cards, and no
// card comes twice in one round.
constexpr const char* kFullShoe = "5d As 6h Jc 2s Qc Ac 7d 2d Qs 4d 9c Kh 6s 8h 7s Qd 4h Td Kc 9d 5s 5h 3h Js Ks 8c Ts 6d Th 2c Jh 4s 3d 8s Ah 2h "
    "6c 3c Ad 7h 9s Qh Jd 7c 9h 5c 4c 3s Kd Tc 8d";

// Blackjack for 10: the safe player stands on every hand, the bold one
// doubles his first and stands after. A round is lost, pushed, won, or a
// blackjack paid 3 to 2; a doubled one lost, pushed or won.
const TGameScript kBlackjack {
    "blackjack", 1, "MQJ", "QjPlayerBet", "QjPlayerWin", nullptr, "ChangeGameState 5", kFullShoe,
    // Owned by its creator, the lowest bets, the shorter decision time.
    [](CCommNode& n) {
        return n.NewItem(kItemOptionsAnswer, KLONG, 3L, KEND) && n.NewItem(kItemCntrl, KLONG, 114L, KLONG, 113L, KEND)
            && n.NewItem(kItemCntrl, KLONG, 118L, KLONG, 115L, KEND)
            && n.NewItem(kItemCntrl, KLONG, 119L, KLONG, 120L, KEND);
    },
    [](bool) {
        return [](CCommNode& n) { return n.NewItem("Bet", KDOUBLE, 10.0, KEND) && n.NewItem("finalFlag", KLONG, 1L, KEND); };
    },
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        const std::string mine = " " + std::to_string(round.id) + " " + std::to_string(round.seat) + ":";
        if (Has(line, "{PlayerData Turn") && Has(line, mine))
            out.push_back({ "QjPlayerAction", Action(round.bold && round.moves++ == 0 ? 4 : 2) });
        if (line == "ChangeGameState 11")
            out.push_back({ "QjInsurance", [](CCommNode& n) { return n.NewItem("Insurance", KLONG, 0L, KEND) != 0; } });
        return out;
    },
    [](bool bold) {
        std::vector<TStake> stakes { { 1000, { 0, 1000, 2000, 2500 } } };
        if (bold)
            stakes.push_back({ 2000, { 0, 2000, 4000 } });
        return stakes;
    },
};

// Caribbean stud with an ante of 10 and no jackpot bet: the safe player
// folds (the ante is lost), the bold one calls (two antes more): lost, a
// tie (both back), an unqualified dealer (the ante paid even, the call
// back) or a win that pays the call by the hand.
const TGameScript kCaribbeanStud {
    "caribbean stud", 2, "MCRP", "VqPlayerBet", "VqPlayerWin", nullptr, nullptr, kFullShoe, {},
    [](bool) {
        return [](CCommNode& n) {
            return n.NewItem("Ante", KDOUBLE, 10.0, KEND) && n.NewItem("Bonus", KLONG, 0L, KEND)
                && n.NewItem("finalFlag", KLONG, 1L, KEND);
        };
    },
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        if (line == "ChangeGameState 5")
            out.push_back({ "VqPlayerAction", Action(round.bold ? 1 : 2) });
        return out;
    },
    [](bool bold) {
        if (!bold)
            return std::vector<TStake> { { 1000, { 0 } } };
        TStake call { 3000, { 0, 3000, 4000 } };
        for (int64_t pays : { 1, 2, 3, 4, 5, 7, 20, 50, 100 })
            call.wins.push_back(4000 + 2000 * pays);
        return std::vector<TStake> { call };
    },
};

// The seat a line's "<key> <seat>" names; -1 when it names none.
long SeatIn(const std::string& line, const std::string& key)
{
    if (line.rfind(key + " ", 0) != 0)
        return -1;
    return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
}

// Pai gow for 10: neither player banks (the bank offered is declined, a
// bank he cannot take is acknowledged) and both set their hands the house
// way. A hand is lost, pushed, or won even less the commission of 5 in 100.
const TGameScript kPaigow {
    "pai gow", 3, "MQV", "qvPlayerBet", "qvOutcome", nullptr, nullptr, kFullShoe, {},
    [](bool) {
        return [](CCommNode& n) { return n.NewItem("Bet", KDOUBLE, 10.0, KEND) && n.NewItem("finalFlag", KLONG, 1L, KEND); };
    },
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        // The banker of the round comes before the offer; moves keeps him.
        if (SeatIn(line, "qvBanker") >= 0)
            round.moves = SeatIn(line, "qvBanker") == round.seat ? 1 : 0;
        if (line == "ChangeGameState 6" && round.moves == 1)
            out.push_back({ "qvPlayerBankerWish",
                [](CCommNode& n) { return n.NewItem("qvPlayerBankerWish", KLONG, 0L, KEND) != 0; } });
        if (line == "ChangeGameState 8" && round.moves == 1)
            out.push_back({ "qvPlayerNonBankerOK", [](CCommNode&) { return true; } });
        if (line == "ChangeGameState 13")
            out.push_back({ "qvCards", [](CCommNode& n) { return n.NewItem("qvHouseWay", KLONG, 1L, KEND) != 0; } });
        return out;
    },
    [](bool) { return std::vector<TStake> { { 1000, { 0, 1000, 1950 } } }; },
};

// Mini baccarat for 10: the bold player backs the banker, the safe one the
// player; whoever is asked cuts a new shoe at 150. A tie leaves both bets
// on the table for the next coup; the banker wins even less 5 in 100, the
// player even. Its shoe deals naturals only (player, player, banker,
// banker): the player's 9 against the banker's 8, then the banker's 9
// against the player's 8, and never a tie, which would hold the bets over.
const TGameScript kMiniBaccarat {
    "mini baccarat", 4, "MZQT", "BaPlayerBet", "zqt_windata", "WinCondition 3", nullptr,
    "9c Tc 8c Jc 8d Td 9d Jd", {},
    // Its spots: tie, banker, player.
    [](bool bold) -> TItems {
        const double banker = bold ? 10.0 : 0.0;
        const double player = bold ? 0.0 : 10.0;
        return [=](CCommNode& n) {
            return n.NewItem("Bet1", KDOUBLE, 0.0, KEND) && n.NewItem("Bet2", KDOUBLE, banker, KEND)
                && n.NewItem("Bet3", KDOUBLE, player, KEND) && n.NewItem("finalFlag", KLONG, 1L, KEND);
        };
    },
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        const std::string mine = " " + std::to_string(round.id) + " " + std::to_string(round.seat) + ":";
        if (Has(line, "{PlayerData zqt_cutreq") && Has(line, mine))
            out.push_back({ "zqt_cutconf", [](CCommNode& n) { return n.NewItem("Index", KLONG, 150L, KEND) != 0; } });
        return out;
    },
    [](bool bold) { return std::vector<TStake> { { 1000, bold ? std::vector<int64_t> { 0, 1000, 1950 }
                                                                : std::vector<int64_t> { 0, 1000, 2000 } } }; },
};


// A bet table of a layout game as its table text: one field a position
// (from the game's first), of the game's width, in the game's units.
std::string LayoutText(long positions, long width, const std::map<long, uint32_t>& fields)
{
    std::vector<uint32_t> all(static_cast<size_t>(positions), 0);
    for (const auto& [position, field] : fields)
        all[static_cast<size_t>(position)] = field;
    char text[4096];
    const long length = xEncodeLayoutFields(all.data(), positions, width, text, sizeof(text));
    return std::string(text, static_cast<size_t>(length > 0 ? length : 0));
}

// The whole table as one final bet of the chunk's form ("bet" text,
// "TableLen", "finalFlag"), with the items that follow a final table.
TItems TableBet(const std::string& text, const TItems& more = {})
{
    return [=](CCommNode& n) {
        return n.NewItem("bet", KSTRING, text.c_str(), KEND)
            && n.NewItem("TableLen", KLONG, static_cast<long>(text.size()), KEND)
            && n.NewItem("finalFlag", KLONG, 1L, KEND) && (!more || more(n));
    };
}

TRequests NoAnswer(const std::string&, TRoundState&)
{
    return {};
}

// Craps for 10 on bets that one roll decides, so that every roll settles
// them: the safe player on the field (the sums 3, 4, 9, 10 and 11 give back
// twice the stake, 2 and 12 three times), the bold one on any 7 (five
// times). Bets in tenths, 18 bits a position; a final table carries the
// four working flags.
const TGameScript kCraps {
    "craps", 5, "MJZ", "JzPlayerBet", "JzPlayerWin", nullptr, nullptr, nullptr, {},
    [](bool bold) {
        // Any 7 is position 51, the field 32.
        return TableBet(LayoutText(66, 18, { { bold ? 51 : 32, 100 } }), [](CCommNode& n) {
            return n.NewItem("BuyWorking", KBOOL, 0, KEND) && n.NewItem("PlaceWorking", KBOOL, 0, KEND)
                && n.NewItem("ComeOddsWorking", KBOOL, 0, KEND) && n.NewItem("HardWorking", KBOOL, 0, KEND);
        });
    },
    NoAnswer,
    [](bool bold) { return std::vector<TStake> { { 1000, bold ? std::vector<int64_t> { 0, 5000 }
                                                                : std::vector<int64_t> { 0, 2000, 3000 } } }; },
    {},
    // A roll is his round only when it took his 10: a bet that misses the
    // bet time (a slow machine) is not in the roll, which still tells his
    // seat that it won and lost nothing.
    "LooseAmount 10.000000",
};

// Roulette for 10: the safe player on an even chance (twice the stake
// back; on a zero nothing, or half the stake where the wheel gives it back
// then), the bold one straight up on 1 (36 times). Stakes in quarters, 14
// bits a position from position 32 (straight up 1); the even chances are
// 176 to 181 on every wheel.
TGameScript Roulette(const char* name, long game, const char* code, const std::vector<int64_t>& evenChance)
{
    return TGameScript {
        name, game, code, "WqPlayerBet", "WqPlayerSpin", nullptr, nullptr, nullptr, {},
        [](bool bold) { return TableBet(LayoutText(161, 14, { { bold ? 0 : 176 - 32, 40 } })); }, NoAnswer,
        [=](bool bold) { return std::vector<TStake> { { 1000, bold ? std::vector<int64_t> { 0, 36000 } : evenChance } }; },
    };
}
const TGameScript kRoulette = Roulette("roulette", 1010, "MWQ", { 0, 2000 });
const TGameScript kEuropeanRoulette = Roulette("european roulette", 2010, "MEURO", { 0, 2000 });
const TGameScript kFrenchRoulette = Roulette("french roulette", 1100, "MFWQ", { 0, 500, 2000 });


// Keno for 1 a draw: the safe player picks 2 numbers (both drawn pay 15),
// the bold one 3 (2 of them pay 2, all 3 pay 46); a draw that pays nothing
// credits nothing. Each plays one draw (play index 0) at the value 1 (the
// table's first value index is 0.5) and plays again once his draw has come:
// the record of his seat with no play left and one draw's hits (its number
// and the count) settles it.
const TGameScript kKeno {
    "keno", 11, "MQK", nullptr, "QkPlayerChange", nullptr, nullptr, nullptr, {}, {}, NoAnswer,
    [](bool bold) { return std::vector<TStake> { { 100, bold ? std::vector<int64_t> { 200, 4600 }
                                                                : std::vector<int64_t> { 1500 } } }; },
    [](bool bold, int played) {
        TRequests play;
        // His picks stay for every play after (sent again, their answer
        // would still show his last draw).
        if (played == 0)
            play.push_back({ "QkPlayerNumbers", [bold](CCommNode& n) {
                                static const uint32_t kPicks[] = { 7, 33, 61 };
                                const unsigned long count = bold ? 3 : 2;
                                return n.NewItem("QkPlayerNumbersCount", KULONG, count, KEND)
                                    && n.NewItem("QkNumbers", KULONGARRAY, static_cast<long>(count), kPicks, KEND)
                                    && n.NewItem("QkSound", KLONG, 0L, KEND);
                            } });
        play.push_back({ "QkPlay", [](CCommNode& n) {
                            return n.NewItem("QkPlayIndex", KLONG, 0L, KEND) && n.NewItem("QkSound", KLONG, 0L, KEND);
                        } });
        return play;
    },
    "QkPlayTimes 0; QkHitsArraySize 2;", true, "QkPlayTimes 1;",
};

// A machine's money insert of 40 credits (by coin, not bill) on its items.
std::pair<std::string, TItems> MoneyInsert(const char* chunk, const char* credits, const char* choice)
{
    return { chunk, [=](CCommNode& n) {
                return n.NewItem(credits, KLONG, 40L, KEND) && n.NewItem(choice, KLONG, 0L, KEND);
            } };
}

// A machine play of that many coins at a quarter a coin, and its pays in
// coins; a play that pays nothing is among them when it is booked.
TStake Quarters(int64_t coins, const std::vector<int64_t>& pays)
{
    TStake play { coins * 25, {} };
    for (int64_t pay : pays)
        play.wins.push_back(pay * 25);
    return play;
}

// A reel machine's requests: the money insert (credits, coin or bill), the
// spin (coins bet, the client's credits, the handle pulled) and the spin's
// broadcast.
struct TReelRequests {
    const char* insert;
    const char* insertCredits;
    const char* insertBill;
    const char* spin;
    const char* spinBet;
    const char* spinCredits;
    const char* spinHandle;
    const char* result;
};

// A reel machine at its first coin value (a quarter at every machine here):
// 40 credits go in before the first spin; the safe player spins the fewest
// coins, the bold one the most. A spin books its stake and what it paid
// together: nothing, or the pay table's coins for the coins bet.
TGameScript ReelMachine(const char* name, long game, const char* code, const TReelRequests& requests, long fewest,
    long most, const std::vector<int64_t>& fewestPays, const std::vector<int64_t>& mostPays)
{
    return TGameScript {
        name, game, code, nullptr, requests.result, nullptr, nullptr, nullptr, {}, {}, NoAnswer,
        [=](bool bold) {
            std::vector<int64_t> pays { 0 };
            pays.insert(pays.end(), (bold ? mostPays : fewestPays).begin(), (bold ? mostPays : fewestPays).end());
            return std::vector<TStake> { Quarters(bold ? most : fewest, pays) };
        },
        [=](bool bold, int played) {
            TRequests play;
            if (played == 0)
                play.push_back(MoneyInsert(requests.insert, requests.insertCredits, requests.insertBill));
            const long coins = bold ? most : fewest;
            play.push_back({ requests.spin, [=](CCommNode& n) {
                                return n.NewItem(requests.spinBet, KLONG, coins, KEND)
                                    && n.NewItem(requests.spinCredits, KLONG, 0L, KEND)
                                    && n.NewItem(requests.spinHandle, KLONG, 0L, KEND);
                            } });
            return play;
        },
    };
}

// The three-reel slot: 1 or 3 coins.
const TGameScript kSlot = ReelMachine("three reel slot", 1080, "MVZ",
    { "vzprv_moneyinsert", "vzdata_mi_credits", "vzdata_mi_isbill", "vzprv_spin", "vzdata_spin_bet",
        "vzdata_spin_credits", "vzdata_spin_handlepull", "vzbrc_spin" },
    1, 3, { 2, 4, 10, 25, 50, 250, 1000 }, { 6, 12, 30, 75, 150, 750, 5000 });

// The four-reel slot: 1 or 5 coins.
const TGameScript kFourReelSlot = ReelMachine("four reel slot", 8, "MX3Q",
    { "x3q_prv_moneyinsert", "x3q_data_mi_credits", "x3q_data_mi_isbill", "x3q_prv_spin", "x3q_data_spin_bet",
        "x3q_data_spin_credits", "x3q_data_spin_handlepull", "x3q_bcast_spin" },
    1, 5, { 2, 3, 4, 5, 15, 20, 25, 30, 40, 60, 100, 500, 1500 },
    { 10, 15, 20, 25, 75, 100, 125, 150, 200, 300, 500, 2500, 10000 });

// Every pay of a line win, of a bonus, and of both in one spin.
std::vector<int64_t> WithBonus(const std::vector<int64_t>& pays, const std::vector<int64_t>& bonuses)
{
    std::vector<int64_t> all = pays;
    for (int64_t bonus : bonuses) {
        all.push_back(bonus);
        for (int64_t pay : pays)
            all.push_back(pay + bonus);
    }
    return all;
}

// The pirate slot: 1 or 3 coins (the fourth would play for the mega
// jackpot). A spin pays its line's coins and, when all three bonus flags
// stand, a bonus's coins besides.
const TGameScript kPirateSlot = ReelMachine("pirate slot", 10, "MZW",
    { "MoneyInsert", "credits", "isBill", "SpinStart", "CoinsBetted", "Credits", "HandlePull", "SpinnResult" }, 1, 3,
    WithBonus({ 2, 5, 10, 25, 50, 250, 1000 }, { 5, 10, 50, 100 }),
    WithBonus({ 6, 15, 30, 75, 150, 750, 3000 }, { 15, 30, 150, 300 }));

// Video poker (jacks or better) at a quarter a coin, 40 credits in before
// the first hand: the safe player bets 1 coin and keeps the hand he is
// dealt, the bold one bets 5 and draws five new cards. The stake is booked
// at the deal, and a paying hand's coins at the draw: a pair of jacks or
// better 1, two pairs 2, three of a kind 3, a straight 4, a flush 5, a full
// house 7, four of a kind 20, a straight flush 50, a royal flush 250 a coin
// (5000 for 5 coins).
const TGameScript kVideoPoker {
    "video poker", 7, "MQF", nullptr, "qfbrc_dealfinal", nullptr, nullptr, nullptr, {}, {},
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        const std::string mine = " " + std::to_string(round.id) + " " + std::to_string(round.seat) + ":";
        if (Has(line, "{PlayerData qfbrc_dealfirst") && Has(line, mine)) {
            const long holds = round.bold ? 0 : 31;
            out.push_back({ "qfprv_hold", [holds](CCommNode& n) {
                               return n.NewItem("qfdata_hold_flags", KLONG, holds, KEND)
                                   && n.NewItem("qfdata_deal_cards", KLONG, 1L, KEND);
                           } });
        }
        return out;
    },
    [](bool bold) {
        const int64_t coins = bold ? 5 : 1;
        std::vector<int64_t> pays;
        for (int64_t pay : { 1, 2, 3, 4, 5, 7, 20, 50 })
            pays.push_back(pay * coins);
        pays.push_back(bold ? 5000 : 250);
        return std::vector<TStake> { Quarters(coins, pays) };
    },
    [](bool bold, int played) {
        TRequests play;
        if (played == 0)
            play.push_back(MoneyInsert("qfprv_moneyinsert", "qfdata_mi_credits", "qfdata_mi_isbill"));
        const long coins = bold ? 5 : 1;
        play.push_back({ "qfprv_deal", [coins](CCommNode& n) {
                            return n.NewItem("qfdata_deal_bet", KLONG, coins, KEND)
                                && n.NewItem("qfdata_deal_credits", KLONG, 0L, KEND);
                        } });
        return play;
    },
    nullptr, true,
};

// Poker reels at a quarter a coin, 40 credits in before the first play:
// the safe player bets 1 coin and spins, the bold one bets the most (5
// coins, which spins at once); each spins the reels again, as they stand,
// once his first spin has come. The stake is booked at the first spin, and
// a paying hand's coins at the second, by the limits script's pay table (1
// coin: 1, 2, 3, 4, 6, 10, 12, 40, 200; 5 coins: 5, 10, 15, 20, 30, 50, 60,
// 200, 1500).
const TGameScript kPokerReels {
    "poker reels", 12, "MQ7", nullptr, "MlSpinAgain", nullptr, nullptr, nullptr, {}, {},
    [](const std::string& line, TRoundState& round) {
        TRequests out;
        const std::string mine = " " + std::to_string(round.id) + " " + std::to_string(round.seat) + ":";
        if ((Has(line, "{PlayerData MlSpinFirst ") || Has(line, "{PlayerData MlBetMax ")) && Has(line, mine))
            out.push_back({ "MlSpin", [](CCommNode& n) { return n.NewItem("MlSpinHandlePull", KLONG, 0L, KEND) != 0; } });
        return out;
    },
    [](bool bold) {
        return std::vector<TStake> { bold ? Quarters(5, { 5, 10, 15, 20, 30, 50, 60, 200, 1500 })
                                          : Quarters(1, { 1, 2, 3, 4, 6, 10, 12, 40, 200 }) };
    },
    [](bool bold, int played) {
        TRequests play;
        if (played == 0)
            play.push_back(MoneyInsert("MlMoneyInsert", "MlCredits", "MlChipSelected"));
        if (bold) {
            play.push_back({ "MlBetMax", [](CCommNode&) { return true; } });
        } else {
            play.push_back({ "MlBet", [](CCommNode&) { return true; } });
            play.push_back({ "MlSpin", [](CCommNode& n) { return n.NewItem("MlSpinHandlePull", KLONG, 0L, KEND) != 0; } });
        }
        return play;
    },
    nullptr, true,
};

// The player's account in the working folder's database; its id, 0 on
// failure.
long MakeAccount(const char* name, const char* password, const char* nick, double cash)
{
    CDBConn db;
    if (!db.Init())
        return 0;
    c2dbUser record {};
    std::snprintf(record.userName, sizeof(record.userName), "%s", name);
    std::snprintf(record.password, sizeof(record.password), "%s", password);
    std::snprintf(record.nick, sizeof(record.nick), "%s", nick);
    std::snprintf(record.countryCode, sizeof(record.countryCode), "%s", "NLD");
    long created = 0;
    long id = 0;
    long found = 0;
    long ok = 0;
    const bool made = db.CreateUser(&record, 0, 0, 0, &created) && created && db.GetUserId(name, &id, &found)
        && found && db.SetUserCash(id, cash, &ok) && ok;
    db.Exit();
    return made ? id : 0;
}

// --- the player's process ---------------------------------------------------------------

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
    // The client only logs in and restores the round stored for him, which
    // must be offered with this much of his money in it.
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
std::string OpenPlayMark(const char* name)
{
    return std::string(name) + ".open";
}

void Pump(CCommRemoteClient& link)
{
    link.NonBlockedHandler();
    FakeClock::Advance(5);
    poll(nullptr, 0, 1);
}

// The first packet on the node that holds the item; its reader is handed
// the packet positioned at the item. False when none came.
bool Await(CCommRemoteClient& link, CCommNode& node, const char* item, const std::function<void(CKCBL&)>& read)
{
    for (const TClock::time_point until = TClock::now() + kAnswerTime; TClock::now() < until;) {
        Pump(link);
        if (!link.IsConnected())
            return false;
        if (!node.IsDataAvailable() || !node.RecvVIVUPacket())
            continue;
        CKCBL* packet = node.GetRecvKCBL();
        packet->MainChunk();
        packet->FirstItem();
        const bool found = packet->FindItem(item) != 0;
        if (found)
            read(*packet);
        node.RecvVIVUFree();
        if (found)
            return true;
    }
    return false;
}

// The ticket of the granted seat; empty when it was refused.
std::string Granted(CKCBL& packet)
{
    long answer = 0;
    packet.GetItem("Answer", KLONG, &answer, KEND);
    packet.FirstItem();
    char ticket[CTableTicket::kMaxTicketLength + 1] = {};
    if (answer != 1 || !packet.FindItem(kItemTicket)
        || !packet.GetItem(kItemTicket, KSTRING, static_cast<long>(sizeof(ticket)), ticket, KEND))
        return "";
    return ticket;
}

long Number(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + " ");
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size() + 1, nullptr, 10);
}

// The seat of the player whose turn a "Turn" line gives; -1 when it gives
// another's.
long TurnSeat(const std::string& line, unsigned long id)
{
    const std::string key = "{PlayerData Turn " + std::to_string(id) + " ";
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

// His seat in a replay's "PlayerSeats" line ("S playing bet second id" a
// seat); -1 when none is his.
long StoredSeat(const std::string& line, unsigned long id)
{
    long seat = 0;
    for (size_t at = line.find("; S "); at != std::string::npos; at = line.find("; S ", at + 1), ++seat) {
        long fields[4] = {};
        if (std::sscanf(line.c_str() + at + 4, "%ld %ld %ld %ld", &fields[0], &fields[1], &fields[2], &fields[3]) == 4
            && fields[3] == static_cast<long>(id))
            return seat;
    }
    return -1;
}

// The player takes up his restored round at its table with the restore's
// ticket: the table replays the round to him on his reconnect node, and
// once it has ended (he says so, and the table goes on) he answers what the
// round last asked of him, then plays on as his plan's player until his
// result comes.
// 0, or the step that failed.
int PlayRestored(CCommRemoteClient& link, const TPlayerPlan& plan, const std::string& ticket)
{
    CScriptedTableClient table(plan.game->code, plan.tableId);
    if (!table.Open() || !table.OpenReconnect(plan.id))
        return 60;
    if (!table.Send(table.alloc, [&](CCommNode& node) {
            return xAddTimeDiffRequest(node, plan.id, ticket.c_str(), nullptr) != 0;
        }))
        return 61;
    TRoundState round;
    round.id = plan.id;
    round.bold = plan.bold;
    bool rejoined = false;
    bool replayed = false;
    TRequests pending;
    for (const TClock::time_point until = TClock::now() + kPatience; TClock::now() < until;) {
        Pump(link);
        if (!link.IsConnected())
            return 62;
        for (const std::string& line : table.Take()) {
            const std::string body = line.substr(line.find(": ") + 2);
            if (line.rfind("alloc: ", 0) == 0 && Has(body, "RequestTimeDiffAnswer")) {
                if (Number(body, "Answer") != 1)
                    return 63;
                if (!table.RequestReconnect(plan.id))
                    return 64;
            }
            if (line.rfind("alloc: ", 0) == 0 && Has(body, "RequestReconnectAnswer")) {
                if (plan.refused)
                    return Number(body, "Answer") == 0 ? 0 : 70;
                if (Number(body, "Answer") != 1)
                    return 65;
                rejoined = true;
            }
            // His seat is the one the round left him in: the replay's seats
            // name it, and so does a turn of his.
            long seat = TurnSeat(body, plan.id);
            if (seat < 0 && line.rfind("reconnect: PlayerSeats", 0) == 0)
                seat = StoredSeat(body, plan.id);
            if (seat >= 0)
                round.seat = seat;
            // The replay shows the round as it stood: what it last asked of
            // him waits for his answer once the replay has ended.
            if (line.rfind("reconnect: ", 0) == 0 && round.seat >= 0) {
                TRequests asked = plan.game->answer(body, round);
                if (!asked.empty())
                    pending = asked;
            }
            if (line == "reconnect: ReconnectEnd") {
                replayed = true;
                if (!table.Send(table.table, [](CCommNode& node) { return node.NewItem(kItemReconnectEnd, KEND) != 0; }))
                    return 69;
                for (const auto& [chunk, items] : pending)
                    if (!table.SendChunk(table.table, kChunkPrivatePlayerData, chunk.c_str(), plan.id, round.seat, items))
                        return 67;
            }
            if (!rejoined || round.seat < 0 || line.rfind("table: ", 0) != 0)
                continue;
            if (Has(body, std::string("{PlayerData ") + plan.game->resultChunk + " ")
                && Has(body, " " + std::to_string(plan.id) + " " + std::to_string(round.seat) + ":")
                && (!plan.game->resultHolds || Has(body, plan.game->resultHolds)))
                return replayed ? 0 : 66;
            for (const auto& [chunk, items] : plan.game->answer(body, round))
                if (!table.SendChunk(table.table, kChunkPrivatePlayerData, chunk.c_str(), plan.id, round.seat, items))
                    return 67;
        }
    }
    return 68;
}

// The player opens the table, goes back to the lobby and asks for the same
// table again: refused as open while its process still runs, his once it
// has ended. 0, or the step that failed.
int ReopenTable(CCommRemoteClient& link, CCommNode& info, const TPlayerPlan& plan)
{
    const auto create = [&](std::string* ticket, std::string* message) {
        ticket->clear();
        message->clear();
        return info.SendInit() && info.NewItem("CreateTable", KEND)
            && info.NewItem("TableId", KLONG, plan.tableId, KEND) && info.SendVIVUPacket()
            && Await(link, info, "ProcessCreated", [&](CKCBL& packet) {
                   *ticket = Granted(packet);
                   packet.FirstItem();
                   char text[200] = {};
                   if (packet.FindItem("Message")
                       && packet.GetItem("Message", KSTRING, static_cast<long>(sizeof(text)), text, KEND))
                       *message = text;
               });
    };
    std::string ticket;
    std::string message;
    if (!create(&ticket, &message) || ticket.empty())
        return 80;
    if (!(info.SendInit() && info.NewItem("Navigator", KLONG, 1L, KEND) && info.SendVIVUPacket()))
        return 81;
    if (!create(&ticket, &message))
        return 82;
    if (!ticket.empty())
        return 83;
    if (message != "The table is already open.")
        return 84;
    for (const TClock::time_point until = TClock::now() + kAnswerTime; TClock::now() < until;) {
        if (!create(&ticket, &message))
            return 85;
        if (!ticket.empty())
            return 0;
        for (int wait = 0; wait < 100; ++wait)
            Pump(link);
    }
    return 86;
}

// 0 when the plan was played out, else the step that failed.
int RunPlayer(int portPipe, const TPlayerPlan& plan)
{
    long port = 0;
    if (read(portPipe, &port, sizeof(port)) != sizeof(port))
        return 10;
    auto link = std::make_unique<CCommRemoteClient>();
    if (!(link->SetRemoteLocation("127.0.0.1", port) && link->SetPacketTypes(1, 1) && link->Startup()
            && link->Connect()))
        return 11;
    for (const TClock::time_point until = TClock::now() + kAnswerTime; TClock::now() < until && !link->IsConnected();) {
        if (!link->NonBlockedConnectHandler())
            return 12;
        FakeClock::Advance(5);
        poll(nullptr, 0, 1);
    }
    CCommNode info;
    if (!(info.SetId(static_cast<unsigned long>(port)) && info.SetName("InfoNode") && info.InitCommNode(3)))
        return 13;
    info.GetRecvKCBL()->RestartMode(1);
    const unsigned long id = plan.id;
    if (!(info.SendInit() && info.NewItem("Login", KSTRING, plan.name, KSTRING, plan.password, KEND)
            && info.SendVIVUPacket()))
        return 14;
    if (!Await(*link, info, "Success", [&](CKCBL&) { }))
        return 15;
    if (plan.reopens)
        return ReopenTable(*link, info, plan);
    if (plan.restores) {
        // The unfinished game is the table's, and its restore grants a
        // ticket for that table.
        long offered = 0;
        double amount = 0;
        if (!(info.SendInit() && info.NewItem("GetReconnectInfo", KEND) && info.SendVIVUPacket()))
            return 30;
        if (!Await(*link, info, "ReconnectAnswer", [&](CKCBL& packet) {
                packet.FirstItem();
                if (packet.FindItem("Success"))
                    packet.GetItem("Success", KDOUBLE, &amount, KLONG, &offered, KEND);
            }))
            return 31;
        if (offered != plan.tableId)
            return 32;
        if (amount != plan.stored)
            return 36;
        if (plan.givesUp)
            return info.SendInit() && info.NewItem("DeleteReconnect", KEND) && info.SendVIVUPacket()
                    && Await(*link, info, "DeleteReconnect", [](CKCBL&) { })
                ? 0
                : 37;
        std::string restored;
        if (!(info.SendInit() && info.NewItem("RestoreReconnect", KEND) && info.SendVIVUPacket()))
            return 33;
        if (!Await(*link, info, "ReconnectCreated", [&](CKCBL& packet) {
                long table = 0;
                packet.FirstItem();
                char ticket[CTableTicket::kMaxTicketLength + 1] = {};
                if (packet.FindItem("Success") && packet.GetItem("Success", KLONG, &table, KEND) && table == plan.tableId
                    && packet.FindItem(kItemTicket)
                    && packet.GetItem(kItemTicket, KSTRING, static_cast<long>(sizeof(ticket)), ticket, KEND))
                    restored = ticket;
            }))
            return 34;
        if (restored.empty())
            return 35;
        return plan.playsRestored ? PlayRestored(*link, plan, restored) : 0;
    }
    // The creator opens the table; the other asks to join until it is open.
    std::string ticket;
    for (int attempt = 0; attempt < 200 && ticket.empty(); ++attempt) {
        const char* ask = plan.creates ? "CreateTable" : "JoinTable";
        const char* answer = plan.creates ? "ProcessCreated" : "RequestAnswer";
        if (!(info.SendInit() && info.NewItem(ask, KEND) && info.NewItem("TableId", KLONG, plan.tableId, KEND)
                && info.SendVIVUPacket()))
            return 16;
        if (!Await(*link, info, answer, [&](CKCBL& packet) { ticket = Granted(packet); }))
            return 17;
        for (int wait = 0; ticket.empty() && wait < 50; ++wait)
            Pump(*link);
    }
    if (ticket.empty())
        return 18;

    CScriptedTableClient table(plan.game->code, plan.tableId);
    if (!table.Open())
        return 19;
    if (!table.Send(table.alloc, [&](CCommNode& node) {
            return xAddTimeDiffRequest(node, id, ticket.c_str(), nullptr) != 0;
        }))
        return 20;
    TRoundState round;
    round.id = id;
    round.bold = plan.bold;
    bool askedSeat = false;
    bool joinAsked = false;
    bool sawOther = false;
    bool betPlaced = false;
    bool betStays = false;
    bool myTurn = false;
    bool waitsForOther = false;
    bool holding = false;
    int rounds = 0;
    // His requests of a play, in order; false when one could not go.
    const auto Play = [&](const TRequests& requests) {
        for (const auto& [chunk, items] : requests)
            if (!table.SendChunk(table.table, kChunkPrivatePlayerData, chunk.c_str(), id, round.seat, items))
                return false;
        return true;
    };
    // He gets up after his rounds, once he has seen the other player sit
    // (a machine's plays may be over before the other comes); 0 when he saw
    // him.
    const auto Leave = [&]() {
        for (const TClock::time_point until = TClock::now() + kAnswerTime; !sawOther && TClock::now() < until;) {
            Pump(*link);
            for (const std::string& line : table.Take())
                sawOther = sawOther || (line.rfind("player: ", 0) == 0 && Has(line, "IC") && Has(line, plan.otherNick));
        }
        if (!table.SlotRequest(kChunkDeAllocateSlot, id, -1))
            return 23;
        for (int linger = 0; linger < 300; ++linger)
            Pump(*link);
        return sawOther ? 0 : 24;
    };
    const TClock::time_point until = TClock::now() + kPatience;
    TClock::time_point heard = TClock::now();
    while (TClock::now() < until && TClock::now() - heard < kQuiet) {
        Pump(*link);
        if (!link->IsConnected())
            return 21;
        const std::vector<std::string> lines = table.Take();
        if (!lines.empty())
            heard = TClock::now();
        for (const std::string& line : lines) {
            if (holding)
                continue;
            const std::string body = line.substr(line.find(": ") + 2);
            const bool alloc = line.rfind("alloc: ", 0) == 0;
            // He joins the table as a client table starts, once its options
            // are set when he created it: the join tells him every seat
            // taken, each with its player's icon; then he asks for a seat.
            bool join = false;
            bool askSeat = false;
            if (alloc && Has(body, "RequestTimeDiffAnswer") && !askedSeat) {
                if (Number(body, "Answer") != 1)
                    return 28;
                join = !plan.setsOptions;
                if (plan.setsOptions
                    && !(table.Send(table.alloc,
                             [&](CCommNode& node) { return xAddIdRequest(node, kItemReserve, id, nullptr) != 0; })
                        && table.Send(table.alloc, plan.game->options)))
                    return 29;
            }
            // The table's answer to the options: taken, or refused.
            if (alloc && Has(body, kItemOptionsTimeOut))
                return 37;
            if (alloc && body.rfind(std::string(kItemOptions) + ";", 0) == 0) {
                if (Number(body, "Answer") != 1)
                    return 38;
                join = true;
            }
            if (join && !joinAsked) {
                joinAsked = table.OpenReconnect(id) && table.RequestReconnect(id);
                if (!joinAsked)
                    return 39;
            }
            if (alloc && Has(body, "RequestReconnectAnswer") && Number(body, "Id") == static_cast<long>(id)) {
                if (Number(body, "Answer") != 1)
                    return 27;
                askSeat = !askedSeat;
            }
            if (askSeat) {
                askedSeat = table.SlotRequest(kChunkAllocateSlot, id, -1);
                if (!askedSeat)
                    return 22;
            }
            if (line.rfind("alloc: ", 0) == 0 && Has(body, "AllocateSlotAnswer")
                && Number(body, "Id") == static_cast<long>(id) && Number(body, "Answer") == 1) {
                round.seat = Number(body, "Slot");
                // A game without rounds is played at once, once the other
                // player is there.
                waitsForOther = plan.game->plays != nullptr;
            }
            // The other's icon: with the join when he sat first, else when
            // he sits. Nobody plays before he has seen the other.
            if (line.rfind("player: ", 0) == 0 && Has(body, "IC") && Has(body, plan.otherNick))
                sawOther = true;
            if (waitsForOther && sawOther) {
                waitsForOther = false;
                betPlaced = Play(plan.game->plays(plan.bold, rounds));
                if (!betPlaced)
                    return 25;
            }
            if (line.rfind("table: ", 0) != 0 || round.seat < 0)
                continue;
            // A round counts once its result for his seat came.
            if (betPlaced && Has(body, std::string("{PlayerData ") + plan.game->resultChunk + " ")
                && Has(body, " " + std::to_string(id) + " " + std::to_string(round.seat) + ":")
                && (!plan.game->resultHolds || Has(body, plan.game->resultHolds))) {
                betStays = plan.game->betsStay && Has(body, plan.game->betsStay);
                if (!betStays)
                    ++rounds;
                betPlaced = false;
                // Without rounds, his next play follows his result.
                if (plan.game->plays) {
                    if (rounds >= kRounds)
                        return Leave();
                    betPlaced = Play(plan.game->plays(plan.bold, rounds));
                    if (!betPlaced)
                        return 25;
                }
            }
            if (Has(body, "Command NewRound")) {
                myTurn = false;
                betPlaced = betStays;
                if (betStays) {
                    betStays = false;
                    round.moves = 0;
                    continue;
                }
                round.moves = 0;
                if (rounds >= kRounds)
                    return Leave();
                betPlaced = table.SendChunk(table.table, kChunkPrivatePlayerData, plan.game->betChunk, id, round.seat,
                    plan.game->bet(plan.bold));
                if (!betPlaced)
                    return 25;
            }
            if (Has(body, "{PlayerData Turn"))
                myTurn = Has(body, " " + std::to_string(id) + " " + std::to_string(round.seat) + ":");
            if (plan.vanishes && betPlaced && myTurn && plan.game->decide && body == plan.game->decide)
                _exit(0);
            // A play of two steps (a machine's deal and draw, a keno ticket
            // and its draw): he goes, or holds, once the first has come and
            // the second is still to come.
            if ((plan.vanishes || plan.holdsOpen) && betPlaced && plan.game->plays) {
                const std::string mine = " " + std::to_string(id) + " " + std::to_string(round.seat) + ":";
                const bool firstStep = plan.game->paid
                    ? Has(body, std::string("{PlayerData ") + plan.game->resultChunk + " ") && Has(body, mine)
                        && Has(body, plan.game->paid)
                    : !plan.game->answer(body, round).empty();
                if (firstStep && plan.vanishes)
                    _exit(0);
                if (firstStep) {
                    holding = true;
                    if (std::FILE* mark = std::fopen(OpenPlayMark(plan.name).c_str(), "w"))
                        std::fclose(mark);
                    continue;
                }
            }
            // The one who goes answers nothing of the round.
            if (plan.vanishes)
                continue;
            for (const auto& [chunk, items] : plan.game->answer(body, round))
                if (!table.SendChunk(table.table, kChunkPrivatePlayerData, chunk.c_str(), id, round.seat, items))
                    return 26;
        }
    }
    // Stopped waiting: 40 without a seat, else 50 and the rounds settled.
    return round.seat < 0 ? 40 : 50 + rounds;
}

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

class CTableProcessTest : public CLoopbackCasinoTest, public ::testing::WithParamInterface<const TGameScript*> { };

// The bookings of the player of that kind (0 credit, 1 stake, 2
// settlement) in the cash log from its record `from` on.
std::vector<TCashLogRecord> Bookings(long player, size_t from, int kind)
{
    std::vector<TCashLogRecord> found;
    const std::vector<TCashLogRecord> log = xReadCashLog();
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].kind == kind && log[i].playerId == static_cast<uint32_t>(player))
            found.push_back(log[i]);
    return found;
}

// The settlements of the player from the record `from` on.
std::vector<TCashLogRecord> Settlements(long player, size_t from)
{
    return Bookings(player, from, 2);
}

// Whether the player's round waits stored in the database: 1 or 0, -1
// when the database does not read.
long StoredRound(long player)
{
    CDBConn db;
    long exists = 0;
    const long read = db.Init() && db.CheckExistingRaw(player, "varStore", 0, &exists) ? 1 : 0;
    db.Exit();
    return read ? (exists ? 1 : 0) : -1;
}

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
        plans[0].vanishes = true;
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
            if (!run->stored && players.Ended(0) && !user.Busy()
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
            // Nothing more can come of a client that failed, or of a table
            // that ended without storing the round.
            const std::vector<std::string>& heard = manager.Received();
            run->tableEndedFirst = !run->stored && std::find(heard.begin(), heard.end(), ended) != heard.end();
            if ((players.Ended(0) && players.exits[0] != 0) || run->tableEndedFirst)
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
