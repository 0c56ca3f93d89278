#pragma once
// Test support: card pictures and a table felt painted in code, so that the
// card table's tests, benchmark and demo need no outside art. The pictures
// are 24-bit bitmaps (red, green, blue in memory), smoothed.
//
// Card ids follow the card table's sheet: row = suit (0 clubs, 1 diamonds,
// 2 hearts, 3 spades), column = value (0 the ace .. 12 the king).

#include <memory>
#include <string>

class CBitmap;

namespace feltest {

// A sheet of rows x 13 cards of width x height pixels (rows 1 to 4).
std::unique_ptr<CBitmap> PaintCardSheet(long width, long height, long rows = 4);
// One card's face.
std::unique_ptr<CBitmap> PaintCard(long width, long height, long id);
// A card back: a red lattice in a white frame.
std::unique_ptr<CBitmap> PaintCardBack(long width, long height);
// Green baize with a faint weave, darker towards the edges, and a gold
// line along an arc (the table's edge).
std::unique_ptr<CBitmap> PaintFelt(long width, long height);

// Saves a bitmap as a BMP file (the BMP picture type must be registered);
// false when it cannot be written.
bool SaveBmp(CBitmap* bitmap, const std::string& path);

} // namespace feltest
