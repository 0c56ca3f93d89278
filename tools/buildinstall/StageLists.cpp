/*
 * Turns a recipe of file patterns and a folder's present contents into three module lists.
 * StageModuleLists collects the folder's files, copies the recipe's modules into a second handler,
 * then assigns each matching file to a module and records its CRC and size. Writing starts only
 * once the matched files have all been read, so a failure before that leaves the folder untouched.
 */
#include "StageLists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionFiles.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kServerList = "srvmap.lst";
constexpr const char* kLocalList = "filemap.lst";
constexpr const char* kStatusFile = "modstatus.lst";

// Every file below the folder (links to files count), relative names with
// '/' in name order.
bool FolderFiles(const std::string& folder, std::vector<std::string>& names)
{
    std::error_code ec;
    // The error code overloads keep filesystem errors from throwing; an error ends the loop and is
    // reported below.
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec)
        return xErrorf("StageModuleLists: Unable to list %s (%s)", folder.c_str(), ec.message().c_str()) != 0;
    // Directory order is unspecified, so sorting makes the lists come out in the same order for
    // the same files.
    std::sort(names.begin(), names.end());
    return true;
}

// The first module of the recipe with a pattern that matches the name.
CFVModule* ModuleOf(const CFVModuleHandler& recipe, const std::string& name)
{
    for (long m = 0; m < recipe.GetNumNormalModules(); ++m) {
        CFVModule* module = recipe.GetNormalModule(m);
        for (long f = 0; f < module->GetNumNormFiles(); ++f)
            if (MatchFilePattern(module->GetNormFile(f)->GetNormName(), name.c_str()))
                return module;
    }
    return nullptr;
}

} // namespace

bool MatchFilePattern(const char* pattern, const char* name)
{
    if (!pattern || !name)
        return false;
    // Greedy match with one back-track point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        // Tested first, so a '*' in the pattern is a wildcard even where the name holds a literal
        // '*'.
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == *name) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last '*' takes one more character and matching restarts after it. For "a*b" and
            // "axbxb" it first takes "x", then grows to "xbx" so that the final b ends both.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Left-over stars match the empty run, so "a*" matches "a".
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

long StageModuleLists(const std::string& recipeFile, const std::string& folder)
{
    CFVModuleHandler recipe;
    if (!recipe.ReadModuleList(recipeFile.c_str(), 0))
        return 0;
    if (recipe.GetNumIndirectModules())
        return xErrorf("StageModuleLists: The recipe holds indirect modules (%s)", recipeFile.c_str());
    std::vector<std::string> names;
    if (!FolderFiles(folder, names))
        return 0;

    CFVModuleHandler lists;
    for (long m = 0; m < recipe.GetNumNormalModules(); ++m) {
        const CFVModule* module = recipe.GetNormalModule(m);
        for (long f = 0; f < module->GetNumNormFiles(); ++f) {
            const char* pattern = module->GetNormFile(f)->GetNormName();
            // Names are compared whole and case-sensitively, as relative paths with '/'.
            if (pattern && !std::strchr(pattern, '*')
                && std::find(names.begin(), names.end(), pattern) == names.end())
                return xErrorf("StageModuleLists: %s of module %s is not in %s", pattern, module->GetModName(),
                               folder.c_str());
        }
        if (!lists.AddModule(module->GetModName(), module->GetModDesc(), module->GetModClassName(),
                             module->GetModPackedFileName(), -1, 0, CFVModule::kModeNormal,
                             module->GetModForcedDownload()))
            return 0;
    }
    const SFVersionCallbacks& callbacks = FVersion_Callbacks();
    for (const std::string& name : names) {
        const CFVModule* module = ModuleOf(recipe, name);
        if (!module)
            continue;
        const std::string path = (fs::path(folder) / name).string();
        uint32_t crc = 0;
        uint32_t size = 0;
        if (!callbacks.fileCalcCRC(path.c_str(), crc) || !callbacks.fileFileSize(path.c_str(), size))
            return xErrorf("StageModuleLists: Unable to read %s", path.c_str());
        const std::string stored = name + ".rpk";
        // CRC and size go in twice, for the file and for its stored copy: "a.dat" gets "a.dat.rpk"
        // with the same numbers.
        if (!lists.AddNormalFile(module->GetModName(), 1, name.c_str(), 1, crc, 1, size, 1, stored.c_str(), 1, crc,
                                 1, size))
            return 0;
    }

    CKCBL status;
    // Modules that received no file are still in lists, so they get a status item too.
    for (long m = 0; m < lists.GetNumNormalModules(); ++m)
        if (!status.NewItem("modstatus", KSTRING, lists.GetNormalModule(m)->GetModName(), KLONG, 1, KEND))
            return xErrorf("StageModuleLists: Unable to make the module status");
    const fs::path base(folder);
    // The && chain stops at the first failure, so lists written before it stay in the folder.
    return lists.WriteModuleList((base / kServerList).string().c_str(), 1)
           && lists.WriteModuleList((base / kLocalList).string().c_str(), 1)
           && FVersion_SaveVivuAtomic(status, (base / kStatusFile).string().c_str(), 0);
}
