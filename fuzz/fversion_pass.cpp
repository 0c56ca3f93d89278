// Fuzz target: the file-version checker's passes on arbitrary lists. The
// input holds the server list, and after a line "%%" the local list, and
// after a second such line the module status file. The online, offline and
// installer passes run with the default callbacks (which fetch nothing).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Writes the part, or removes the file when there is no part.
void Place(const char* path, const std::string* part)
{
    std::remove(path);
    if (part)
        Check(xWriteWholeFile(path, reinterpret_cast<const uint8_t*>(part->data()), part->size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    xEnterScratchFolder("fuzz_fversion_pass");
    if (size > (1u << 20))
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    size_t count = 0;
    for (size_t start = 0; count < 3;) {
        const size_t mark = count < 2 ? input.find("\n%%\n", start) : std::string::npos;
        parts[count++] = input.substr(start, mark == std::string::npos ? std::string::npos : mark - start + 1);
        if (mark == std::string::npos)
            break;
        start = mark + 4;
    }
    const struct {
        long online;
        long installer;
    } passes[] = {{1, 0}, {0, 0}, {1, 1}};
    for (const auto& pass : passes) {
        FVersion_SetDefaultCallbacks();
        FVersion_ResetPassState();
        Place("srvmap.lst", &parts[0]);
        Place("filemap.lst", count > 1 ? &parts[1] : nullptr);
        Place("modstatus.lst", count > 2 ? &parts[2] : nullptr);
        const long result = FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", pass.online,
                                                   pass.installer);
        Check(result == 0 || result == 1);
    }
    return 0;
}
