// Fuzz target: a module list read in both forms; what was read is checked,
// walked and written, and a full-form list written and read again gives the
// same text.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/testing/ProcessGlobals.h"

namespace {

// The input is saved and read by a fresh handler for each form. A handler that accepted it is
// walked through its modules, files and sites, checked for consistency and written out; in the
// full form a second handler reads that output and writes it again. A false condition at any of
// these tests aborts through Check.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string ReadText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Walk(CFVModuleHandler& h)
{
    long files = 0;
    for (int list = 0; list < 2; ++list) {
        for (list == 0 ? h.FirstNormalModule() : h.FirstIndirectModule();
             list == 0 ? h.ExistsNormalModule() : h.ExistsIndirectModule();
             list == 0 ? h.NextNormalModule() : h.NextIndirectModule()) {
            Check((list == 0 ? h.FetchNormalModule() : h.FetchIndirectModule()) == 1);
            Check(h.CurrModule_GetName() && h.CurrModule_GetDesc() && h.CurrModule_GetClassName());
            // The normal pass expects mode 1 and the indirect pass mode 2.
            Check(h.CurrModule_GetMode() == list + 1);
            for (h.NormalFile_First(); h.NormalFile_Exists(); h.NormalFile_Next()) {
                Check(h.NormalFile_Fetch() == 1);
                Check(h.NormalFile_HaveNormalName() == 1 || h.NormalFile_HavePackedName() == 1);
                if (h.NormalFile_HaveNormalName() == 1)
                    Check(h.FindFile(h.NormalFile_GetNormalName()) == 1);
                ++files;
            }
            for (h.IndirectFile_First(); h.IndirectFile_Exists(); h.IndirectFile_Next())
                Check(h.IndirectFile_Fetch() == 1 && h.IndirectFile_GetName());
        }
    }
    // The files counted over both passes must add up to the handler's total, so one skipped or
    // visited twice shows up here.
    Check(files == h.GetNumNormalFiles());
    for (h.FirstFtpSite(); h.ExistsFtpSite(); h.NextFtpSite())
        Check(h.FetchFtpSite() == 1 && h.FtpSite_GetSubDir());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    xEnterScratchFolder("fuzz_module_list");
    FVersion_SetDefaultCallbacks();
    if (size > (1u << 20))
        return 0;
    Check(xWriteWholeFile("in.lst", data, size));
    for (long fullForm = 1; fullForm >= 0; --fullForm) {
        CFVModuleHandler h;
        if (!h.ReadModuleList("in.lst", fullForm)) {
            // A refused list must leave the handler empty, with no modules kept from the part read
            // before the error.
            Check(h.GetNumModules() == 0);
            continue;
        }
        Walk(h);
        h.CheckConsistency();
        Check(h.WriteModuleList("out.lst", fullForm) == 1);
        if (!fullForm)
            continue;
        CFVModuleHandler again;
        Check(again.ReadModuleList("out.lst", 1) == 1);
        Check(again.WriteModuleList("again.lst", 1) == 1);
        // The two written texts are compared, not the input, since an accepted input may be laid
        // out differently from what the writer produces.
        Check(ReadText("again.lst") == ReadText("out.lst"));
    }
    return 0;
}
