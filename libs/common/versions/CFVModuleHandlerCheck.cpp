// The checks of a module list: references between normal and indirect
// modules, and names that occur twice.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionNames.h"
#include "corekit/xErrorf.h"

namespace {


// Lines of the duplicate report, and how much of each name a line shows, so
// that eleven lines always fit one error text.
constexpr size_t kMaxDuplicateLines = 11;
// Module names listed for one duplicate file; a file with five modules shows three, then " ...".
constexpr size_t kShownModules = 3;
// With both name limits a line takes at most 166 characters plus the digits of the count: 67 for
// the file name, 84 for three module names with their spaces, 15 for the fixed text. Raising a
// limit lengthens up to eleven lines.
constexpr size_t kShownFileName = 64;
constexpr size_t kShownModuleName = 24;

// Shortens after the conversion to printable form, so the limit applies to the text really shown.
// With a length of 24, a 24-character name stays whole and a 30-character one becomes 24
// characters plus "...".
std::string Cut(const char* text, size_t length)
{
    std::string shown = FVersion_PrintableName(text);
    if (shown.size() > length)
        shown = shown.substr(0, length) + "...";
    return shown;
}

} // namespace

// Checks both directions between the lists and stops at the first failure; 1 means both hold, as
// they do for empty lists.
long CFVModuleHandler::ValidateModuleList()
{
    // Every IndFile must name a file of an indirect module.
    bool anyIndFile = false;
    for (const auto& module : m_normalModules)
        anyIndFile = anyIndFile || !module->m_indFiles.empty();
    // Without a reference there is nothing to look up, so the set is not built and the modes of
    // the indirect modules are not examined.
    if (anyIndFile) {
        std::unordered_set<std::string> shared;
        for (const auto& module : m_indirectModules) {
            if (module->GetModMode() != CFVModule::kModeIndirect)
                return xErrorf("CFVModuleHandler::ValidateIndirectModule_CheckFilesUsed: module is not marked as a "
                               "indirect module (but is in the indirect module list)");
            // Entries without a normal name cannot be the target of a reference and are left out.
            for (const auto& file : module->m_files)
                if (file->HaveNormName() == 1)
                    shared.insert(FVersion_FoldName(file->GetNormName()));
        }
        // Both sides go through FVersion_FoldName, so a reference matches despite a difference in
        // letter case.
        for (const auto& module : m_normalModules)
            for (const auto& indFile : module->m_indFiles)
                if (!shared.count(FVersion_FoldName(indFile->GetFileName())))
                    return xErrorf("CFVModuleHandler::ValidateNormalModule_CheckIndirectFilesExists: The indirect file "
                                   "%s in module %s do not exist in any indirect module",
                                   FVersion_PrintableName(indFile->GetFileName()).c_str(),
                                   FVersion_PrintableName(module->GetModName()).c_str());
    }

    // Every named file of an indirect module must be used by a normal module.
    std::unordered_set<std::string> used;
    // The references are gathered when the first named indirect file turns up, and once for the
    // whole loop. The mode check of the normal modules sits in that step and is skipped if no such
    // file exists.
    bool usedCollected = false;
    for (const auto& module : m_indirectModules) {
        for (const auto& file : module->m_files) {
            if (file->HaveNormName() != 1)
                continue;
            if (!usedCollected) {
                for (const auto& normal : m_normalModules) {
                    if (normal->GetModMode() != CFVModule::kModeNormal)
                        return xErrorf("CFVModuleHandler::ValidateIndirectModule_CheckFilesUsed: module is not marked "
                                       "as a normal module (but is in the normal module list)");
                    for (const auto& indFile : normal->m_indFiles)
                        used.insert(FVersion_FoldName(indFile->GetFileName()));
                }
                usedCollected = true;
            }
            // If an indirect module holds a.dll and b.dll and the normal modules refer to a.dll
            // alone, the check fails at b.dll.
            if (!used.count(FVersion_FoldName(file->GetNormName())))
                return xErrorf("CFVModuleHandler::ValidateIndirectModule_CheckFilesUsed: In indirect module %s file %s "
                               "is not used indirectly anywhere",
                               FVersion_PrintableName(module->GetModName()).c_str(),
                               FVersion_PrintableName(file->GetNormName()).c_str());
        }
    }
    return 1;
}

// Looks first for file names held more than once across both lists, then for clashing module
// names. The file report gathers its duplicates into one error, while the module check stops at
// the first clash.
long CFVModuleHandler::CheckConsistency()
{
    // Every normal name with the modules that hold it, in the order met.
    struct TUse {
        const char* name;
        std::vector<const char*> modules;
    };
    std::vector<TUse> uses;
    // Maps a folded name to its place in uses; the vector keeps the order of the report, which an
    // unordered map would not.
    std::unordered_map<std::string, size_t> index;
    for (const TModules* list : {&m_normalModules, &m_indirectModules}) {
        for (const auto& module : *list) {
            for (const auto& file : module->m_files) {
                if (file->HaveNormName() != 1)
                    continue;
                // uses.size() is the place the next element will get. The third distinct name is
                // stored with 2, and the push_back below then creates uses[2]; for a known name
                // emplace changes nothing and returns the existing place.
                const auto [it, added] = index.emplace(FVersion_FoldName(file->GetNormName()), uses.size());
                if (added)
                    uses.push_back({file->GetNormName(), {}});
                // A module that holds the same name twice is added twice, so that counts as a
                // duplicate too.
                uses[it->second].modules.push_back(module->GetModName());
            }
        }
    }
    std::string lines;
    size_t duplicates = 0;
    for (const TUse& use : uses) {
        if (use.modules.size() < 2)
            continue;
        // Counting goes on past the limit so that the end of the report can tell: 13 duplicates
        // give 11 lines and then "More...".
        if (++duplicates > kMaxDuplicateLines)
            continue;
        lines += Cut(use.name, kShownFileName);
        lines += "\t\t\t(num:";
        lines += std::to_string(use.modules.size());
        lines += ' ';
        for (size_t i = 0; i < use.modules.size() && i < kShownModules; ++i) {
            lines += ' ';
            lines += Cut(use.modules[i], kShownModuleName);
        }
        if (use.modules.size() > kShownModules)
            lines += " ...";
        lines += ")\n";
    }
    if (duplicates > 0)
        return xErrorf("More than one instance of the following files was found:\n%s%s.", lines.c_str(),
                       duplicates > kMaxDuplicateLines ? "More..." : "");

    // Readers of the status file that compare module names exactly and those
    // that ignore case must agree on every list: no two names that differ
    // only in case.
    std::unordered_map<std::string, const char*> names;
    // Names must be unique across both lists together, so a normal and an indirect module may not
    // share one. An exact repeat folds to the same key and is refused as well.
    for (const TModules* list : {&m_normalModules, &m_indirectModules}) {
        for (const auto& module : *list) {
            const auto [it, added] = names.emplace(FVersion_FoldName(module->GetModName()), module->GetModName());
            if (!added)
                return xErrorf("CFVModuleHandler::CheckConsistency: The module names %s and %s differ only in letter "
                               "case.",
                               FVersion_PrintableName(it->second).c_str(),
                               FVersion_PrintableName(module->GetModName()).c_str());
        }
    }
    return 1;
}
