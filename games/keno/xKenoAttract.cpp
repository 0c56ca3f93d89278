#include "xKenoAttract.h"

#include "GameTables.h"

unsigned long xQkAttractPathIndex(unsigned long place)
{
    const unsigned long row = place / 10 % 8;
    const unsigned long column = place % 10;
    return row * 10 + (row % 2 == 0 ? column : 9 - column);
}

bool xQkAttractLit(uint32_t step, unsigned long index)
{
    if (index >= kQkNumbers)
        return false;
    const unsigned long head = step % kQkAttractSteps;
    // The path only turns every other row around, so the same mapping takes
    // a number back to its place on the path.
    const unsigned long place = xQkAttractPathIndex(index);
    return place <= head && head - place < kQkAttractLength;
}
