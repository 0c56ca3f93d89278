/*
 * Drives a process's link to its manager against a scripted fake manager on the loopback address.
 * The link is given an address, announces its id in Initialize, and from then on moves data only
 * when Ticker is called, so the tests call it until a condition holds. Incoming commands show up
 * through PacketPending and GetDataString or change the flags behind ManagerAgrees and
 * AllowRunning. The link has to be gone or the manager killed before a test waits for the
 * manager's script to end.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/table/CProcessClient.h"
#include "common/table/xTableItems.h"
#include "common/testing/FakeProcessManager.h"
#include "common/testing/TableTestSupport.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/xComm.h"

namespace {

class CProcessManagerLinkTest : public CTableTest { };

// Separates the command and the fields of a packet on the wire.
const std::string kSep = "\xA3";

// Ticker passes until done() holds; false when the passes ran out.
bool TickUntil(CProcessManagerLink& link, const std::function<bool()>& done)
{
    // Each pass sleeps for about a millisecond, as poll has no descriptors to watch, so a
    // condition that never holds gives up after some 20 seconds.
    for (int pass = 0; pass < 20000; ++pass) {
        // The condition is asked before the tick, so one that already holds lets no further packet
        // in.
        if (done())
            return true;
        link.Ticker();
        poll(nullptr, 0, 1);
    }
    // Asks once more, because the last Ticker call may have brought the awaited state.
    return done();
}

// A file that can't be opened gives an empty string, so a missing log fails the searches in it.
std::string ReadFile(const char* name)
{
    std::ifstream file(name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST_F(CProcessManagerLinkTest, InitializeRefusesBadSettingsWithoutALink)
{
    CProcessManagerLink link;
    // No address is set yet, but the error names the type: the type is checked before the address.
    EXPECT_EQ(link.Initialize(5, 2, 0), 0);
    EXPECT_EQ(CurrentError(),
        "CProcessClient::Initialize: Illegal process type must be PROCESSTYPE_USER or PROCESSTYPE_TABLE.");
    EXPECT_EQ(link.Initialize(5, PROCESSTYPE_TABLE, 0), 0);
    EXPECT_EQ(CurrentError(), "CProcessClient::Initialize: Manager ip and port is uninitialized.");
    // An address with port 0 still counts as not set.
    link.SetManagerIPPort("127.0.0.1", 0);
    EXPECT_EQ(link.Initialize(5, PROCESSTYPE_TABLE, 0), 0);
    EXPECT_EQ(CurrentError(), "CProcessClient::Initialize: Manager ip and port is uninitialized.");
    // No link: the pass reports the loss and stops the process.
    EXPECT_EQ(link.Ticker(), 0);
    EXPECT_EQ(CurrentError(), "CProcessClient::Ticker:  Lost connection to manager!");
    EXPECT_EQ(link.AllowRunning(), 0);
    EXPECT_EQ(link.SendData("UserLeft"), 0);
}

TEST_F(CProcessManagerLinkTest, FieldsAreCheckedAndDroppedAfterEverySend)
{
    CProcessManagerLink link;
    EXPECT_EQ(link.AddDataString(nullptr), 0);
    // A separator inside a field would split it in two for the receiver, so such a field is
    // refused.
    EXPECT_EQ(link.AddDataString(("a" + kSep + "b").c_str()), 0);
    EXPECT_EQ(link.AddDataString("41"), 1);
    EXPECT_EQ(link.SendData(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CProcessClient::SendData: command is NULL.");
    // With nothing received there is neither a field to read nor a command pending.
    EXPECT_EQ(link.GetDataString(), nullptr);
    EXPECT_EQ(link.PacketPending(), kPmNone);
}

TEST_F(CProcessManagerLinkTest, TalksWithItsManager)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    // The steps run in order. Expect needs only the beginning of a message: "UserLeft" accepts
    // what is recorded below as "UserLeft|77|Ann|".
    ASSERT_TRUE(manager.Start({
        Expect("TableProcessID:77"),
        Send("RequestAnswer" + kSep + "12" + kSep),
        // A second command before the first was taken is dropped.
        Send("ServerMsg" + kSep + "hello" + kSep),
        // A word that only begins like a command is none.
        Send("RequestAnswers" + kSep + "1" + kSep),
        Send("IncomingClient"),
        Expect("UserLeft"),
        Send("RemoveCrashedUser" + kSep + "41" + kSep + "Ann" + kSep + kSep + "lost"),
        Send("ReplyWithID"),
        Expect("TableProcessID:77"),
        Send("DieYouBastard"),
    }));
    const std::string host = "127.0.0.1";
    // Held by pointer so that the test can destroy the link before it waits for the manager.
    auto owned = std::make_unique<CProcessClient>();
    CProcessClient& link = *owned;
    ASSERT_EQ(link.SetManagerIPPort(host.c_str(), manager.Port()), 1);
    ASSERT_EQ(link.Initialize(77, PROCESSTYPE_TABLE, 0), 1) << CurrentError();
    EXPECT_EQ(CProcessManagerLink::Current(), &link);

    // "IncomingClient" sets this flag and was sent after the three packets before it, so those
    // have been handled by now and the checks below see what became of them.
    ASSERT_TRUE(TickUntil(link, [&] { return link.ManagerAgrees() == 1; }));
    EXPECT_EQ(link.PacketPending(), kPmRequestAnswer);
    EXPECT_STREQ(link.GetDataString(), "12");
    // Null marks the end of the fields. Once they are read no command is pending, so a later one
    // can be taken.
    EXPECT_EQ(link.GetDataString(), nullptr);
    EXPECT_EQ(link.PacketPending(), kPmNone);

    // Fields are gathered first and go out behind the command in the order they were added.
    EXPECT_EQ(link.AddDataString("77"), 1);
    EXPECT_EQ(link.AddDataString("Ann"), 1);
    ASSERT_EQ(link.SendData(kPmUserLeft), 1);

    long pending = kPmNone;
    // Keeps the value that ended the wait, so the check below need not ask the link a second time.
    ASSERT_TRUE(TickUntil(link, [&] { return (pending = link.PacketPending()) != kPmNone; }));
    EXPECT_EQ(pending, kPmRemoveCrashedUser);
    // An empty field ends the list.
    EXPECT_STREQ(link.GetDataString(), "41");
    EXPECT_STREQ(link.GetDataString(), "Ann");
    // The script put "lost" behind the empty field, and reading does not get that far.
    EXPECT_EQ(link.GetDataString(), nullptr);

    // On the way to this last command the link also answers "ReplyWithID" by itself; that is the
    // second "TableProcessID:77" in the list below.
    ASSERT_TRUE(TickUntil(link, [&] { return link.AllowRunning() == 0; }));
    // Takes back the agreement that "IncomingClient" gave.
    link.UserDisconnected();
    EXPECT_EQ(link.ManagerAgrees(), 0);
    // Destroying the link closes its side and clears Current(), and it must come before Wait()
    // because the manager holds its end until then.
    owned.reset();
    EXPECT_EQ(CProcessManagerLink::Current(), nullptr);
    EXPECT_EQ(manager.Wait(), 0);
    EXPECT_EQ(manager.Received(),
        (std::vector<std::string> { "TableProcessID:77", "UserLeft|77|Ann|", "TableProcessID:77" }));

    // Every message after the announcement went to the packet log.
    const std::string log = ReadFile("messages.log");
    // In the log ">>" marks what this process sent and "<<" what it received, each with the
    // process id 77.
    EXPECT_NE(log.find(" TableId >> 77: Data: UserLeft" + kSep + "77" + kSep + "Ann" + kSep + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" TableId << 77: Data: RequestAnswer" + kSep + "12" + kSep + "\n"), std::string::npos);
    EXPECT_NE(log.find(" TableId << 77: Data: DieYouBastard\n"), std::string::npos);
}

TEST_F(CProcessManagerLinkTest, AUserProcessAnnouncesItselfAndSeesTheManagerGo)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    // The manager ends its link once it has heard the id.
    ASSERT_TRUE(manager.Start({ Expect("UserProcessID:9") }));
    {
        // The inner block ends the link before the manager is waited for.
        CProcessManagerLink link;
        link.SetManagerIPPort("127.0.0.1", manager.Port());
        ASSERT_EQ(link.Initialize(9, PROCESSTYPE_USER, 1), 1) << CurrentError();
        ASSERT_EQ(link.AddDataString("x"), 1);
        ASSERT_EQ(link.SendData("Bye"), 1);
        // The script expects the id only, but "Bye" is recorded too, so the link stays open until
        // both messages have arrived.
        ASSERT_TRUE(TickUntil(link, [&] { return manager.Received().size() == 2; }));
    }
    EXPECT_EQ(manager.Wait(), 0);
    EXPECT_EQ(manager.Received(), (std::vector<std::string> { "UserProcessID:9", "Bye|x|" }));
}

TEST_F(CProcessManagerLinkTest, LosingTheManagerStopsTheProcess)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    ASSERT_TRUE(manager.Start({ Expect("TableProcessID:3") }));
    CProcessManagerLink link;
    link.SetManagerIPPort("127.0.0.1", manager.Port());
    ASSERT_EQ(link.Initialize(3, PROCESSTYPE_TABLE, 0), 1) << CurrentError();
    // The manager keeps its link until this side closes; kill it instead.
    ASSERT_TRUE(TickUntil(link, [&] { return manager.Received().size() == 1; }));
    // Killing it only after the id has arrived makes this the loss of a working link, not a failed
    // connect.
    manager.Kill();
    ASSERT_TRUE(TickUntil(link, [&] { return link.AllowRunning() == 0; }));
    EXPECT_EQ(CurrentError(), "CProcessClient::Ticker:  Lost connection to manager!");
}

TEST_F(CProcessManagerLinkTest, AManagerWhoseCertificateIsNotTrustedIsRefused)
{
    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    ASSERT_TRUE(manager.Start({ Expect("TableProcessID:") }));
    // The system's trust store does not know the test authority.
    ASSERT_EQ(xCommSetTrustFile(nullptr), 1);
    CProcessManagerLink link;
    link.SetManagerIPPort("127.0.0.1", manager.Port());
    // The connection is refused inside Initialize, so the process id is never sent and the
    // received list below stays empty.
    EXPECT_EQ(link.Initialize(4, PROCESSTYPE_TABLE, 0), 0);
    EXPECT_EQ(CurrentError(), "CProcessClient::Initialize: CCommRemoteClient->BlockedConnectHandler returned FALSE.");
    EXPECT_EQ(link.Ticker(), 0);
    EXPECT_EQ(link.AllowRunning(), 0);
    // The script still waits for its first message, so here a nonzero result is the right one.
    EXPECT_NE(manager.Wait(), 0);
    EXPECT_TRUE(manager.Received().empty());
}

TEST_F(CProcessManagerLinkTest, NodePacketsOfTheManagerReachNoNode)
{
    // A working server node in this process, whose full name the manager uses as the target of its
    // packet.
    CCommNode node;
    ASSERT_EQ(node.SetName("tt", kTestTableId, 0, 0), 1);
    ASSERT_EQ(node.SetObjName("tt", "Server"), 1);
    ASSERT_EQ(node.InitCommNode(kNodeTypeServer), 1);

    CFakeProcessManager manager;
    ASSERT_TRUE(manager.Listen());
    ASSERT_TRUE(manager.Start({
        Expect("TableProcessID:5"),
        SendNode(node.GetName(), "Command = \"NewRound\"\n"),
        Send("IncomingClient"),
    }));
    CProcessManagerLink link;
    link.SetManagerIPPort("127.0.0.1", manager.Port());
    ASSERT_EQ(link.Initialize(5, PROCESSTYPE_TABLE, 0), 1) << CurrentError();
    // What came before "IncomingClient" has been handled when it is seen.
    ASSERT_TRUE(TickUntil(link, [&] { return link.ManagerAgrees() == 1; }));
    // The packet has been handled by now, yet it neither reached the node of that name nor counts
    // as a command.
    EXPECT_EQ(node.IsDataAvailable(), 0);
    EXPECT_EQ(link.PacketPending(), kPmNone);
}
