#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A loaded resource script seen as the names of its defines, for the options
// store. The script stays the caller's and must outlive the adapter's use.

#include "common/options/CResNames.h"
#include "corekit/gui/CResData.h"

class CScriptNames : public CResNames {
public:
    explicit CScriptNames(CResData* script = nullptr) : m_script(script) {}
    void SetScript(CResData* script) { m_script = script; }
    CResData* GetScript() const { return m_script; }

    const char* GetResName(long id) override { return m_script ? m_script->GetResName(id) : nullptr; }
    long GetResId(const char* name, long* id) override { return m_script ? m_script->GetResId(name, id) : 0; }

private:
    CResData* m_script;
};

COMMON_PUBLIC_END
