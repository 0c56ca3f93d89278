/*
 * Counts the open scopes; Active holds until the outermost one closes.
 */
#include "corekit/gui/CGuiLookOnly.h"

namespace {

int s_depth = 0;

} // namespace

CGuiLookOnly::CGuiLookOnly()
{
    ++s_depth;
}

CGuiLookOnly::~CGuiLookOnly()
{
    --s_depth;
}

bool CGuiLookOnly::Active()
{
    return s_depth > 0;
}
