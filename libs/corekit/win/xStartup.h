#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The start-up code of a program. Include it in exactly one source file of
// each program (not of a plug-in); it defines the process entry `main`, which
//  1. makes the process globals glb and sglb and calls xCreateGlobals,
//  2. splits the command line at blanks (no quoting; the program's own name
//     is not an argument) into an argument count and list,
//  3. calls the program's own main, `xProgramMain`,
//  4. shows an error still pending in a message box "Error", frees the
//     arguments, calls xFreeGlobals and frees both records.
// The program's main returns 1 (or any non-zero value) for a good run and 0
// for a failed one; the process exits with 0 and 1 respectively.

#include <cstring>
#include <new>
#include <string>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/win/xProcessDelete.h"

// The program's own main: argument count and list without the program name.
long xProgramMain(long argc, char** argv);

namespace xstartup {

struct TArgs {
    long count = 0;
    char** list = nullptr;
};

inline void ShowPendingError()
{
    if (!glb || glb->error.GetErrCode() == 0)
        return;
    char text[kErrorTextSize];
    if (glb->error.CreateErrorString(text, sizeof(text)))
        xPlatMessageBox(text, "Error");
}

// Words are the runs of characters between blanks, each in its own block.
inline bool SplitCommandLine(const std::string& line, TArgs& args)
{
    args.list = static_cast<char**>(xAllocMem(static_cast<unsigned long>((line.size() + 1) * sizeof(char*)), __FILE__, __LINE__));
    if (!args.list)
        return false;
    std::memset(args.list, 0, (line.size() + 1) * sizeof(char*));
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = line.find(' ', i);
        if (end == std::string::npos)
            end = line.size();
        char* word = static_cast<char*>(xAllocMem(static_cast<unsigned long>(end - i + 1), __FILE__, __LINE__));
        if (!word)
            return false;
        std::memcpy(word, line.data() + i, end - i);
        word[end - i] = '\0';
        args.list[args.count++] = word;
        i = end;
    }
    return true;
}

inline void FreeArgs(TArgs& args)
{
    if (!args.list)
        return;
    for (long i = 0; i < args.count; ++i)
        xFreeMem(args.list[i], __FILE__, __LINE__);
    xFreeMem(args.list, __FILE__, __LINE__);
    args = TArgs{};
}

inline void FreeRecords()
{
    if (glb) {
        xFreeGlobals();
        glb->~SGlobals();
        xFreeMem(glb, __FILE__, __LINE__);
        glb = nullptr;
    }
    if (sglb) {
        sglb->~SSysGlobals();
        xFreeMem(sglb, __FILE__, __LINE__);
        sglb = nullptr;
    }
}

inline int Run(int argc, char** argv)
{
    void* g = xAllocMem(sizeof(SGlobals), __FILE__, __LINE__);
    void* s = xAllocMem(sizeof(SSysGlobals), __FILE__, __LINE__);
    if (!g || !s) {
        xPlatMessageBox("Out of memory error\n\nUnable to allocate memory for glb or/and sglb", "Error");
        return 1;
    }
    glb = new (g) SGlobals();
    sglb = new (s) SSysGlobals();
    ThisInstance = argv[0];
    if (!xCreateGlobals()) {
        ShowPendingError();
        FreeRecords();
        return 1;
    }
    // The platform hands the words over already split; joined at blanks and
    // split again they give exactly the words a blank-separated line gives.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    TArgs args;
    if (!SplitCommandLine(line, args)) {
        xPlatMessageBox("Out of memory", "Error");
        FreeArgs(args);
        FreeRecords();
        return 1;
    }
    long result = xProgramMain(args.count, args.list);
    ShowPendingError();
    FreeArgs(args);
    FreeRecords();
    return result != 0 ? 0 : 1;
}

} // namespace xstartup

int main(int argc, char** argv)
{
    return xstartup::Run(argc, argv);
}

COREKIT_PUBLIC_END
