// A loopback table process: one table's server table, run as the casino's
// process manager would run it; one program a game (xTableProcessGames.h). It reads the game's limits script from the
// data folder, books through the file database of the casino's folder (and
// writes its cash log there), binds the players' links with the tickets
// their user process issues under the key file, listens on a free port of
// 127.0.0.1 with the certificate and writes that port on one line. It ends
// when its table ends, on SIGTERM, once no player has been seated with his
// link connected for the idle time, or after an hour. Given the port of a process manager
// on 127.0.0.1 (and the authority its certificate is trusted by), it
// announces the table to it and tells it of its players and the seats they
// take, and a player who
// leaves his round unfinished (his client gone) is crashed: his round is
// stored for a restore. With restore 1 the table takes up the stored round
// of the player it is reserved for; with restore 2 (the player gave his
// stored round up) it settles that round by its game's rule, as a round that
// cannot be taken up is settled (a stake booked at the play goes back), and
// ends at once, writing "settled" or nothing. Given cards ("Ts 6h 9d ..."), a card
// game's table deals them in that order, again and again, instead of
// shuffling; given a draw seed other than 0, every draw of the table (dice,
// wheel, balls, reels, and the shuffle) comes from a repeatable sequence
// started at the seed instead of the system's generator.
//
//   table_process <cert.pem> <key.pem> <data folder> <db folder> <key file> <game> <table id> <reserve id>
//                 [idle seconds] [manager port] [trust.pem] [restore] [cards] [draw seed]
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/table/CPlayerConnection.h"
#include "common/table/CProcessClient.h"
#include "common/table/server/CServerTableBase.h"
#include "common/testing/CCheatDeck.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xRandom.h"
#include "corekit/xHandler.h"
#include "corekitcomm/testing/LoopbackPort.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"
#include "xPeerServer.h"
#include "xTableProcessGames.h"

namespace {

volatile sig_atomic_t s_stop = 0;

// The casino's database as its tables see it: the file database, in which
// the casino keeps a record for every table it runs. A table's update of its
// record (with its creator's options) adds the record when it is not there
// yet and names the owner the options chose; the file database of play for
// fun alone refuses both, and the table would refuse its creator's options.
class CCasinoDatabase : public CDBConn {
public:
    long UpdateTableInfo(long tableId, c2dbTable* record, long* ok) override
    {
        if (record && record->id == tableId) {
            long made = 0;
            long random = 0;
            long owned = 0;
            if (CreateTable(record, record->owner, &random, &made) && !made)
                SetTableOwner(tableId, record->owner, &owned);
            // What those said is not the update's: the table reads the
            // queue only when the update fails.
            while (TDBError* entry = GetNextError())
                delete entry;
        }
        return CDBConn::UpdateTableInfo(tableId, record, ok);
    }
    // Where a player sits is the casino's to show in its join tables: the
    // seat goes to the process manager. The seat stays taken when the word
    // cannot go (the casino then shows him where it put him).
    long UpdateSeat(long tableId, long seat, long playerId) override
    {
        if (table && table->processClient && playerId != 0) {
            table->processClient->AddDataString(std::to_string(seat).c_str());
            table->processClient->AddDataString(std::to_string(playerId).c_str());
            table->processClient->SendData("SeatTaken");
        }
        return CDBConn::UpdateSeat(tableId, seat, playerId);
    }

    CServerTableBase* table = nullptr;
};

// The repeatable draws of a test's table (splitmix64 from the seed): the
// table seeds the generator from the clock, which this source ignores.
uint64_t s_drawState = 0;

uint32_t SeededDraw()
{
    uint64_t z = (s_drawState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 49) & 0x7FFF;
}

void OnTerm(int)
{
    s_stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 9) {
        std::fprintf(stderr,
            "usage: %s <cert.pem> <key.pem> <data folder> <db folder> <key file> <game> <table id> <reserve id> "
            "[idle seconds]\n",
            argv[0]);
        return 2;
    }
    const std::string cert = xPeerAbsolute(argv[1]);
    const std::string key = xPeerAbsolute(argv[2]);
    const std::string data = xPeerAbsolute(argv[3]);
    const std::string folder = xPeerAbsolute(argv[4]);
    const std::string ticketKey = xPeerAbsolute(argv[5]);
    const long game = std::strtol(argv[6], nullptr, 10);
    const long tableId = std::strtol(argv[7], nullptr, 10);
    const unsigned long reserveId = std::strtoul(argv[8], nullptr, 10);
    const long idleSeconds = argc > 9 ? std::strtol(argv[9], nullptr, 10) : 60;
    const long managerPort = argc > 10 ? std::strtol(argv[10], nullptr, 10) : 0;
    const std::string trust = argc > 11 ? xPeerAbsolute(argv[11]) : "";
    const long restore = argc > 12 ? std::strtol(argv[12], nullptr, 10) : 0;
    const std::string cardsText = argc > 13 ? argv[13] : "";
    const std::vector<long> cards = xCardIds(cardsText);
    const long drawSeed = argc > 14 ? std::strtol(argv[14], nullptr, 10) : 0;
    // The game is named as the lobby names it: its table type / 1000.
    const TLoopbackGame* known = xLoopbackGameOf(tableId);
    if (!known || known->tableType / 1000 != game || idleSeconds <= 0 || idleSeconds > 3600
        || (!cardsText.empty() && cards.empty())) {
        std::fprintf(stderr, "%s: bad game, table, idle time or cards\n", argv[0]);
        return 2;
    }
    if (drawSeed != 0) {
        s_drawState = static_cast<uint64_t>(drawSeed);
        xSetRandomSource(SeededDraw);
    }
    signal(SIGTERM, OnTerm);
    signal(SIGPIPE, SIG_IGN);
    if (!xMakeGlobals() || !xCommStartup(glb, sglb) || !xCommSetServerCertificateFiles(cert.c_str(), key.c_str())
        || (!trust.empty() && !xCommSetTrustFile(trust.c_str()))) {
        std::fprintf(stderr, "%s: cannot start: %s\n", argv[0], glb ? glb->error.GetError(nullptr) : "");
        return 1;
    }
    // The money each round books goes into the cash log of the folder too.
    glb->offlineLog = 1;
    int result = 0;
    CServerTableBase* server = chdir(data.c_str()) == 0 ? xMakeTableProcessServer(tableId, cards) : nullptr;
    if (restore == 2) {
        // The records go first and the stake after, once: a round given up
        // is never settled twice, nor taken up again.
        auto* database = new CCasinoDatabase;
        const bool settled = server && chdir(folder.c_str()) == 0 && (server->db = database, database->Init())
            && server->SettleUnrestorableRound(reserveId);
        if (!server)
            delete database;
        if (settled)
            std::printf("settled\n");
        else
            std::fprintf(stderr, "%s: the round of player %lu at table %ld is not settled: %s\n", argv[0],
                reserveId, tableId, glb->error.GetError(nullptr));
        std::fflush(stdout);
        if (server) {
            server->db->Exit();
            delete server;
        }
        xCommClosedown();
        xDestroyGlobals();
        return settled ? 0 : 1;
    }
    const long port = FreeLoopbackPort();
    bool running = server && chdir(folder.c_str()) == 0 && port != 0;
    if (running) {
        auto* database = new CCasinoDatabase;
        database->table = server;
        server->db = database;
        server->SetReserveId(reserveId);
        server->SetRestoreMode(restore ? 1 : 0);
        // The table announces itself to its manager by its table id.
        const long managed = managerPort > 0 ? tableId : 0;
        running = server->SetTicketKeyFile(ticketKey.c_str())
            && (!managed || server->SetManagerIPPort("127.0.0.1", managerPort))
            && server->InitTable(tableId, managed, 0, 0, port);
        if (running)
            server->SetMaxTimeOuts(xTableProcessMaxTimeOuts());
    }
    if (!running) {
        std::fprintf(stderr, "%s: table %ld does not start: %s\n", argv[0], tableId, glb->error.GetError(nullptr));
        result = 1;
    } else {
        std::printf("%ld\n", port);
        std::fflush(stdout);
        const uint32_t start = static_cast<uint32_t>(xGetTime());
        uint32_t idleSince = start;
        while (!s_stop) {
            if (!server->ServerHandler()) {
                std::fprintf(stderr, "%s: table %ld ends: %s\n", argv[0], tableId, glb->error.GetError(nullptr));
                break;
            }
            const uint32_t now = static_cast<uint32_t>(xGetTime());
            // A table ends once nobody has sat at it for the idle time: the
            // links of players who went back to the lobby stay open at
            // their user processes, and would hold an empty table up.
            // The player a table is reserved for (its creator, or the
            // player whose round it restores) counts before he sits.
            bool seated = server->GetReserveId() != 0;
            for (long seat = 0; seat < server->GetSlotCount() && !seated; ++seat)
                seated = server->playerConnection[seat] && server->playerConnection[seat]->playerId != 0;
            if (server->comms.GetNumNodes() > 0 && seated)
                idleSince = now;
            if (now - idleSince >= static_cast<uint32_t>(idleSeconds) * 1000u || now - start >= 3600u * 1000u)
                break;
            poll(nullptr, 0, 2);
        }
    }
    if (server) {
        server->ExitTable();
        delete server;
    }
    xCommClosedown();
    xDestroyGlobals();
    return result;
}
