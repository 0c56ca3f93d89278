/*
 * Checks the text an exception makes of its parts and the way Report sends it out. The fixture
 * puts a receiver into the debugger output that gathers everything in s_output, and takes it out
 * again before the globals go.
 */
#include <gtest/gtest.h>

#include <string>

#include "CException.h"
#include "corekit/testing/TestGlobals.h"
#include "xDebuggerOutput.h"

namespace {

std::string s_output;

class CExceptionTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        s_output.clear();
        // The receiver is a plain function pointer, so the lambda can capture nothing and s_output
        // has to stand at file scope.
        xSetDebuggerOutput([](const char* text) { s_output += text; });
    }
    void TearDown() override
    {
        xSetDebuggerOutput(nullptr);
        CGlobalsTest::TearDown();
    }
};

const std::string kDashes(79, '-');

TEST_F(CExceptionTest, AReportStandsBetweenTwoLinesOfDashes)
{
    CException failure("CConnection::CreateNode", "Failed to set communication node name", "CConnection.cpp", 42);
    failure.Report();
    EXPECT_EQ(s_output, kDashes + "\nException in method: CConnection::CreateNode, message: 'Failed to set communication "
                                  "node name', source: CConnection.cpp, line: 42\n" + kDashes + "\n");
}

TEST_F(CExceptionTest, MissingTextsReadUnknownAndNA)
{
    CException failure(nullptr, nullptr, nullptr, 7);
    EXPECT_STREQ(failure.GetMethod(), "Unknown");
    EXPECT_STREQ(failure.GetMessage(), "N/A");
    EXPECT_STREQ(failure.GetSourceFile(), "Unknown");
    EXPECT_STREQ(failure.Text().Get(), "Exception in method: Unknown, message: 'N/A', source: Unknown, line: 7\n");
}

TEST_F(CExceptionTest, ACopyKeepsEveryPartAndTheReportIsCut)
{
    // Far longer than a report may be: the copy must keep all 3000 characters of the message,
    // while the text built from it ends at 1023.
    const std::string message(3000, 'm');
    try {
        throw CException("xMain()", message.c_str(), "xMain.cpp", 9);
    } catch (const CException& caught) {
        CException copy(caught);
        EXPECT_EQ(std::string(copy.GetMessage()), message);
        EXPECT_EQ(copy.GetLine(), 9);
        EXPECT_EQ(copy.Text().Length(), 1023);
    }
}

} // namespace
