// The loopback user process serves one player's client at a time, as the
// casino's user process does: once a client has gone, the next one logs in
// as to a fresh user process, and the seat of the one who left is freed.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "CConnect.h"
#include "CPeerTables.h"
#include "CUPServer.h"
#include "ConnectTestSupport.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

constexpr long kMaxPasses = 400;
constexpr long kTableId = 1001;

class CUserProcessPeerTest : public CConnectTest {
protected:
    void SetUp() override
    {
        CConnectTest::SetUp();
        ASSERT_TRUE(user.Tables().AddGame(1, "MQJ", 5));
        StartPeers();
    }

    // Runs passes until a packet with the answer's item comes; true when it
    // carried the item of success and no "Message" after it.
    static bool Answered(CCommNode* node, const char* answer, const char* success)
    {
        for (long pass = 0; pass < kMaxPasses; ++pass) {
            xHandler();
            if (!node->IsDataAvailable() || !node->RecvVIVUPacket())
                continue;
            CKCBL* packet = node->GetRecvKCBL();
            packet->MainChunk();
            packet->FirstItem();
            const bool found = packet->FindItem(answer) != 0;
            const bool granted = found && packet->FindItem(success) && !packet->FindItem("Message");
            node->RecvVIVUFree();
            if (found)
                return granted;
        }
        return false;
    }
    static bool LogIn(CCommNode* node, const char* name, const char* password)
    {
        return node->SendInit() && node->NewItem("Login", KSTRING, name, KSTRING, password, KEND)
            && node->SendVIVUPacket() && Answered(node, "Login", "Success");
    }

    // Runs passes until the user process has no client any more.
    bool ClientGone()
    {
        for (long pass = 0; pass < kMaxPasses; ++pass) {
            if (!user.Busy())
                return true;
            xHandler();
        }
        return false;
    }
};

TEST_F(CUserProcessPeerTest, ItsLoginAnswerSaysTheRoadIsRealMoney)
{
    CreateAccount("ann", "s3cret-Pw", "Ann");
    CConnect client;
    ASSERT_EQ(Connect(client), 1) << Error();
    CCommNode* node = client.GetNode();
    ASSERT_TRUE(node->SendInit() && node->NewItem("Login", KSTRING, "ann", KSTRING, "s3cret-Pw", KEND)
                && node->SendVIVUPacket());
    std::string message;
    for (long pass = 0; pass < kMaxPasses && message.empty(); ++pass) {
        xHandler();
        if (!node->IsDataAvailable() || !node->RecvVIVUPacket())
            continue;
        CKCBL* packet = node->GetRecvKCBL();
        packet->MainChunk();
        packet->FirstItem();
        const char* text = packet->FindItem("Login") && packet->FindItem("Success") ? packet->GetString(7) : nullptr;
        message = text ? text : "";
        node->RecvVIVUFree();
    }
    EXPECT_EQ(message, CUserProcessPeer::kLoginMessage);
    EXPECT_NE(message, CUPServer::kForFunOnly) << "the lobby said play for fun only on the real-money road";
}

TEST_F(CUserProcessPeerTest, TheNextClientLogsInOnceTheFirstHasGone)
{
    const long ann = CreateAccount("ann", "s3cret-Pw", "Ann");
    const long bob = CreateAccount("bob", "an0ther-Pw", "Bob");
    auto first = std::make_unique<CConnect>();
    ASSERT_EQ(Connect(*first), 1) << Error();
    CCommNode* node = first->GetNode();
    ASSERT_TRUE(LogIn(node, "ann", "s3cret-Pw"));
    // Ann looks at the first room of the game and opens its first table.
    ASSERT_TRUE(node->SendInit() && node->NewItem("Navigator", KLONG, 1L, KLONG, 1L, KLONG, 6L, KEND)
        && node->SendVIVUPacket());
    ASSERT_TRUE(node->SendInit() && node->NewItem("CreateTable", KEND) && node->NewItem("TableId", KLONG, kTableId, KEND)
        && node->SendVIVUPacket());
    ASSERT_TRUE(Answered(node, "ProcessCreated", "Answer"));
    ASSERT_EQ(user.Tables().SeatIds(kTableId).size(), 5u);
    EXPECT_EQ(user.Tables().SeatIds(kTableId)[0], ann);

    first.reset();
    ASSERT_TRUE(ClientGone());
    EXPECT_EQ(user.UserProcess()->IsLoggedIn(), 0);
    EXPECT_EQ(user.Tables().OpenTables(), 0u) << "the seat of the player who left stays taken";

    // Another player, then the first again, each after the other has gone.
    const std::tuple<const char*, const char*, long> next[] = { { "bob", "an0ther-Pw", bob }, { "ann", "s3cret-Pw", ann } };
    for (const auto& [name, password, id] : next) {
        ASSERT_TRUE(ClientGone());
        CConnect client;
        ASSERT_EQ(Connect(client), 1) << Error();
        ASSERT_TRUE(LogIn(client.GetNode(), name, password)) << name << " is not logged in";
        EXPECT_EQ(user.UserProcess()->GetUserId(), id);
    }
}

} // namespace
