// The loopback casino's players and games: the scripted games, the
// player's process and the cash log's reading.
#include "LoopbackCasino.h"

namespace loopback {

TItems Action(long action)
{
    return [action](CCommNode& n) { return n.NewItem("Action", KLONG, action, KEND) != 0; };
}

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

// The client dies where it stands, as a process killed from outside: what
// it has sent leaves its link first (a few passes), nothing more.
[[noreturn]] void DieNow(CCommRemoteClient& link)
{
    for (int pass = 0; pass < 40; ++pass)
        Pump(link);
    raise(SIGKILL);
    _exit(99);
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
        // A play that was over when he went leaves nothing to offer.
        if (plan.stored == 0)
            return offered == 0 ? 0 : 88;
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
                    if (plan.killed == EMidRoundKill::PlaySent)
                        DieNow(*link);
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
            // Killed in his second round (the first is settled): once the
            // game is under way after his bet, or once the first step of his
            // play of two has come.
            if (plan.killed == EMidRoundKill::GameUnderWay && rounds >= 1 && betPlaced
                && body.rfind("ChangeGameState", 0) == 0)
                DieNow(*link);
            if (plan.killed == EMidRoundKill::FirstStepShown && rounds >= 1 && betPlaced && plan.game->plays
                && !plan.game->answer(body, round).empty())
                DieNow(*link);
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

size_t RecordsOf(long player, size_t from)
{
    return Bookings(player, from, 0).size() + Bookings(player, from, 1).size() + Bookings(player, from, 2).size();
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

} // namespace loopback
