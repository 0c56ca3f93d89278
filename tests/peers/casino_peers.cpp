// The loopback casino server and user processes as one program: all listen
// on 127.0.0.1 with the given certificate and key (PEM files), the user
// processes over the file database of the given folder (its working
// folder). There are two user processes, one a player, sharing one table
// world of blackjack and caribbean stud, so that two clients see each
// other's tables; the casino server sends a client to the second while the
// first has a client and the second has none, else to the first. A chat
// server beside them serves the chat. It prints the ports of the casino
// server, the first user process, the chat server and the second user
// process on one line and ends by itself once no client has been connected
// for the idle time, or after an hour. Once a table has stored the whole
// round of a player whose client went, it says so on its error stream
// ("round of player <id> stored at table <table id>"). With a table id the first user process offers an
// unfinished game at that table with the amount at stake; with an account
// ("name:password", more than one may follow) it first opens each player's
// account the folder's database does not hold, with the first of the nicks
// "Tester", "Tester2", ... that no player goes by yet.
//
// With --tables=<folder> every table opened runs in a table process of its
// own (CTableProcess.h; the folder holds the games' table_process_<code>
// programs), reserved for its creator, and the world also holds every other
// game that has a table process there (xLoopbackGames). The table processes read the games' limits from the
// staged folder of --data=<folder> (default: the folder) and check the
// tickets the user processes issue with the key of --ticket-key=<file>
// (default: ticket.key in the folder); --trust=<ca.pem> is the authority
// that the user processes' links to them, and theirs to the casino's process
// manager, trust. The process manager keeps the rounds the tables stored for
// players whose client went, and the user process offers them for restore.
// --shoe="Tc 6d ..." makes every card table deal those cards in that order,
// over and over (a known deal for a test that plays through the program).
//
//   casino_peers [--tables=... --data=... --ticket-key=... --trust=... --shoe=...]
//                <cert.pem> <key.pem> <folder> [idle seconds, default 60] [table id] [amount] [account...]
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "CCasinoPeer.h"
#include "CChatPeer.h"
#include "CPeerTables.h"
#include "CProcessManagerPeer.h"
#include "CTableProcess.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xHandler.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xPeerServer.h"
#include "xTableProcessGames.h"

namespace {

// The first of "Tester", "Tester2", "Tester3", ... that no player of the
// database goes by: the chat's user lists and the tables' seats know a player
// by his nick, and two players of one nick would count as one (and a leaving
// one would take the other off the lists).
std::string FreeNick(CDBConn& db)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string nick = n == 1 ? std::string("Tester") : "Tester" + std::to_string(n);
        long id = 0;
        long found = 0;
        if (!db.GetUserIdNick(nick.c_str(), &id, &found))
            return "";
        if (!found)
            return nick;
    }
    return "";
}

// "name:password": the player's account, unless the database holds the name.
bool OpenAccount(const std::string& account)
{
    const size_t colon = account.find(':');
    c2dbUser record{};
    if (colon == std::string::npos || colon == 0 || colon >= sizeof(record.userName)
        || account.size() - colon - 1 >= sizeof(record.password) || account.size() - colon - 1 == 0)
        return false;
    CDBConn db;
    if (!db.Init())
        return false;
    const std::string name = account.substr(0, colon);
    long id = 0;
    long found = 0;
    bool ok = db.GetUserId(name.c_str(), &id, &found) != 0;
    const std::string nick = ok && !found ? FreeNick(db) : std::string();
    if (ok && !found && nick.empty())
        ok = false;
    if (ok && !found) {
        std::snprintf(record.userName, sizeof(record.userName), "%s", name.c_str());
        std::snprintf(record.password, sizeof(record.password), "%s", account.c_str() + colon + 1);
        std::snprintf(record.nick, sizeof(record.nick), "%s", nick.c_str());
        std::snprintf(record.countryCode, sizeof(record.countryCode), "%s", "NLD");
        long created = 0;
        ok = db.CreateUser(&record, 0, 0, 0, &created) && created;
    }
    db.Exit();
    return ok;
}

// "--name=value" options are taken out of the arguments.
std::string TakeOption(int* argc, char** argv, const char* name)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < *argc; ++i) {
        if (std::string(argv[i]).rfind(prefix, 0) != 0)
            continue;
        std::string value = argv[i] + prefix.size();
        for (int j = i; j + 1 < *argc; ++j)
            argv[j] = argv[j + 1];
        --*argc;
        return value;
    }
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    const std::string tablePrograms = xPeerAbsolute(TakeOption(&argc, argv, "tables"));
    const std::string dataFolder = xPeerAbsolute(TakeOption(&argc, argv, "data"));
    const std::string ticketKey = xPeerAbsolute(TakeOption(&argc, argv, "ticket-key"));
    const std::string trust = xPeerAbsolute(TakeOption(&argc, argv, "trust"));
    const std::string shoe = TakeOption(&argc, argv, "shoe");
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <cert.pem> <key.pem> <folder> [idle seconds] [table id] [amount] [account...]\n",
                     argv[0]);
        return 2;
    }
    const long idleSeconds = argc > 4 ? std::strtol(argv[4], nullptr, 10) : 60;
    const long table = argc > 5 ? std::strtol(argv[5], nullptr, 10) : 0;
    const double amount = argc > 6 ? std::strtod(argv[6], nullptr) : 0.0;
    if (idleSeconds <= 0 || idleSeconds > 3600 || table < 0) {
        std::fprintf(stderr, "%s: bad idle time or table\n", argv[0]);
        return 2;
    }
    const std::string cert = xPeerAbsolute(argv[1]);
    const std::string key = xPeerAbsolute(argv[2]);
    const std::string folder = xPeerAbsolute(argv[3]);
    if (chdir(argv[3]) != 0) {
        std::fprintf(stderr, "%s: cannot enter %s\n", argv[0], argv[3]);
        return 2;
    }
    if (!xMakeGlobals() || !xCommStartup(glb, sglb))
        return 1;
    // Every booking of the folder's database goes to its one cash log
    // (offline.log), as the table processes' do: the balance can be
    // followed from the log alone.
    glb->offlineLog = 1;
    if (!trust.empty() && !xCommSetTrustFile(trust.c_str())) {
        std::fprintf(stderr, "%s: cannot trust %s\n", argv[0], trust.c_str());
        return 1;
    }
    for (int i = 7; i < argc; ++i)
        if (!OpenAccount(argv[i])) {
            std::fprintf(stderr, "%s: cannot open the account %s\n", argv[0], argv[i]);
            return 1;
        }
    long served = 0;
    {
        CCasinoPeer casino;
        CUserProcessPeer user;
        CUserProcessPeer second;
        CChatPeer chat;
        CProcessManagerPeer manager;
        auto tables = std::make_shared<CPeerTables>();
        tables->AddGame(1, "MQJ", 5);
        tables->AddGame(2, "MCRP", 5);
        if (!tablePrograms.empty()) {
            // Every game with a table process: the lobby names it by its
            // table type / 1000.
            for (const TLoopbackGame& game : xLoopbackGames())
                if (game.tableType > 2000 && access(xTableProcessProgram(tablePrograms, game.code).c_str(), X_OK) == 0)
                    tables->AddGame(game.tableType / 1000, game.code, game.seats);
            TTableProcessSetup setup;
            setup.programFolder = tablePrograms;
            setup.certFile = cert;
            setup.keyFile = key;
            setup.dataFolder = dataFolder.empty() ? folder : dataFolder;
            setup.dbFolder = folder;
            setup.ticketKeyFile = ticketKey.empty() ? folder + "/ticket.key" : ticketKey;
            setup.idleSeconds = idleSeconds;
            setup.shoe = shoe;
            if (!manager.Listen(cert.c_str(), key.c_str())) {
                std::fprintf(stderr, "%s: the process manager cannot listen: %s\n", argv[0], glb->error.GetError(nullptr));
                return 1;
            }
            setup.managerPort = manager.Port();
            setup.trustFile = trust;
            tables->SetManager(&manager);
            tables->RunTablesInProcesses(setup);
        }
        user.ShareTables(tables);
        second.ShareTables(tables);
        if (!user.Listen(0, cert.c_str(), key.c_str()) || !second.Listen(0, cert.c_str(), key.c_str())
            || !casino.Listen(0, cert.c_str(), key.c_str()) || !chat.Listen(0, cert.c_str(), key.c_str())) {
            std::fprintf(stderr, "%s: cannot listen: %s\n", argv[0], glb->error.GetError(nullptr));
            return 1;
        }
        const std::string firstAddress = "UserProcess=127.0.0.1:" + std::to_string(user.Port());
        const std::string secondAddress = "UserProcess=127.0.0.1:" + std::to_string(second.Port());
        user.Script().unfinishedTable = table;
        user.Script().amount = amount;
        user.OfferUnfinishedGame();
        std::printf("%ld %ld %ld %ld\n", casino.Port(), user.Port(), chat.Port(), second.Port());
        std::fflush(stdout);
        std::map<unsigned long, long> told;
        const uint32_t start = static_cast<uint32_t>(xGetTime());
        uint32_t idleSince = start;
        for (;;) {
            casino.Script().userProcess = user.Busy() && !second.Busy() ? secondAddress : firstAddress;
            casino.Pass();
            user.Pass();
            second.Pass();
            chat.Pass();
            manager.Pass();
            for (const CProcessManagerPeer::TSeatTaken& taken : manager.TakeSeats())
                tables->SeatTaken(taken.table, taken.seat, taken.playerId);
            // A round taken up is forgotten: the next crash is told again.
            std::erase_if(told, [&](const auto& entry) { return manager.CrashedTable(entry.first) == 0; });
            for (const auto& [player, crashedAt] : manager.Crashed())
                if (told[player] != crashedAt && xStoredRoundWhole(player)) {
                    told[player] = crashedAt;
                    std::fprintf(stderr, "%s: round of player %lu stored at table %ld\n", argv[0], player, crashedAt);
                    std::fflush(stderr);
                }
            const uint32_t now = static_cast<uint32_t>(xGetTime());
            if (casino.Busy() || user.Busy() || second.Busy() || chat.UserCount() > 0)
                idleSince = now;
            if (now - idleSince >= static_cast<uint32_t>(idleSeconds) * 1000u || now - start >= 3600u * 1000u)
                break;
            poll(nullptr, 0, 5);
        }
        served = casino.Served() + user.Served() + second.Served();
        for (const std::string& text : chat.Received())
            if (text.rfind("/connect", 0) != 0)
                std::fprintf(stderr, "%s: chat received %s\n", argv[0], text.c_str());
        for (const std::string& choice : user.Choices())
            std::fprintf(stderr, "%s: received %s\n", argv[0], choice.c_str());
    }
    std::fprintf(stderr, "%s: served %ld links\n", argv[0], served);
    xCommClosedown();
    xDestroyGlobals();
    return 0;
}
