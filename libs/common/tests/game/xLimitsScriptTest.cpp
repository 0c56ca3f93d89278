// The items every game's limits script shares, read from scripts written into
// the test's scratch folder.
#include <gtest/gtest.h>

#include <fstream>

#include "common/game/xLimitsScript.h"
#include "common/testing/CurrentError.h"
#include "common/versions/FVersionBuild.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using xLimitsScriptTest = CGlobalsTest;

// One script and what ReadScript has to make of it. A row that leaves timeOut out expects 7, the
// value the loop stores before the call, so a script without OPTIONSTIMEOUT must leave the
// caller's variable alone.
struct TScriptCase {
    const char* name;
    const char* data; // the Data chunk's lines; null: no Data chunk
    const char* error; // the error; null: it reads
    long timeOut = 7; // the options time-out afterwards (7 untouched)
};

// Reads the script as a game with two bet levels does.
long ReadScript(const char* data, long* bet, long* times, long* timeOut)
{
    {
        // The inner block closes the stream, so the whole text is on disk before the script is
        // opened.
        std::ofstream file("limits.xrs");
        file << "; script\n";
        if (data)
            file << "{ = Data\n" << data << "}\n";
        else
            file << "{ = Values\n    BETLIMITS = 1, 2, 3, 4\n}\n";
    }
    CKCBL script;
    // The last argument is the prefix of any error text, which lets each game report under its own
    // name.
    if (!xOpenLimitsScript(script, "limits.xrs", "xGameReadLimits:"))
        return 0;
    if (!script.GetItem("BETLIMITS", KLONG, &bet[0], KLONG, &bet[1], KLONG, &bet[2], KLONG, &bet[3], KEND))
        return 0;
    // This call does more than read the times: it also checks the four bet values as two minimum
    // and maximum pairs, so they must have been read before it.
    return xReadLimitsTimes(script, "limits.xrs", "xGameReadLimits:", bet, 4, times, timeOut);
}

} // namespace

TEST_F(xLimitsScriptTest, TheSharedItemsReadAndAreChecked)
{
    const TScriptCase kCases[] = {
        { "every item", "    BETLIMITS = 5, 100, 10, 200\n    TIMELIMITS = 20, 40\n    OPTIONSTIMEOUT = 45000\n",
            nullptr, 45000 },
        { "no options time-out", "    BETLIMITS = 5, 100, 10, 200\n    TIMELIMITS = 20, 40\n", nullptr },
        { "no Data chunk", nullptr, "xGameReadLimits: the limits script limits.xrs has no Data chunk" },
        { "no time limits", "    BETLIMITS = 5, 100, 10, 200\n", "xGameReadLimits: TIMELIMITS missing in limits.xrs" },
        { "a pair upside down", "    BETLIMITS = 5, 100, 300, 200\n    TIMELIMITS = 20, 40\n",
            "xGameReadLimits: BETLIMITS pair 2 (300, 200) is no limit" },
        { "a minimum below 0", "    BETLIMITS = -5, 100, 10, 200\n    TIMELIMITS = 20, 40\n",
            "xGameReadLimits: BETLIMITS pair 1 (-5, 100) is no limit" },
        { "no second decision time", "    BETLIMITS = 5, 100, 10, 200\n    TIMELIMITS = 20, 0\n",
            "xGameReadLimits: TIMELIMITS holds 0 seconds" },
    };
    // Error texts count the pairs from 1: in 5, 100, 300, 200 the first pair is in order and 300
    // over 200 is reported as pair 2. Equally, 20, 0 fails on its second time although the first
    // is good.
    for (const TScriptCase& test : kCases) {
        SCOPED_TRACE(test.name);
        long bet[4] = {};
        long times[2] = {};
        long timeOut = 7;
        const long read = ReadScript(test.data, bet, times, &timeOut);
        if (test.error) {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(CurrentError(), test.error);
            // After a failure the output arrays are not looked at, since nothing is promised about
            // them.
            continue;
        }
        ASSERT_EQ(read, 1) << CurrentError();
        EXPECT_EQ(bet[3], 200);
        EXPECT_EQ(times[0], 20);
        EXPECT_EQ(times[1], 40);
        EXPECT_EQ(timeOut, test.timeOut);
    }
}

TEST_F(xLimitsScriptTest, AScriptThatIsNotThereSaysSo)
{
    CKCBL script;
    // No file of that name is written, so opening fails and has to leave the error itself.
    EXPECT_EQ(xOpenLimitsScript(script, "absent.xrs", "xGameReadLimits:"), 0);
    EXPECT_EQ(CurrentError(), "xGameReadLimits: the limits script absent.xrs does not load");
}

TEST_F(xLimitsScriptTest, ListsOfAnyLengthAndTheirTimes)
{
    {
        std::ofstream file("lists.xrs");
        file << "; script\n{ = Data\n    BETLIMITS = 1, 2, 3, 4, 5, 6\n    TIMELIMITS = 10, 20, 30\n"
                "    SHORT = 1, 2\n    WORD = 1, x, 3\n    HALF = 1, 2.5, 3\n    NOTIME = 10, 0, 30\n}\n";
    }
    CKCBL script;
    ASSERT_EQ(xOpenLimitsScript(script, "lists.xrs", "xGameReadLimits:"), 1) << CurrentError();
    long values[6] = {};
    // The count is the caller's, so the same function reads six values here and three further
    // down.
    ASSERT_EQ(xReadLimitsLongs(script, "BETLIMITS", values, 6, "lists.xrs", "xGameReadLimits:"), 1);
    EXPECT_EQ(values[5], 6);
    long times[3] = {};
    // The time-out argument is left out here; a caller without an options time-out need not pass
    // one.
    ASSERT_EQ(xReadLimitsTimeList(script, "lists.xrs", "xGameReadLimits:", times, 3), 1);
    EXPECT_EQ(times[2], 30);
    // A list shorter than asked, or a value that is no whole number, does
    // not read.
    for (const char* key : { "SHORT", "WORD", "HALF", "ABSENT" }) {
        // SHORT has two values where three are asked, WORD has a letter, HALF has 2.5 and ABSENT
        // is not in the script. All four give the same "missing" text, so the message does not
        // tell a bad value from an absent item.
        EXPECT_EQ(xReadLimitsLongs(script, key, values, 3, "lists.xrs", "xGameReadLimits:"), 0) << key;
        EXPECT_EQ(CurrentError(), std::string("xGameReadLimits: ") + key + " missing in lists.xrs");
    }
}

TEST_F(xLimitsScriptTest, ScriptsOfLongerListsReadTheirValuesAndTimes)
{
    const struct {
        const char* name;
        const char* data;
        const char* error; // null: it reads
        long timeOut; // what OPTIONSTIMEOUT leaves
    } kCases[] = {
        { "every item", "    LIMITS = 1, 2, 3, 4, 5\n    TIMELIMITS = 20, 30, 45\n    OPTIONSTIMEOUT = 9000\n", nullptr,
            9000 },
        { "more values than asked", "    LIMITS = 1, 2, 3, 4, 5, 6\n    TIMELIMITS = 20, 30, 45, 60\n", nullptr, 7 },
        { "a time too few", "    LIMITS = 1, 2, 3, 4, 5\n    TIMELIMITS = 20, 30\n",
            "xGameReadLimits: TIMELIMITS missing in limits.xrs", 7 },
        { "a time of nothing", "    LIMITS = 1, 2, 3, 4, 5\n    TIMELIMITS = 20, 0, 45\n",
            "xGameReadLimits: TIMELIMITS holds 0 seconds", 7 },
        { "a time that is no number", "    LIMITS = 1, 2, 3, 4, 5\n    TIMELIMITS = 20, x, 45\n",
            "xGameReadLimits: TIMELIMITS missing in limits.xrs", 7 },
    };
    // Surplus values are no error: six LIMITS read as five and four TIMELIMITS as three, with the
    // rest ignored. Too few values, or one that is no number, count as a missing item, while a 0
    // is read and then refused with its own message.
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.name);
        {
            std::ofstream file("limits.xrs");
            file << "; script\n{ = Data\n" << test.data << "}\n";
        }
        CKCBL script;
        // Each round rewrites limits.xrs and opens it with a new CKCBL, so no items of the row
        // before can remain.
        ASSERT_EQ(xOpenLimitsScript(script, "limits.xrs", "xGameReadLimits:"), 1);
        long values[5] = {};
        // LIMITS is good in every row, so a failure can come only from the times read after it.
        ASSERT_EQ(xReadLimitsLongs(script, "LIMITS", values, 5, "limits.xrs", "xGameReadLimits:"), 1);
        EXPECT_EQ(values[4], 5);
        long times[3] = {};
        long timeOut = 7;
        const long read = xReadLimitsTimeList(script, "limits.xrs", "xGameReadLimits:", times, 3, &timeOut);
        if (test.error) {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(CurrentError(), test.error);
            continue;
        }
        ASSERT_EQ(read, 1) << CurrentError();
        EXPECT_EQ(times[2], 45);
        EXPECT_EQ(timeOut, test.timeOut);
    }
}

// The install builder delivers every script packed: a limits script as the
// builder packs it reads as its text does.
TEST_F(xLimitsScriptTest, AScriptAsTheInstallBuilderPacksItReads)
{
    {
        std::ofstream file("plain.xrs");
        file << "; script\n{ = Data\n    BETLIMITS = 5, 100, 10, 200\n    TIMELIMITS = 20, 40\n}\n";
    }
    // The target comes first and the source second: packed.xrs is made from plain.xrs.
    ASSERT_EQ(LoadResFile("packed.xrs", "plain.xrs"), 1) << CurrentError();
    {
        std::ifstream packed("packed.xrs", std::ios::binary);
        char mark[4] = {};
        packed.read(mark, 4);
        // Makes sure the file really is in packed form; were it plain text, the reads below would
        // pass without testing unpacking.
        ASSERT_EQ(std::string(mark, 4), "PRES") << "the builder packs scripts";
    }
    CKCBL script;
    ASSERT_EQ(xOpenLimitsScript(script, "packed.xrs", "xGameReadLimits:"), 1) << CurrentError();
    long bet[4] = {};
    ASSERT_EQ(xReadLimitsLongs(script, "BETLIMITS", bet, 4, "packed.xrs", "xGameReadLimits:"), 1) << CurrentError();
    EXPECT_EQ(bet[3], 200);
    long times[2] = {};
    // A null time-out is accepted, for a caller that does not want the value. The bet values are
    // passed in because their pairs are checked here as well.
    ASSERT_EQ(xReadLimitsTimes(script, "packed.xrs", "xGameReadLimits:", bet, 4, times, nullptr), 1) << CurrentError();
    EXPECT_EQ(times[1], 40);
}
