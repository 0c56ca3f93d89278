/*
 * Forwards both lookups to the borrowed script, answering null or 0 without one.
 */
#include "CScriptNames.h"

#include "corekit/gui/CResData.h"

const char* CScriptNames::GetResName(long id)
{
    return m_script ? m_script->GetResName(id) : nullptr;
}

long CScriptNames::GetResId(const char* name, long* id)
{
    return m_script && name ? m_script->GetResId(name, id) : 0;
}
