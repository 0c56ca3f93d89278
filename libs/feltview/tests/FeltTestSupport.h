#pragma once
// Support of the card table's tests: an off-screen screen with the felt in
// its persistent picture, the BMP picture type, card pictures painted in
// code and written as files, and a card table set up over them.

#include <memory>
#include <string>

#include "ScreenTestSupport.h"
#include "corekit/ansi/CBitmap.h"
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
    // camera above the table looking down at it, the lamp above-left.
    void MakeTable(long pockets, long cardWidth = 48, long cardHeight = 68);
    // One pass of the main loop with time passing: the fake clock moves on
    // by the update time and the framework's handler runs (present, restore).
    void Pass(long ticks = 1);

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CBitmap> m_felt;
    std::unique_ptr<CCardTable> m_table;
};
