/*
 * Checks how a player's seat picks an icon out of a sheet of pictures and how its controls change
 * state. The fixture paints a sheet whose pixel colours encode their own column, row and position,
 * hands it to the player object with six controls, and the tests then read back the cut bitmap,
 * the control states or the last error text. Googletest builds a new fixture for each test, so
 * state set in one does not reach the next. The icon tests depend on the setup order: controls
 * first, then the sheet, then a choice of icon.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/table/panel/CPlayerIcon.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CStatic.h"
#include "corekit/testing/ScreenTestSupport.h"

namespace {

constexpr long kIconW = 5;
constexpr long kIconH = 4;

// A sheet of 4 columns and 3 rows of 5 x 4 icons with a one-pixel border:
// pixel (x, y) of icon (column c, row r) is (40 c + x, 40 r + y, 100 + 10
// ((x + y) % 2)); the border is white.
std::unique_ptr<CBitmap> MakeSheet()
{
    auto sheet = std::make_unique<CBitmap>();
    // One border pixel precedes each cell and one closes the sheet, which gives 6 * 4 + 1 = 25 by
    // 5 * 3 + 1 = 16 pixels.
    sheet->CreateRGB((kIconW + 1) * 4 + 1, (kIconH + 1) * 3 + 1, 24, 8, 8, 8, 16, 8, 0, 0);
    const TRGBA white(255, 255, 255);
    // Icon pixels never have a blue above 110, so a cut that is off by one and takes in the border
    // shows up as 255.
    sheet->Fill(&white);
    for (long r = 0; r < 3; ++r)
        for (long c = 0; c < 4; ++c)
            for (long y = 0; y < kIconH; ++y)
                for (long x = 0; x < kIconW; ++x) {
                    // The largest values are 40 * 3 + 4 = 124 for red and 40 * 2 + 3 = 83 for
                    // green, so the casts to a byte lose nothing.
                    const TRGBA p(static_cast<uint8_t>(40 * c + x), static_cast<uint8_t>(40 * r + y),
                                  static_cast<uint8_t>(100 + 10 * ((x + y) % 2)));
                    // The cell origins come from the class's own helpers, so the painted icons lie
                    // where SetIcon looks for them.
                    sheet->PutPixel(CPlayerIcon::CellX(kIconW, c) + x, CPlayerIcon::CellY(kIconH, r) + y, &p);
                }
    return sheet;
}

// The sheet and the controls are declared before m_player and so are destroyed after it. Keep that
// order, because the player works on these controls through the pointers given to Init.
class CPlayerIconTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(100, 100, 24);
        m_sheet = MakeSheet();
        for (auto* c : { &m_bubble, &m_icon, &m_frame, &m_name, &m_marker, &m_join })
            c->Create(m_empty, 0, 0, kIconW, kIconH, 0);
        m_player.Init(&m_bubble, &m_icon, &m_frame, &m_name, &m_marker, &m_join, 1);
        // Group 0 gets two icons and group 1 three, the counts the expected rows and columns below
        // are built on. A fatal failure here keeps the test body from running.
        ASSERT_EQ(m_player.InitIconBitmap(m_sheet.get(), kIconW, kIconH, 2, 3, 0, 0), 1);
    }
    // Needs a successful SetIcon first, since the player has no icon bitmap after a refused one.
    TRGBA Pixel(long x, long y)
    {
        TRGBA c {};
        m_player.GetIconBitmap()->GetPixel(x, y, &c);
        return c;
    }

    char m_empty[1] = { 0 };
    std::unique_ptr<CBitmap> m_sheet;
    CStatic m_bubble, m_icon, m_frame, m_name, m_marker, m_join;
    CPlayerIcon m_player;
};

TEST_F(CPlayerIconTest, IconsAreCutFromTheirCellPixelByPixel)
{
    struct TCase {
        long kind;
        long number;
        long row;
        long column;
    };
    // A number past its group's count goes to row 2, at the column left after subtracting that
    // count: number 3 of group 0 gives 3 - 2 = 1, number 3 of group 1 gives 3 - 3 = 0.
    const TCase cases[] = {
        { 0, 0, 0, 0 },
        { 0, 1, 0, 1 },
        { 1, 2, 1, 2 },
        { 0, 2, 2, 0 }, // beyond group 0's two icons
        { 0, 3, 2, 1 },
        { 1, 3, 2, 0 }, // beyond group 1's three icons
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(m_player.SetIcon(c.kind, c.number, 0), 1) << CurrentError();
        EXPECT_EQ(m_player.GetIconRow(), c.row);
        EXPECT_EQ(m_player.GetIconColumn(), c.column);
        for (long y = 0; y < kIconH; ++y)
            for (long x = 0; x < kIconW; ++x) {
                const TRGBA p = Pixel(x, y);
                EXPECT_EQ(p.r, 40 * c.column + x) << c.kind << "/" << c.number << " at " << x << "," << y;
                EXPECT_EQ(p.g, 40 * c.row + y) << c.kind << "/" << c.number << " at " << x << "," << y;
                EXPECT_EQ(p.b, 100 + 10 * ((x + y) % 2));
            }
    }
}

TEST_F(CPlayerIconTest, ANumberBeyondTheGroupMovesToRowTwo)
{
    // A second call replaces the group sizes from the setup. With ten icons in group 0, number 12
    // lands in column 12 - 10 = 2.
    ASSERT_EQ(m_player.InitIconBitmap(m_sheet.get(), kIconW, kIconH, 10, 3, 0, 0), 1);
    ASSERT_EQ(m_player.SetIcon(0, 12, 0), 1);
    EXPECT_EQ(m_player.GetIconRow(), 2);
    EXPECT_EQ(m_player.GetIconColumn(), 2);
}

TEST_F(CPlayerIconTest, AServersIconNumberWrapsIntoItsKindsIcons)
{
    struct TCase {
        long kind;
        long number;
        long wrapped;
    };
    // Four icons of group 0, three of group 1, two shared.
    const TCase cases[] = {
        { 0, 3, 3 },
        { 0, 5, 5 }, // a shared icon after group 0's own
        { 0, 6, 0 },
        { 0, -1, 5 },
        { 1, 4, 4 },
        { 1, 5, 0 },
        { 1 | CPlayerIcon::kCheckered, 7, 2 }, // the checker mark is no group
        { 2, 3, 1 },
        { 2, -3, 1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CPlayerIcon::WrapNumber(c.kind, c.number, 4, 3, 2), c.wrapped) << c.kind << " " << c.number;
    // No icons at all: the first.
    EXPECT_EQ(CPlayerIcon::WrapNumber(2, 9, 4, 3, 0), 0);
}

TEST_F(CPlayerIconTest, ACellOutsideTheSheetIsRefusedAndLeavesTheIconEmpty)
{
    // Group 0 holds 2 icons, group 1 holds 3; row 2 takes the rest. The sheet
    // has 4 columns and 3 rows.
    struct TCase {
        long kind;
        long number;
        long fits;
    };
    // Row 2 ends at column 3, so number 5 of group 0 fits (5 - 2 = 3) and 6 does not; for group 1,
    // 7 - 3 = 4 is already outside. Kind 3 would need a fourth row.
    const TCase cases[] = {
        { 0, 1, 1 }, { 0, 5, 1 }, { 0, 6, 0 }, { 1, 2, 1 }, { 1, 7, 0 }, { 2, 3, 1 }, { 2, 4, 0 }, { 3, 0, 0 },
        { 0, 1L << 60, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.number);
        // Puts a picture in the seat before each case, so that the null check further down proves
        // the refusal removed it.
        ASSERT_EQ(m_player.SetIcon(0, 0, 0), 1);
        EXPECT_EQ(m_player.SetIcon(c.kind, c.number, 0), c.fits);
        if (c.fits) {
            EXPECT_NE(m_player.GetIconBitmap(), nullptr);
            continue;
        }
        EXPECT_NE(CurrentError().find("is not in the icon pictures"), std::string::npos) << CurrentError();
        // The last player's picture does not stay in the seat.
        EXPECT_EQ(m_player.GetIconBitmap(), nullptr);
    }
    // An icon control wider than the sheet's cells reaches past the last
    // column.
    m_icon.SetSize(kIconW + 2, kIconH);
    EXPECT_EQ(m_player.SetIcon(0, 0, 0), 1);
    EXPECT_EQ(m_player.SetIcon(2, 3, 0), 0);
}

TEST_F(CPlayerIconTest, ACheckeredIconTakesItsCornerColourOnOddPixelsAndHidesTheMarker)
{
    ASSERT_EQ(m_player.SetIcon(1 | CPlayerIcon::kCheckered, 1, 0), 1);
    EXPECT_EQ(m_player.IsCheckered(), 1);
    EXPECT_EQ(m_marker.GetState(), XGUI_HIDDEN);
    // The top left pixel of row 1, column 1. Odd pixels have blue 110 on the sheet, so reading 100
    // there shows they were replaced.
    const TRGBA corner(40, 40, 100);
    for (long y = 0; y < kIconH; ++y)
        for (long x = 0; x < kIconW; ++x) {
            const TRGBA p = Pixel(x, y);
            if ((x + y) % 2) {
                EXPECT_EQ(p.r, corner.r) << x << "," << y;
                EXPECT_EQ(p.g, corner.g) << x << "," << y;
                EXPECT_EQ(p.b, corner.b) << x << "," << y;
            } else {
                EXPECT_EQ(p.r, 40 + x) << x << "," << y;
                EXPECT_EQ(p.g, 40 + y) << x << "," << y;
            }
        }
}

TEST_F(CPlayerIconTest, PlayModeShowsOrHidesTheSeat)
{
    ASSERT_EQ(m_player.SetPlayMode(1), 1);
    EXPECT_EQ(m_marker.GetState(), XGUI_RELEASED);
    EXPECT_EQ(m_icon.GetState(), XGUI_RELEASED);
    ASSERT_EQ(m_player.SetPlayMode(0), 1);
    for (auto* c : { &m_marker, &m_icon, &m_frame, &m_name })
        EXPECT_EQ(c->GetState(), XGUI_HIDDEN);
    // A negative mode is accepted and leaves the icon hidden, as 0 does.
    ASSERT_EQ(m_player.SetPlayMode(-1), 1);
    EXPECT_EQ(m_icon.GetState(), XGUI_HIDDEN);
}

TEST_F(CPlayerIconTest, JoinButtonAndBubble)
{
    ASSERT_EQ(m_player.HideJoinButton(), 1);
    // Hiding the join button disables the control, unlike the bubble, which goes to the hidden
    // state.
    EXPECT_EQ(m_join.GetState(), XGUI_DISABLED);
    ASSERT_EQ(m_player.ShowJoinButton(1), 1);
    EXPECT_EQ(m_join.GetState(), XGUI_RELEASED);
    ASSERT_EQ(m_player.SetBubble(0), 1);
    EXPECT_EQ(m_bubble.GetState(), XGUI_HIDDEN);
    ASSERT_EQ(m_player.SetBubble(1), 1);
    EXPECT_EQ(m_bubble.GetState(), XGUI_RELEASED);
}

TEST_F(CPlayerIconTest, MissingPartsAreReported)
{
    // The error text is compared in full and straight after each call, because the next failure
    // replaces it. Changing a message in the class means changing it here.
    CPlayerIcon empty;
    EXPECT_EQ(empty.SetIcon(0, 0, 0), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::SetIcon: No icon control.");
    EXPECT_EQ(empty.InitIconBitmap(nullptr, 5, 4, 1, 1, 0, 0), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::InitIconBitmap: Missing icon bitmap.");
    EXPECT_EQ(empty.SetBubble(1), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::SetBubble: No control assigned.");
    EXPECT_EQ(empty.SetPlayMode(1), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::SetPlayMode: Missing ctrl.");
    EXPECT_EQ(empty.ShowJoinButton(1), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::ShowJoinButton: No ctl.");
    EXPECT_EQ(empty.HideJoinButton(), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::HideJoinButton: No ctl.");
    CPlayerIcon noSheet;
    // With only the icon control set, SetIcon gets past its control check and reports the absent
    // pictures instead.
    noSheet.Init(nullptr, &m_icon, nullptr, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(noSheet.SetIcon(0, 0, 0), 0);
    EXPECT_EQ(CurrentError(), "CPlayerIcon::SetIcon: No icon pictures.");
}

TEST_F(CPlayerIconTest, AServersNameIsCutToTheNameField)
{
    // Eight characters hold seven letters and the terminating zero, so the eleven-letter name is
    // cut after the seventh.
    m_name.AllocBuffer(8);
    ASSERT_EQ(m_player.SetName("Bartholomew"), 1);
    EXPECT_STREQ(m_name.GetText(), "Barthol");
}

} // namespace
