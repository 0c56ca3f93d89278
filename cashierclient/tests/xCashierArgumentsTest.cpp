/*
 * Checks how the cashier's command line words become host, port, proxy text, user name, password
 * and the auto-login flag. Each test wraps its words in TArgs, which gives them the shape of an
 * argv list, and passes them to xReadCashierArguments(), which returns 1 when it accepts them and
 * 0 when it refuses. The last test takes its words from CashierArguments(), so the writing and the
 * reading side are held to the same format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xCashierArguments.h"
#include "xGameLaunch.h"

namespace {

// The list points into the strings of words, so words must not change after construction, and a
// copy would still point at the source's strings. The closing null is not part of Count().
struct TArgs {
    std::vector<std::string> words;
    std::vector<char*> list;
    explicit TArgs(std::vector<std::string> w) : words(std::move(w))
    {
        for (std::string& word : words)
            list.push_back(word.data());
        list.push_back(nullptr);
    }
    long Count() const { return static_cast<long>(words.size()); }
};

// The words start with the host; there is no program name in front. Auto-login needs both a user
// name and a password that are not empty. Stray words join the user name but not the password:
// "-u:Ann", "Marie" gives "Ann Marie", while "-p:two", "words" gives "two".
TEST(xCashierArgumentsTest, TheListAsTheHostBuildsItGivesEachPart)
{
    struct TCase {
        const char* name;
        std::vector<std::string> words;
        std::string host;
        long port;
        std::string proxy;
        std::string user;
        std::string password;
        bool autoLogin;
    };
    // Both are longer than their limits: 60 characters are cut to 49 and 300 to 254, without the
    // call failing.
    const std::string longHost(60, 'h');
    const std::string longName(300, 'n');
    const TCase cases[] = {
        {"everything", {"cashier.example", "7100", "([CashierProxy=1,0,p,3128])", "-u:ann", "-p:s3cret"},
         "cashier.example", 7100, "([CashierProxy=1,0,p,3128])", "ann", "s3cret", true},
        {"no proxy text", {"127.0.0.1", "7100", "-u:ann", "-p:s3cret"}, "127.0.0.1", 7100, "", "ann", "s3cret", true},
        {"a third word without '(' is no proxy", {"h", "1", "proxy", "-u:ann", "-p:x"}, "h", 1, "", "ann", "x", true},
        {"a user name in two words is joined", {"h", "1", "-u:Ann", "Marie", "-p:pw"}, "h", 1, "", "Ann Marie", "pw",
         true},
        {"the password is its own word only", {"h", "1", "-u:ann", "-p:two", "words"}, "h", 1, "", "ann", "two", true},
        {"a password with blanks in one word", {"h", "1", "-u:ann", "-p:a b c"}, "h", 1, "", "ann", "a b c", true},
        {"an empty password: no auto-login", {"h", "1", "-u:ann", "-p:"}, "h", 1, "", "ann", "", false},
        {"no user word: no auto-login", {"h", "1", "-p:pw"}, "h", 1, "", "", "pw", false},
        {"one word leaves host and port unset", {"h"}, "", 0, "", "", "", false},
        {"the host is cut to 49 characters", {longHost, "80", "-u:a", "-p:b"}, longHost.substr(0, 49), 80, "", "a",
         "b", true},
        {"names are cut to 254 characters", {"h", "1", "-u:" + longName, "-p:" + longName}, "h", 1, "",
         longName.substr(0, 254), longName.substr(0, 254), true},
    };
    for (const TCase& c : cases) {
        TArgs args(c.words);
        TCashierArguments out;
        ASSERT_EQ(xReadCashierArguments(args.Count(), args.list.data(), out), 1) << c.name;
        EXPECT_EQ(out.host, c.host) << c.name;
        EXPECT_EQ(out.port, c.port) << c.name;
        EXPECT_EQ(out.proxyText, c.proxy) << c.name;
        EXPECT_EQ(out.userName, c.user) << c.name;
        EXPECT_EQ(out.password, c.password) << c.name;
        EXPECT_EQ(out.autoLogin, c.autoLogin) << c.name;
    }
}

TEST(xCashierArgumentsTest, AnEmptyHostOrPortIsRefused)
{
    // A word that is present but empty is refused, unlike a missing one: the single word "h" in
    // the table above is accepted and leaves the host empty.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"", "7100"}, {"host", ""}, {"", "", "-u:a", "-p:b"}}) {
        TArgs args(words);
        TCashierArguments out;
        EXPECT_EQ(xReadCashierArguments(args.Count(), args.list.data(), out), 0);
    }
    TCashierArguments out;
    // A null list is refused when the count promises words, but accepted with a count of 0, where
    // there is nothing to read.
    EXPECT_EQ(xReadCashierArguments(2, nullptr, out), 0);
    EXPECT_EQ(xReadCashierArguments(0, nullptr, out), 1);
}

TEST(xCashierArgumentsTest, TheHostsWordsReadBackWhateverBlanksTheNamesHold)
{
    // The casino hands the cashier its words as they are, one word each.
    const std::vector<std::string> words =
        CashierArguments("127.0.0.1", 7100, "", "Ann Marie", "pass word with blanks");
    TArgs args(words);
    TCashierArguments out;
    ASSERT_EQ(xReadCashierArguments(args.Count(), args.list.data(), out), 1);
    EXPECT_EQ(out.host, "127.0.0.1");
    EXPECT_EQ(out.port, 7100);
    EXPECT_EQ(out.userName, "Ann Marie");
    EXPECT_EQ(out.password, "pass word with blanks");
    EXPECT_TRUE(out.autoLogin);
}

} // namespace
