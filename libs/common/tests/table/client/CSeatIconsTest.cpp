// The seats' player icons over a small window of the controls of three
// seats, against the test game's client table: who shows, which picture of
// the strip, whose cash, the thinking bubble, a table taken down, and the
// faults of set-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/table/CPlayerConnection.h"
#include "common/table/client/CSeatIcons.h"
#include "common/testing/CTestGame.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kIconW = 5;
constexpr long kIconH = 4;
constexpr unsigned long kOwnId = 7;
constexpr unsigned long kOtherId = 9;
constexpr const char* kStrip = "pics/seaticons.bmp";
// The controls' first ids; a seat's is its first id plus the seat.
const TSeatIconControls kIds { 10, 20, 30, 40, 50, 60 };

// The window of the seats 0 .. seats - 1.
std::string SeatScript(long seats)
{
    std::string text = "; script\n{ = Defines\n    IDW_SEATS = 1\n";
    for (long seat = 0; seat < seats; ++seat)
        for (long first : { kIds.bubble, kIds.icon, kIds.frame, kIds.name, kIds.cash, kIds.join })
            text += "    IDC_" + std::to_string(first + seat) + " = " + std::to_string(first + seat) + "\n";
    text += "}\n{ = Colors\n    K = \"1 1 1 0\", \"2 2 2 0\", \"3 3 3 0\", \"4 4 4 0\", "
            "\"5 5 5 0\", \"6 6 6 0\", \"7 7 7 0\", \"8 8 8 0\"\n}\n"
            "{ = Window, IDW_SEATS\n    Create = \"Seats\", 0, 0, 300, 200, 0\n";
    for (long seat = 0; seat < seats; ++seat)
        for (long first : { kIds.bubble, kIds.icon, kIds.frame, kIds.name, kIds.cash, kIds.join })
            text += "    CreateStatic = IDC_" + std::to_string(first + seat) + ", \"\", " + std::to_string(20 * seat)
                + ", " + std::to_string(first) + ", " + std::to_string(kIconW) + ", " + std::to_string(kIconH)
                + ", CNTRL_TRANSPARENT\n";
    return text + "}\n";
}

// Four columns and three rows of icons, each one colour: column c, row r is
// (64 c, 64 r, 128), a colour every screen depth keeps.
bool WriteStrip()
{
    CBitmap strip;
    if (!strip.CreateRGB((kIconW + 1) * 4 + 1, (kIconH + 1) * 3 + 1, 24, 8, 8, 8, 16, 8, 0, 0))
        return false;
    const TRGBA white(255, 255, 255);
    strip.Fill(&white);
    for (long row = 0; row < 3; ++row)
        for (long column = 0; column < 4; ++column)
            for (long y = 0; y < kIconH; ++y)
                for (long x = 0; x < kIconW; ++x) {
                    const TRGBA p(static_cast<uint8_t>(64 * column), static_cast<uint8_t>(64 * row), 128);
                    strip.PutPixel((kIconW + 1) * column + 1 + x, (kIconH + 1) * row + 1 + y, &p);
                }
    return strip.Save(kStrip, nullptr, nullptr, nullptr, 0) != 0;
}

TSeatIconStrip Strip(bool showThinking)
{
    TSeatIconStrip strip;
    strip.file = kStrip;
    strip.width = kIconW;
    strip.height = kIconH;
    strip.male = 2;
    strip.female = 1;
    strip.other = 2;
    strip.showOtherCash = false;
    strip.showThinking = showThinking;
    return strip;
}

class CSeatIconsTest : public CGuiScriptTest {
protected:
    void SetUp() override
    {
        CGuiScriptTest::SetUp();
        ASSERT_TRUE(WriteStrip());
        ASSERT_EQ(Build(kTestGameSeats), 1) << Error();
        // The seat records are all the icons read of the table: they are
        // made before the client's own start-up, which has no links here.
        m_table.InitTable(1, 0, 0, 0, 0);
        ASSERT_NE(m_table.playerConnection, nullptr);
        m_table.playerId = kOwnId;
    }
    void TearDown() override
    {
        m_icons.Exit();
        m_table.ExitTable();
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog.reset();
        m_script.reset();
        CGuiScriptTest::TearDown();
    }
    long Build(long seats)
    {
        // The icons reach into the window: they go before it.
        m_icons.Exit();
        if (m_dialog)
            m_dialog->Destroy();
        WriteTestText("xrs/seats.xrs", SeatScript(seats));
        m_script = std::make_unique<CResData>();
        if (!m_script->Load("xrs/seats.xrs"))
            return 0;
        m_dialog = std::make_unique<CDialog>();
        return m_dialog->Create(m_script.get(), 1, Callback, 0, nullptr);
    }
    // Ann (the player) at seat 0, Bob at seat 1, seat 2 free.
    void SeatTwoPlayers(long annNumber, long bobNumber)
    {
        ASSERT_EQ(m_table.AllocateSlot(0, kOwnId), 1) << Error();
        ASSERT_EQ(m_table.AllocateSlot(1, kOtherId), 1) << Error();
        m_table.iconFlags = { 0, 1, 0 };
        m_table.picIndexes = { annNumber, bobNumber, 0 };
    }
    long State(long first, long seat) { return m_dialog->GetCtrl(first + seat)->GetState(); }
    bool Shown(long first, long seat) { return State(first, seat) != XGUI_HIDDEN; }
    // The strip's cell the seat's icon shows, as column and row.
    std::pair<long, long> Cell(long seat)
    {
        CBitmap* picture = m_dialog->GetCtrl(kIds.icon + seat)->GetLook().bitmaps[0];
        if (!picture)
            return { -1, -1 };
        TRGBA c {};
        picture->GetPixel(2, 2, &c);
        return { c.r / 64, c.g / 64 };
    }

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_dialog;
    CTestGameClient m_table;
    CSeatIcons m_icons;
};

TEST_F(CSeatIconsTest, EachSeatShowsItsPlayersIconAndOnlyTheOwnCash)
{
    struct TCase {
        long annNumber;
        long bobNumber;
        std::pair<long, long> annCell;
        std::pair<long, long> bobCell;
    };
    // Two icons of group 0, one of group 1, two shared in row 2 after each
    // group's own; numbers beyond a group's count wrap round.
    const TCase cases[] = {
        { 0, 0, { 0, 0 }, { 0, 1 } },
        { 3, 2, { 1, 2 }, { 1, 2 } },
        { 5, 4, { 1, 0 }, { 0, 2 } },
        { -1, -2, { 1, 2 }, { 0, 2 } },
    };
    ASSERT_EQ(m_icons.Init(m_dialog.get(), kTestGameSeats, kIds, Strip(false)), 1) << Error();
    for (long seat = 0; seat < kTestGameSeats; ++seat)
        EXPECT_FALSE(Shown(kIds.icon, seat)) << seat;
    ASSERT_NO_FATAL_FAILURE(SeatTwoPlayers(0, 0));
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.annNumber << " " << c.bobNumber);
        m_table.picIndexes = { c.annNumber, c.bobNumber, 0 };
        m_icons.Update(m_table);
        EXPECT_TRUE(Shown(kIds.icon, 0));
        EXPECT_TRUE(Shown(kIds.icon, 1));
        EXPECT_FALSE(Shown(kIds.icon, 2));
        EXPECT_EQ(Cell(0), c.annCell);
        EXPECT_EQ(Cell(1), c.bobCell);
        // The other players' cash stays hidden at this table.
        EXPECT_TRUE(Shown(kIds.cash, 0));
        EXPECT_FALSE(Shown(kIds.cash, 1));
    }
    // Bob leaves: his seat's icon goes.
    ASSERT_EQ(m_table.DeallocateSlot(1), 1);
    m_icons.Update(m_table);
    EXPECT_TRUE(Shown(kIds.icon, 0));
    EXPECT_FALSE(Shown(kIds.icon, 1));
}

TEST_F(CSeatIconsTest, TheBubbleFollowsTheThinkingFlagsOnlyWhereAsked)
{
    for (bool showThinking : { true, false }) {
        SCOPED_TRACE(showThinking);
        ASSERT_EQ(m_icons.Init(m_dialog.get(), kTestGameSeats, kIds, Strip(showThinking)), 1) << Error();
        if (!m_table.playerConnection[0]->playerId) {
            ASSERT_NO_FATAL_FAILURE(SeatTwoPlayers(0, 0));
        }
        // A free seat's flag shows nothing.
        m_table.thinkFlags = { 0, 1, 1 };
        m_icons.Update(m_table);
        EXPECT_FALSE(Shown(kIds.bubble, 0));
        EXPECT_EQ(Shown(kIds.bubble, 1), showThinking);
        EXPECT_FALSE(Shown(kIds.bubble, 2));
        m_table.thinkFlags = { 1, 0, 0 };
        m_icons.Update(m_table);
        EXPECT_EQ(Shown(kIds.bubble, 0), showThinking);
        EXPECT_FALSE(Shown(kIds.bubble, 1));
    }
}

TEST_F(CSeatIconsTest, ATableTakenDownShowsEverySeatFree)
{
    ASSERT_EQ(m_icons.Init(m_dialog.get(), kTestGameSeats, kIds, Strip(true)), 1) << Error();
    ASSERT_NO_FATAL_FAILURE(SeatTwoPlayers(0, 0));
    m_table.thinkFlags = { 1, 1, 0 };
    m_icons.Update(m_table);
    ASSERT_TRUE(Shown(kIds.icon, 0));
    ASSERT_TRUE(Shown(kIds.bubble, 1));
    // The seat records go first when a table is taken down; the window may
    // still draw a frame after that.
    m_table.ExitTable();
    ASSERT_EQ(m_table.playerConnection, nullptr);
    m_icons.Update(m_table);
    for (long seat = 0; seat < kTestGameSeats; ++seat) {
        EXPECT_FALSE(Shown(kIds.icon, seat)) << seat;
        EXPECT_FALSE(Shown(kIds.bubble, seat)) << seat;
    }
}

TEST_F(CSeatIconsTest, ASetUpFaultTellsTheStripFromASeatsControls)
{
    struct TCase {
        const char* name;
        const char* file;
        long windowSeats; // seats whose controls the window holds
        long failedSeat;
    };
    WriteTestText("pics/broken.bmp", "not a picture");
    const TCase cases[] = {
        { "no strip named", nullptr, kTestGameSeats, -1 },
        { "a strip that is no picture", "pics/broken.bmp", kTestGameSeats, -1 },
        { "a strip that is not there", "pics/none.bmp", kTestGameSeats, -1 },
        { "seat 2 without controls", kStrip, 2, 2 },
        { "no seat with controls", kStrip, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Build(c.windowSeats), 1) << Error();
        TSeatIconStrip strip = Strip(false);
        strip.file = c.file;
        EXPECT_EQ(m_icons.Init(m_dialog.get(), kTestGameSeats, kIds, strip), 0);
        EXPECT_EQ(m_icons.FailedSeat(), c.failedSeat);
        // A good set-up afterwards clears the fault.
        ASSERT_EQ(Build(kTestGameSeats), 1) << Error();
        ASSERT_EQ(m_icons.Init(m_dialog.get(), kTestGameSeats, kIds, Strip(false)), 1) << Error();
        EXPECT_EQ(m_icons.FailedSeat(), -1);
    }
}

} // namespace
