/*
 * Checks how raw packets become the message record the client shows, first by handing bytes
 * straight to CServerMessages and then over an encrypted loopback link. HandleRawData answers 1
 * for a packet it took and 0 for one it leaves to others. While the record's pending flag is set,
 * further messages wait in a queue; the tests play the window by clearing the flag and calling
 * Pump. MakeRecord has to come first, or messages are dropped. In the link tests both ends are
 * driven by hand, so data moves only while PassUntil runs.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CServerMessages.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "corekitcomm/CCommRemoteServer.h"
#include "corekitcomm/testing/TestPki.h"
#include "corekitcomm/xComm.h"

namespace {

using TBytes = std::vector<uint8_t>;

// "Msg", the action, the icon byte, the title bytes, then (unless null) the
// separator and the text bytes as given.
TBytes MsgData(uint8_t action, uint8_t iconByte, const std::string& title, const char* text,
               bool terminate = true)
{
    // The icon byte is one above the icon it stands for: 3 gives icon 2.
    TBytes data = {'M', 's', 'g', action, iconByte};
    data.insert(data.end(), title.begin(), title.end());
    if (text) {
        data.push_back(0x01);
        // Measured with strlen, so a text with a zero inside cannot be built here; such packets
        // are spelled out through Text.
        data.insert(data.end(), text, text + std::strlen(text));
        if (terminate)
            data.push_back(0);
    }
    return data;
}

// Takes a std::string so that zeros inside a packet survive, provided the caller gives the length
// as well.
TBytes Text(const std::string& s)
{
    return TBytes(s.begin(), s.end());
}

class CServerMessagesTest : public CGlobalsTest {
protected:
    long Handle(const TBytes& data) { return messages.HandleRawData(data.data(), data.size()); }

    CServerMessages messages;
};

TEST_F(CServerMessagesTest, MsgPacketsFillTheRecordWithinItsFields)
{
    const std::string title1000(1000, 'T');
    const std::string long1500(1500, 'x');
    // A title that overruns its field with no separator in sight. The title ends after 1000 bytes,
    // of which 999 fit beside the closing zero, and the text begins right behind them with "xyz".
    TBytes noSeparator = MsgData(0, 1, title1000 + "xyz", nullptr);
    noSeparator.push_back(0);
    struct TCase {
        const char* name;
        TBytes data;
        uint8_t action;
        uint8_t icon;
        std::string title;
        std::string text;
    };
    // The icon is the byte less one, and anything beyond 9 becomes 0: byte 10 gives 9, byte 11
    // gives 10 and so 0, byte 0 wraps to 255 and so 0. A packet that ends before its text gets the
    // fixed "Unable to extract" line, while a separator as the last byte gives an empty text.
    const TCase cases[] = {
        {"forced quit", MsgData(3, 1, "Closing", "The casino closes now."), 3, 0, "Closing",
         "The casino closes now."},
        {"icon 9 is the last of the strip", MsgData(2, 10, "t", "x"), 2, 9, "t", "x"},
        {"icon 10 shows icon 0", MsgData(0, 11, "t", "x"), 0, 0, "t", "x"},
        {"icon byte 0 wraps to 255 and shows icon 0", MsgData(0, 0, "t", "x"), 0, 0, "t", "x"},
        {"icon byte 255", MsgData(0, 255, "t", "x"), 0, 0, "t", "x"},
        {"title of 1000 bytes without separator", noSeparator, 0, 0, std::string(999, 'T'), "xyz"},
        {"separator behind the data", MsgData(0, 1, "Only a title", nullptr), 0, 0, "Only a title",
         "Unable to extract server msg"},
        {"separator is the last byte", MsgData(0, 1, "t", ""), 0, 0, "t", ""},
        {"text without terminator", MsgData(0, 1, "t", "to the end", false), 0, 0, "t", "to the end"},
        {"text cut to its field", MsgData(0, 1, "t", long1500.c_str()), 0, 0, "t", std::string(999, 'x')},
        {"text ends at its terminator", Text(std::string("Msg\x00\x01t\x01one\0two", 14)), 0, 0, "t", "one"},
        {"bare letters", Text("Msg"), 0, 0, "", "Unable to extract server msg"},
        {"action without icon", Text("Msg\x02"), 2, 0, "", "Unable to extract server msg"},
    };
    for (const TCase& c : cases) {
        // A new record for each case; the message of the case before is still pending and would
        // send this one to the queue.
        messages.MakeRecord();
        EXPECT_EQ(Handle(c.data), 1) << c.name;
        const TServerMsg* record = messages.GetRecord();
        EXPECT_EQ(record->action, c.action) << c.name;
        EXPECT_EQ(record->icon, c.icon) << c.name;
        // The last byte of both fields must be zero, or reading them as strings below would run
        // past their end.
        EXPECT_EQ(record->title[kServerMsgTextSize - 1], '\0') << c.name;
        EXPECT_EQ(record->text[kServerMsgTextSize - 1], '\0') << c.name;
        EXPECT_EQ(std::string(record->title), c.title) << c.name;
        EXPECT_EQ(std::string(record->text), c.text) << c.name;
        EXPECT_EQ(record->pending, 1) << c.name;
        EXPECT_EQ(record->leave, 0) << c.name;
    }
}

TEST_F(CServerMessagesTest, OtherRawPacketsAreLeftToTheLibrary)
{
    messages.MakeRecord();
    // A ping is exactly five bytes, "Ping" and its zero, so four or six bytes are something else.
    // The letters of Msg must be complete and in this case, and an empty packet must be harmless.
    const TBytes others[] = {
        Text(std::string("Ping\0x", 6)), Text(std::string("Ping", 4)), Text(std::string("Pong\0", 5)),
        Text("Ms"), Text("msg\x03\x01t\x01x"), TBytes{},
    };
    for (const TBytes& data : others)
        EXPECT_EQ(Handle(data), 0) << std::string(data.begin(), data.end());
    EXPECT_EQ(messages.GetRecord()->pending, 0);
    EXPECT_EQ(Handle(Text(std::string("Ping\0", 5))), 1) << "taken even without a link to answer on";
}

TEST_F(CServerMessagesTest, MessagesBeforeTheRecordExistsAreTakenAndDropped)
{
    EXPECT_EQ(messages.GetRecord(), nullptr);
    // Answered with 1 although there is nowhere to put it: the packet is ours, so it must not go
    // on to the library.
    EXPECT_EQ(Handle(MsgData(3, 1, "t", "x")), 1);
    messages.MakeRecord();
    EXPECT_EQ(messages.GetRecord()->pending, 0);
    EXPECT_EQ(messages.GetRecord()->action, 0);
    // The early message was not queued either, so it cannot turn up once the record exists.
    EXPECT_EQ(messages.QueuedCount(), 0u);
}

TEST_F(CServerMessagesTest, AMessageNotYetShownIsNeverReplaced)
{
    messages.MakeRecord();
    // The pointer is kept across Handle and Pump, which fill this same record in place.
    TServerMsg* record = messages.GetRecord();
    ASSERT_EQ(Handle(MsgData(0, 1, "first", "1")), 1);
    ASSERT_EQ(Handle(MsgData(2, 3, "second", "2")), 1);
    EXPECT_STREQ(record->title, "first");
    EXPECT_EQ(messages.QueuedCount(), 1u);
    // Pump moves nothing while the record is pending, so calling it on every pass loses no
    // message.
    messages.Pump();
    EXPECT_STREQ(record->title, "first") << "still waiting to be shown";

    record->pending = 0; // shown
    messages.Pump();
    EXPECT_STREQ(record->title, "second");
    EXPECT_EQ(record->action, 2);
    EXPECT_EQ(record->icon, 2);
    EXPECT_EQ(record->pending, 1);
    EXPECT_EQ(messages.QueuedCount(), 0u);

    // Shown but not closed: a new message takes the record, as a second
    // message replaces the texts of the open window.
    record->pending = 0;
    ASSERT_EQ(Handle(MsgData(0, 1, "third", "3")), 1);
    EXPECT_STREQ(record->title, "third");
    EXPECT_EQ(record->pending, 1);
}

TEST_F(CServerMessagesTest, AForcedQuitSurvivesAFullQueueAndLaterMessages)
{
    messages.MakeRecord();
    TServerMsg* record = messages.GetRecord();
    // The first message goes straight into the record; the old one, the quit and the twenty news
    // after them compete for the places in the queue.
    ASSERT_EQ(Handle(MsgData(0, 1, "shown first", "x")), 1);
    ASSERT_EQ(Handle(MsgData(0, 1, "old", "x")), 1);
    ASSERT_EQ(Handle(MsgData(3, 1, "quit", "x")), 1);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Handle(MsgData(0, 1, "news " + std::to_string(i), "x")), 1);
    EXPECT_EQ(messages.QueuedCount(), CServerMessages::kMaxQueued);

    std::vector<std::string> shown;
    // Plays a window that shows each message and lets the next one in. An empty queue leaves
    // pending at 0, which ends the loop.
    for (int i = 0; i < 20 && record->pending; ++i) {
        shown.push_back(record->title);
        record->pending = 0;
        messages.Pump();
    }
    // The one that stood in the record and a full queue behind it.
    ASSERT_EQ(shown.size(), 1 + CServerMessages::kMaxQueued);
    EXPECT_EQ(shown[0], "shown first");
    EXPECT_EQ(shown[1], "quit") << "the oldest ordinary messages made room, never the quit";
    EXPECT_EQ(shown.back(), "news 19") << "the newest are kept";
    // Every message after the unclosed quit carries the quit on.
    EXPECT_EQ(record->action, kServerMsgLeaveCasino);

    // Setting leave ends the carrying on of the quit, so the next message has its own action 0
    // again.
    record->leave = 1; // the quit was acted on
    ASSERT_EQ(Handle(MsgData(0, 1, "after", "x")), 1);
    EXPECT_EQ(record->action, 0);
}

TEST_F(CServerMessagesTest, AQueueOfQuitsStaysBounded)
{
    messages.MakeRecord();
    // Three times the limit. The first quit takes the record and the rest go to the queue, where
    // there is no ordinary message that could make room.
    for (int i = 0; i < 3 * static_cast<int>(CServerMessages::kMaxQueued); ++i)
        ASSERT_EQ(Handle(MsgData(3, 1, "quit", "x")), 1);
    EXPECT_EQ(messages.QueuedCount(), CServerMessages::kMaxQueued);
    // An ordinary message that meets a queue full of quits must not make it grow.
    ASSERT_EQ(Handle(MsgData(0, 1, "ordinary", "x")), 1);
    EXPECT_EQ(messages.QueuedCount(), CServerMessages::kMaxQueued);
    EXPECT_EQ(messages.GetRecord()->action, kServerMsgLeaveCasino);
}

// --- over a link --------------------------------------------------------------------------

// The user-process link of the client and the server end of it, on loopback.
class CRawLinkTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // The library is started before certificates and sockets are set up, and TearDown closes
        // it after both ends are gone.
        ASSERT_EQ(xCommStartup(glb, sglb), 1);
        const TTestPki pki = MakeTestPki();
        ASSERT_EQ(xCommSetTrustPem(pki.caPem.c_str()), 1);
        ASSERT_EQ(xCommSetServerCertificatePem(pki.serverCertPem.c_str(), pki.serverKeyPem.c_str()), 1);
        // Port 0 lets the system choose a free port, so the server has to be listening before the
        // link can ask for the number. The chain stops at the first step that fails.
        ASSERT_TRUE(server.SetPortA(0) && server.SetBindAddress("127.0.0.1")
                    && server.SetCallbackFunction(OnAccept, this, 0) && server.Startup() && server.StartListen()
                    && server.NonBlockedStartListenHandler() && server.RemoteServerRunning());
        ASSERT_TRUE(link.SetRemoteLocation("127.0.0.1", server.GetPortA()) && link.SetInAckMode(0)
                    && link.SetOutAckMode(0) && link.SetPacketTypes(1, 0) && link.SetEncryption(1)
                    && link.SetPacketCallbackRecv(RawDataCallback) && link.Startup() && link.Connect());
        // Waits for both ends, because the link may be connected before the accepted end has
        // finished its part.
        ASSERT_TRUE(PassUntil([&] { return link.IsConnected() && peer && peer->IsConnected(); }));
        messages.MakeRecord();
        // The link is needed for answering a ping; without it a ping is taken but gets no answer.
        messages.SetLink(&link);
        // RawDataCallback is a plain function without an object, so it finds this one through the
        // process-wide receiver.
        CServerMessages::SetProcessReceiver(&messages);
    }
    void TearDown() override
    {
        // Taken back first, so that nothing arriving during the shutdown reaches an object about
        // to go.
        CServerMessages::SetProcessReceiver(nullptr);
        link.Disconnect();
        peer.reset();
        server.Closedown();
        xCommClosedown();
        // The trusted certificate was set for the whole process and belongs to this test's own
        // keys.
        xCommSetTrustPem(nullptr);
        CGlobalsTest::TearDown();
    }

    // Gives every end one turn, then asks whether the goal is reached; false after 4000 passes or
    // when the connection attempt fails. The accepted end is skipped until OnAccept has made it.
    template <class F> bool PassUntil(F done)
    {
        for (int i = 0; i < 4000; ++i) {
            server.NonBlockedHandler();
            if (peer && peer->IsConnected())
                peer->NonBlockedHandler();
            if (link.IsConnected())
                link.NonBlockedHandler();
            else if (!link.NonBlockedConnectHandler())
                return false;
            if (done())
                return true;
            // With no descriptors to watch this is a sleep of one millisecond, so the passes last
            // about four seconds or more.
            poll(nullptr, 0, 1);
        }
        return false;
    }

    // The next raw packet that arrives at the link's end, "" after the passes ran out.
    std::string Receive(CCommRemoteClient& end)
    {
        std::string text;
        PassUntil([&] {
            void* data = nullptr;
            long length = 0;
            if (!end.RecvRawData(&data, &length))
                return false;
            // Copied with its length, as the packets carry zeros; the buffer belongs to the caller
            // and is freed right after.
            text.assign(static_cast<char*>(data), static_cast<size_t>(length));
            xFreeMem(data, __FILE__, __LINE__);
            return true;
        });
        return text;
    }

    static long OnAccept(CCommRemoteServer* listening, void* user, long)
    {
        // The pointer is the fixture that SetUp handed to SetCallbackFunction.
        auto* self = static_cast<CRawLinkTest*>(user);
        auto accepted = std::make_unique<CCommRemoteClient>();
        accepted->SetPacketTypes(1, 0);
        // The fixture gets the new end only when it is attached to the connection; otherwise it is
        // deleted here and peer stays empty, which SetUp notices when its wait runs out.
        if (accepted->Startup() && accepted->SetConnectFromServer(listening))
            self->peer = std::move(accepted);
        return 1;
    }

    CCommRemoteServer server;
    std::unique_ptr<CCommRemoteClient> peer;
    CCommRemoteClient link;
    CServerMessages messages;
};

TEST_F(CRawLinkTest, PingIsEchoedInFiveBytesAndOtherRawPacketsGoOn)
{
    // Five bytes take in the zero that closes the literal. The answer comes while Receive turns
    // the passes, since that is when the link's callback runs.
    ASSERT_EQ(peer->SendRawData("Ping", 5), 1);
    EXPECT_EQ(Receive(*peer), std::string("Ping\0", 5));

    ASSERT_EQ(peer->SendRawData("Ping\0x", 6), 1);
    EXPECT_EQ(Receive(link), std::string("Ping\0x", 6)) << "not a ping: the client reads it itself";
}

TEST_F(CRawLinkTest, MsgPacketsReachTheRecordAndAreTaken)
{
    const TBytes data = MsgData(3, 1, "Server", "Maintenance");
    ASSERT_EQ(peer->SendRawData(data.data(), static_cast<long>(data.size())), 1);
    ASSERT_TRUE(PassUntil([&] { return messages.GetRecord()->pending == 1; }));
    EXPECT_STREQ(messages.GetRecord()->title, "Server");
    EXPECT_STREQ(messages.GetRecord()->text, "Maintenance");
    EXPECT_EQ(messages.GetRecord()->action, kServerMsgLeaveCasino);

    // Sent after the message, so a message left lying on the link would be received first.
    ASSERT_EQ(peer->SendRawData("Other", 6), 1);
    EXPECT_EQ(Receive(link), std::string("Other", 6)) << "the message before it was not left on the link";
}

} // namespace
