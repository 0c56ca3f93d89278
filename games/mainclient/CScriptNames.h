#pragma once
// The define names of a loaded resource script, as the options store asks
// for them.

#include "common/options/CResNames.h"

class CResData;

class CScriptNames : public CResNames {
public:
    // script: borrowed, outlives this object.
    explicit CScriptNames(CResData* script)
        : m_script(script)
    {
    }
    const char* GetResName(long id) override;
    long GetResId(const char* name, long* id) override;

private:
    CResData* m_script;
};
