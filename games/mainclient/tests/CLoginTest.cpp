/*
 * Tests the login for play for fun from the client's side. Some tests start a real CUPServer on
 * the information node and let it answer from the database; the others put a bare server node in
 * its place, so the test can write the answer itself or read the packets the login sent.
 * CLogin::Start runs the whole exchange and returns 1 or 0, after which the getters hold the
 * result. Accounts are written straight into the database beforehand, since what is stored there
 * decides which password the login uses and whether the new member's form opens.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CLogin.h"
#include "CMemberInfo.h"
#include "CUPServer.h"
#include "ClientTestSupport.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"
#include "common/core/xLocalAccount.h"
#include "corekit/win/xSystemStore.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {


// A login whose dialogs of their own are stand-ins that count their calls.
class CTestLogin : public CLogin {
public:
    using CLogin::CLogin;
    long newMemberCalls = 0;
    long idVerCalls = 0;
    long idVerResult = 1;

protected:
    long RunNewMember(std::string& name, std::string& password) override
    {
        // Counts and then runs the real step, so a test sees both that a refusal led here and what
        // came of it.
        ++newMemberCalls;
        return CLogin::RunNewMember(name, password);
    }
    long RunIdVer(CResData*, TIdVer&) override
    {
        // Answers for the dialog without opening it. With 3 the login sends an IdVer packet back
        // and succeeds, with 0 it fails.
        ++idVerCalls;
        return idVerResult;
    }
};

class CLoginTest : public CFormClientTest {
protected:
    long CreateAccount(const char* name, const char* password)
    {
        CDBConn db;
        // EXPECT is used and not ASSERT because ASSERT returns without a value, which a function
        // returning long cannot do.
        EXPECT_EQ(db.Init(), 1);
        // Starts zeroed, so the fields not set below are 0. The copies are unbounded: name and
        // password must fit their fields.
        c2dbUser user{};
        std::strcpy(user.userName, name);
        std::strcpy(user.password, password);
        std::strcpy(user.nick, "Lucky");
        std::strcpy(user.countryCode, "NLD");
        user.gender = 2;
        user.icon = 3;
        long ok = 0;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        db.Exit();
        // CreateUser gets the record by pointer, and the id of the new account is read back from
        // it.
        return user.id;
    }

    // The process script's folder as a folder of its own, whose shared
    // settings say this password.
    void UsePasswordSetting(const char* password)
    {
        OwnScriptFolder("common.xrs", std::string("; script\n{ = Data\n    LOCAL_ACCOUNT_PASSWORD = \"") + password
                                                          + "\"\n}\n");
    }

    // A server end of the information node that the test answers itself.
    std::unique_ptr<CCommNode> MakeServerEnd()
    {
        auto node = std::make_unique<CCommNode>();
        // The calls are chained with &&, so the first one that fails stops the rest and fails the
        // test. The id and name must match those of the client's node for the two to find each
        // other.
        EXPECT_TRUE(node->SetLog(0) && node->SetId(kForFunInfoNodeId) && node->SetName(kInfoNodeName)
                    && node->SetObjName("TestUserProcess") && node->InitCommNode(2));
        node->GetRecvKCBL()->RestartMode(0);
        return node;
    }
};

TEST_F(CLoginTest, ForFunLogsInAsTheBuiltInAccountWithThePasswordSetting)
{
    UsePasswordSetting("otherpwd");
    // The account gets the same password as the setting, which is what lets the login succeed
    // without a form.
    const long id = CreateAccount("quorvel", "otherpwd");
    CUPServer up;
    // The server starts before the client's node is created, and both use the same node id.
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);

    CTestLogin login(nullptr);
    ASSERT_EQ(login.Start(nullptr, client.GetNode(), &up, {}, ClientScript()), 1) << glb->error.GetError(nullptr);
    EXPECT_STREQ(login.GetUserName(), "quorvel");
    EXPECT_STREQ(login.GetPassword(), "otherpwd");
    EXPECT_EQ(login.GetUserId(), id);
    EXPECT_EQ(login.GetCash(), 5000.0);
    EXPECT_STREQ(login.GetNick(), "Lucky");
    EXPECT_STREQ(login.GetCountryCode(), "NLD");
    EXPECT_EQ(login.GetGender(), 2);
    EXPECT_EQ(login.GetIcon(), 3);
    EXPECT_STREQ(login.GetMessage(), "PLAY FOR FUN ONLY");
    EXPECT_EQ(login.GetState(), CLogin::kDone);
    EXPECT_EQ(login.newMemberCalls, 0);
    up.Exit();
}

// Without the built-in account the login is refused, the new member's form
// opens (in a window the player sees) and, once stored, the login is sent
// again at once; a form the player cancels ends the login without an
// account.
TEST_F(CLoginTest, ForFunWithoutTheAccountTheNewMembersFormOpensAndItsStoreLogsIn)
{
    // Any account in the database makes the login use the shared password setting; with none it
    // would make a password for this install. The form in the hook below relies on that, as it is
    // opened with a fixed password.
    CreateAccount("someone", "else");
    CUPServer up;
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    // The cancelled run has to come first: it leaves no account behind, so the second run meets
    // the same refusal. The other way round the account would already exist.
    for (const bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "cancelled");
        CTestLogin login(nullptr);
        long formRuns = 0;
        bool formShown = false;
        // Takes the place of the form's own loop: it opens the form, fills in the nick and sets
        // the state a button would lead to. Its result tells the login whether an account was
        // stored.
        login.SetNewMemberHooks({}, [&](CMemberInfo& form) -> long {
            ++formRuns;
            if (!form.Open(nullptr, client.GetNode(), &up, {}, "quorvel", "quillpod", true))
                return 0;
            formShown = !form.GetWindow()->IsHidden();
            char* nick = form.GetWindow()->GetTextBuffer(kMemberNick, 0);
            if (!nick)
                return 0;
            // Written with the field's own size as the limit, so the text can never run past the
            // buffer.
            std::snprintf(nick, static_cast<size_t>(form.GetWindow()->GetTextBufferSize(kMemberNick)), "%s", "Ace");
            form.SetState(store ? CMemberInfo::kCheck : CMemberInfo::kCancelled);
            // Pass gives a negative number while the form is still working, and 0 or more is its
            // final result. The limit of 400 passes ends the test if no answer comes.
            for (int pass = 0; pass < 400; ++pass)
                if (const long result = form.Pass(); result >= 0)
                    return result;
            return 0;
        });
        const int loggedIn = login.Start(nullptr, client.GetNode(), &up, {}, ClientScript());
        EXPECT_EQ(login.newMemberCalls, 1);
        EXPECT_EQ(formRuns, 1) << "the new member's form";
        EXPECT_TRUE(formShown);
        if (!store) {
            EXPECT_EQ(loggedIn, 0);
            EXPECT_EQ(login.GetState(), CLogin::kCancelled);
            // Stays 1 because the account is still missing after the cancel; the stored run resets
            // it to 0.
            EXPECT_EQ(login.GetAccountMissing(), 1);
            CDBConn db;
            ASSERT_EQ(db.Init(), 1);
            long id = 0, found = 0;
            ASSERT_EQ(db.GetUserId("quorvel", &id, &found), 1);
            EXPECT_EQ(found, 0) << "a cancelled form makes no account";
            db.Exit();
            continue;
        }
        ASSERT_EQ(loggedIn, 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(login.GetState(), CLogin::kDone);
        EXPECT_EQ(login.GetAccountMissing(), 0);
        EXPECT_STREQ(login.GetUserName(), "quorvel");
        EXPECT_STREQ(login.GetNick(), "Ace");
        EXPECT_EQ(login.GetCash(), 5000.0);
        CDBConn db;
        ASSERT_EQ(db.Init(), 1);
        long id = 0, found = 0;
        // Asks the database directly, so the stored password and id are checked without going
        // through the login once more.
        ASSERT_EQ(db.UserLogin("quorvel", "quillpod", 0, 0, 0, &id, nullptr, 0, 0, &found), 1);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(id, login.GetUserId());
        db.Exit();
    }
    up.Exit();
}

TEST_F(CLoginTest, ForFunWithTheAccountUnderAnotherPasswordFails)
{
    // The name exists, so the refusal is about the password, yet the login reacts as it does to a
    // missing account and goes to the new member's step.
    CreateAccount("quorvel", "notthesetting");
    CUPServer up;
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CTestLogin login(nullptr);
    std::vector<std::string> shown;
    long formRuns = 0;
    // The first hook receives the message's title and text, the second stands for the form. Only
    // the first may be called here.
    login.SetNewMemberHooks([&shown](const char* title, const char* text) { shown.push_back(std::string(title) + ": " + text); },
        [&formRuns](CMemberInfo&) { return ++formRuns; });
    EXPECT_EQ(login.Start(nullptr, client.GetNode(), &up, {}, ClientScript()), 0);
    // The step itself does run once; it finds the name in use, shows the message and gives up
    // before the form.
    EXPECT_EQ(login.newMemberCalls, 1);
    EXPECT_EQ(formRuns, 0) << "the name is taken: no form";
    EXPECT_EQ(login.GetAccountMissing(), 1);
    EXPECT_EQ(login.GetState(), CLogin::kCancelled);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "New member: This name allready exists! please, choose another one.\n");
    up.Exit();
}

TEST_F(CLoginTest, AMissingPasswordSettingFailsTheLoginOfAnOlderAccountBeforeAnythingIsSent)
{
    // An account made before this install kept a password of its own: the
    // built-in setting is all there is.
    CreateAccount("someone", "else");
    UsePasswordSetting("");
    // The server end exists so that the test can show nothing arrived. An unanswered login would
    // fail too, but it would leave a packet here.
    std::unique_ptr<CCommNode> server = MakeServerEnd();
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CTestLogin login(nullptr);
    EXPECT_EQ(login.Start(nullptr, client.GetNode(), nullptr, {}, ClientScript()), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("LOCAL_ACCOUNT_PASSWORD"), std::string::npos);
    EXPECT_TRUE(ReceiveAll(*server).empty());
    // Without a node there is nowhere to send a login, and Start has to return 0.
    CTestLogin noNode(nullptr);
    EXPECT_EQ(noNode.Start(nullptr, nullptr, nullptr, {}, ClientScript()), 0);
}

TEST_F(CLoginTest, TheLoginPacketCarriesTheMachineReportAndTheCampaign)
{
    // As the campaign step writes it: the code and zero bytes to 100.
    std::string record = "SPRING24";
    record.resize(100, '\0');
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the login reads it.
    std::ofstream(kCampaignFile, std::ios::binary) << record;
    SetCustomerNumber(4711);
    std::unique_ptr<CCommNode> server = MakeServerEnd();
    CInfoNode client;
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    CTestLogin login(nullptr);
    // Nobody answers: for fun the login ends after the network wait.
    EXPECT_EQ(login.Start(nullptr, client.GetNode(), nullptr, {}, ClientScript()), 0);
    // The customer number is global and would carry over into later tests. It is reset before the
    // first ASSERT below, which could leave the test early.
    SetCustomerNumber(0);
    const std::vector<TPacket> packets = ReceiveAll(*server);
    ASSERT_EQ(packets.size(), 1u);
    const TPacket& packet = packets[0];
    ASSERT_EQ(packet.size(), 3u);
    // No account yet: the install's own password, made and kept for the
    // installer and later starts.
    char stored[kMaxLocalAccountPassword + 1] = {};
    // The password is read from the store and not written here, because it is made during the
    // login. The buffer has one place more than the longest password, for the terminating zero.
    ASSERT_EQ(xStoreReadString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, stored,
                  sizeof(stored)), 1);
    EXPECT_EQ(std::strlen(stored), static_cast<size_t>(kLocalAccountPasswordLength));
    EXPECT_EQ(packet[0], (TItem{"Login", {"quorvel", stored, "4711"}}));
    ASSERT_EQ(packet[1].keyword, "MachineInfo");
    ASSERT_EQ(packet[1].values.size(), 7u);
    const TMachineInfo* info = login.GetMachineInfo();
    ASSERT_NE(info, nullptr);
    // The machine's values differ from one computer to the next, so the packet is compared with
    // the login's own report and not with fixed texts.
    EXPECT_EQ(packet[1].values[0], info->system);
    EXPECT_EQ(packet[1].values[4], info->display);
    EXPECT_EQ(packet[1].values[5], std::to_string(info->totalMemory));
    EXPECT_EQ(packet[2], (TItem{"CampaignInfo", {"", "SPRING24"}}));
}

// Login answers as a user process may send them.
TEST_F(CLoginTest, TheAnswerDecidesTheNextStep)
{
    struct TCase {
        const char* name;
        std::function<bool(CKCBL&)> answer;
        long idVerResult;
        int result;
        long newMemberCalls;
        long idVerCalls;
    };
    // A complete answer. Its Success item needs all eight values, of which the last is the
    // message; the seven values case leaves that one out and is treated as a refusal, so the new
    // member's step runs.
    auto success = [](CKCBL& p) {
        return p.NewItem("Login", KEND) && p.NewItem("VipLevel", KLONG, 2, KEND)
               && p.NewItem("AlertMsg", KSTRING, "Mind the limits", KEND)
               && p.NewItem("Success", KLONG, 77, KDOUBLE, 12.5, KSTRING, "Nick", KSTRING, "DEU", KLONG, 1, KLONG, 2,
                            KLONG, 1, KSTRING, "hello", KEND);
    };
    // Each row gives the answer, what the identity dialog returns, then the expected result of
    // Start and the expected calls of the new member's step and of the identity dialog.
    const TCase cases[] = {
        {"eight values", success, 1, 1, 0, 0},
        {"seven values", [](CKCBL& p) {
             return p.NewItem("Login", KEND)
                    && p.NewItem("Success", KLONG, 77, KDOUBLE, 12.5, KSTRING, "Nick", KSTRING, "DEU", KLONG, 1,
                                 KLONG, 2, KLONG, 1, KEND);
         }, 1, 0, 1, 0},
        {"identity asked and confirmed", [&](CKCBL& p) {
             return success(p) && p.NewItem("IdVer", KLONG, 1, KSTRING, "19800101", KSTRING, "Ann", KSTRING, "Lee", KEND);
         }, 3, 1, 0, 1},
        {"identity cancelled", [&](CKCBL& p) {
             return success(p) && p.NewItem("IdVer", KLONG, 1, KSTRING, "19800101", KSTRING, "Ann", KSTRING, "Lee", KEND);
         }, 0, 0, 0, 1},
    };
    for (const TCase& c : cases) {
        // Server end and client are made anew for each case, so no packet of one case can reach
        // the next.
        std::unique_ptr<CCommNode> server = MakeServerEnd();
        CInfoNode client;
        ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
        // The answer is sent before the login starts and waits on the node, because Start does not
        // return until the exchange is over.
        ASSERT_TRUE(SendPacket(*server, c.answer)) << c.name;
        CTestLogin login(nullptr);
        login.idVerResult = c.idVerResult;
        EXPECT_EQ(login.Start(nullptr, client.GetNode(), nullptr, {}, ClientScript()), c.result) << c.name;
        EXPECT_EQ(login.newMemberCalls, c.newMemberCalls) << c.name;
        EXPECT_EQ(login.idVerCalls, c.idVerCalls) << c.name;
        if (c.result) {
            EXPECT_EQ(login.GetUserId(), 77) << c.name;
            EXPECT_EQ(login.GetCash(), 12.5) << c.name;
            EXPECT_EQ(login.GetVipLevel(), 2) << c.name;
            EXPECT_EQ(login.GetUnfinishedGame(), 1) << c.name;
            EXPECT_STREQ(login.GetAlertMessage(), "Mind the limits") << c.name;
            EXPECT_STREQ(login.GetMessage(), "hello") << c.name;
        }
        if (c.idVerCalls) {
            EXPECT_STREQ(login.GetIdVer().date, "19800101") << c.name;
            EXPECT_STREQ(login.GetIdVer().secondName, "Lee") << c.name;
        }
        const std::vector<TPacket> sent = ReceiveAll(*server);
        // The packet looked for is the last one sent and has IdVer as its one item. The test for
        // an empty list comes first, since back() needs at least one packet.
        const bool idVerSent = !sent.empty() && sent.back().size() == 1 && sent.back()[0].keyword == "IdVer";
        EXPECT_EQ(idVerSent, c.idVerResult == 3) << c.name;
    }
}

} // namespace
