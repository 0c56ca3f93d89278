#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/table/CTableTicket.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CTableTicketTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        ASSERT_EQ(tickets.SetKey(kKey.data(), kKey.size()), 1);
    }
    std::string Error() const { return glb->error.GetError(nullptr); }

    const std::vector<uint8_t> kKey = { 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB, 0xDC,
        0xED, 0xFE, 0x0F, 0x01, 0x02 };
    CTableTicket tickets;
};

// The ticket as its format says, computed here without the class.
std::string Expected(const std::vector<uint8_t>& key, uint32_t player, uint32_t table, uint64_t expiry)
{
    uint8_t message[16];
    for (int i = 0; i < 4; ++i) {
        message[i] = static_cast<uint8_t>(player >> (24 - 8 * i));
        message[4 + i] = static_cast<uint8_t>(table >> (24 - 8 * i));
    }
    for (int i = 0; i < 8; ++i)
        message[8 + i] = static_cast<uint8_t>(expiry >> (56 - 8 * i));
    uint8_t mac[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message, sizeof(message), mac, &length);
    std::string text = std::to_string(expiry) + ":";
    char hex[3];
    for (uint8_t byte : mac) {
        std::snprintf(hex, sizeof(hex), "%02x", byte);
        text += hex;
    }
    return text;
}

constexpr uint64_t kNow = 1900000000;

} // namespace

TEST_F(CTableTicketTest, IssuesTheDocumentedFormat)
{
    std::string ticket;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &ticket), 1);
    EXPECT_EQ(ticket, Expected(kKey, 70001, 123456, kNow + 300));
    EXPECT_EQ(tickets.Verify(70001, 123456, ticket.c_str(), kNow), 1);
    EXPECT_EQ(tickets.Verify(70001, 123456, ticket.c_str(), kNow + 299), 1);
}

TEST_F(CTableTicketTest, RefusesEveryTicketNotMadeForThisPlayerTableAndTime)
{
    std::string good;
    ASSERT_EQ(tickets.Issue(70001, 123456, kNow + 300, &good), 1);
    std::string flipped = good;
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    std::string later = good;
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
    const Case cases[] = {
        { "another player", 70002, 123456, good, kNow, "is not for player 70002 at table 123456" },
        { "another table", 70001, 123457, good, kNow, "is not for player 70001 at table 123457" },
        { "expired", 70001, 123456, good, kNow + 300, "expired" },
        { "changed mac", 70001, 123456, flipped, kNow, "is not for player" },
        { "changed expiry", 70001, 123456, later, kNow, "is not for player" },
        { "another key", 70001, 123456, foreign, kNow, "is not for player" },
        { "empty", 70001, 123456, "", kNow, "no ticket" },
        { "no colon", 70001, 123456, std::string(good).replace(good.find(':'), 1, "-"), kNow, "not one" },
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
    EXPECT_EQ(none.Verify(1, 2, good.c_str(), kNow), 0);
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
        std::ofstream("ticket.key", std::ios::binary) << c.text;
        CTableTicket loaded;
        glb->error.Clear();
        EXPECT_EQ(loaded.LoadKeyFile("ticket.key"), c.result) << c.what;
        if (c.result) {
            std::string ticket;
            ASSERT_EQ(loaded.Issue(5, 6, kNow + 1, &ticket), 1);
            EXPECT_EQ(ticket, Expected(kKey, 5, 6, kNow + 1)) << c.what;
        } else {
            // The error names the file, never what it holds.
            EXPECT_NE(Error().find("ticket.key"), std::string::npos) << c.what;
            EXPECT_EQ(Error().find("1021324354"), std::string::npos) << c.what;
        }
    }
    CTableTicket missing;
    EXPECT_EQ(missing.LoadKeyFile("no-such.key"), 0);
}
