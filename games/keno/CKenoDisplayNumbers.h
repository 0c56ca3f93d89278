#pragma once
// A keno board of the 80 numbers drawn into the bitmap of its window: the
// three pictures of the board (normal, picked, hit) cut along the number
// regions of a colour-index map picture, so that each number is copied from
// the picture of its state. The player's board, the other seats' boards
// and the sign are such boards. The mouse finds its number through the
// same map. Operations return 1, or 0 with the current error.

#include <cstdint>
#include <memory>
#include <vector>

#include "GameTables.h"
#include "xKenoBoardMap.h"

class CBitmap;
class CKenoNumbers;
class CKenoPlayer;

// Where a board's pictures are and where it lies.
struct TQkBoardSetup {
    long boardX = 0; // the board's place in the window's bitmap
    long boardY = 0;
    long mapX = 0; // the board's area in the map picture
    long mapY = 0;
    const char* mapFile = nullptr;
    bool merge = true; // number regions are blocks
    const char* normalFile = nullptr;
    const char* pickedFile = nullptr;
    const char* hitFile = nullptr;
    // The map's colour outside every number, and each number's colour.
    unsigned long background = 0;
    unsigned long numberColours[kQkNumbers] = {};
};

class CKenoDisplayNumbers {
public:
    static constexpr long kStateNormal = 0;
    static constexpr long kStatePicked = 1; // drawn, on the sign
    static constexpr long kStateHit = 2;

    CKenoDisplayNumbers();
    ~CKenoDisplayNumbers();
    CKenoDisplayNumbers(const CKenoDisplayNumbers&) = delete;
    CKenoDisplayNumbers& operator=(const CKenoDisplayNumbers&) = delete;

    // The pictures loaded and the number regions found; the board is drawn
    // into `target` (kept, not owned), whose format the pictures take on
    // when `screenFormat` is set. The pictures must have one size, and the
    // board must lie inside the target and its area inside the map.
    long Create(const TQkBoardSetup& setup, CBitmap* target, bool screenFormat);
    void Destroy();

    // Every number back to normal.
    void Clear();
    // The board drawn whole at another place of its target, every number
    // in its state; 0 (nothing moved) for a place the board does not fit.
    // What lay under the old place is the caller's to restore.
    long MoveTo(long x, long y);
    // Nothing for an index above 79, a state above 2 or the state held.
    void SetNumberState(unsigned long index, long state);
    long NumberState(unsigned long index) const { return index < kQkNumbers ? m_states[index] : -1; }
    // The seat's picks: picked, or hit when the last draw held them.
    void ShowPicks(const CKenoPlayer& record);
    // The numbers drawn so far (the sign).
    void ShowDrawn(const CKenoNumbers& draw, unsigned long count);

    // The number index (0 to 79) under a point of the board, -1 for none.
    long NumberAt(long boardX, long boardY) const;
    long Width() const;
    long Height() const;
    long BoardX() const { return m_setup.boardX; }
    long BoardY() const { return m_setup.boardY; }
    const std::vector<TQkLine>& Lines(unsigned long index) const { return m_lines[index]; }
    // Whether the board's drawing changed since the last call.
    bool TakeChanged();
    bool HasChanged() const { return m_changed; }

private:
    TQkBoardSetup m_setup;
    CBitmap* m_target = nullptr;
    std::unique_ptr<CBitmap> m_map;
    std::unique_ptr<CBitmap> m_pictures[3];
    uint8_t m_numberToColour[kQkNumbers] = {};
    uint8_t m_colourToNumber[256] = {};
    std::vector<TQkLine> m_lines[kQkNumbers];
    long m_states[kQkNumbers] = {};
    bool m_changed = false;
};
