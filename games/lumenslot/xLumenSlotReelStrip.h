#pragma once
// The reel strip picture that every poker reel machine window scrolls: one
// column of card faces, a card a cell, in the order of the reels' cards,
// with the first three cards repeated at the end so that a reel showing
// three cards can wrap.
//
// The main script's resource string 12099 names an item of its data chunk:
// four picture names (the suit pictures in the order suit 2, 3, 0, 1), then
// source x, source y, card width w and card height h. Each suit picture
// stacks its thirteen values from the king (value 12) at the top to the
// ace (value 0) at the bottom, w by h a card, from (source x, source y).
// Card ids: value = id mod 13, suit = id / 13.
//
// Ownership: the strip is the caller's; the suit pictures are the script's.

#include <memory>
#include <vector>

class CBitmap;
class CResData;

constexpr long kQ7ReelStripString = 12099;
// Cells repeated at the strip's end.
constexpr long kQ7StripWrapCells = 3;

// The strip of `cards` (card ids 0 to 51) in the suit-2 picture's format.
// 1, or 0 with the reason in the current error.
long xCreateQ7ReelStrip(CResData* script, const std::vector<long>& cards, std::unique_ptr<CBitmap>* strip,
    long* cardHeight = nullptr);
