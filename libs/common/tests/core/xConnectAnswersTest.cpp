/*
 * Tests the helpers that read a server's answers during connecting: taking the text out of a
 * received buffer, deciding on admission, splitting a user process address and recognising a ping.
 * Two more checks judge a host and port, and whether a host is the casino's own or on a given
 * list. The tables put accepted values next to their nearest refused neighbours, so the limits can
 * be read from the rows.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/core/xConnectAnswers.h"

namespace {

TEST(xConnectAnswersTest, AnAnswerEndsAtItsZeroByteOrItsLength)
{
    // The array's size includes the bytes behind the embedded zero, so the length alone would take
    // in "junk". The array after it has no zero byte at all, and there only the given length of 3
    // stops the read, giving "Nop".
    const char terminated[] = "Yes\0junk";
    EXPECT_EQ(xConnectAnswerText(terminated, sizeof(terminated)), "Yes");
    const char open[] = {'N', 'o', 'p', 'e'};
    EXPECT_EQ(xConnectAnswerText(open, 3), "Nop");
    EXPECT_EQ(xConnectAnswerText(nullptr, 5), "");
    EXPECT_EQ(xConnectAnswerText(open, 0), "");
}

TEST(xConnectAnswersTest, OnlyYesAdmitsAndAnyOtherAnswerIsTheRefusal)
{
    struct TCase {
        std::string text;
        long admitted;
        std::string refusal;
    };
    // Only the first three characters decide, and their case matters. A refusal text is passed on
    // as it came, but cut to kConnectRefusalMax characters, as the row of 600 shows.
    const TCase cases[] = {
        {"Yes", 1, ""},
        {"Yes, welcome", 1, ""},
        {"yes", 0, "yes"},
        {"Ye", 0, "Ye"},
        {"", 0, ""},
        {"No: the casino is full", 0, "No: the casino is full"},
        {std::string(600, 'x'), 0, std::string(kConnectRefusalMax, 'x')},
    };
    for (const TCase& c : cases) {
        std::string refusal = "before";
        EXPECT_EQ(xConnectParseAdmission(c.text, refusal), c.admitted) << c.text;
        // The refusal is compared only when admission fails. What an admitted answer leaves in it
        // is not laid down here.
        if (!c.admitted) {
            EXPECT_EQ(refusal, c.refusal) << c.text;
        }
    }
}

TEST(xConnectAnswersTest, TheUserProcessAddressRunsFromTheLastEqualsToTheLastColon)
{
    struct TCase {
        std::string text;
        long ok;
        std::string host;
        long port;
    };
    const TCase cases[] = {
        {"UserProcess=up.example.org:7000", 1, "up.example.org", 7000},
        {"UserProcess = up.example.org:7000", 1, " up.example.org", 7000},
        {"UserProcessAddress=a=10.0.0.1:65535", 1, "10.0.0.1", 65535},
        {"UserProcess=h:1", 1, "h", 1},
        {"UserProcess=up.example.org", 0, "", 0},
        {"UserProcess=:7000", 0, "", 0},
        {"UserProcess=up.example.org:", 0, "", 0},
        {"UserProcess=x", 0, "", 0},
        {"UserProcess:7000=host", 0, "", 0},
        {"userprocess=up.example.org:7000", 0, "", 0},
        {"Yes", 0, "", 0},
        {"UserProcess=up.example.org:0", 0, "", 0},
        {"UserProcess=up.example.org:65536", 0, "", 0},
        {"UserProcess=up.example.org:99999999999", 0, "", 0},
        {"UserProcess=up.example.org:70a", 0, "", 0},
        {"UserProcess=up.example.org:-7", 0, "", 0},
        {"UserProcess=up\texample:7000", 0, "", 0},
        {"UserProcess=" + std::string(kConnectHostMax + 1, 'h') + ":7000", 0, "", 0},
        {"UserProcess=" + std::string(kConnectHostMax, 'h') + ":7000", 1, std::string(kConnectHostMax, 'h'), 7000},
    };
    for (const TCase& c : cases) {
        // Both results get values that no row expects, so the refused rows can show that neither
        // was written, not even a host whose port turned out wrong.
        std::string host = "unchanged";
        long port = -1;
        EXPECT_EQ(xConnectParseUserProcess(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_EQ(host, "unchanged") << c.text;
            EXPECT_EQ(port, -1) << c.text;
        }
    }
}

TEST(xConnectAnswersTest, AServerAddressNeedsAHostAndAPortOfTheLink)
{
    struct TCase {
        std::string host;
        long port;
        long valid;
    };
    // The row with a zero byte passes its length of 6. Built from the bare literal, the string
    // would end at "chat", which is a valid host, and the row would test nothing. Character 0x7f
    // counts as a control character too.
    const TCase cases[] = {
        {"chat.example.org", 6667, 1},
        {"127.0.0.1", 1, 1},
        {"127.0.0.1", 65535, 1},
        {std::string(kConnectHostMax, 'a'), 80, 1},
        {std::string(kConnectHostMax + 1, 'a'), 80, 0},
        {"", 80, 0},
        {"127.0.0.1", 0, 0},
        {"127.0.0.1", -1, 0},
        {"127.0.0.1", 65536, 0},
        {"chat\nexample", 80, 0},
        {std::string("chat\0x", 6), 80, 0},
        {"chat\x7f", 80, 0},
    };
    // The message gives the host's length instead of its text, because some rows hold control
    // characters or very long names.
    for (const TCase& c : cases)
        EXPECT_EQ(xConnectServerAddress(c.host, c.port), c.valid) << c.host.size() << " " << c.port;
}

TEST(xConnectAnswersTest, ThePingIsAnsweredByItsOwnText)
{
    // The text only has to begin with "PingPong"; what follows is ignored, but one character less
    // is refused.
    EXPECT_EQ(xConnectParsePing("PingPong"), 1);
    EXPECT_EQ(xConnectParsePing("PingPong and more"), 1);
    EXPECT_EQ(xConnectParsePing("PingPon"), 0);
    EXPECT_EQ(xConnectParsePing("Yes"), 0);
}

TEST(xConnectAnswersTest, AUserProcessMayOnlyBeOnTheCasinoHostOrATrustedOne)
{
    struct TCase {
        const char* host;
        const char* casino;
        const char* trusted;
        long ok;
    };
    // Names are compared whole and without regard to case, so "example.org" does not match
    // "casino.example.org". The list may be parted by commas or semicolons with blanks around its
    // names, but a blank in the host itself is not forgiven. An empty host is refused even though
    // it equals the empty casino name.
    const TCase cases[] = {
        {"127.0.0.1", "127.0.0.1", "", 1},
        {"Casino.Example.org", "casino.example.ORG", "", 1},
        {"10.1.2.3", "127.0.0.1", "", 0},
        {" 127.0.0.1", "127.0.0.1", "", 0},
        {"up2.example.org", "casino.example.org", "up1.example.org, up2.example.org", 1},
        {"up3.example.org", "casino.example.org", "up1.example.org;up2.example.org", 0},
        {"up1.example.org", "casino.example.org", " up1.example.org ;", 1},
        {"", "", "", 0},
        {"example.org", "casino.example.org", "up.example.org", 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(xConnectTrustedHost(c.host, c.casino, c.trusted), c.ok) << c.host << " / " << c.trusted;
}

} // namespace
