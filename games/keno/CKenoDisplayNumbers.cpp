/*
 * Keeps one keno board painted in a bitmap it does not own. Create loads a colour-index map and
 * three pictures of one size, then has the map cut into lines for each number. From then on a
 * number changes state by having its lines copied from the picture of that state to the same spot
 * on the board. The state array remembers what is painted, so unchanged numbers cost nothing, and
 * a changed flag collects repaints until TakeChanged reads it. Create must succeed before the
 * drawing methods do anything.
 */
#include "CKenoDisplayNumbers.h"

#include "CKenoNumbers.h"
#include "CKenoPlayer.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/xErrorf.h"

CKenoDisplayNumbers::CKenoDisplayNumbers() = default;

CKenoDisplayNumbers::~CKenoDisplayNumbers()
{
    Destroy();
}

long CKenoDisplayNumbers::Create(const TQkBoardSetup& setup, CBitmap* target, bool screenFormat)
{
    Destroy();
    m_setup = setup;
    if (!target || !target->data)
        return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to main window.");
    // The map is read as one colour index per pixel, so a depth other than 8 bits is refused.
    m_map = std::make_unique<CBitmap>();
    if (!setup.mapFile || !m_map->Load(setup.mapFile, 0) || m_map->depth != 8)
        return xErrorf("%s", "CKenoDisplayNumbers::Create: Couldn't load the display's map bitmap.");
    const char* files[3] = { setup.normalFile, setup.pickedFile, setup.hitFile };
    for (long state = 0; state < 3; ++state) {
        m_pictures[state] = std::make_unique<CBitmap>();
        if (!files[state] || !m_pictures[state]->Load(files[state], 0))
            return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to get display bitmap from resource.");
        // Lines are copied at the same coordinates from whichever picture fits the state, so all
        // three must match picture 0, whose size Width and Height report.
        if (m_pictures[state]->width != m_pictures[0]->width || m_pictures[state]->height != m_pictures[0]->height)
            return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to get display bitmap from resource.");
    }
    // Nothing is read or drawn outside a picture: the board lies inside
    // its window and its area inside the map.
    const long width = Width();
    const long height = Height();
    // The far edge may touch the border but not cross it: in a target 640 wide, a board 200 wide
    // fits at x 440 (440 + 200 = 640) and fails at 441.
    if (setup.boardX < 0 || setup.boardY < 0 || setup.boardX + width > static_cast<long>(target->width)
        || setup.boardY + height > static_cast<long>(target->height) || setup.mapX < 0 || setup.mapY < 0
        || setup.mapX + width > static_cast<long>(m_map->width) || setup.mapY + height > static_cast<long>(m_map->height))
        return xErrorf("%s", "CKenoDisplayNumbers::Create: Unable to load display data.");
    // The map is left out on purpose, because its pixels must stay colour indexes for the number
    // lookup.
    if (screenFormat && glb && glb->activeScreen)
        for (auto& picture : m_pictures)
            glb->activeScreen->MakeScreenFormat(picture.get(), 1);
    // Set only after every check has passed; while it is null, MoveTo and SetNumberState do
    // nothing.
    m_target = target;
    xQkColourToNumber(setup.numberColours, m_numberToColour, m_colourToNumber);
    const TQkBoardMap map { m_map->data, static_cast<long>(m_map->width), static_cast<long>(m_map->height),
        static_cast<long>(m_map->pitch), setup.mapX, setup.mapY };
    xQkBuildLines(map, width, height, setup.merge, m_colourToNumber, m_lines);
    // Set directly, not through Clear, since the copy below paints all numbers as normal in one
    // go.
    for (long& state : m_states)
        state = kStateNormal;
    // The whole board in the normal picture.
    m_target->Blt(m_pictures[0].get(), 0, 0, setup.boardX, setup.boardY, width, height, 0, 0, 0);
    m_changed = true;
    return 1;
}

// Forgets the target without freeing it. The states stay as they are until Create resets them.
void CKenoDisplayNumbers::Destroy()
{
    m_target = nullptr;
    m_map.reset();
    for (auto& picture : m_pictures)
        picture.reset();
    for (auto& lines : m_lines)
        lines.clear();
}

long CKenoDisplayNumbers::Width() const
{
    return m_pictures[0] ? static_cast<long>(m_pictures[0]->width) : 0;
}

long CKenoDisplayNumbers::Height() const
{
    return m_pictures[0] ? static_cast<long>(m_pictures[0]->height) : 0;
}

long CKenoDisplayNumbers::MoveTo(long x, long y)
{
    // Tested before anything is stored or drawn, so a refused place leaves the board as it was.
    if (!m_target || x < 0 || y < 0 || x + Width() > static_cast<long>(m_target->width)
        || y + Height() > static_cast<long>(m_target->height))
        return 0;
    m_setup.boardX = x;
    m_setup.boardY = y;
    m_target->Blt(m_pictures[0].get(), 0, 0, x, y, Width(), Height(), 0, 0, 0);
    // The normal picture just covered the new place, so the held states are painted back over it;
    // they do not change, which is why SetNumberState, which skips a held state, cannot be used
    // here.
    for (unsigned long index = 0; index < kQkNumbers; ++index)
        for (const TQkLine& line : m_lines[index])
            m_target->Blt(m_pictures[m_states[index]].get(), line.x, line.y, x + line.x, y + line.y, line.length,
                line.height, 0, 0, 0);
    m_changed = true;
    return 1;
}

void CKenoDisplayNumbers::Clear()
{
    for (unsigned long index = 0; index < kQkNumbers; ++index)
        SetNumberState(index, kStateNormal);
}

void CKenoDisplayNumbers::SetNumberState(unsigned long index, long state)
{
    // The index is tested before it reaches the state array, and a held state returns without
    // setting the changed flag.
    if (!m_target || index >= kQkNumbers || state < 0 || state > kStateHit || m_states[index] == state)
        return;
    CBitmap* picture = m_pictures[state].get();
    for (const TQkLine& line : m_lines[index])
        m_target->Blt(picture, line.x, line.y, m_setup.boardX + line.x, m_setup.boardY + line.y, line.length,
            line.height, 0, 0, 0);
    m_states[index] = state;
    m_changed = true;
}

void CKenoDisplayNumbers::ShowPicks(const CKenoPlayer& record)
{
    // Starting from normal drops picks that are gone, but it also means picks that stay are
    // painted again and the board counts as changed.
    Clear();
    for (unsigned long k = 0; k < record.numbers.GetCount(); ++k) {
        const uint32_t n = record.numbers.Items()[k];
        // Numbers run from 1 to 80 and indexes from 0 to 79, so number 7 sets index 6; anything
        // outside that range is skipped.
        if (n >= 1 && n <= kQkNumbers)
            SetNumberState(n - 1, record.correctNumbers.Contains(n) ? kStateHit : kStatePicked);
    }
}

void CKenoDisplayNumbers::ShowDrawn(const CKenoNumbers& draw, unsigned long count)
{
    Clear();
    // A count larger than the draw stops at the draw's end.
    for (unsigned long k = 0; k < count && k < draw.GetCount(); ++k) {
        const uint32_t n = draw.Items()[k];
        if (n >= 1 && n <= kQkNumbers)
            SetNumberState(n - 1, kStatePicked);
    }
}

long CKenoDisplayNumbers::NumberAt(long boardX, long boardY) const
{
    // The point is relative to the board's corner, not the window's.
    if (!m_map || boardX < 0 || boardY < 0 || boardX >= Width() || boardY >= Height())
        return -1;
    const TQkBoardMap map { m_map->data, static_cast<long>(m_map->width), static_cast<long>(m_map->height),
        static_cast<long>(m_map->pitch), m_setup.mapX, m_setup.mapY };
    return xQkNumberAt(map, boardX, boardY, m_setup.background, m_colourToNumber);
}

bool CKenoDisplayNumbers::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
