// The process the crash campaign kills: one game's play-for-fun table with
// its scripted player, in the working folder the campaign gives (which
// holds the file database and links to the staged data).
//
//   crashplayer_<game> <folder> create <cash>   the player "Kit" made with that much play money
//   crashplayer_<game> <folder> report          balance.txt: his id, cash in cents, stored games and
//                                               whether options.cfg reads (1) or not (0), then
//                                               whether the game stakes first, its bet code and
//                                               its stake multiples
//   crashplayer_<game> <folder> play <seed> [rounds]
//                                               rounds until killed (or that many, then he leaves)
//
// Before each bet it appends the bet in cents to rounds.txt, so that the
// campaign can tell every settlement's round, and after each round it saw to
// its end the round's number (from 0, its line in rounds.txt) to
// finished.txt.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "CrashTable.h"
#include "common/options/COptions.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CKeyboardBase.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"
#include "db/CDBConn.h"

namespace {

// A name of three letters: the test accounts take their picture index from
// the name's length, and every game's icon rows hold picture 3.
constexpr const char* kPlayerName = "Kit";

class CStillMouse : public CMouseBase {
public:
    long Init() override { return 1; }
};

class CQuietKeyboard : public CKeyboardBase {
public:
    void AddKeyToQueue(unsigned short, short, short) override { }
    void SetKeyState(unsigned short, short) override { }
};

long PlayerId()
{
    CDBConn db;
    long id = 0;
    long found = 0;
    const bool read = db.Init() && db.GetUserId(kPlayerName, &id, &found) && found;
    db.Exit();
    return read ? id : 0;
}

int Report(const TCrashGame& game)
{
    const long id = PlayerId();
    CDBConn db;
    double cash = 0;
    long ok = 0;
    long stored = 0;
    long counted = 0;
    const bool read = id && db.Init() && db.GetUserCash(id, &cash, &ok) && ok
        && db.CountRaw(id, "varStore", &stored, &counted) && counted;
    db.Exit();
    if (!read) {
        std::fprintf(stderr, "crashplayer: the player's account cannot be read\n");
        return 1;
    }
    // The table's options file, written while he plays, must read whole.
    CKCBL options;
    const bool optionsWhole = !xFileExists(COptions::kFileName) || options.Load(COptions::kFileName);
    std::ofstream out("balance.txt");
    out << id << " " << std::llround(cash * 100) << " " << stored << " " << (optionsWhole ? 1 : 0) << " "
        << (game.stakeFirst ? 1 : 0) << " " << game.betCode();
    for (int64_t times : game.stakeMultiples)
        out << " " << times;
    out << "\n";
    return 0;
}

// Appends the bet to the journal before the bet goes out: a line the kill
// cut short is no round.
void Append(const char* file, const std::string& line)
{
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        std::fprintf(stderr, "crashplayer: the journal cannot be written\n");
        std::_Exit(3);
    }
    ::close(fd);
}

void Journal(double bet)
{
    Append("rounds.txt", std::to_string(std::llround(bet * 100)) + "\n");
}

// The whole lines of rounds.txt: the number of the next round.
long RoundsSoFar()
{
    std::ifstream in("rounds.txt");
    long lines = 0;
    for (std::string line; std::getline(in, line) && !in.eof();)
        ++lines;
    return lines;
}

int Play(const TCrashGame& game, unsigned seed, long rounds)
{
    const long player = PlayerId();
    if (!player) {
        std::fprintf(stderr, "crashplayer: no player \"%s\" in this folder\n", kPlayerName);
        return 1;
    }
    static CJPGPic jpegPictures;
    static CBMPPic bmpPictures;
    CMemScreen screen;
    CStillMouse mouse;
    CQuietKeyboard keyboard;
    screen.AddWindowVideoMode(800, 600, 24, -1);
    screen.InitModeRez(800, 600, 24, 1);
    PreCalcShade24();
    screen.SetPersistentMode(1);
    glb->activeScreen = &screen;
    glb->mouse = &mouse;
    glb->keyboard = &keyboard;
    glb->winCtrl->Create();
    CFont font;
    font.Load("fonts/sans12.xbf", 0);
    glb->winCtrl->SetDefaultFont(&font);
    xCommDllSetGlobals(glb, sglb);
    FakeClock::Install();
    SetMinimumFrameTime(20);
    SetUpdateTime(20);

    int result = 0;
    {
        std::unique_ptr<ICrashTable> table = game.make();
        if (!table->Open(static_cast<unsigned long>(player), kPlayerName)) {
            std::fprintf(stderr, "crashplayer: the table did not open: %s\n", glb->error.GetError(nullptr));
            result = 2;
        }
        std::mt19937 pick(seed);
        long next = RoundsSoFar();
        for (long round = 0; result == 0 && (rounds < 0 || round < rounds); ++round) {
            const double bet = game.bets[pick() % game.bets.size()];
            bool staked = false;
            if (table->Round(bet, [&staked](double stake) {
                    Journal(stake);
                    staked = true;
                })) {
                if (staked)
                    Append("finished.txt", std::to_string(next++) + "\n");
            } else {
                std::fprintf(stderr, "crashplayer: round %ld stopped: %s\n", round + 1, glb->error.GetError(nullptr));
                result = 2;
            }
        }
        table->Close();
    }
    glb->winCtrl->RemoveAll();
    glb->activeScreen = nullptr;
    glb->mouse = nullptr;
    glb->keyboard = nullptr;
    FakeClock::Uninstall();
    return result;
}

} // namespace

std::vector<double> xCrashTableBets()
{
    std::vector<double> bets;
    for (int step = 1; step <= 19; ++step)
        bets.push_back(5.0 * step);
    return bets;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: crashplayer_<game> <folder> create <cash> | report | play <seed> [rounds]\n");
        return 1;
    }
    const TCrashGame& game = xCrashGame();
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "crashplayer: no folder %s\n", argv[1]);
        return 1;
    }
    xEnsureProcessGlobals();
    glb->offlineLog = 1;
    const std::string mode = argv[2];
    if (mode == "create" && argc == 4)
        return xCreateTestUser(kPlayerName, std::strtod(argv[3], nullptr)) ? 0 : 1;
    if (mode == "report")
        return Report(game);
    if (mode == "play" && argc >= 4)
        return Play(game, static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
            argc >= 5 ? std::strtol(argv[4], nullptr, 10) : -1);
    std::fprintf(stderr, "crashplayer: unknown mode %s\n", mode.c_str());
    return 1;
}
