/*
 * Connects a CConnect to two scripted servers, a casino server and a user process, then checks the
 * requests each one received and what the object reports. A good run is admitted by the casino
 * server, takes the user process's address from it, and goes on to ping that process and request a
 * node there. The other tests disturb this path through the peers' scripts or by giving Start a
 * place it cannot reach. Scripts are changed after StartPeers and before Connect, because the
 * connection reads the answers while it runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CConnect.h"
#include "ConnectTestSupport.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientSystem.h"

namespace {

using Texts = std::vector<std::string>;
// Compared with GetRefusal as a whole string, so a change to the wording in CConnect has to be
// repeated here.
const char* const kForged =
    "The casino server named a user process on a host it may not send you to. The connection was refused.";

TEST_F(CConnectTest, AdmissionAddressPingAndNodeMakeTheConnection)
{
    StartPeers();
    CConnect connect;
    std::vector<uint8_t> frame;
    // The hook runs while Connect is still working, the only time the ping pause can be seen. The
    // empty check keeps the first picture taken in that state and ignores later passes.
    onPass = [&](long) {
        if (frame.empty() && connect.GetState() == CConnect::kPausePing)
            frame = ScreenRgb();
    };
    ASSERT_EQ(Connect(connect), 1) << Error();
    // The lambda holds references to locals of this test, so it is removed as soon as Connect
    // returns.
    onPass = nullptr;
    EXPECT_EQ(connect.GetState(), CConnect::kReady);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(CompareGoldenPng(frame, 800, 600, "connect_window"), "");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The list also fixes the order: admission first, then the request for the user process.
    EXPECT_EQ(casino.Received(), (Texts{"MayEnter", "RequestUserProcess"}));
    EXPECT_EQ(user.Received(), (Texts{"PingPong", "RequestNode"}));
    EXPECT_STREQ(connect.GetUserProcessHost(), "127.0.0.1");
    EXPECT_EQ(connect.GetUserProcessPort(), user.Port());
    ASSERT_NE(connect.GetNode(), nullptr);
    EXPECT_EQ(connect.GetNode()->GetId(), static_cast<unsigned long>(user.Port()));
    EXPECT_STREQ(connect.GetNode()->GetName(), "InfoNode");
    EXPECT_STREQ(connect.GetNode()->GetObjName(), "ClientInfoNode");
    ASSERT_NE(connect.GetLink(), nullptr);
    EXPECT_EQ(connect.GetLink()->IsConnected(), 1);
    // The casino server's link is gone once the user process is reached.
    EXPECT_EQ(casino.Busy(), false);
    // Even servers that answer at once leave the window up for the pauses
    // after the casino server's link, the user process's link and the ping
    // (the pause after the node runs on the ping's counter).
    EXPECT_GT(connect.GetPasses(), 3 * CConnect::kPausePasses);
}

TEST_F(CConnectTest, ARefusedAdmissionEndsWithTheServersText)
{
    StartPeers();
    casino.Script().admission = TCasinoPeerScript::EAdmission::Refuse;
    casino.Script().refusal = "No: your account is closed.";
    CConnect connect;
    EXPECT_EQ(Connect(connect), 0);
    EXPECT_EQ(connect.GetState(), CConnect::kFailed);
    EXPECT_STREQ(connect.GetRefusal(), "No: your account is closed.");
    EXPECT_EQ(casino.Received(), Texts{"MayEnter"});
    // A refusal at the first step must stop the run before the user process is contacted at all.
    EXPECT_EQ(user.Served(), 0);
    EXPECT_EQ(connect.GetNode(), nullptr);
}

TEST_F(CConnectTest, AUserProcessOnAnotherHostIsRefused)
{
    StartPeers();
    // The port is the real one and a peer listens on it, so the host name is the only thing that
    // can cause the refusal.
    casino.Script().userProcess = "UserProcess=localhost:" + std::to_string(user.Port());
    CConnect connect;
    EXPECT_EQ(Connect(connect), 0);
    EXPECT_STREQ(connect.GetRefusal(), kForged);
    EXPECT_EQ(user.Served(), 0);
    EXPECT_STREQ(connect.GetUserProcessHost(), "");
}

TEST_F(CConnectTest, AUserProcessOnATrustedHostIsReached)
{
    StartPeers();
    casino.Script().userProcess = "UserProcess=localhost:" + std::to_string(user.Port());
    CConnect connect;
    // The same address as in the test before, now allowed by the list. The match is the second
    // entry, which shows that entries are split at the comma and the blank after it does not
    // count.
    connect.SetTrustedHosts("up.example.org, localhost");
    ASSERT_EQ(Connect(connect), 1) << Error();
    EXPECT_STREQ(connect.GetUserProcessHost(), "localhost");
    EXPECT_EQ(user.Received(), (Texts{"PingPong", "RequestNode"}));
}

TEST_F(CConnectTest, MalformedAddressesArePassedOverUntilAGoodOneArrives)
{
    StartPeers();
    // Turns a text into packet bytes, with or without the closing zero that a well-formed address
    // carries.
    auto bytes = [](const std::string& text, bool zero) {
        std::vector<uint8_t> out(text.begin(), text.end());
        if (zero)
            out.push_back(0);
        return out;
    };
    // Four ways to be malformed: no port, port 0, no closing zero, and no address at all. The
    // third would otherwise be usable, so accepting it would give port 7000 and fail the port
    // check below.
    casino.Script().junkBefore = {bytes("UserProcess=127.0.0.1", true), bytes("UserProcess=127.0.0.1:0", true),
                                  bytes("UserProcess=127.0.0.1:7000", false), bytes("Nonsense", true)};
    CConnect connect;
    ASSERT_EQ(Connect(connect), 1) << Error();
    EXPECT_EQ(connect.GetUserProcessPort(), user.Port());
}

// Each peer that stops answering ends the connection in its wait's time-out.
TEST_F(CConnectTest, ASilentPeerEndsInTheTimeOut)
{
    using TScripts = std::function<void(TCasinoPeerScript&, TUserProcessScript&)>;
    struct TCase {
        const char* name;
        // Changes the two scripts so that one peer stops giving a usable answer at the step the
        // case is named after.
        TScripts silence;
    };
    const TCase cases[] = {
        {"admission", [](TCasinoPeerScript& c, TUserProcessScript&) {
             c.admission = TCasinoPeerScript::EAdmission::Silent;
         }},
        {"address", [](TCasinoPeerScript& c, TUserProcessScript&) { c.userProcess.clear(); }},
        {"address without port", [](TCasinoPeerScript& c, TUserProcessScript&) {
             // An address without a port is passed over as malformed, so the wait goes on to its
             // time-out just as if nothing had come.
             c.userProcess = "UserProcess=127.0.0.1";
         }},
        {"ping", [](TCasinoPeerScript&, TUserProcessScript& u) { u.answerPing = false; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both peers are stopped and get default scripts before they start again, so the silence
        // of one case does not carry over into the next.
        casino.Stop();
        user.Stop();
        casino.Script() = TCasinoPeerScript();
        user.Script() = TUserProcessScript();
        StartPeers();
        c.silence(casino.Script(), user.Script());
        CConnect connect;
        EXPECT_EQ(Connect(connect), 0);
        EXPECT_EQ(connect.GetState(), CConnect::kFailed);
        // Silence is not a refusal: the state is failed, but there is no server text to show.
        EXPECT_STREQ(connect.GetRefusal(), "");
        EXPECT_GE(connect.GetPasses(), static_cast<long>(kTimeout));
        // The upper bound allows one time-out plus four pauses and 50 spare passes. The steps that
        // succeed before the silent one add their pauses to the count.
        EXPECT_LT(connect.GetPasses(), static_cast<long>(kTimeout) + 4 * CConnect::kPausePasses + 50);
    }
}

TEST_F(CConnectTest, ACasinoServerThatCannotBeReachedEndsTheConnection)
{
    StartPeers();
    // Read while the server still runs. Stopping it afterwards leaves a port number on which this
    // peer no longer answers.
    const long port = casino.Port();
    casino.Stop();
    CConnect connect;
    EXPECT_EQ(connect.Start("127.0.0.1", port, 0, 0, "", 0, 0, 0, "", 0, 0), 0);
    EXPECT_EQ(connect.GetState(), CConnect::kFailed);
}

TEST_F(CConnectTest, ALinkThatCannotBeSetUpReturnsItsText)
{
    CConnect connect;
    // No peers are started: the empty host already fails while the link is being set up, so Start
    // itself returns 0 and leaves the reason as the current error.
    EXPECT_EQ(connect.Start("", 4000, 0, 0, "", 0, 0, 0, "", 0, 0), 0);
    EXPECT_EQ(Error(), "CConnect::CreateMyConnection: (casinoserver connection) SetRemoteLocation failed.");
}

} // namespace
