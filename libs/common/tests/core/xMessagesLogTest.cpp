/*
 * Writes through xMessagesLog, reads messages.log back from the working directory and takes the
 * lines apart. Each line is expected as a 16-character stamp, the module, a colon with a blank and
 * the formatted text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <cctype>
#include <sstream>
#include <string>

#include "common/core/xMessagesLog.h"
#include "corekit/testing/TestGlobals.h"

namespace {

std::string ReadLog()
{
    std::ifstream in("messages.log");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// "<8 digits> <6 digits> " at the start of the line.
bool HasStamp(const std::string& line)
{
    // The length is tested first, so the fixed indexes below, and substr(16) on a line that
    // passed, stay inside the string.
    if (line.size() < 16 || line[8] != ' ' || line[15] != ' ')
        return false;
    for (size_t i = 0; i < 15; ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(line[i])))
            return false;
    return true;
}

} // namespace

class xMessagesLogTest : public CGlobalsTest {};

TEST_F(xMessagesLogTest, AppendsStampedLines)
{
    xMessagesLog("TableId >> 77", "Name: %s Id: %lu", "qj77:playerNode", 5ul);
    xMessagesLog("", "second");
    std::istringstream log(ReadLog());
    std::string first, second, third;
    ASSERT_TRUE(std::getline(log, first));
    ASSERT_TRUE(std::getline(log, second));
    // A failing third read shows one line per call, the second appended to the first.
    EXPECT_FALSE(std::getline(log, third));
    EXPECT_TRUE(HasStamp(first)) << first;
    EXPECT_TRUE(HasStamp(second)) << second;
    EXPECT_EQ(first.substr(16), "TableId >> 77: Name: qj77:playerNode Id: 5");
    EXPECT_EQ(second.substr(16), "Unknown Module: second");
}

TEST_F(xMessagesLogTest, LongTextsAreCut)
{
    const std::string module(100, 'm');
    const std::string text(20000, 't');
    xMessagesLog(module.c_str(), "%s", text.c_str());
    const std::string log = ReadLog();
    const size_t colon = log.find(": ");
    ASSERT_NE(colon, std::string::npos);
    // The text keeps 16384 characters less the module's.
    EXPECT_EQ(log.size() - (colon + 2) - 1, 16384u - 100u);
    EXPECT_EQ(log.back(), '\n');
}
