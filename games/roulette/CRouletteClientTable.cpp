#include "CRouletteClientTable.h"

#include <new>

#include "CRouletteLayout.h"
#include "corekit/xErrorf.h"

CRouletteClientTable::CRouletteClientTable()
    : CRouletteClientTable(EWqVariant::American)
{
}

CRouletteClientTable::CRouletteClientTable(EWqVariant variant)
    : m_variant(&CRouletteLayout::Variant(variant))
    , m_layout(&CRouletteLayout::Of(variant))
{
}

CRouletteClientTable* xWqNewClientTable(EWqVariant variant)
{
    switch (variant) {
    case EWqVariant::European:
        return new (std::nothrow) CEuroRouletteClientTable;
    case EWqVariant::French:
        return new (std::nothrow) CFrenchRouletteClientTable;
    case EWqVariant::American:
        break;
    }
    return new (std::nothrow) CRouletteClientTable;
}

long CRouletteClientTable::GetStraightPosition(long number) const
{
    return m_layout->StraightPosition(number);
}

long CRouletteClientTable::GetDropFrameCount(long direction) const
{
    return m_variant->dropFrames[direction == 1 ? 1 : 0];
}

long CRouletteClientTable::ClientInit()
{
    return xErrorf("CRouletteClientTable::ClientInit: the %s table's layout and wheel are not part of this build",
        m_variant->gameName);
}
