// The three-reel slot's table with its window (from the staged scripts, on
// an off-screen screen) as a player who watches sees another player's
// winning spin: the stake leaves the credits at once, and the win runs up
// only once the reels have stopped, while the bet stays on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/testing/TMachineWatcherHarness.h"
#include "corekit/CRect.h"
#include "corekit/base/CMemScreen.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"

namespace {

// A rectangle of the screen's lists: left, top, right, bottom (inside).
struct TArea {
    long l, t, r, b;
    bool operator==(const TArea&) const = default;
};

void PrintTo(const TArea& a, std::ostream* os)
{
    *os << "(" << a.l << "," << a.t << "," << a.r << "," << a.b << ")";
}

// An entry a merge has retired: it keeps its slot, off the screen.
constexpr TArea kRetiredArea { -100, -100, -101, -101 };

std::vector<TArea> Areas(const CRect* list, long count)
{
    std::vector<TArea> out;
    for (long i = 0; i < count; ++i)
        out.push_back({ list[i].left, list[i].top, list[i].right, list[i].bottom });
    return out;
}

class CVzClientScreenTest : public TMachineWatcherHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzClientScreenTest()
        : TMachineWatcherHarness({ "Wes", 1000, 1080007, 4000, 20 })
    {
    }
};

} // namespace

TEST_F(CVzClientScreenTest, AnotherPlayersWinRunsUpOnlyOnceHisReelsHaveStopped)
{
    // Machine 1, in the middle of the view: three coins on three stars,
    // 5000 coins won.
    ASSERT_NO_FATAL_FAILURE(WatchSpin({ 1, 0, 3, 5000, 9, 5000, { 21, 21, 21, 0 } }));
    long mostShown = 0;
    long ranUp = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (!reels->IsSpinning())
            return true;
        mostShown = std::max(mostShown, counters->GetShownCredits());
        ranUp |= counters->IsRunningUp();
        return false;
    })) << xCurrentErrorText();
    EXPECT_EQ(ranUp, 0);
    EXPECT_EQ(mostShown, 0);
    // The reels stand: the win is shown and the credits start running up;
    // the bet stays on show and is no last bet of his.
    EXPECT_EQ(counters->IsRunningUp(), 1);
    EXPECT_EQ(machine->GetBet(), 3);
    EXPECT_EQ(counters->GetBet(), 3);
    EXPECT_EQ(machine->GetLastBet(), 0);
    ASSERT_TRUE(RunUntil([&] { return counters->IsRunningUp() == 0; }));
    EXPECT_EQ(counters->GetShownCredits(), 5000);
}

// The middle machine's pay-table lamps (311 .. 320, one above the other)
// blink together, all the same way or some out as others light: the screen
// draws again and copies one rectangle for the row. A lamp put out clears its
// area once; one already out records nothing.
TEST_F(CVzClientScreenTest, LampsThatBlinkTogetherAreOneRectangleAndAClearIsMadeOnce)
{
    server.SetBetLimits(kTestCoinValues);
    server.SetCoinIndex(0);
    ASSERT_NO_FATAL_FAILURE(OpenTables());
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    CDialog* window = client->GetScreenDialog();
    ASSERT_NE(window, nullptr);
    long wx = 0, wy = 0;
    window->GetPos(wx, wy);
    constexpr long kFirst = 311;
    constexpr long kRow = 10;
    // The area a lamp's change of state records: one pixel past its size.
    const auto area = [&](long id) {
        long x = 0, y = 0, w = 0, h = 0;
        CControlBase* lamp = window->GetCtrl(id);
        if (lamp) {
            lamp->GetPos(x, y);
            lamp->GetSize(w, h);
        }
        return TArea { wx + x, wy + y, wx + x + w, wy + y + h };
    };
    TArea row = area(kFirst);
    for (long id = kFirst; id < kFirst + kRow; ++id) {
        const TArea a = area(id);
        row = { std::min(row.l, a.l), std::min(row.t, a.t), std::max(row.r, a.r), std::max(row.b, a.b) };
    }
    std::vector<TArea> rowCleared(kRow, kRetiredArea);
    rowCleared.push_back(row);
    // Lit lamps clear nothing: what is drawn again is their own areas.
    const TArea rowLit { row.l, row.t, row.r - 1, row.b - 1 };
    // Nine lamps put out while the last is lit: nine clears, then the row's.
    std::vector<TArea> mixedCleared(kRow - 1, kRetiredArea);
    mixedCleared.push_back(row);
    struct Case {
        const char* what;
        long litBefore;
        // A lamp lit the other way before the change (0: none).
        long otherBefore;
        std::function<void()> change;
        std::vector<TArea> cleared;
        std::vector<TArea> copied;
    };
    const Case cases[] = {
        { "a lit row put out", 1, 0, [&] { client->ToggleControls(kFirst, kRow); }, rowCleared, { row } },
        { "a dark row lit", 0, 0, [&] { client->ToggleControls(kFirst, kRow); }, {}, { rowLit } },
        { "nine lamps put out as the tenth is lit", 1, kFirst + kRow - 1,
            [&] { client->ToggleControls(kFirst, kRow); }, mixedCleared, { row } },
        { "one lamp put out", 1, 0, [&] { client->SetControlVisible(kFirst, 0); }, { area(kFirst) },
            { area(kFirst) } },
        { "one lamp already out", 0, 0, [&] { client->SetControlVisible(kFirst, 0); }, {}, {} },
    };
    CMemScreen& screen = *m_screen;
    for (const Case& c : cases) {
        for (long id = kFirst; id < kFirst + kRow; ++id)
            client->SetControlVisible(id, id == c.otherBefore ? 1 - c.litBefore : c.litBefore);
        screen.m_clearCount[0] = screen.m_persistentCount[0] = screen.m_shadowCount[0] = screen.m_blitCount[0] = 0;
        c.change();
        EXPECT_EQ(Areas(screen.m_clearAreas[0], screen.m_clearCount[0]), c.cleared) << c.what;
        // What the next frame copies to the window.
        screen.ClearBuffer();
        screen.Validate();
        EXPECT_EQ(Areas(screen.m_blitAreas[0], screen.m_blitCount[0]), c.copied) << c.what;
    }
}
