// The keno room's digit panels with their staged fonts: the texts of the
// room's script print in the panels' boxes by their alignment, glyph for
// glyph from the font's picture; a new text or a clear leaves the
// background as it was; a text too big for its box stays inside it; and a
// panel whose data is missing or does not fit its picture is refused with
// its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CKenoClientView.h"
#include "CKenoDisplayPanel.h"
#include "common/testing/CurrentError.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CBMPPic.h"

namespace {

constexpr long kWidth = 800;
constexpr long kHeight = 600;
constexpr long kCell = 8; // the panels' digit cells
constexpr long kSpacing = 1;

class CKenoDisplayPanelTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        m_bmp = std::make_unique<CBMPPic>();
        // The scripts name their pictures from the working folder.
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(CASINO_STAGE_DIR);
        ASSERT_EQ(m_script.Load("xrs/qk_main.xrs"), 1) << CurrentError();
        ASSERT_EQ(m_digits.Load("pics/keno/digits.bmp", 0), 1);
        ASSERT_EQ(m_target.CreateRGB(kWidth, kHeight, 24, 8, 8, 8, 16, 8, 0, 0), 1);
        // A pattern no two neighbouring pixels share, so that any pixel
        // moved or overwritten shows.
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                const TRGBA c(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3 + x / 5), 99, 0);
                m_target.PutPixel(x, y, &c);
            }
        m_before = Pixels();
    }
    void TearDown() override
    {
        m_target.Free();
        m_digits.Free();
        m_script.Free();
        m_bmp.reset();
        std::filesystem::current_path(m_cwd);
        CGlobalsTest::TearDown();
    }
    std::vector<TRGBA> Pixels()
    {
        std::vector<TRGBA> out(static_cast<size_t>(kWidth * kHeight), TRGBA(0, 0, 0, 0));
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x)
                m_target.GetPixel(x, y, &out[static_cast<size_t>(y * kWidth + x)]);
        return out;
    }
    // Whether the glyph of digit d (0 to 9, 10 the point) lies on the
    // target at x, y.
    bool GlyphAt(long d, long x, long y)
    {
        for (long gy = 0; gy < 12; ++gy)
            for (long gx = 0; gx < kCell; ++gx) {
                TRGBA a(0, 0, 0, 0);
                TRGBA b(0, 0, 0, 0);
                m_digits.GetPixel(d * kCell + gx, gy, &a);
                m_target.GetPixel(x + gx, y + gy, &b);
                if (a.r != b.r || a.g != b.g || a.b != b.b)
                    return false;
            }
        return true;
    }
    // The pixels outside the box that differ from before.
    long ChangedOutside(const CKenoDisplayPanel& panel)
    {
        const std::vector<TRGBA> now = Pixels();
        long changed = 0;
        for (long y = 0; y < kHeight; ++y)
            for (long x = 0; x < kWidth; ++x) {
                const bool inside = x >= panel.X() && x < panel.X() + panel.Width() && y >= panel.Y()
                    && y < panel.Y() + panel.Height();
                const size_t at = static_cast<size_t>(y * kWidth + x);
                changed += !inside && now[at] != m_before[at];
            }
        return changed;
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::filesystem::path m_cwd;
    CResData m_script;
    CBitmap m_digits;
    CBitmap m_target;
    std::vector<TRGBA> m_before;
};

} // namespace

TEST_F(CKenoDisplayPanelTest, TheRoomsPanelsLieInsideTheRoomAndApartFromEachOther)
{
    CKenoDisplayPanel panels[kQkPanels + 2];
    for (long k = 0; k < kQkPanels; ++k)
        ASSERT_EQ(panels[k].Create(&m_script, 10816 + k, "PANELDIGITS", &m_target), 1) << k << CurrentError();
    for (long side = 0; side < 2; ++side)
        ASSERT_EQ(panels[kQkPanels + side].Create(&m_script, 10840 + side, "ROUNDDIGITS", &m_target), 1)
            << side << CurrentError();
    for (long a = 0; a < kQkPanels + 2; ++a) {
        // A pay column holds ten lines of the panels' digits.
        if (a == kQkPanelPayHits || a == kQkPanelPayout || a == kQkPanelRounds || a == kQkPanelHits) {
            EXPECT_GE(panels[a].Height(), 10 * (12 + kSpacing) - kSpacing) << a;
        }
        for (long b = a + 1; b < kQkPanels + 2; ++b) {
            const bool apart = panels[a].X() + panels[a].Width() <= panels[b].X()
                || panels[b].X() + panels[b].Width() <= panels[a].X()
                || panels[a].Y() + panels[a].Height() <= panels[b].Y()
                || panels[b].Y() + panels[b].Height() <= panels[a].Y();
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
}

TEST_F(CKenoDisplayPanelTest, PrintsLinesRightAlignedGlyphForGlyph)
{
    CKenoDisplayPanel payout;
    ASSERT_EQ(payout.Create(&m_script, 10816 + kQkPanelPayout, "PANELDIGITS", &m_target), 1) << CurrentError();
    EXPECT_FALSE(payout.HasChanged());
    payout.Print("800.00\n20.00\n2.00");
    EXPECT_TRUE(payout.TakeChanged());
    // Each line ends at the box's right edge, one line under the other.
    const char* lines[] = { "800.00", "20.00", "2.00" };
    for (long line = 0; line < 3; ++line) {
        const std::string text = lines[line];
        const long width = static_cast<long>(text.size()) * (kCell + kSpacing) - kSpacing;
        long x = payout.X() + payout.Width() - width;
        const long y = payout.Y() + line * (12 + kSpacing);
        for (char c : text) {
            EXPECT_TRUE(GlyphAt(c == '.' ? 10 : c - '0', x, y)) << text << " at " << x;
            x += kCell + kSpacing;
        }
    }
    EXPECT_EQ(ChangedOutside(payout), 0);
    // The same text again draws nothing.
    payout.Print("800.00\n20.00\n2.00");
    EXPECT_FALSE(payout.HasChanged());
}

TEST_F(CKenoDisplayPanelTest, ANewTextOrAClearLeavesNothingOfTheOldOne)
{
    CKenoDisplayPanel bet;
    ASSERT_EQ(bet.Create(&m_script, 10816 + kQkPanelBet, "PANELDIGITS", &m_target), 1) << CurrentError();
    bet.Print("123456.78");
    bet.Print("1.00");
    CKenoDisplayPanel fresh;
    CBitmap copy;
    // The short text on the untouched background.
    ASSERT_EQ(copy.CreateRGB(kWidth, kHeight, 24, 8, 8, 8, 16, 8, 0, 0), 1);
    for (long y = 0; y < kHeight; ++y)
        for (long x = 0; x < kWidth; ++x) {
            const TRGBA& c = m_before[static_cast<size_t>(y * kWidth + x)];
            copy.PutPixel(x, y, &c);
        }
    ASSERT_EQ(fresh.Create(&m_script, 10816 + kQkPanelBet, "PANELDIGITS", &copy), 1) << CurrentError();
    fresh.Print("1.00");
    for (long y = bet.Y(); y < bet.Y() + bet.Height(); ++y)
        for (long x = bet.X(); x < bet.X() + bet.Width(); ++x) {
            TRGBA a(0, 0, 0, 0);
            TRGBA b(0, 0, 0, 0);
            m_target.GetPixel(x, y, &a);
            copy.GetPixel(x, y, &b);
            ASSERT_EQ(a, b) << x << ", " << y;
        }
    // Cleared, and printed empty, the box is its background again.
    bet.Clear();
    EXPECT_TRUE(bet.TakeChanged());
    EXPECT_EQ(Pixels(), m_before);
    bet.Print("7");
    bet.Print("");
    EXPECT_EQ(Pixels(), m_before);
    EXPECT_EQ(bet.Text(), "");
}

TEST_F(CKenoDisplayPanelTest, ATextTooBigForItsBoxStaysInIt)
{
    CKenoDisplayPanel rounds;
    ASSERT_EQ(rounds.Create(&m_script, 10816 + kQkPanelRounds, "PANELDIGITS", &m_target), 1) << CurrentError();
    std::string text;
    for (long line = 0; line < 30; ++line)
        text += "12345678901234567890\n";
    rounds.Print(text);
    EXPECT_EQ(ChangedOutside(rounds), 0);
    // Centred, the same.
    CKenoDisplayPanel round;
    ASSERT_EQ(round.Create(&m_script, 10840, "ROUNDDIGITS", &m_target), 1) << CurrentError();
    round.Print("1234567890-1234567890");
    long outside = 0;
    const std::vector<TRGBA> now = Pixels();
    for (long y = 0; y < kHeight; ++y)
        for (long x = 0; x < kWidth; ++x) {
            const auto in = [&](const CKenoDisplayPanel& p) {
                return x >= p.X() && x < p.X() + p.Width() && y >= p.Y() && y < p.Y() + p.Height();
            };
            const size_t at = static_cast<size_t>(y * kWidth + x);
            outside += !in(rounds) && !in(round) && now[at] != m_before[at];
        }
    EXPECT_EQ(outside, 0);
}

TEST_F(CKenoDisplayPanelTest, RefusesMissingOrMisfittingData)
{
    struct Case {
        const char* what;
        const char* data; // the Data chunk's panel and font items
        long stringId;
        const char* font;
        const char* error;
    };
    const std::string font = R"(    DIGITS = "pics/keno/digits.bmp", 2, 12, 1, "0", 0, 0, 8, "1", 8, 0, 8
)";
    const Case cases[] = {
        { "no string", "    P = 10, 10, 40, 12, 1, 1\n", 20001, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data string." },
        { "no item", "    Q = 10, 10, 40, 12, 1, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "short item", "    P = 10, 10, 40, 12, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "past the right edge", "    P = 790, 10, 40, 12, 1, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "past the bottom", "    P = 10, 590, 40, 12, 1, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "left of the picture", "    P = -1, 10, 40, 12, 1, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "empty box", "    P = 10, 10, 0, 12, 1, 1\n", 20000, "DIGITS",
            "CKenoDisplayPanel::Create: Unable to load panel data." },
        { "no font", "    P = 10, 10, 40, 12, 1, 1\n", 20000, "NODIGITS",
            "CKenoDisplayPanel::Create: Unable to create digits." },
    };
    for (const Case& c : cases) {
        std::string text = "{ = Strings\n    IDS_P = 20000, \"P\"\n}\n{ = Data\n" + std::string(c.data) + font + "}\n";
        CResData script;
        ASSERT_EQ(script.Import(text.data()), 1) << c.what << ": " << CurrentError();
        CKenoDisplayPanel panel;
        EXPECT_EQ(panel.Create(&script, c.stringId, c.font, &m_target), 0) << c.what;
        EXPECT_EQ(CurrentError(), c.error) << c.what;
        // A refused panel prints nothing.
        panel.Print("10");
        EXPECT_EQ(Pixels(), m_before) << c.what;
    }
    CKenoDisplayPanel panel;
    EXPECT_EQ(panel.Create(&m_script, 10816, "PANELDIGITS", nullptr), 0);
    EXPECT_EQ(CurrentError(), "CKenoDisplayPanel::Create: Invalid dialog pointer.");
    EXPECT_EQ(panel.Create(nullptr, 10816, "PANELDIGITS", &m_target), 0);
    EXPECT_EQ(CurrentError(), "CKenoDisplayPanel::Create: Couldn't find datachunk in res script.");
}

TEST_F(CKenoDisplayPanelTest, AMovedPanelTakesItsNewGroundAndPrintsItsTextThere)
{
    CKenoDisplayPanel bet;
    ASSERT_EQ(bet.Create(&m_script, 10816 + kQkPanelBet, "PANELDIGITS", &m_target), 1) << CurrentError();
    bet.Print("1.00");
    const long fromX = bet.X();
    const long fromY = bet.Y();
    // Out of the picture: refused, nothing moved.
    EXPECT_EQ(bet.MoveTo(kWidth - bet.Width() + 1, 0), 0);
    EXPECT_EQ(bet.MoveTo(0, -1), 0);
    EXPECT_EQ(bet.X(), fromX);
    EXPECT_EQ(bet.Y(), fromY);
    // The caller puts the old ground back, as the room does.
    bet.Clear();
    bet.Print("1.00");
    const std::vector<TRGBA> printed = Pixels();
    for (long y = fromY; y < fromY + bet.Height(); ++y)
        for (long x = fromX; x < fromX + bet.Width(); ++x)
            m_target.PutPixel(x, y, &m_before[static_cast<size_t>(y * kWidth + x)]);
    bet.TakeChanged();
    ASSERT_EQ(bet.MoveTo(fromX + 7, fromY + 3), 1);
    EXPECT_TRUE(bet.TakeChanged());
    EXPECT_EQ(bet.Text(), "1.00");
    // The text right-aligned in the new box: the old box's ink moved by the
    // same distance.
    for (long y = 0; y < bet.Height(); ++y)
        for (long x = 0; x < bet.Width(); ++x) {
            const TRGBA& was = printed[static_cast<size_t>((fromY + y) * kWidth + fromX + x)];
            const bool ink = was != m_before[static_cast<size_t>((fromY + y) * kWidth + fromX + x)];
            TRGBA now(0, 0, 0, 0);
            m_target.GetPixel(bet.X() + x, bet.Y() + y, &now);
            if (ink) {
                ASSERT_EQ(now, was) << x << ", " << y;
            }
        }
    EXPECT_EQ(ChangedOutside(bet), 0);
    // Cleared at its new place, the box is the pattern again.
    bet.Clear();
    EXPECT_EQ(Pixels(), m_before);
}
