// The client with the program's own steps and a stand-in for the lobby's
// game choice, for the window tests of the road from the launcher into a
// game and back. Lives in the test plug-ins' folder, which it takes for its
// program folder. Files it writes in the working folder:
//   login.txt    the login record's user id and cash
//   balance.txt  each balance the user process reported, one a line
// With --create-account [nick] it only creates the built-in account (as the
// installer's pre-registration does) with the install's password, its nick
// "Tester" unless one follows;
// with --cash it only writes the built-in account's cash to cash.txt;
// with --set-cash <amount> it only sets the built-in account's cash.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "CInfoNode.h"
#include "CMainClient.h"
#include "CMenu.h"
#include "CProgramSteps.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/xStartup.h"
#include "db/CDBConn.h"
#include "xClientRun.h"
#include "common/core/xLocalAccount.h"

namespace {

constexpr long kTestLobbyWindow = 7000;
constexpr long kPlayButton = 7001;
// Blackjack's table type and its first table.
constexpr long kTestGame = 1000;
constexpr long kTestTable = 1001;

class CGameRoadSteps : public CProgramSteps {
public:
    ~CGameRoadSteps() override
    {
        if (m_window)
            m_window->Destroy();
    }
    long CreateLobby(CMainClient& client) override
    {
        const long made = CProgramSteps::CreateLobby(client);
        const TLoginRecord& login = client.GetLoginRecord();
        std::ofstream("login.txt") << login.userId << "\n" << login.cash << "\n";
        if (!m_script.Load("testlobby.xrs"))
            return 0;
        m_client = &client;
        m_window = std::make_unique<CDialog>();
        if (!m_window->Create(&m_script, kTestLobbyWindow, Callback, 0, this))
            return 0;
        return made;
    }
    void InfoNews(CMainClient& client, const TInfoNodeNews& news) override
    {
        CProgramSteps::InfoNews(client, news);
        if (news.haveBalance)
            std::ofstream("balance.txt", std::ios::app) << news.cash << "\n";
    }
    // The stand-in shows again with the lobby.
    unsigned long LobbyStep(CMainClient& client, unsigned long state) override
    {
        const unsigned long next = CProgramSteps::LobbyStep(client, state);
        if (next == kStateLobby && m_hidden && m_window) {
            m_window->ShowWindow();
            m_hidden = false;
        }
        return next;
    }

protected:
    const char* GameModule(CMainClient&, long) override { return "mcplugingame"; }

private:
    // As the lobby's game buttons do, the play chooses the table's game in
    // the menu (the join table the player comes back to is that game's)
    // and leaves the screen to the game and its join table.
    static void Callback(long type, long, long control, long, void* data)
    {
        auto* steps = static_cast<CGameRoadSteps*>(data);
        CMainClient* client = steps->m_client;
        if (type == kGuiReleased && control == kPlayButton && client->GetState() == kStateLobby) {
            if (CMenu* menu = client->GetMenu())
                menu->SelectGame(menu->GetGamePosition(kTestGame) + 1);
            steps->m_window->HideWindow();
            steps->m_hidden = true;
            client->SetTableId(kTestTable);
            client->SetState(kStateGame);
        }
    }

    CMainClient* m_client = nullptr;
    CResData m_script;
    std::unique_ptr<CDialog> m_window;
    bool m_hidden = false;
};

long CreateAccount(const char* nick)
{
    char password[kMaxLocalAccountPassword + 1] = {};
    if (!xLocalAccountPassword(password, sizeof(password)))
        return 0;
    CDBConn db;
    c2dbUser user{};
    std::strcpy(user.userName, kLocalAccountName);
    std::strcpy(user.password, password);
    std::snprintf(user.nick, sizeof(user.nick), "%s", nick);
    long ok = 0;
    const long made = db.Init() && db.CreateUser(&user, 0, 0, 0, &ok) && ok;
    db.Exit();
    return made;
}

long WriteCash()
{
    CDBConn db;
    long id = 0;
    long found = 0;
    double cash = 0.0;
    long ok = 0;
    const long read = db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found
                      && db.GetUserCash(id, &cash, &ok) && ok;
    db.Exit();
    if (read)
        std::ofstream("cash.txt") << cash << "\n";
    return read;
}

long SetCash(const char* amount)
{
    CDBConn db;
    long id = 0;
    long found = 0;
    long ok = 0;
    char* end = nullptr;
    const double cash = std::strtod(amount, &end);
    if (!end || *end)
        return 0;
    const long set = db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found && db.SetUserCash(id, cash, &ok)
                     && ok;
    db.Exit();
    return set;
}

} // namespace

long xProgramMain(long count, char** words)
{
    for (long i = 0; i < count; ++i) {
        if (std::strcmp(words[i], "--create-account") == 0)
            return CreateAccount(i + 1 < count ? words[i + 1] : "Tester");
        if (std::strcmp(words[i], "--cash") == 0)
            return WriteCash();
        if (std::strcmp(words[i], "--set-cash") == 0 && i + 1 < count)
            return SetCash(words[i + 1]);
    }
    CGameRoadSteps steps;
    return xRunClientProgram(count, words, steps);
}
