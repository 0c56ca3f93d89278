/*
 * Ticket tests check three things: the text a CTableTicket issues, the tickets it refuses, and
 * what redeeming leaves behind. Each test starts with a freshly keyed object, passes the current
 * time in as a number instead of reading a clock, and rebuilds a ticket with OpenSSL where the
 * exact bytes matter. Issue, Verify, Redeem and the key setters return 1 or 0, and the reason for
 * a refusal is read from the shared error object in glb. That object keeps its text between calls,
 * so tests clear it before a call whose reason they check.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/table/CTableTicket.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Every test gets its own fixture, so a ticket spent in one test cannot change the SpentCount seen
// in another.
class CTableTicketTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs against an object
        // without its key.
        ASSERT_EQ(tickets.SetKey(kKey.data(), kKey.size()), 1);
    }
    std::string Error() const { return glb->error.GetError(nullptr); }

    // These 18 bytes are the same key that the accepted texts in KeyFiles spell as 36 hex digits;
    // change both together.
    const std::vector<uint8_t> kKey = { 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC,
        0xED, 0xFE, 0x0F, 0x01, 0x02 };
    CTableTicket tickets;
};

// The ticket as its format says, computed here without the class.
std::string Expected(const std::vector<uint8_t>& key, uint32_t player, uint32_t table, uint64_t expiry, uint64_t nonce)
{
    // The signed message is 24 bytes, high byte first: player in 0 to 3, table in 4 to 7, expiry
    // in 8 to 15, nonce in 16 to 23. Player 70001 is 0x00011171 and so gives 00 01 11 71. Fixed
    // widths keep two different sets of values from giving the same message.
    uint8_t message[24];
    for (int i = 0; i < 4; ++i) {
        message[i] = static_cast<uint8_t>(player >> (24 - 8 * i));
        message[4 + i] = static_cast<uint8_t>(table >> (24 - 8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        message[8 + i] = static_cast<uint8_t>(expiry >> (56 - 8 * i));
        message[16 + i] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
    }
    uint8_t mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message, sizeof(message), mac, &length);
    // The longest text is 20 decimal digits, a colon, 16 hex digits, a colon and the closing null,
    // 39 bytes in all.
    char text[40];
    std::snprintf(text, sizeof(text), "%llu:%016llx:", static_cast<unsigned long long>(expiry),
        static_cast<unsigned long long>(nonce));
    std::string ticket = text;
    char hex[3];
    for (uint8_t byte : mac) {
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        ticket += hex;
    }
    return ticket;
}

// With this time every ordinary expiry has ten digits, so a ticket is 10 + 1 + 16 + 1 + 64 = 92
// characters long.
constexpr uint64_t kNow = 1900000000;

} // namespace

TEST_F(CTableTicketTest, IssuesTheDocumentedFormat)
{
    std::string ticket;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, 0x0123456789abcdefULL, &ticket), 1);
    EXPECT_EQ(ticket, Expected(kKey, 70001, 123456, kNow + 300, 0x0123456789abcdefULL));
    EXPECT_EQ(tickets.Verify(70001, 123456, ticket.c_str(), kNow), 1);
    // The last second in which the ticket holds: at kNow + 300, the expiry itself, it is already
    // refused.
    EXPECT_EQ(tickets.Verify(70001, 123456, ticket.c_str(), kNow + 299), 1);
    // Without a nonce given, each ticket gets a random one of its own.
    std::string first;
    std::string second;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &first), 1);
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &second), 1);
    EXPECT_NE(first, second);
    // The sizes agree because the nonce is padded with zeros to 16 digits, whatever its value.
    EXPECT_EQ(first.size(), ticket.size());
    EXPECT_EQ(tickets.Verify(70001, 123456, first.c_str(), kNow), 1);
    EXPECT_EQ(tickets.Verify(70001, 123456, second.c_str(), kNow), 1);
}

TEST_F(CTableTicketTest, OnlyTheIssuedSpellingIsATicket)
{
    std::string good;
    // The nonce has letters, so the upper-case copies below differ from the ticket; a nonce of
    // digits alone would leave upperNonce equal to it.
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, 0xabcdef, &good), 1);
    std::string upper = good;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string upperMac = good;
    const size_t mac = good.rfind(':') + 1;
    for (size_t i = mac; i < upperMac.size(); ++i)
        upperMac[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperMac[i])));
    // A mac made of digits alone has no upper-case form, and the case would then test the good
    // ticket.
    ASSERT_NE(upperMac, good);
    std::string upperNonce = good;
    upperNonce.replace(good.find(':') + 1, 16, "0000000000ABCDEF");
    // Each text still gives the same numbers to a lenient parser: a leading zero, blank or plus
    // leaves the expiry's value, and so its mac, unchanged. Only a check of the spelling itself
    // can refuse them, which keeps one ticket from having several texts.
    const std::string texts[] = {
        upper, upperMac, upperNonce, "0" + good, "00" + good, " " + good, good + " ", good + "\n", "+" + good,
    };
    for (const std::string& text : texts) {
        glb->error.Clear();
        EXPECT_EQ(tickets.Verify(70001, 123456, text.c_str(), kNow), 0) << text;
        EXPECT_NE(Error().find("not one"), std::string::npos) << text << ": " << Error();
    }
    EXPECT_EQ(tickets.Verify(70001, 123456, good.c_str(), kNow), 1);
}

TEST_F(CTableTicketTest, ATicketIsSpentOnceAndForgottenAfterItsExpiry)
{
    std::string ticket;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &ticket), 1);
    EXPECT_EQ(tickets.Redeem(70001, 123456, ticket.c_str(), kNow), 1);
    glb->error.Clear();
    EXPECT_EQ(tickets.Redeem(70001, 123456, ticket.c_str(), kNow + 1), 0);
    EXPECT_NE(Error().find("used before"), std::string::npos) << Error();
    // Refused for what it is, without being spent.
    std::string other;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &other), 1);
    EXPECT_EQ(tickets.Redeem(70002, 123456, other.c_str(), kNow), 0);
    // The refused player's attempt adds no record, so the count stays at one and the rightful
    // player can still redeem the ticket on the next line.
    EXPECT_EQ(tickets.SpentCount(), 1u);
    EXPECT_EQ(tickets.Redeem(70001, 123456, other.c_str(), kNow), 1);
    EXPECT_EQ(tickets.SpentCount(), 2u);
    // Expired tickets are refused for their time and need not be kept.
    EXPECT_EQ(tickets.Redeem(70001, 123456, ticket.c_str(), kNow + 300), 0);
    // Both spent tickets expire at kNow + 300, so this one call drops both records even though it
    // returns 0 itself.
    EXPECT_EQ(tickets.SpentCount(), 0u);
}

TEST_F(CTableTicketTest, RefusesEveryTicketNotMadeForThisPlayerTableAndTime)
{
    std::string good;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &good), 1);
    std::string flipped = good;
    // The last character becomes another valid hex digit, so the text stays well formed and only
    // the mac comparison can refuse it.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    std::string later = good;
    // The first digit goes from 1 to 2, which turns 1900000300 into 2900000300.
    later[0] = static_cast<char>(later[0] + 1); // a later expiry under the same mac
    CTableTicket otherKey;
    std::vector<uint8_t> key2(kKey);
    key2[0] ^= 1;
    ASSERT_EQ(otherKey.SetKey(key2.data(), key2.size()), 1);
    std::string foreign;
    ASSERT_EQ(otherKey.Issue(70001, 123456, kNow + 300, &foreign), 1);
    struct Case {
        const char* what;
        unsigned long player;
        long table;
        std::string ticket;
        uint64_t now;
        const char* error;
    };
    // The expected texts separate two kinds of refusal. A well-formed ticket whose mac does not
    // match is "not for player", while a text that breaks the format is "not one". Erasing 17
    // characters for "no nonce" takes the 16 digits and the colon after them, and the huge expiry
    // has 23 digits, more than 64 bits can hold.
    const Case cases[] = {
        { "another player", 70002, 123456, good, kNow, "is not for player 70002 at table 123456" },
        { "another table", 70001, 123457, good, kNow, "is not for player 70001 at table 123457" },
        { "expired", 70001, 123456, good, kNow + 300, "expired" },
        { "changed mac", 70001, 123456, flipped, kNow, "is not for player" },
        { "changed expiry", 70001, 123456, later, kNow, "is not for player" },
        { "another key", 70001, 123456, foreign, kNow, "is not for player" },
        { "empty", 70001, 123456, "", kNow, "no ticket" },
        { "no colon", 70001, 123456, std::string(good).replace(good.find(':'), 1, "-"), kNow, "not one" },
        { "no nonce", 70001, 123456, std::string(good).erase(good.find(':') + 1, 17), kNow, "not one" },
        { "changed nonce", 70001, 123456,
            std::string(good).replace(good.find(':') + 1, 1, good[good.find(':') + 1] == '0' ? "1" : "0"), kNow,
            "is not for player" },
        { "short mac", 70001, 123456, good.substr(0, good.size() - 2), kNow, "not one" },
        { "long mac", 70001, 123456, good + "00", kNow, "not one" },
        { "not hex", 70001, 123456, good.substr(0, good.size() - 1) + "g", kNow, "not one" },
        { "no expiry", 70001, 123456, good.substr(good.find(':')), kNow, "not one" },
        { "sign", 70001, 123456, "-" + good, kNow, "not one" },
        { "huge expiry", 70001, 123456, "99999999999999999999999" + good.substr(good.find(':')), kNow, "not one" },
        { "very long", 70001, 123456, std::string(5000, '7'), kNow, "not one" },
    };
    for (const Case& c : cases) {
        glb->error.Clear();
        EXPECT_EQ(tickets.Verify(c.player, c.table, c.ticket.c_str(), c.now), 0) << c.what;
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.what << ": " << Error();
    }
    EXPECT_EQ(tickets.Verify(70001, 123456, nullptr, kNow), 0);
}

TEST_F(CTableTicketTest, WithoutAKeyNothingIsIssuedOrAccepted)
{
    CTableTicket none;
    std::string ticket;
    EXPECT_FALSE(none.HasKey());
    EXPECT_EQ(none.Issue(1, 2, kNow, &ticket), 0);
    std::string good;
    ASSERT_EQ(tickets.Issue(1, 2, kNow + 10, &good), 1);
    // The ticket is valid for the keyed object, so the lack of a key is the only reason to refuse
    // it here.
    EXPECT_EQ(none.Verify(1, 2, good.c_str(), kNow), 0);
    // One byte more than this is not tried here; 15 bytes are refused and the fixture's 18 are
    // accepted.
    const uint8_t shortKey[15] = {};
    EXPECT_EQ(none.SetKey(shortKey, sizeof(shortKey)), 0);
    EXPECT_FALSE(none.HasKey());
}

TEST_F(CTableTicketTest, KeyFiles)
{
    struct Case {
        const char* what;
        std::string text;
        long result;
    };
    const Case cases[] = {
        { "hex with a line end", "102132435465768798a9bacbdcedfe0f0102\n", 1 },
        { "upper case, blanks around", "  102132435465768798A9BACBDCEDFE0F0102 \r\n", 1 },
        { "too short", "102132435465768798a9bacbdcedfe\n", 0 },
        { "odd digits", "102132435465768798a9bacbdcedfe0f010\n", 0 },
        { "not hex", "102132435465768798a9bacbdcedfe0f01zz\n", 0 },
        { "blank inside", "1021324354657687 98a9bacbdcedfe0f0102\n", 0 },
        { "empty", "", 0 },
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is loaded. Opening it truncates what the previous case wrote, and binary mode keeps
        // the line ends as given.
        std::ofstream("ticket.key", std::ios::binary) << c.text;
        CTableTicket loaded;
        glb->error.Clear();
        EXPECT_EQ(loaded.LoadKeyFile("ticket.key"), c.result) << c.what;
        if (c.result) {
            std::string ticket;
            ASSERT_EQ(loaded.Issue(5, 6, kNow + 1, &ticket), 1);
            // This overwrites the ticket with the random nonce, which has no predictable text; the
            // fixed nonce 77 lets the loaded key be compared through Expected.
            ASSERT_EQ(loaded.Issue(5, 6, kNow + 1, 77, &ticket), 1);
            EXPECT_EQ(ticket, Expected(kKey, 5, 6, kNow + 1, 77)) << c.what;
        } else {
            // The error names the file, never what it holds.
            EXPECT_NE(Error().find("ticket.key"), std::string::npos) << c.what;
            // Every refused text except the empty one begins with these ten digits, so finding
            // them would mean that key material had reached the error.
            EXPECT_EQ(Error().find("1021324354"), std::string::npos) << c.what;
        }
    }
    CTableTicket missing;
    EXPECT_EQ(missing.LoadKeyFile("no-such.key"), 0);
}
