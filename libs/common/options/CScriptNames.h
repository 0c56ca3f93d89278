#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Loaded resource scripts seen as the names of their defines, for the options
// store. The first script is asked first; the second (a game's own script,
// whose defines name the game's options) answers what the first does not
// know, so a game's options are stored under their own names. The scripts
// stay the caller's and must outlive the adapter's use.

#include "common/options/CResNames.h"
#include "corekit/gui/CResData.h"

class CScriptNames : public CResNames {
public:
    explicit CScriptNames(CResData* script = nullptr, CResData* second = nullptr)
        : m_script(script)
        , m_second(second)
    {
    }
    void SetScript(CResData* script) { m_script = script; }
    CResData* GetScript() const { return m_script; }

    const char* GetResName(long id) override
    {
        const char* name = m_script ? m_script->GetResName(id) : nullptr;
        return name || !m_second ? name : m_second->GetResName(id);
    }
    long GetResId(const char* name, long* id) override
    {
        if (!name)
            return 0;
        if (m_script && m_script->GetResId(name, id))
            return 1;
        return m_second ? m_second->GetResId(name, id) : 0;
    }

private:
    CResData* m_script;
    CResData* m_second;
};

COMMON_PUBLIC_END
