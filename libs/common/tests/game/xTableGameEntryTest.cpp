// The start of a table game's entry and the making of its local server table
// of play for fun, on the five-seat test game; the chat of every game, a
// restored one too, and the host's loading window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/game/xTableGameEntry.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/testing/ScreenTestSupport.h"

namespace {

using xTableGameEntryTest = CServerTableTest;

// A client table of the test game that notes the chat it was handed when it
// starts, and leaves at its first pass.
class CChatNotingClient : public CTestGameClient {
public:
    explicit CChatNotingClient(CChatClient** seen)
        : m_seen(seen)
    {
        botMode = 1;
        wantExit = 1;
    }
    long ClientInit() override
    {
        *m_seen = GetPanelChatClient();
        return CTestGameClient::ClientInit();
    }

private:
    CChatClient** m_seen;
};

// A client table of the test game that calls `started` when it starts, and
// leaves at its first pass.
class CStartNotingClient : public CTestGameClient {
public:
    explicit CStartNotingClient(std::function<void()> started)
        : m_started(std::move(started))
    {
        botMode = 1;
        wantExit = 1;
    }
    long ClientInit() override
    {
        m_started();
        return CTestGameClient::ClientInit();
    }

private:
    std::function<void()> m_started;
};

} // namespace

TEST_F(xTableGameEntryTest, LocalServerIsReservedForThePlayerAndInitialised)
{
    auto* made = new CTestServerTable;
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | kGameFlagLog);
    ASSERT_EQ(xStartLocalServer(made, local, kTestTableId, flags, 4), 1) << CurrentError();
    // Reserved for the player, the time-outs given, the log on, no restore,
    // for the table; and it runs.
    const std::vector<long> settings { static_cast<long>(made->GetReserveId()), made->maxTimeOuts, made->logStatus,
        made->restoreMode, made->tableId };
    EXPECT_EQ(settings, (std::vector<long> { static_cast<long>(local), 4, 1, 0, kTestTableId }));
    EXPECT_EQ(made->ServerHandler(), 1) << CurrentError();
    made->ExitTable();
    delete made;
}

TEST_F(xTableGameEntryTest, LocalServerThatCannotStartIsGone)
{
    const TGameFlags flags = xDecodeGameFlags(kGameFlagRestore);
    EXPECT_EQ(xStartLocalServer(nullptr, local, kTestTableId, flags, 4), 0);
    EXPECT_EQ(CurrentError(), "xMain: No memory for the server table");

    // A table whose game does not set up is taken down and deleted (the
    // sanitizer's leak check sees the rest).
    auto* made = new CTestServerTable;
    made->serverInitResult = 0;
    EXPECT_EQ(xStartLocalServer(made, local, kTestTableId, flags, 4), 0);
}

TEST_F(xTableGameEntryTest, StartDecodesTheHostsFlagsAndKeepsTheGlobals)
{
    SGlobals* before = glb;
    TGameFlags decoded {};
    ASSERT_EQ(xStartTableGame("missing_debugoptions.cfg", kGameFlagRealMoney | kGameFlagRestore, &decoded), 1)
        << CurrentError();
    EXPECT_EQ(decoded.realMoney, 1);
    EXPECT_EQ(decoded.restore, 1);
    EXPECT_EQ(decoded.created, 0);
    EXPECT_EQ(decoded.log, 0);
    EXPECT_EQ(xInheritCorekit(nullptr, nullptr), 1);
    EXPECT_EQ(glb, before);
    EXPECT_EQ(xInheritCorekit(before, sglb), 1);
    EXPECT_EQ(glb, before);
}

// A restored game is a table the player sits at like any other: it takes the
// host's chat and moves it to the table's channel, so that the table's user
// list holds him (the lobby's users go with the channel change).
TEST_F(xTableGameEntryTest, EveryGameTakesTheChatToItsTablesChannelARestoredOneToo)
{
    for (const long restore : { 0L, 1L }) {
        SCOPED_TRACE(restore ? "restored" : "not restored");
        CChatClient chat(nullptr, nullptr);
        CCmdString lobby;
        ASSERT_EQ(lobby.AddCommand(kCmdUserAdd, "Zed"), 1);
        ASSERT_EQ(chat.HandleCmdString(lobby), 1);
        ASSERT_EQ(chat.GetUserList(0)->size(), 1u);

        CChatClient* seen = nullptr;
        char name[] = "local";
        TTableGameHost host;
        host.playerId = local;
        host.tableId = kTestTableId;
        host.chat = &chat;
        host.userName = name;
        const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated | (restore ? kGameFlagRestore : 0));
        const long result = xRunTableGameEntry(new CChatNotingClient(&seen), host, flags, [&]() -> CServerTableBase* {
            auto* server = new CTestGameServer;
            return xStartLocalServer(server, local, kTestTableId, flags, 4) ? server : nullptr;
        });
        EXPECT_EQ(result, kGameResultLeft) << CurrentError();
        EXPECT_EQ(seen, &chat);
        EXPECT_TRUE(chat.GetUserList(0)->empty()) << "the channel stayed the lobby's";
    }
}

// The host's loading window (id 3000) goes before the client table starts,
// however many windows carry the id.
TEST_F(xTableGameEntryTest, EveryLoadingWindowIsHiddenBeforeTheClientTableStarts)
{
    std::unique_ptr<CMemScreen> screen = xMakeActiveScreen(800, 600, 24);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(glb->winCtrl->Create(), 1);
    CResData script;
    std::string text = "; script\n{ = Defines\n IDW_LOADING = 3000\n IDW_OTHER = 3001\n}\n"
                       "{ = Window, IDW_LOADING\n Create = \"\", 300, 250, 200, 100, 0\n}\n"
                       "{ = Window, IDW_OTHER\n Create = \"\", 0, 0, 100, 100, 0\n}\n";
    ASSERT_EQ(script.Import(text.data()), 1) << CurrentError();
    CDialog windows[3];
    for (long i = 0; i < 3; ++i)
        ASSERT_EQ(windows[i].Create(&script, i < 2 ? 3000 : 3001, nullptr, 0, nullptr), 1) << CurrentError();

    std::vector<long> hiddenAtStart;
    auto* client = new CStartNotingClient([&] {
        for (CDialog& window : windows)
            hiddenAtStart.push_back(window.IsHidden());
    });
    char name[] = "local";
    TTableGameHost host;
    host.playerId = local;
    host.tableId = kTestTableId;
    host.userName = name;
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated);
    EXPECT_EQ(xRunTableGameEntry(client, host, flags,
                  [&]() -> CServerTableBase* {
                      auto* server = new CTestGameServer;
                      return xStartLocalServer(server, local, kTestTableId, flags, 4) ? server : nullptr;
                  }),
        kGameResultLeft)
        << CurrentError();
    EXPECT_EQ(hiddenAtStart, (std::vector<long> { 1, 1, 0 }));
    for (CDialog& window : windows)
        window.Destroy();
    glb->winCtrl->RemoveAll();
    glb->activeScreen = nullptr;
}
