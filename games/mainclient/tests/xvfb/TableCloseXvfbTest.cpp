// A blackjack table of the real program closed from outside: the window
// closed by the window manager, or a terminate signal. No one can answer the
// casino's quit question then: the table is left and the program ends.
#include <signal.h>

#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class TableCloseXvfbTest : public CasinoXvfbTest {
protected:
    // From the lobby through blackjack's join table onto its first table.
    void ToABlackjackTable(std::vector<uint8_t>& window)
    {
        std::string reason;
        ASSERT_NO_FATAL_FAILURE(ToTheLobby(window));
        Click(126, 210);
        ASSERT_TRUE(WaitForWindow(kDigitX, kDigitY, 200, 154, 60, window, reason)) << reason;
        Click(60, 215);
        ASSERT_TRUE(WaitForWindow(kOptionsX, kOptionsY, 104, 52, 24, window, reason)) << reason;
        ASSERT_EQ(Tool({ "key", "Return" }), 0);
        ASSERT_TRUE(WaitForWindow(kFeltX, kFeltY, 19, 106, 59, window, reason)) << reason;
        ASSERT_TRUE(WaitForWindow(kLeaveX, kLeaveY, 104, 52, 24, window, reason)) << reason;
    }

    // The room digit's gold plate of the join table; the "Open the table"
    // button of the blackjack options window; the "Leave table" button and
    // the felt of the blackjack table.
    static constexpr long kDigitX = 400, kDigitY = 20;
    static constexpr long kOptionsX = 268, kOptionsY = 469;
    static constexpr long kLeaveX = 20, kLeaveY = 17;
    static constexpr long kFeltX = 400, kFeltY = 100;
};

TEST_F(TableCloseXvfbTest, AWindowClosedAtATableEndsTheCasino)
{
    Start();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(ToABlackjackTable(window));
    ASSERT_EQ(Tool({ "search", "--name", "^Casino$", "windowclose" }), 0);
    EXPECT_EQ(WaitForEnd(5000), 0) << "no one can answer the quit question";
}

TEST_F(TableCloseXvfbTest, ATerminateSignalAtATableEndsTheCasino)
{
    Start();
    std::vector<uint8_t> window;
    ASSERT_NO_FATAL_FAILURE(ToABlackjackTable(window));
    ASSERT_EQ(kill(m_pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(5000), 0) << "no one can answer the quit question";
}

}
