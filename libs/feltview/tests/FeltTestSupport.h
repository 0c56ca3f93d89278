#pragma once
// Support of the card table's tests: an off-screen screen with the felt in
// its persistent picture, the BMP picture type, card pictures painted in
// code and written as files, and a card table set up over them.

#include <memory>
#include <string>
#include <vector>

#include "corekit/ansi/CBitmap.h"
#include "corekit/testing/ScreenTestSupport.h"
#include "corekit/win/CBMPPic.h"
#include "feltview/CCardTable.h"

class CFeltTest : public CScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A screen of the size and depth with the painted felt drawn into its
    // persistent picture (and onto the screen).
    CMemScreen& MakeTableScreen(long width, long height, long depth);
    // Writes the painted sheet (4 x 13 cards) and back as cards.bmp and
    // back.bmp in the scratch folder.
    void WriteCardFiles(long cardWidth, long cardHeight);
    // A card table of the given pockets, sheet files written and loaded, a
    // camera above the player's edge looking down at the table, the lamp
    // above-left.
    void MakeTable(long pockets, long cardWidth = 48, long cardHeight = 68);
    // The usual scene of the tests: a 320 x 200 screen at 24 bits with the
    // felt, and MakeTable (pockets).
    void MakeStandardTable(long pockets);
    // The pixel a scene point falls on.
    void ScreenPoint(double x, double y, double z, long* sx, long* sy);
    TRGBA PersistentPixel(long x, long y);
    // The whole persistent picture, byte by byte.
    std::vector<uint8_t> Layer();
    // Draws the felt over the whole persistent picture again.
    void RestoreFelt();
    static bool IsFelt(TRGBA c) { return c.g > c.r + 30 && c.g > c.b + 10; }
    // One pass of the main loop with time passing: the fake clock moves on
    // by the update time and the framework's handler runs (present, restore).
    void Pass(long ticks = 1);

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CBitmap> m_felt;
    std::unique_ptr<CCardTable> m_table;
};
