#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// A reference from a normal module to a file that an indirect module
// delivers: files that several modules share live in an indirect module and
// the modules that use them name them here.

#include <string>

class CFVIndFile {
public:
    CFVIndFile();
    virtual ~CFVIndFile();
    CFVIndFile(const CFVIndFile&) = delete;
    CFVIndFile& operator=(const CFVIndFile&) = delete;

    // Stores a copy; null is refused through the current error.
    long SetFileName(const char* name);
    // Null until a name was set.
    const char* GetFileName() const { return m_haveName ? m_name.c_str() : nullptr; }

private:
    std::string m_name;
    bool m_haveName = false;
};

COMMON_PUBLIC_END
