/*
 * Loads the pictures of table views named by a script, looks up click map values under screen
 * points, and places controls in a dialog by their height on the screen. The fixture writes its
 * own table picture and 8-bit map, then imports the script and creates the dialog from it. The
 * failing views show that a load gives both pictures or neither.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/game/cardtable/xTableViews.h"
#include "common/testing/CurrentError.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/testing/CardPainter.h"

namespace {

// Two views: view 0 complete, view 1 with a map file that is not there,
// view 2 without strings.
const char* const kScript = "; script\n"
                            "{ = Defines\n    IDW_TABLE = 10\n}\n"
                            "{ = Strings\n"
                            "    T0 = 500, \"table0.bmp\"\n"
                            "    M0 = 501, \"map0.bmp\"\n"
                            "    T1 = 502, \"table0.bmp\"\n"
                            "    M1 = 503, \"nomap.bmp\"\n"
                            "}\n"
                            "{ = Window, IDW_TABLE\n    Create = \"\", 0, 0, 200, 100, 0\n}\n";

// BMP numbers are little-endian, so the low byte goes first whatever the machine's own order;
// Put32 does the same with the two halves.
void Put16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 255);
    s += static_cast<char>((v >> 8) & 255);
}

void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

// An 8-bit BMP of w x h whose pixel (x, y) holds value(x, y).
void WriteMap(const std::string& path, long w, long h, uint8_t (*value)(long x, long y))
{
    // BMP rows are padded to a multiple of four bytes: a width of 18 would take 20, the 20 used
    // here needs no padding.
    const uint32_t row = static_cast<uint32_t>((w + 3) & ~3L);
    // The pixels follow the file header of 14 bytes, the info header of 40 and 256 palette entries
    // of 4 bytes, so they start at 1078.
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::string s = "BM";
    Put32(s, offset + row * static_cast<uint32_t>(h));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(w));
    Put32(s, static_cast<uint32_t>(h));
    Put16(s, 1);
    Put16(s, 8);
    // The last six fields of the info header; the fifth is the number of colours used, and 0 is
    // valid for the others in an uncompressed bitmap.
    for (int i = 0; i < 6; ++i)
        Put32(s, i == 4 ? 256 : 0);
    // A grey palette: entry i has i in blue, green and red and 0 in the spare byte.
    for (uint32_t i = 0; i < 256; ++i)
        Put32(s, i * 0x010101u);
    // A positive height means the bottom row is stored first.
    for (long y = h - 1; y >= 0; --y) {
        for (long x = 0; x < w; ++x)
            s += static_cast<char>(value(x, y));
        s.append(row - static_cast<uint32_t>(w), '\0');
    }
    // Binary mode matters: in text mode on Windows a byte of value 10 would become two and shift
    // all that follows.
    std::ofstream(path, std::ios::binary) << s;
}

// Seat 1 on the left half, seat 2 on the right half of the lower half.
uint8_t Spots(long x, long y)
{
    return y < 10 ? 0 : x < 10 ? 1 : 2;
}

class xTableViewsTest : public CScreenTest {
protected:
    void SetUp() override
    {
        CScreenTest::SetUp();
        MakeScreen(320, 240, 24);
        m_bmp = std::make_unique<CBMPPic>();
        ASSERT_EQ(glb->winCtrl->Create(), 1);
        auto table = MakeBitmap(40, 40, TRGBA(10, 90, 40));
        ASSERT_TRUE(feltest::SaveBmp(table.get(), "table0.bmp"));
        WriteMap("map0.bmp", 20, 20, Spots);
        // Import gets a writable buffer, so the constant script is copied first.
        std::string text = kScript;
        ASSERT_EQ(m_script.Import(text.data()), 1) << CurrentError();
        ASSERT_EQ(m_dialog.Create(&m_script, 10, nullptr, 0, nullptr), 1) << CurrentError();
    }
    void TearDown() override
    {
        // The chips belong to m_chips, which is declared after the dialog and so destroyed before
        // it; the dialog must not keep pointers to them.
        for (auto& chip : m_chips)
            m_dialog.RemoveCntrl(chip.get());
        m_dialog.Destroy();
        if (glb->winCtrl)
            glb->winCtrl->RemoveAll();
        m_bmp.reset();
        CScreenTest::TearDown();
    }
    CStatic* NewChip()
    {
        // Each chip is allocated on its own, so the pointers handed out stay valid when the vector
        // grows.
        m_chips.push_back(std::make_unique<CStatic>());
        CStatic* chip = m_chips.back().get();
        chip->Create(nullptr, 0, 0, 0, 0, CNTRL_TRANSPARENT | CNTRL_BMTRANS);
        m_dialog.AddCntrl(chip);
        return chip;
    }
    // The window's controls in drawing order.
    std::vector<CControlBase*> Order()
    {
        std::vector<CControlBase*> order;
        // Walks with the dialog's own cursor, so it must not be called inside another such walk.
        for (m_dialog.CntrlFirst(); m_dialog.CntrlExists(); m_dialog.CntrlNext())
            order.push_back(m_dialog.GetCntrl());
        return order;
    }

    std::unique_ptr<CBMPPic> m_bmp;
    CResData m_script;
    CDialog m_dialog;
    std::vector<std::unique_ptr<CStatic>> m_chips;
};

TEST_F(xTableViewsTest, AViewLoadsItsPictureAndMapAndTheMapNamesTheSpotUnderAScreenPoint)
{
    TTableViewPictures view;
    // A view's strings are the base plus twice its index for the picture and the next one for the
    // map: 500 and 501 here, 502 and 503 for view 1.
    ASSERT_EQ(xLoadTableView(m_script, 500, 0, view), 1) << CurrentError();
    ASSERT_TRUE(view.table && view.clickMap);
    EXPECT_EQ(view.table->width, 40u);
    EXPECT_EQ(view.clickMap->bytesPerPixel, 1);
    // The map has half the table's size, so points are halved: (39, 19) reads map pixel (19, 9),
    // still 0, and (0, 20) reads (0, 10), seat 1. Points off the picture give -1. Negative ones
    // must be refused before halving, as -1 / 2 is 0 in C++.
    struct TCase {
        long x, y, value;
    } const cases[] = {
        { 0, 0, 0 }, { 39, 19, 0 }, { 0, 20, 1 }, { 19, 39, 1 }, { 20, 20, 2 }, { 39, 39, 2 },
        { 40, 39, -1 }, { 39, 40, -1 }, { -1, 30, -1 }, { 30, -1, -1 },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(xClickMapValue(view.clickMap.get(), c.x, c.y), c.value) << c.x << ", " << c.y;
    // A 24-bit picture is no click map.
    EXPECT_EQ(xClickMapValue(view.table.get(), 25, 25), -1);
    EXPECT_EQ(xClickMapValue(nullptr, 25, 25), -1);
    xFreeTableView(view);
    EXPECT_FALSE(view.table || view.clickMap);
}

TEST_F(xTableViewsTest, AViewThatCannotLoadHoldsNothingAndSaysWhy)
{
    TTableViewPictures view;
    ASSERT_EQ(xLoadTableView(m_script, 500, 0, view), 1) << CurrentError();
    // The view still holds the pictures of view 0 here, and view 1's table picture does exist.
    // Both must be gone after the map fails, or a caller would show a table that cannot be
    // clicked.
    EXPECT_EQ(xLoadTableView(m_script, 500, 1, view), 0);
    EXPECT_NE(CurrentError().find("nomap.bmp"), std::string::npos) << CurrentError();
    EXPECT_FALSE(view.table || view.clickMap);
    EXPECT_EQ(xLoadTableView(m_script, 500, 2, view), 0);
    // 500 + 2 * 2 = 504 is the first string view 2 needs, and the error names it.
    EXPECT_NE(CurrentError().find("504"), std::string::npos) << CurrentError();
    EXPECT_FALSE(view.table || view.clickMap);
}

TEST_F(xTableViewsTest, StaticsMoveToTheirPointsAndTheLowestIsDrawnLast)
{
    // A null entry keeps its index, so the points still match the chips behind it; it is skipped.
    CStatic* chips[4] = { NewChip(), NewChip(), nullptr, NewChip() };
    const long points[4][2] = { { 10, 50 }, { 20, 30 }, { 0, 0 }, { 30, 30 } };
    ASSERT_EQ(xPlaceStaticsByY(m_dialog, chips, points, 4), 1);
    // Sorted by y: 30, 30, 50. The two at 30 keep their order in the array, so the drawing order
    // does not depend on chance.
    const std::vector<CControlBase*> expected = { chips[1], chips[3], chips[0] };
    EXPECT_EQ(Order(), expected);
    for (long i : { 0, 1, 3 }) {
        long x = -1, y = -1;
        chips[i]->GetPos(x, y);
        EXPECT_EQ(x, points[i][0]);
        EXPECT_EQ(y, points[i][1]);
    }
    // Moved again: the order follows the new places.
    const long moved[4][2] = { { 10, 5 }, { 20, 90 }, { 0, 0 }, { 30, 40 } };
    ASSERT_EQ(xPlaceStaticsByY(m_dialog, chips, moved, 4), 1);
    // Now y is 5, 40 and 90, which turns the order round; the chips are still in the dialog once
    // each.
    const std::vector<CControlBase*> again = { chips[0], chips[3], chips[1] };
    EXPECT_EQ(Order(), again);
}

} // namespace
