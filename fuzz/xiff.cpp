// Fuzz target: the XIFF chunk reader on arbitrary file contents.

#include <cstdint>
#include <cstdio>
#include <string>

#include "corekit/ansi/CXIFF.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

// One input is opened once per byte order, probed for a named chunk, then walked recursively from
// the top level. The cap bounds the children visited per level, not the depth.
constexpr int kMaxChildren = 32;

// Visits every chunk of the current level: enter, read a little, recurse, exit.
void Walk(CXIFF& file)
{
    for (int i = 0; i < kMaxChildren; ++i) {
        if (!file.FirstChunk())
            return;
        // Every pass starts again from the first chunk and steps i times, so it doesn't rely on
        // the position the recursion left: i = 2 enters the third chunk.
        for (int k = 0; k < i; ++k)
            if (!file.NextChunk())
                return;
        if (!file.EnterChunk())
            return;
        uint32_t size = 0;
        file.GetSize(&size);
        int32_t value = 0;
        file.ReadLong(&value);
        file.FirstChunk();
        Walk(file);
        // Pairs with the EnterChunk above, bringing the walk back to the caller's level.
        if (!file.ExitChunk())
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static const std::string path = xTempFileName("xiff-fuzz-", ".xiff");
    if (!xWriteWholeFile(path, data, size))
        return 0;
    for (long order : {long(kFileLittleEndian), long(kFileBigEndian)}) {
        CXIFF file;
        if (!file.Open(path.c_str(), kFileRead | order))
            continue;
        long length = 0;
        if (file.FindChunk("XBF", &length, 0) && file.EnterChunk()) {
            file.FindChunk("HEADER", &length, 0);
            // Left only if entered, whether or not HEADER was found.
            file.ExitChunk();
        }
        Walk(file);
    }
    std::remove(path.c_str());
    return 0;
}
