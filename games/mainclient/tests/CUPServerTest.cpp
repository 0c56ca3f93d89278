/*
 * Runs a CUPServer and a client node in one process and checks what the server answers, stores and
 * logs. A test packs request items into a packet, lets the server process once, and compares the
 * packets that come back. The server works on the same user database the fixture opens through its
 * own connection, so tests prepare accounts and check results there directly. The server's end is
 * started before the client's, and requests that need a player come after a login. One server
 * serves one login, so tests that need several logins start several servers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "CInfoNode.h"
#include "CUPServer.h"
#include "InfoNodeTestSupport.h"
#include "common/table/CTableTicket.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "db/CDBConn.h"

namespace {

// Answers are compared as whole texts, so the spelling and the closing line break of these
// constants are part of what is expected.
const char* const kNotAlphanumeric = "Username may only consist of alphanumeric charachters\n";
const char* const kNameExists = "This name allready exists! please, choose another one.\n";
const char* const kWrongLogin = "Wrong username or password.\n";
const char* const kNoName = "Unable to parse login information!\n";
const char* const kCreateFailed = "DatabaseError, please contact the administrator.\n";
const char* const kUpdateDatabaseError = "DataBase error, please contact the administrator...\n";
const char* const kUpdateRefused = "Unable to update user information.\n";

// One request item: keyword and text values.
struct TRequest {
    const char* keyword;
    std::vector<std::string> values;
};

// NewItem takes type and value pairs closed by KEND, so the number of values is fixed in each call
// and every count needs a case of its own. All values go out as text; requests with numbers or
// flags are built by hand through AskWith.
bool AddRequest(CKCBL& packet, const TRequest& request)
{
    const std::vector<std::string>& v = request.values;
    switch (v.size()) {
    case 0: return packet.NewItem(request.keyword, KEND);
    case 1: return packet.NewItem(request.keyword, KSTRING, v[0], KEND);
    case 2: return packet.NewItem(request.keyword, KSTRING, v[0], KSTRING, v[1], KEND);
    case 3: return packet.NewItem(request.keyword, KSTRING, v[0], KSTRING, v[1], KSTRING, v[2], KEND);
    default: ADD_FAILURE() << "a request of more than three values"; return false;
    }
}

bool AddRequests(CKCBL& packet, const std::vector<TRequest>& requests)
{
    // The items go into one packet in the given order, and the first one that cannot be added ends
    // the loop.
    for (const TRequest& request : requests)
        if (!AddRequest(packet, request))
            return false;
    return true;
}

// Fixture with two accounts: quorvel, the player who logs in, starts without cash so that a login
// tops the account up, while rival owns 250 and serves as the other player whose name, nick and
// password are tried.
class CUPServerTest : public CInfoNodeTest {
protected:
    void SetUp() override
    {
        CInfoNodeTest::SetUp();
        ASSERT_EQ(db.Init(), 1);
        // quorvel has to be created first: the test of the damaged balance overwrites bytes in the
        // first record of the user file.
        quorvel = CreateUser("quorvel", "quillpod", "Quorvel", 0.0);
        rival = CreateUser("rival", "secret", "Rival", 250.0);
    }
    void TearDown() override
    {
        // Closes things in the reverse order of SetUp, the server before the database connection
        // and the base fixture last.
        up.Exit();
        db.Exit();
        CInfoNodeTest::TearDown();
    }

    void Start()
    {
        // Both ends use the same node id, the server's first. The client's second argument
        // switches its log, which stays off here.
        ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
        ASSERT_EQ(client.Create(kForFunInfoNodeId, 0), 1);
    }

    long CreateUser(const char* name, const char* password, const char* nick, double cash)
    {
        // The braces zero the record, so fields not set below are stored empty. The values set
        // here reappear in the expected PlayerInfo, UserInfo and login answers, and changing one
        // means changing those too.
        c2dbUser user{};
        std::strcpy(user.userName, name);
        std::strcpy(user.password, password);
        std::strcpy(user.nick, nick);
        std::strcpy(user.countryCode, "DEU");
        std::strcpy(user.profileText, "Plays for fun");
        std::strcpy(user.firstName, "Ann");
        std::strcpy(user.birthDate, "19800615");
        user.gender = 1;
        user.icon = 4;
        user.age = 30;
        user.optionFlag = 1;
        long ok = 0;
        EXPECT_EQ(db.CreateUser(&user, 0, 0, 0, &ok), 1);
        EXPECT_EQ(ok, 1);
        // An amount of 0.0 skips the cash call and leaves the account as the database created it.
        if (cash != 0.0) {
            EXPECT_EQ(db.SetUserCash(user.id, cash, &ok), 1);
        }
        // The id is read from the record after CreateUser has been given its address, so it is
        // only meaningful once that call has succeeded.
        return user.id;
    }

    double Cash(long id)
    {
        // Starting at -1 keeps a failed read from looking like an empty account.
        double cash = -1;
        long ok = 0;
        EXPECT_EQ(db.GetUserCash(id, &cash, &ok), 1);
        return cash;
    }

    std::vector<TPacket> Ask(const std::vector<TRequest>& requests)
    {
        // EXPECT is used because ASSERT macros only work in functions that return void. Sending,
        // processing and receiving run one after the other in this thread, so an empty result
        // means that the server sent nothing.
        EXPECT_TRUE(SendPacket(*client.GetNode(), [&](CKCBL& packet) { return AddRequests(packet, requests); }));
        up.Process();
        return ReceiveAll(*client.GetNode());
    }

    // Sends a packet built by fill() and returns the answers.
    std::vector<TPacket> AskWith(const std::function<bool(CKCBL&)>& fill)
    {
        EXPECT_TRUE(SendPacket(*client.GetNode(), fill));
        up.Process();
        return ReceiveAll(*client.GetNode());
    }

    void LogIn(const char* name = "quorvel", const char* password = "quillpod")
    {
        const std::vector<TPacket> answers = Ask({{"Login", {name, password}}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(up.IsLoggedIn(), 1);
    }

    CDBConn db;
    CUPServer up;
    CInfoNode client;
    long quorvel = 0;
    long rival = 0;
};

TEST_F(CUPServerTest, RequestsBeforeLoginAreAnsweredWithTheirTexts)
{
    Start();
    struct TCase {
        const char* name;
        std::vector<TRequest> requests;
        std::vector<TPacket> answers;
    };
    // The cases share one session that is never logged in. Requests meant for a logged-in player
    // get no packet at all, while a failed login gets the general text followed by its cause. In
    // the last case the name check is answered before the login although it was sent after it, so
    // the order of answers is not the order of the items.
    const TCase cases[] = {
        {"name with a blank", {{"UsernameCheck", {"two words", "password"}}},
         {{{"UsernameCheck", {}}, {"Message", {kNotAlphanumeric}}}}},
        {"name with a letter beyond ASCII", {{"UsernameCheck", {"J\xC3\xB6rg"}}},
         {{{"UsernameCheck", {}}, {"Message", {kNotAlphanumeric}}}}},
        {"taken name", {{"UsernameCheck", {"quorvel"}}}, {{{"UsernameCheck", {}}, {"Message", {kNameExists}}}}},
        {"free name", {{"UsernameCheck", {"newplayer7"}}}, {{{"UsernameCheck", {}}, {"Success", {}}}}},
        {"empty name", {{"UsernameCheck", {""}}}, {{{"UsernameCheck", {}}, {"Success", {}}}}},
        {"no name", {{"UsernameCheck", {}}}, {{{"UsernameCheck", {}}, {"Message", {kNoName}}}}},
        {"wrong password", {{"Login", {"quorvel", "wrong"}}},
         {{{"Login", {}}, {"Message", {kWrongLogin}}, {"Message", {"Incorrect password specified"}}}}},
        {"unknown user", {{"Login", {"nobody", "x"}}},
         {{{"Login", {}}, {"Message", {kWrongLogin}}, {"Message", {"Unable to find user"}}}}},
        {"login without values", {{"Login", {}}},
         {{{"Login", {}}, {"Message", {kWrongLogin}}, {"Message", {"UserLogin:username or password is invalid (NULL)"}}}}},
        {"requests of a logged-in player",
         {{"BalanceCheck", {}}, {"GetUserInfo", {}}, {"GetPlayerInfo", {"Rival"}}, {"NamePassChange", {"a", "b"}},
          {"JoinTable", {}}, {"CreateTable", {}}, {"UserQuit", {}}},
         {}},
        {"items nobody answers", {{"MachineIP", {"10.0.0.1"}}, {"Navigator", {"1"}}, {"IdVer", {}}}, {}},
        {"two requests, two answers", {{"Login", {"nobody", "x"}}, {"UsernameCheck", {"quorvel"}}},
         {{{"UsernameCheck", {}}, {"Message", {kNameExists}}},
          {{"Login", {}}, {"Message", {kWrongLogin}}, {"Message", {"Unable to find user"}}}}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Ask(c.requests), c.answers) << c.name;
        // Checked after each case, since a case that logged in would change the answers to the
        // ones after it.
        EXPECT_EQ(up.IsLoggedIn(), 0) << c.name;
        EXPECT_EQ(up.GetUserId(), -1) << c.name;
    }
}

TEST_F(CUPServerTest, AFirstLoginTopsUpAnEmptyAccountAndIsServedOnce)
{
    // Switched on before the login, because the login itself makes the booking that is read back
    // from offline.log.
    glb->offlineLog = 1;
    Start();
    const std::vector<TPacket> answers = Ask({{"Login", {"quorvel", "quillpod"}}});
    ASSERT_EQ(answers.size(), 1u);
    const TPacket& answer = answers[0];
    ASSERT_EQ(answer.size(), 2u);
    EXPECT_EQ(answer[0], (TItem{"Login", {}}));
    ASSERT_EQ(answer[1].keyword, "Success");
    // The values are user id, cash, nick, country, gender, icon, the mark for an unfinished game
    // and the message. The count is asserted first because the lines below index into them.
    ASSERT_EQ(answer[1].values.size(), 8u);
    EXPECT_EQ(std::stol(answer[1].values[0]), quorvel);
    EXPECT_EQ(std::stod(answer[1].values[1]), 5000.0);
    EXPECT_EQ(answer[1].values[2], "Quorvel");
    EXPECT_EQ(answer[1].values[3], "DEU");
    EXPECT_EQ(answer[1].values[4], "1");
    EXPECT_EQ(answer[1].values[5], "4");
    EXPECT_EQ(answer[1].values[6], "0") << "never an unfinished game";
    EXPECT_EQ(answer[1].values[7], "PLAY FOR FUN ONLY");
    EXPECT_EQ(up.IsLoggedIn(), 1);
    EXPECT_EQ(up.GetUserId(), quorvel);
    EXPECT_EQ(Cash(quorvel), 5000.0);

    // The top-up is a booking in the cash log: kind 0 (credit), the user,
    // 500000 cents, the top-up's code.
    std::ifstream in("offline.log", std::ios::binary);
    const std::vector<uint8_t> log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One entry is 1 byte of kind, 4 bytes not checked here, 4 of user id, 8 of cents and 4 of
    // code, 21 in all. A second booking would make the file longer.
    ASSERT_EQ(log.size(), 21u);
    // Reads a little-endian number by starting at its highest byte. For the cents, the last three
    // steps take 07, A1 and 20 and give 0x07A120, which is 500000.
    auto le = [&log](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | log[at + i];
        return v;
    };
    EXPECT_EQ(log[0], 0);
    EXPECT_EQ(le(5, 4), static_cast<uint64_t>(quorvel));
    EXPECT_EQ(le(9, 8), 500000u);
    EXPECT_EQ(le(17, 4), static_cast<uint64_t>(CUPServer::kTopUpLogCode));

    EXPECT_TRUE(Ask({{"Login", {"quorvel", "quillpod"}}}).empty()) << "a second login is not served";
    // An unchanged balance shows that the ignored login did not book a second top-up either.
    EXPECT_EQ(Cash(quorvel), 5000.0);
}

TEST_F(CUPServerTest, TheThresholdDecidesTheTopUpInWholeCents)
{
    struct TCase {
        double cash;
        double expected;
    };
    // The threshold is 100.00 and a balance equal to it is still topped up. 100.004 counts as
    // 10000 cents, so it gets the 5000 and ends at 5100.00 without the fraction, whereas 100.5 is
    // 10050 cents and stays as it is.
    const TCase cases[] = {{100.0, 5100.0}, {100.004, 5100.0}, {100.5, 100.5}, {0.0, 5000.0}, {99.99, 5099.99}};
    for (const TCase& c : cases) {
        long ok = 0;
        ASSERT_EQ(db.SetUserCash(quorvel, c.cash, &ok), 1);
        // Each case needs a new server, because one that has served a login does not serve
        // another. The fixture's own server and client are not started in this test.
        CUPServer local;
        CInfoNode end;
        // Set before the login is processed, as the top-up is decided there.
        local.SetMinForFunCash(100.0);
        ASSERT_EQ(local.Start(111111, kForFunInfoNodeId), 1);
        ASSERT_EQ(end.Create(kForFunInfoNodeId, 0), 1);
        ASSERT_TRUE(SendPacket(*end.GetNode(), [](CKCBL& p) {
            return p.NewItem("Login", KSTRING, "quorvel", KSTRING, "quillpod", KEND);
        }));
        local.Process();
        const std::vector<TPacket> answers = ReceiveAll(*end.GetNode());
        ASSERT_EQ(answers.size(), 1u);
        ASSERT_EQ(answers[0].size(), 2u);
        // The balance in the answer and the stored one must agree. The tolerance allows for values
        // such as 5099.99 that a double cannot hold exactly.
        EXPECT_NEAR(std::stod(answers[0][1].values[1]), c.expected, 1e-9) << c.cash;
        EXPECT_NEAR(Cash(quorvel), c.expected, 1e-9) << c.cash;
        // Ends this server before the next round starts another on the same node id.
        local.Exit();
    }
}

TEST_F(CUPServerTest, TheTopUpAmountIsTheHostsSetting)
{
    // The amount is in whole currency units, not cents: an empty account ends at 1234.0.
    up.SetForFunCash(1234);
    Start();
    LogIn();
    EXPECT_EQ(Cash(quorvel), 1234.0);
}

TEST_F(CUPServerTest, ADamagedBalanceIsRepairedByTheLoggedTopUp)
{
    // c2user.db holds the records one behind the other; the cash is the
    // double at byte 8 of quorvel's, the first.
    {
        // Opening for both reading and writing keeps the existing contents, so only eight bytes
        // change. The stream closes at the end of the block, which writes them out before the
        // server reads the record.
        std::fstream file("c2user.db", std::ios::binary | std::ios::in | std::ios::out);
        // NaN compares false with any threshold and stays NaN when 5000 is added. The expected
        // 5000.0 therefore means that the balance was treated as zero rather than added to.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        uint8_t bytes[8];
        std::memcpy(bytes, &nan, 8);
        file.seekp(8);
        file.write(reinterpret_cast<const char*>(bytes), 8);
    }
    glb->offlineLog = 1;
    Start();
    const std::vector<TPacket> answers = Ask({{"Login", {"quorvel", "quillpod"}}});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), 2u);
    EXPECT_EQ(answers[0][1].keyword, "Success");
    EXPECT_EQ(std::stod(answers[0][1].values[1]), 5000.0);
    EXPECT_EQ(Cash(quorvel), 5000.0);
    // One logged credit and nothing else: the repair is the booking.
    std::ifstream in("offline.log", std::ios::binary);
    const std::vector<uint8_t> log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length of exactly one entry rules out a separate booking for the repair.
    ASSERT_EQ(log.size(), 21u);
    EXPECT_EQ(log[0], 0);
    uint64_t cents = 0;
    // Bytes 9 to 16 hold the amount, lowest byte first, as in the test of the first login.
    for (int i = 7; i >= 0; --i)
        cents = (cents << 8) | log[9 + i];
    EXPECT_EQ(cents, 500000u);
}

TEST_F(CUPServerTest, RequestsAfterLoginAreAnsweredWithTheirTexts)
{
    Start();
    LogIn();
    struct TCase {
        const char* name;
        std::vector<TRequest> requests;
        std::vector<TPacket> answers;
    };
    // After the login a name with a blank is no longer refused for its characters but looked up.
    // PlayerInfo lists gender, icon, nick, age, country and profile text as CreateUser set them.
    // Without a ticket key a granted seat is just the Answer "1". The last case sends valid login
    // data of another player and gets nothing.
    const TCase cases[] = {
        {"another player", {{"GetPlayerInfo", {"Rival"}}},
         {{{"PlayerInfo", {"1", "4", "Rival", "30", "DEU", "Plays for fun"}}}}},
        {"a nick nobody has", {{"GetPlayerInfo", {"Nobody"}}}, {{{"Message", {"User not found"}}}}},
        {"no nick", {{"GetPlayerInfo", {}}}, {}},
        {"a name with a blank is looked up", {{"UsernameCheck", {"two words"}}},
         {{{"UsernameCheck", {}}, {"Success", {}}}}},
        {"another player's name", {{"UsernameCheck", {"rival"}}},
         {{{"UsernameCheck", {}}, {"Message", {kNameExists}}}}},
        {"no name", {{"UsernameCheck", {}}}, {{{"UsernameCheck", {}}, {"Message", {kNoName}}}}},
        {"join", {{"JoinTable", {"1001"}}}, {{{"RequestAnswer", {}}, {"Answer", {"1"}}}}},
        {"create", {{"CreateTable", {"1000"}}}, {{{"ProcessCreated", {}}, {"Answer", {"1"}}}}},
        {"quit, login and others", {{"UserQuit", {}}, {"Login", {"rival", "secret"}}, {"Navigator", {"3"}}}, {}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Ask(c.requests), c.answers) << c.name;
        // The session must stay with quorvel, also after the quit request and the second login.
        EXPECT_EQ(up.GetUserId(), quorvel) << c.name;
    }
    // Kept out of the table because the amount is compared as a number, not as text. The 5000
    // comes from the top-up at login.
    const std::vector<TPacket> balance = Ask({{"BalanceCheck", {}}});
    ASSERT_EQ(balance.size(), 1u);
    ASSERT_EQ(balance[0].size(), 2u);
    EXPECT_EQ(balance[0][0], (TItem{"BalanceCheck", {}}));
    EXPECT_EQ(balance[0][1].keyword, "Success");
    EXPECT_EQ(std::stod(balance[0][1].values.at(0)), 5000.0) << "the logged-in player's cash";
}

TEST_F(CUPServerTest, WithATicketKeyAGrantedSeatCarriesThePlayersTicket)
{
    const uint8_t key[16] = { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6 };
    // The same key goes to the server, which issues tickets, and to the CTableTicket below, which
    // verifies them. With different keys the tickets would not verify.
    ASSERT_EQ(up.SetTicketKey(key, sizeof(key)), 1);
    EXPECT_TRUE(up.IssuesTickets());
    Start();
    LogIn();
    CTableTicket tables;
    ASSERT_EQ(tables.SetKey(key, sizeof(key)), 1);
    std::vector<std::string> issued;
    for (const char* request : { "JoinTable", "CreateTable" }) {
        // The table is named by an item of its own holding a number, which Ask cannot build
        // because it sends text values only.
        const std::vector<TPacket> answers = AskWith([&](CKCBL& packet) {
            return packet.NewItem(request, KEND) && packet.NewItem("TableId", KLONG, 1001L, KEND);
        });
        ASSERT_EQ(answers.size(), 1u) << request;
        // The items are the reply's name, the Answer and the Ticket, and the size is asserted
        // before they are indexed.
        ASSERT_EQ(answers[0].size(), 3u) << request;
        EXPECT_EQ(answers[0][1], (TItem { "Answer", { "1" } })) << request;
        ASSERT_EQ(answers[0][2].keyword, "Ticket") << request;
        const std::string ticket = answers[0][2].values.at(0);
        // For the logged-in player at that table, and for no one else.
        EXPECT_EQ(tables.Verify(static_cast<unsigned long>(quorvel), 1001, ticket.c_str(), CTableTicket::Now()), 1)
            << request << ": " << glb->error.GetError(nullptr);
        // The ticket is bound to both player and table, so changing either one alone must make the
        // check fail.
        EXPECT_EQ(tables.Verify(static_cast<unsigned long>(rival), 1001, ticket.c_str(), CTableTicket::Now()), 0);
        EXPECT_EQ(tables.Verify(static_cast<unsigned long>(quorvel), 1002, ticket.c_str(), CTableTicket::Now()), 0);
        issued.push_back(ticket);
    }
    EXPECT_NE(issued[0], issued[1]) << "every grant gets a ticket of its own";
    // A request that names no table gets no seat.
    const std::vector<TPacket> unnamed = Ask({ { "JoinTable", {} } });
    ASSERT_EQ(unnamed.size(), 1u);
    // The refusal has the same layout as a grant, with Answer "0" and a Message in the place of
    // the Ticket.
    EXPECT_EQ(unnamed[0][1], (TItem { "Answer", { "0" } }));
    EXPECT_EQ(unnamed[0][2].keyword, "Message");
}

TEST_F(CUPServerTest, UserInfoCarriesTheRecordWithoutNameOrPassword)
{
    Start();
    LogIn();
    const std::vector<TPacket> answers = Ask({{"GetUserInfo", {}}});
    ASSERT_EQ(answers.size(), 1u);
    // The twenty values follow a fixed order. The numbers at the end are user id, gender, age,
    // icon and option flag, so age comes before icon here, unlike in PlayerInfo where the icon
    // comes second. Fields that CreateUser does not fill are sent as empty values and keep their
    // places.
    const TPacket expected = {{"UserInfo",
                               {"Ann", "", "", "", "", "", "", "", "", "DEU", "", "", "Quorvel", "Plays for fun",
                                "19800615", std::to_string(quorvel), "1", "30", "4", "1"}}};
    EXPECT_EQ(answers[0], expected);
}

TEST_F(CUPServerTest, NameAndPasswordChangeIsStoredUnlessTheNameIsTaken)
{
    Start();
    LogIn();
    // rival belongs to the other account, so the whole change is refused, the password included.
    EXPECT_EQ(Ask({{"NamePassChange", {"rival", "other"}}}),
              (std::vector<TPacket>{{{"NamePassChange", {}}, {"Message", {"Unable to set new name / pass"}}}}));
    EXPECT_EQ(Ask({{"NamePassChange", {"newname", "newpass"}}}),
              (std::vector<TPacket>{{{"NamePassChange", {}}, {"Success", {}}}}));
    long id = 0;
    long found = 0;
    // The return value only says that the call worked; whether name and password matched is in
    // found. That the id is still quorvel's shows the account was renamed, not created anew.
    ASSERT_EQ(db.UserLogin("newname", "newpass", 0, 0, 0, &id, nullptr, 0, 0, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(id, quorvel);
    // A request without the password keeps the stored one.
    EXPECT_EQ(Ask({{"NamePassChange", {"thirdname"}}}),
              (std::vector<TPacket>{{{"NamePassChange", {}}, {"Success", {}}}}));
    // Logging in with the password of the previous change proves that it was kept.
    ASSERT_EQ(db.UserLogin("thirdname", "newpass", 0, 0, 0, &id, nullptr, 0, 0, &found), 1);
    EXPECT_EQ(found, 1);
}

// The values of a "SetUserInfo" after login, in order.
bool AddUpdate(CKCBL& packet, const char* userName, const char* nick)
{
    // The server reads the values by position, so their order matters. The three numbers are
    // gender 0, age 35 and icon 2, as the PlayerInfo answer in the next test shows, and the
    // closing flag is the option flag.
    return packet.NewItem("SetUserInfo", KSTRING, userName, KSTRING, "quillpod", KSTRING, "Anna", KSTRING, "M",
                          KSTRING, "Smith", KSTRING, "Road 1", KSTRING, "", KSTRING, "", KSTRING, "12345", KSTRING,
                          "Town", KSTRING, "TX", KSTRING, "USA", KSTRING, "555", KSTRING, "a@example.org", KSTRING,
                          nick, KSTRING, "New profile", KSTRING, "19900101", KLONG, 0, KLONG, 35, KLONG, 2, KBOOL,
                          false, KEND);
}

TEST_F(CUPServerTest, AnUpdateFollowsTheReloadedRecord)
{
    Start();
    LogIn();
    // Loads the record that the following update is checked against.
    ASSERT_EQ(Ask({{"GetUserInfo", {}}}).size(), 1u);
    // The name is taken by the other account. This refusal has a different text from the one for a
    // record that changed in the meantime.
    EXPECT_EQ(AskWith([](CKCBL& p) { return AddUpdate(p, "rival", "Q"); }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Message", {kUpdateRefused}}}}));
    // The record is read again after the refused update, before the next one is tried.
    ASSERT_EQ(Ask({{"GetUserInfo", {}}}).size(), 1u);
    EXPECT_EQ(AskWith([](CKCBL& p) { return AddUpdate(p, "quorvel", "Quorvel2"); }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Success", {}}}}));
    // Finding the player under the new nick shows that the update reached the database and not
    // just the session.
    EXPECT_EQ(Ask({{"GetPlayerInfo", {"Quorvel2"}}}),
              (std::vector<TPacket>{{{"PlayerInfo", {"0", "2", "Quorvel2", "35", "USA", "New profile"}}}}));

    // A game booked since the record was read: the update is refused and
    // changes nothing.
    long ok = 0;
    ASSERT_EQ(db.IncUserCash(quorvel, 10.0, 50, &ok, 0), 1);
    // No GetUserInfo goes before this update. One placed here would load the record with the new
    // booking, and the conflict would not be tested.
    EXPECT_EQ(AskWith([](CKCBL& p) { return AddUpdate(p, "quorvel", "Changed"); }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Message", {kUpdateDatabaseError}}}}));
    EXPECT_EQ(Ask({{"GetPlayerInfo", {"Changed"}}}), (std::vector<TPacket>{{{"Message", {"User not found"}}}}));
    // 5000 from the top-up plus the 10 booked above: the refused update did not write back the
    // older balance.
    EXPECT_EQ(Cash(quorvel), 5010.0);
}

// Without a login, SetUserInfo creates an account instead of changing one. The session stays
// logged out throughout, so several accounts can be created one after the other.
TEST_F(CUPServerTest, ANewUserIsCreatedFromAsManyValuesAsRead)
{
    Start();
    ASSERT_EQ(AskWith([](CKCBL& p) {
                  // This form has three values more than an update: two texts between the profile
                  // text and the birth date, and an unsigned number before the flag.
                  return p.NewItem("SetUserInfo", KSTRING, "newbie", KSTRING, "pw", KSTRING, "Ann", KSTRING, "B",
                                   KSTRING, "Cole", KSTRING, "Street 2", KSTRING, "Flat 3", KSTRING, "Floor 4",
                                   KSTRING, "99999", KSTRING, "City", KSTRING, "CA", KSTRING, "USA", KSTRING, "123",
                                   KSTRING, "n@example.org", KSTRING, "Newbie", KSTRING, "Hello", KSTRING, "",
                                   KSTRING, "CAMPAIGN", KSTRING, "20000229", KLONG, 1, KLONG, 24, KLONG, 5, KULONG,
                                   77u, KBOOL, true, KEND);
              }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Success", {}}}}));
    long id = 0;
    long found = 0;
    ASSERT_EQ(db.GetUserId("newbie", &id, &found), 1);
    ASSERT_EQ(found, 1);
    c2dbUser user{};
    // GetUserInfo takes the address of a pointer. It points at the local record, which is where
    // the checks below read the result.
    c2dbUser* record = &user;
    ASSERT_EQ(db.GetUserInfo(id, &record, nullptr), 1);
    EXPECT_STREQ(user.address3, "Floor 4");
    EXPECT_STREQ(user.profileText, "Hello");
    EXPECT_STREQ(user.birthDate, "20000229");
    EXPECT_EQ(user.gender, 1);
    EXPECT_EQ(user.age, 24);
    EXPECT_EQ(user.icon, 5);
    EXPECT_EQ(user.optionFlag, 1);
    // Creating an account books no cash; the top-up belongs to the first login.
    EXPECT_EQ(user.cash, 0.0);

    // The same name again is refused; a request that stops after value 6
    // leaves the fields from address line 3 on empty.
    EXPECT_EQ(AskWith([](CKCBL& p) { return p.NewItem("SetUserInfo", KSTRING, "newbie", KSTRING, "x", KEND); }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Message", {kCreateFailed}}}}));
    // Counted from 0, the name is value 0 and the second address line value 6, so nothing is sent
    // for the third line or beyond.
    ASSERT_EQ(AskWith([](CKCBL& p) {
                  return p.NewItem("SetUserInfo", KSTRING, "short", KSTRING, "pw", KSTRING, "F", KSTRING, "M",
                                   KSTRING, "L", KSTRING, "A1", KSTRING, "A2", KEND);
              }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Success", {}}}}));
    ASSERT_EQ(db.GetUserId("short", &id, &found), 1);
    // The local record still holds the first account's data, with gender 1, so the 0 found below
    // comes from this read.
    ASSERT_EQ(db.GetUserInfo(id, &record, nullptr), 1);
    EXPECT_STREQ(user.address2, "A2");
    EXPECT_STREQ(user.address3, "");
    EXPECT_STREQ(user.nick, "");
    EXPECT_EQ(user.gender, 0);

    // A text longer than its field is cut to it.
    const std::string longName(40, 'n');
    ASSERT_EQ(AskWith([&](CKCBL& p) { return p.NewItem("SetUserInfo", KSTRING, longName, KSTRING, "pw", KEND); }),
              (std::vector<TPacket>{{{"SetUserInfo", {}}, {"Success", {}}}}));
    // The name of 40 letters is stored as its first 20, and the account is found under that
    // shorter name.
    EXPECT_EQ(db.GetUserId(longName.substr(0, 20).c_str(), &id, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(up.IsLoggedIn(), 0) << "creating is not logging in";
}

TEST_F(CUPServerTest, NoLogHoldsTheLoginOrTheMemberData)
{
    // The client's end logs as the debug switch says; the user process's
    // end never logs.
    ASSERT_EQ(up.Start(111111, kForFunInfoNodeId), 1);
    // Start is not used here because it creates the client with its log switched off.
    ASSERT_EQ(client.Create(kForFunInfoNodeId, 1), 1);
    LogIn();
    // The login sends name and password and this answer carries the member data, so both
    // directions have passed through the log before it is read.
    ASSERT_EQ(Ask({{"GetUserInfo", {}}}).size(), 1u);
    std::ifstream log("INFONODE.LOG", std::ios::binary);
    ASSERT_TRUE(log.good()) << "the switched-on log is written";
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // An empty log would pass the search below without proving anything.
    EXPECT_FALSE(text.empty());
    // Password, user name, nick, country and birth date, all values that crossed the node in the
    // exchange above.
    for (const char* secret : {"quillpod", "quorvel", "Quorvel", "DEU", "19800615"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // A file that does not exist cannot be opened, so this holds only when the server's end has
    // written no log.
    EXPECT_FALSE(std::ifstream("UserProc.LOG").good());
}

} // namespace
