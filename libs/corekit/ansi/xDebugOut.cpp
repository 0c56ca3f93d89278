// Default debug output hooks of the globals.
#include <cstdio>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xWorkFolder.h"

namespace {

// One text per opening: a text is dropped when its file cannot be opened.
void AppendTo(const char* path, const char* text)
{
    if (!text)
        return;
    if (FILE* f = std::fopen(xResolveFileName(xLogFilePath(path).c_str()).c_str(), "a+")) {
        std::fputs(text, f);
        std::fclose(f);
    }
    std::fputs(text, stderr);
}

} // namespace

void xDefaultDbgStdOut(char* text)
{
    AppendTo("DbgStd.txt", text);
}

void xDefaultDbgLvlOut(char* text)
{
    AppendTo("DbgLevel.txt", text);
}
