#pragma once
// Numbers that make the pirate slot's engine draw a known spin, for the
// tests that script its random source: the first draws of some win ids'
// ranges, a bonus draw, and the one number that fills the open reels.

#include <cstdint>

constexpr uint32_t kDrawThreeA = 17142857; // 103
constexpr uint32_t kDrawOneX = 21533330; // 108
constexpr uint32_t kDrawTwoX = 26533330; // 109
constexpr uint32_t kDrawThreeX = 26987875; // 110
constexpr uint32_t kDrawThreeJ = 28147875; // 123
constexpr uint32_t kDrawNoWin = 0;
// The first draw of bonus 3 (a small chest).
constexpr uint32_t kDrawBonus3 = 97166667;
constexpr uint32_t kBlank = 1; // an odd stop: no symbol

// The number that fills the open reels, in reel order, with these stops.
constexpr uint32_t xZw2Fill(uint32_t first, uint32_t second = 0, uint32_t third = 0)
{
    return first + 22 * second + 22 * 22 * third;
}
