/*
 * Runs CInfoConnection against small info servers started by the fixture. Each test adds peers
 * with scripted answers, writes the server list that the connection loads, picks a server with
 * SetNextserver and then makes the requests: admission, the addresses, the file map. Admission
 * opens the link the later two requests use, and the file map request closes it when done. Time is
 * counted in passes of the fixture, whose onPass hook lets a test step in while a request is still
 * waiting. Outcomes are read from the getters, the message boxes, the requests a peer received and
 * the file srvmap.lst.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/info/CInfoConnection.h"
#include "common/testing/InfoTestSupport.h"
#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CKeyboard.h"
#include "corekit/xCrc.h"
#include "corekit/xHandler.h"

namespace {

// Serves as the peer's answer and, in one case, as the local list too, so that both have the same
// checksum.
const std::string kServerMap = "; the server's module list\nftpsite = ftp.example.org, player, secret, casino/\n";

// Turns a text into a packet, with the closing zero the receiver insists on; passing false leaves
// it off to make a malformed one.
std::vector<uint8_t> Bytes(const std::string& text, bool zero = true)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (zero)
        bytes.push_back(0);
    return bytes;
}

class CInfoConnectionTest : public CInfoTest {
protected:
    // The three requests on the current server.
    long RunAll(CInfoConnection& ic)
    {
        // The order matters, because the later requests need the link that admission opens. The &&
        // stops at the first failure and makes the result exactly 1 or 0.
        return ic.RequestCasinoConnection(nullptr, nullptr, "Step 2") && ic.RequestCasinoConnectInfo(nullptr)
            && ic.RequestCasinoFilemap(nullptr);
    }
};

TEST_F(CInfoConnectionTest, AdmissionAddressesAndFileMapFromOneServer)
{
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = kServerMap;
    peer.Script().addresses = "Casino = casino.example.org,4000;Chat = chat.example.org,4001;"
                              "Cashier = cash.example.org,4002;([HTTP proxy.example.org 8080])-normalconf="
                              "lmessage=Welcome back,updatemessage=none";
    WriteScript({Line(peer.Port(), "Lucky Star")});
    CInfoConnection ic;
    // Picks the first server of the list. Its name and port can be read at once, before any link
    // exists.
    ASSERT_EQ(ic.SetNextserver(), 1) << Error();
    EXPECT_STREQ(ic.GetCasinoName(), "Lucky Star");
    EXPECT_EQ(ic.GetFilemapServerPort(), peer.Port());

    int fakeBar = 0;
    int fakeStatus = 0;
    // Only the addresses count: there is an int behind each pointer and no control, so nothing may
    // read through them. What the request does to the bar and the status text is noted by the
    // fixture in ranges, values and statusTexts.
    auto* bar = reinterpret_cast<CProgress*>(&fakeBar);
    auto* status = reinterpret_cast<CStatic*>(&fakeStatus);
    ASSERT_EQ(ic.RequestCasinoConnection(bar, status, "Please wait...  Step 2(8)."), 1) << Error();
    EXPECT_TRUE(ic.HasLink());
    EXPECT_EQ(ranges, (std::vector<std::pair<long, long>>{{0, 300}}));
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(statusTexts, std::vector<std::string>{"Please wait...  Step 2(8)."});
    // Even a quick server keeps the request up for the minimum passes.
    EXPECT_GT(values.back(), 3);

    // The answer is split into host and port pairs, each ended by a ';', and then the proxy text,
    // which loses its brackets and parentheses. The lmessage text is shown in a box;
    // updatemessage=none opens none, since the welcome is the only box.
    ASSERT_EQ(ic.RequestCasinoConnectInfo(bar), 1) << Error();
    EXPECT_STREQ(ic.GetCasinoIp(), "casino.example.org");
    EXPECT_STREQ(ic.GetCasinoPort(), "4000");
    EXPECT_STREQ(ic.GetChatIp(), "chat.example.org");
    EXPECT_STREQ(ic.GetChatPort(), "4001");
    EXPECT_STREQ(ic.GetCashierIp(), "cash.example.org");
    EXPECT_STREQ(ic.GetCashierPort(), "4002");
    EXPECT_STREQ(ic.GetProxyConfig(), "HTTP proxy.example.org 8080");
    EXPECT_EQ(boxes, std::vector<std::string>{"Info: Welcome back"});

    ASSERT_EQ(ic.RequestCasinoFilemap(bar), 1) << Error();
    // The file map is the last thing asked for, so the link is closed after it.
    EXPECT_FALSE(ic.HasLink());
    EXPECT_EQ(ReadTestText("srvmap.lst"), kServerMap);
    // The map holds the sites' logins: the owner's only.
    struct stat info {};
    ASSERT_EQ(stat("srvmap.lst", &info), 0);
    // The mask keeps only the permission bits; 0600 is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // With no srvmap.lst on disk yet there is no checksum to send, so GetFileMap goes out without
    // a value.
    EXPECT_EQ(peer.Received(), (std::vector<std::string>{"RequestConnection = Lucky Star",
                                                         "RequestInfo = Lucky Star{proxy}", "GetFileMap"}));
}

TEST_F(CInfoConnectionTest, AnUnchangedFileMapIsSkippedAndAChangedOneReplaced)
{
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = kServerMap;
    WriteScript({Line(peer.Port())});
    uint32_t crc = 0;
    // Taken over the text alone, without a closing zero, and starting from 0. The request must
    // carry the same number in decimal, so the client has to calculate it the same way over its
    // local file.
    xCalcCrc(kServerMap.data(), static_cast<unsigned long>(kServerMap.size()), &crc, kCrcPolynomial);

    struct TCase {
        const char* name;
        std::string local; // "" for no local list
        std::string sizeAnswer;
        std::string expectedRequest;
        std::string expectedAfter;
    };
    // A local list sends its checksum along, and no list sends the bare GetFileMap. An announced
    // size of -1 means that the local list is current: "old list" stays although the peer holds
    // another map. Without that answer the differing list is replaced.
    const TCase cases[] = {
        {"same", kServerMap, "", "GetFileMap = " + std::to_string(crc), kServerMap},
        {"minus one", "old list\n", "Filesize = -1", "", "old list\n"},
        {"changed", "old list\n", "", "", kServerMap},
        {"none", "", "", "GetFileMap", kServerMap},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves a list behind, which would otherwise be the local list of the next one.
        std::filesystem::remove("srvmap.lst");
        if (!c.local.empty())
            WriteTestText("srvmap.lst", c.local);
        peer.Script().sizeAnswer = c.sizeAnswer;
        CInfoConnection ic;
        ASSERT_EQ(ic.SetNextserver(), 1);
        ASSERT_EQ(RunAll(ic), 1) << Error();
        // An empty expected request means that it is not checked.
        if (!c.expectedRequest.empty()) {
            // The peer lives through all the cases and keeps adding to its list, so the newest
            // request is the last entry.
            EXPECT_EQ(peer.Received().back(), c.expectedRequest);
        }
        EXPECT_EQ(ReadTestText("srvmap.lst"), c.expectedAfter);
    }
}

TEST_F(CInfoConnectionTest, DeadAndSilentServersFailWithTheirMessagesAndTheNextIsTried)
{
    // The references are used after further AddPeer calls, so the fixture has to keep its peers in
    // place when it adds more.
    CInfoPeer& silent = AddPeer();
    silent.Script().admission = TInfoPeerScript::EAdmission::Silent;
    CInfoPeer& good = AddPeer();
    good.Script().fileMap = kServerMap;
    WriteScript({Line(DeadPort(), "First"), Line(silent.Port(), "Second"), Line(good.Port(), "Third")});
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);
    // Nothing listens on the first server's port, so this fails with the text for an unreachable
    // server. The bar, the status control and its text may all be null.
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(ic.GetErrorMessage(), "The info server cannot be reached.");
    EXPECT_FALSE(ic.HasLink());

    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_STREQ(ic.GetCasinoName(), "Second");
    // The counter runs on across requests, so only the difference measures this one.
    const long before = passes;
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(ic.GetErrorMessage(), "The info server did not answer.");
    // The time-out bounds the whole request, counted in passes.
    EXPECT_GE(passes - before, 300);
    // Leaves 20 passes of slack above the time-out of 300.
    EXPECT_LE(passes - before, 320);
    EXPECT_EQ(silent.Received(), std::vector<std::string>{"RequestConnection = Second"});

    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_EQ(RunAll(ic), 1) << Error();
    EXPECT_EQ(good.Received().front(), "RequestConnection = Third");

    // After the last server the list is done; the next call starts over.
    EXPECT_EQ(ic.SetNextserver(), 0);
    EXPECT_EQ(Error(), "Unable to connect. Please try again later...");
    EXPECT_EQ(ic.GetFilemapServerIP(), nullptr);
    // Past the end of the list no server is current: its address is null and a request fails
    // without trying to connect.
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Error(), "CInfoConnection::RequestCasinoConnection No more servers");
    // Going round again needs no Flush; the list begins at its first server.
    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_STREQ(ic.GetCasinoName(), "First");
}

TEST_F(CInfoConnectionTest, ARefusalStopsTheRotationWithItsReasonUntilFlush)
{
    CInfoPeer& refusing = AddPeer();
    refusing.Script().admission = TInfoPeerScript::EAdmission::Refuse;
    CInfoPeer& good = AddPeer();
    WriteScript({Line(refusing.Port()), Line(good.Port())});
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(ic.GetErrorMessage(), "The casino is closed for maintenance");
    // Unlike a dead or silent server, a refusal ends the search: SetNextserver keeps returning 0
    // with the reason still set, although a second server is listed, and that one is never
    // contacted.
    EXPECT_EQ(ic.SetNextserver(), 0);
    EXPECT_EQ(ic.SetNextserver(), 0);
    EXPECT_STREQ(ic.GetErrorMessage(), "The casino is closed for maintenance");
    EXPECT_TRUE(good.Received().empty());

    // Lifts the stop, so that SetNextserver gives a server again.
    ic.Flush();
    refusing.Script().admission = TInfoPeerScript::EAdmission::Accept;
    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 1) << Error();
}

TEST_F(CInfoConnectionTest, MalformedAnswersAreIgnoredUntilTheRightOneComes)
{
    CInfoPeer& peer = AddPeer();
    peer.Script().fileMap = kServerMap;
    // Packets sent ahead of the right answers, aimed at each of the three requests: bad
    // admissions, bad address lists and bad file sizes. None may end a request, either as a
    // success or as a failure.
    peer.Script().junkBefore = {
        Bytes("Connection = Accepted", false), // no zero byte inside the packet
        Bytes("no equal sign at all"),
        Bytes("Connection ="),
        Bytes("Connection = "),
        Bytes("Connection = Maybe"),
        Bytes("Casino = a,1;Chat = b,2;Cashier = c"), // the cashier part lacks its ','
        Bytes("Casino = " + std::string(100, 'h') + ",1;Chat = b,2;Cashier = c,3"),
        Bytes("Casino = a;1,x;Chat = b,2;Cashier = c,3"), // an end before its start
        Bytes("Casino = a\x01,1;Chat = b,2;Cashier = c,3"),
        Bytes("Filesize"),
        Bytes("Filesize = "),
        Bytes("Filesize = lots"),
    };
    WriteScript({Line(peer.Port())});
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);
    ASSERT_EQ(RunAll(ic), 1) << Error();
    // These are the values of the proper answer. A host of "a" or a cashier port of 3 would mean
    // that part of a malformed packet had been kept.
    EXPECT_STREQ(ic.GetCasinoIp(), "127.0.0.1");
    EXPECT_STREQ(ic.GetCashierPort(), "4002");
    EXPECT_STREQ(ic.GetProxyConfig(), "");
    EXPECT_EQ(ReadTestText("srvmap.lst"), kServerMap);
}

TEST_F(CInfoConnectionTest, OversizedOrBrokenFileMapsAreRefusedAndTheLocalListKept)
{
    CInfoPeer& peer = AddPeer();
    WriteScript({Line(peer.Port())});
    CLzss lzss;
    // Goes in as the length of the text and comes back as the length of the packed data.
    unsigned long packedLength = static_cast<unsigned long>(kServerMap.size());
    char* packed = lzss.CompressBuffer(kServerMap.data(), &packedLength);
    ASSERT_NE(packed, nullptr);
    // Copied so that the packed buffer, which the caller has to release with xFreeMem, can be
    // freed at once.
    const std::vector<uint8_t> good(packed, packed + packedLength);
    xFreeMem(packed, __FILE__, __LINE__);
    // A stream of zero bytes never ends: no end mark.
    const std::vector<uint8_t> endless(64, 0);

    struct TCase {
        const char* name;
        std::string sizeAnswer;
        std::vector<uint8_t> data;
        bool sendData;
    };
    const TCase cases[] = {
        {"too large", "Filesize = 100000000", {}, false},
        {"negative", "Filesize = -5", {}, false},
        {"one byte", "Filesize = 1", {0x80}, true},
        {"shorter than announced", "Filesize = " + std::to_string(good.size() + 10), good, true},
        {"longer than announced", "Filesize = " + std::to_string(good.size() - 1), good, true},
        {"no end mark", "Filesize = 64", endless, true},
        {"never sent", "Filesize = " + std::to_string(good.size()), {}, false},
    };
    // Sizes of 100000000 and -5 are refused on the announcement alone. The next four fail on the
    // data: a single byte, 10 bytes fewer than announced, one more than announced, and a stream
    // without an end. The last announces a good size, but its data does not come.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case; a failed fetch must leave exactly this text, not a partly
        // written file.
        WriteTestText("srvmap.lst", "the old list\n");
        peer.Script().sizeAnswer = c.sizeAnswer;
        peer.Script().fileMapData = c.data;
        peer.Script().overrideData = c.sendData;
        CInfoConnection ic;
        ASSERT_EQ(ic.SetNextserver(), 1);
        // Admission and addresses succeed in every case, so the failure belongs to the file map
        // request.
        ASSERT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 1) << Error();
        ASSERT_EQ(ic.RequestCasinoConnectInfo(nullptr), 1) << Error();
        const long before = passes;
        EXPECT_EQ(ic.RequestCasinoFilemap(nullptr), 0);
        EXPECT_STREQ(ic.GetErrorMessage(), "The file map could not be fetched.");
        EXPECT_FALSE(ic.HasLink());
        EXPECT_EQ(ReadTestText("srvmap.lst"), "the old list\n");
        // A missing answer can only be noticed by waiting, so this case is exempt from the limit
        // of 50 passes.
        if (std::string(c.name) != "never sent") {
            EXPECT_LT(passes - before, 50) << "refused at once";
        }
    }
}

TEST_F(CInfoConnectionTest, F11QuitAndCancelEndARequest)
{
    CInfoPeer& peer = AddPeer();
    // The peer never answers, so only F11 or the cancel can end the requests before their
    // time-out.
    peer.Script().admission = TInfoPeerScript::EAdmission::Silent;
    WriteScript({Line(peer.Port())});
    glb->keyboard = new CKeyboard();
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);

    onPass = [&](long pass) {
        if (pass == 20)
            glb->keyboard->SetKeyState(XKEY_F11, 1);
    };
    long start = passes;
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_LT(passes - start, 30);
    EXPECT_TRUE(ic.HasLink()) << "F11 leaves the link as it is";
    // Released so that the next request is ended by the cancel and not by the key.
    glb->keyboard->SetKeyState(XKEY_F11, 0);

    // The cancel button of the caller's dialog.
    onPass = [&](long pass) {
        // The lambda holds start by reference and sees the value assigned after it, just before
        // the request; the cancel therefore falls 40 passes into that request.
        if (pass == start + 40)
            ic.SetIcState(CInfoConnection::IC_STATE_FAILED);
    };
    start = passes;
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_LT(passes - start, 50);
    // A cancel closes the link, whereas F11 left it open.
    EXPECT_FALSE(ic.HasLink());

    // The file map request does not look at F11, but at the quit request.
    peer.Script().admission = TInfoPeerScript::EAdmission::Accept;
    peer.Script().sizeAnswer = "Filesize = 100";
    onPass = nullptr;
    ASSERT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 1) << Error();
    onPass = [&](long pass) {
        if (pass == start + 100)
            glb->keyboard->SetKeyState(XKEY_F11, 1);
        if (pass == start + 200)
            xSetUserWantToQuit(1);
    };
    start = passes;
    // Asked for straight after admission, so the address request is not a precondition. F11 at
    // pass 100 leaves it running and the quit at pass 200 ends it, which is why the count must lie
    // between 195 and 210.
    EXPECT_EQ(ic.RequestCasinoFilemap(nullptr), 0);
    EXPECT_GE(passes - start, 195);
    EXPECT_LT(passes - start, 210);
    // The quit wish belongs to the whole program and not to this connection, so it is taken back
    // for the tests that follow.
    xSetUserWantToQuit(0);
    glb->keyboard->SetKeyState(XKEY_F11, 0);
}

TEST_F(CInfoConnectionTest, ALostLinkDuringTheInfoRequestIsShown)
{
    CInfoPeer& peer = AddPeer();
    // Without addresses to send, the request is still waiting when the link goes.
    peer.Script().addresses.clear();
    WriteScript({Line(peer.Port())});
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);
    ASSERT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 1) << Error();
    // Runs on every pass, so Stop has to bear being called again on a stopped peer.
    onPass = [&](long) { peer.Stop(); };
    EXPECT_EQ(ic.RequestCasinoConnectInfo(nullptr), 0);
    EXPECT_EQ(Error(), "CInfoConnection::RequestCasinoConnectInfo: FAILED!");
    EXPECT_EQ(boxes, std::vector<std::string>{"Communication error: Server disconnected"});
    // The lost link was closed by the first call, so a repeat fails instead of connecting anew.
    EXPECT_EQ(ic.RequestCasinoConnectInfo(nullptr), 0) << "no link is open";
}

TEST_F(CInfoConnectionTest, TheScriptGivesTheServersTimeOutsAndMessages)
{
    TInfoServerLine six = Line(5000, "Six");
    // A server item needs seven texts; this one is left with six.
    six.pop_back();
    // In order: address, name, port, proxy flag, proxy address, crypt flag and proxy port. Both
    // "true" and "1" count as a set flag.
    TInfoServerLine proxied = {"10.0.0.1", "Proxied", "5001", "true", "proxy.example.org", "1", "3128"};
    WriteScript({Line(4999, "First"), six, proxied}, true, "    RCC_TIMEOUT = 77\n");
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1);
    // RCC_TIMEOUT sets the time-out of the connection request and leaves the minimum at 3.
    EXPECT_EQ(ic.GetTimeouts().connection, 77u);
    EXPECT_EQ(ic.GetTimeouts().minimum, 3u);
    EXPECT_STREQ(ic.GetCasinoName(), "First");
    EXPECT_EQ(ic.GetProxyFlag(), 0);
    ASSERT_EQ(ic.SetNextserver(), 1);
    EXPECT_STREQ(ic.GetCasinoName(), "Proxied") << "the item of six texts is passed over";
    EXPECT_EQ(ic.GetProxyFlag(), 1);
    EXPECT_STREQ(ic.GetProxyIP(), "proxy.example.org");
    EXPECT_EQ(ic.GetProxyCryptFlag(), 1);
    EXPECT_EQ(ic.GetProxyPort(), 3128);
    EXPECT_EQ(ic.SetNextserver(), 0);

    // No server at all, and no script.
    WriteTestText("xrs/filemap.xrs", "; script\n{ = Data\n    MIN_TIMEOUT = 1\n}\n");
    // Makes the next SetNextserver load the changed script instead of going on with the list it
    // had.
    ic.Flush();
    EXPECT_EQ(ic.SetNextserver(), 0);
    EXPECT_EQ(Error(), "CInfoConnection::SetNextserver():No casino ip");
    std::filesystem::remove("xrs/filemap.xrs");
    ic.Flush();
    EXPECT_EQ(ic.SetNextserver(), 0);
    EXPECT_EQ(Error(), "CInfoConnection::SetNextserver() Failed to load filemap resource.");
    // A script that does not load is reported twice, as the current error and as the message for
    // the player.
    EXPECT_STREQ(ic.GetErrorMessage(), "CInfoConnection::SetNextserver() Failed to load filemap resource.");
}

TEST_F(CInfoConnectionTest, WithoutItsMessageAFailedConnectSaysUnableToConnect)
{
    const long port = DeadPort();
    std::filesystem::create_directories("xrs");
    // The script has one complete server but no message texts, so the connection has to fall back
    // on its built-in one.
    WriteTestText("xrs/filemap.xrs", "; script\n{ = Data\n    MIN_TIMEOUT = 1\n}\n{ = FileMapServers\n"
                                     "    server = \"127.0.0.1\", \"Casino\", \"" + std::to_string(port)
                                         + "\", \"FALSE\", \"\", \"FALSE\", \"0\"\n}\n");
    CInfoConnection ic;
    ASSERT_EQ(ic.SetNextserver(), 1) << Error();
    EXPECT_EQ(ic.RequestCasinoConnection(nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(ic.GetErrorMessage(), "Unable to connect. Please try again later...");
}

} // namespace
