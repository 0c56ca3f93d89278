// The start of a table game's entry and the making of its local server table
// of play for fun, on the five-seat test game.
#include <gtest/gtest.h>

#include <vector>

#include "common/chat/CChatClient.h"
#include "common/chat/CCmdString.h"
#include "common/game/xTableGameEntry.h"
#include "common/testing/CTestGame.h"
#include "common/testing/ServerTableTestSupport.h"
#include "corekit/SGlobals.h"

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
        EXPECT_EQ(result, kGameResultLeft) << "restore " << restore << ": " << CurrentError();
        EXPECT_EQ(seen, &chat) << "restore " << restore;
        EXPECT_TRUE(chat.GetUserList(0)->empty()) << "restore " << restore << ": the channel stayed the lobby's";
    }
}
