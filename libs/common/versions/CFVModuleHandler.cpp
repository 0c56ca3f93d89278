/*
 * Builds and edits the module list in memory and answers lookups in it. Adding a module or one of
 * its entries checks the arguments, searches by name through CountModules or FindOneModule,
 * refuses duplicates and appends an object that is complete by then. Removing one clears the
 * current pointers to it before EraseAt destroys the object and adjusts the iterator position. The
 * current pointers own nothing, so code that deletes an item must keep that order. Modules,
 * entries and restart files sit in vectors of unique_ptr, while FTP sites are raw pointers that
 * RemoveFtpSites deletes by hand.
 */
#include "common/versions/CFVModuleHandler.h"

#include <algorithm>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/SFVersionFtpSite.h"
#include "common/versions/SFVersionRestartFile.h"
#include "corekit/ansi/xString.h"
#include "corekit/xErrorf.h"

namespace {

// Null matches nothing, not even another null, so a module or entry without a name is not found by
// this comparison.
bool SameName(const char* a, const char* b)
{
    return a && b && xStricmp(a, b) == 0;
}

} // namespace

CFVModuleHandler::CFVModuleHandler() = default;

CFVModuleHandler::~CFVModuleHandler()
{
    // The FTP sites hang on raw pointers and are deleted through this call; the unique_ptr vectors
    // would release their objects by themselves.
    KillAll();
}

// The current pointers go first, since they point into the objects that the calls below destroy.
// Both module positions return to 0 so that they do not point behind the emptied lists.
void CFVModuleHandler::KillAll()
{
    m_currModule = nullptr;
    m_currNormFile = nullptr;
    m_currIndFile = nullptr;
    RemoveRestartFiles();
    RemoveFtpSites();
    m_normalModules.clear();
    m_indirectModules.clear();
    m_normalPos = 0;
    m_indirectPos = 0;
    m_vivu.Free();
}

// Builds a table of flags from the registered callbacks and stops at the first empty slot, so one
// call reports one missing callback. With fileExists and restart both empty, only FileExists is
// named. The error text mentions ReadModuleList whichever code makes the call.
long CFVModuleHandler::ValidateCallbacks()
{
    const SFVersionCallbacks& c = FVersion_Callbacks();
    // The slots in their order of test and the name each one reports (the
    // pack slot shares the unpack slot's text).
    const struct {
        bool set;
        const char* name;
    } slots[] = {
        {c.fileExists != nullptr, "FileExists"},
        {c.fileCalcCRC != nullptr, "FileCalcCRC"},
        {c.fileFileSize != nullptr, "FileFileSize"},
        {c.packFile != nullptr, "UnpackFile"},
        {c.unpackFile != nullptr, "UnpackFile"},
        {c.eraseFile != nullptr, "EraseFile"},
        {c.download != nullptr, "DownloadFile"},
        {c.copyFile != nullptr, "CopyFile"},
        {c.fileShouldBeEncrypted != nullptr, "FileShouldBeEncrypted"},
        {c.checkStart != nullptr, "CheckStart"},
        {c.checkProgress != nullptr, "CheckProgress"},
        {c.checkEnd != nullptr, "CheckEnd"},
        {c.loadStart != nullptr, "LoadStart"},
        {c.loadEnd != nullptr, "LoadEnd"},
        {c.saveStart != nullptr, "SaveStart"},
        {c.saveEnd != nullptr, "SaveEnd"},
        {c.unpackStart != nullptr, "UnpackStart"},
        {c.unpackProgress != nullptr, "UnpackProgress"},
        {c.unpackEnd != nullptr, "UnpackEnd"},
        {c.askNewModule != nullptr, "AskNewModule"},
        {c.checkDownload != nullptr, "CheckDownload"},
        {c.restart != nullptr, "Restart"},
        {c.downloadComplete != nullptr, "DownloadComplete"},
        {c.missingCriticalFiles != nullptr, "MissingCriticalFiles"},
        {c.moduleAvailable != nullptr, "ModuleAvailable"},
    };
    for (const auto& slot : slots)
        if (!slot.set)
            return xErrorf("CFVModuleHandler::ReadModuleList: sysFunc_%s callback is not set", slot.name);
    return 1;
}

long CFVModuleHandler::GetNumModules() const
{
    return static_cast<long>(m_normalModules.size() + m_indirectModules.size());
}

long CFVModuleHandler::GetNumNormalFiles() const
{
    long count = 0;
    // File entries count in both lists, because AddNormalFile accepts modules of either mode.
    for (const TModules* list : {&m_normalModules, &m_indirectModules})
        for (const auto& module : *list)
            count += module->GetNumNormFiles();
    return count;
}

long CFVModuleHandler::GetNumIndirectFiles() const
{
    long count = 0;
    // Only normal modules are walked, in line with AddIndirectFile, which looks up its module with
    // normalOnly set.
    for (const auto& module : m_normalModules)
        count += module->GetNumIndFiles();
    return count;
}

// A position outside the list gives null and sets no error. The module stays owned by the handler,
// so the pointer is good until RemoveModule or KillAll destroys it.
CFVModule* CFVModuleHandler::GetNormalModule(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_normalModules.size())
        return nullptr;
    return m_normalModules[static_cast<size_t>(index)].get();
}

CFVModule* CFVModuleHandler::GetIndirectModule(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_indirectModules.size())
        return nullptr;
    return m_indirectModules[static_cast<size_t>(index)].get();
}

// Goes on after the first match, because callers treat one hit and several hits differently.
// Normal modules come first, so a name that stands once in each list gives 2 with the normal
// module in *found. A null name gives 0.
long CFVModuleHandler::CountModules(const char* name, CFVModule** found, bool normalOnly) const
{
    long count = 0;
    // Cleared up front so that a count of 0 leaves null, which FindOneModule hands on as its
    // result.
    if (found)
        *found = nullptr;
    for (const TModules* list : {&m_normalModules, &m_indirectModules}) {
        // Leaving the loop here is enough because the indirect list is the second and last one.
        if (normalOnly && list == &m_indirectModules)
            break;
        for (const auto& module : *list) {
            if (!SameName(module->GetModName(), name))
                continue;
            if (found && !*found)
                *found = module.get();
            ++count;
        }
    }
    return count;
}

// Turns the count of CountModules into one module or an error. The file name serves the error
// texts only, but it goes into a %s, so callers pass a text that is not null.
CFVModule* CFVModuleHandler::FindOneModule(const char* operation, const char* moduleName, const char* fileName,
                                           bool normalOnly, bool tightName) const
{
    CFVModule* module = nullptr;
    const long count = CountModules(moduleName, &module, normalOnly);
    if (count > 1) {
        xErrorf("CFVModuleHandler::%s:More than one module with the name:%s was found (filename: %s)", operation,
                moduleName, fileName);
        // The variable already holds the first match at this point, so null has to be returned
        // explicitly to keep callers from changing an arbitrary one of the modules.
        return nullptr;
    }
    if (count == 0)
        xErrorf("CFVModuleHandler::%s:No module with the name %s was found (filename:%s%s)", operation, moduleName,
                tightName ? "" : " ", fileName);
    return module;
}

void CFVModuleHandler::SetCurrModule(CFVModule* module)
{
    // Selecting the current module again keeps its current file and IndFile.
    if (module == m_currModule)
        return;
    // The current entries belong to the current module.
    m_currModule = module;
    m_currNormFile = nullptr;
    m_currIndFile = nullptr;
}

// Has to run before the module is destroyed, as in RemoveModule. When another module is current,
// nothing changes.
void CFVModuleHandler::ForgetModule(const CFVModule* module)
{
    if (m_currModule == module) {
        m_currModule = nullptr;
        m_currNormFile = nullptr;
        m_currIndFile = nullptr;
    }
}

// --- modules ---------------------------------------------------------------------

long CFVModuleHandler::AddModule(const char* name, const char* description, const char* className,
                                 const char* packedFileName, long packedFileSize, uint32_t packedFileCRC, long mode,
                                 long mustDownload)
{
    // Names are unique over both lists: with a normal module "Chess" present, an indirect "CHESS"
    // is refused too. A null name counts 0 here and is turned down in CreateModule.
    if (CountModules(name, nullptr, false) > 0)
        return xErrorf("CFVModuleHandler::AddModule:Unable to add module, modulename already exists (moduleName:%s "
                       "moduleMode:%ld forcedFlag:%ld)",
                       name ? name : "(null)", mode, mustDownload);
    return CreateModule(name, description, className, packedFileName, packedFileSize, packedFileCRC, mode,
                        mustDownload, nullptr);
}

// Completes the module in a local unique_ptr and appends it as the last step, so a refusal on the
// way destroys it and leaves both lists as they were. It does not look for duplicates; that is up
// to the caller.
long CFVModuleHandler::CreateModule(const char* name, const char* description, const char* className,
                                    const char* packedFileName, long packedFileSize, uint32_t packedFileCRC, long mode,
                                    long mustDownload, CFVModule** made)
{
    // The mode picks the list at the end, so it must be 1 or 2 before anything is built.
    if (mode != CFVModule::kModeNormal && mode != CFVModule::kModeIndirect)
        return xErrorf("CFVModuleHandler::AddModule:Unable to add module, unknown module type (moduleName:%s "
                       "moduleMode:%ld forcedFlag:%ld)",
                       name ? name : "(null)", mode, mustDownload);
    auto module = std::make_unique<CFVModule>();
    if (!module->SetModName(name) || !module->SetModDesc(description) || !module->SetModClassName(className))
        return 0;
    // A null packed file name is allowed and leaves the field unset, whereas a null name,
    // description or class name has already failed above.
    if (packedFileName && !module->SetModPackedFileName(packedFileName))
        return 0;
    module->SetModPackedFileSize(packedFileSize);
    module->SetModPackedFileCRC(packedFileCRC);
    module->SetModMode(mode);
    module->SetModForcedDownload(mustDownload);
    // The pointer must be taken before the move below, which leaves the local unique_ptr empty.
    // The module itself stays at the same address, even when the vector grows later.
    if (made)
        *made = module.get();
    (mode == CFVModule::kModeNormal ? m_normalModules : m_indirectModules).push_back(std::move(module));
    return 1;
}

// Removes a module only if the name is unique and both mode and mustDownload equal what the module
// holds. Each refusal comes before the first change, so the lists and the current items stay
// untouched.
long CFVModuleHandler::RemoveModule(const char* name, long mode, long mustDownload)
{
    const char* shown = name ? name : "(null)";
    CFVModule* found = nullptr;
    const long count = CountModules(name, &found, false);
    if (count == 0)
        return xErrorf("CFVModuleHandler::RemoveModule:Module not found (moduleName: %s)", shown);
    if (count > 1)
        return xErrorf("CFVModuleHandler::RemoveModule:More than one module found (moduleName: %s  found %ld modules)",
                       shown, count);
    // CountModules does not tell which list the match came from, so its address is looked for
    // among the normal modules.
    const bool inNormal = std::any_of(m_normalModules.begin(), m_normalModules.end(),
                                      [&](const auto& m) { return m.get() == found; });
    if ((inNormal && mode != CFVModule::kModeNormal) || (!inNormal && mode != CFVModule::kModeIndirect))
        return xErrorf("CFVModuleHandler::RemoveModule:Module found is other moduleMode than module wanted "
                       "(moduleName: %s)",
                       shown);
    // SetModMode changes the stored mode without moving the module to the other list, so the list
    // and the stored value are tested separately.
    if (found->GetModMode() != mode)
        return xErrorf("CFVModuleHandler::RemoveModule:Modmode is not correct (moduleName: %s)", shown);
    if (found->GetModForcedDownload() != mustDownload)
        return xErrorf("CFVModuleHandler::RemoveModule:ForcedDownload is not correct (moduleName: %s)", shown);
    // Has to precede the erase, which destroys the module and its entries and would leave the
    // current pointers dangling.
    ForgetModule(found);
    TModules& list = inNormal ? m_normalModules : m_indirectModules;
    // The iterator of the same list goes to EraseAt, so that it keeps its item: standing on index
    // 3, it moves to 2 when index 1 is erased.
    size_t& position = inNormal ? m_normalPos : m_indirectPos;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == found) {
            EraseAt(list, i, position);
            break;
        }
    }
    // This also applies when no module was current before the call. Only the current pointer goes
    // to the first normal module; m_normalPos stays where EraseAt left it. Without normal modules
    // nothing is current, even if indirect ones remain.
    if (!m_currModule && !m_normalModules.empty())
        SetCurrModule(m_normalModules.front().get());
    return 1;
}

// A hit moves two things together, the iterator of the list that holds the module and the current
// module. The other list's iterator keeps its place.
long CFVModuleHandler::FindModule(const char* name)
{
    for (size_t i = 0; i < m_normalModules.size(); ++i) {
        if (SameName(m_normalModules[i]->GetModName(), name)) {
            m_normalPos = i;
            SetCurrModule(m_normalModules[i].get());
            return 1;
        }
    }
    for (size_t i = 0; i < m_indirectModules.size(); ++i) {
        if (SameName(m_indirectModules[i]->GetModName(), name)) {
            m_indirectPos = i;
            SetCurrModule(m_indirectModules[i].get());
            return 1;
        }
    }
    // After a miss the indirect iterator stands past the end, while m_normalPos and the current
    // module keep their old values. Callers must go by the result and not by the current module.
    m_indirectPos = m_indirectModules.size();
    return 0;
}

// Searches the current module only, so a module has to be selected first, for example by
// FindModule.
long CFVModuleHandler::FindFile(const char* normName)
{
    CFVModule* module = NeedModule("FindFile");
    if (!module)
        return 0;
    CFVNormFile* file = module->FindNormFile(normName);
    // A miss leaves the earlier current file in place and sets no error here. The file iterator
    // does not move in either case.
    if (!file)
        return 0;
    m_currNormFile = file;
    return 1;
}

// --- file entries ----------------------------------------------------------------

long CFVModuleHandler::AppendNormalFile(CFVModule* module, long haveNormName, const char* normName, long haveNormCRC,
                                        uint32_t normCRC, long haveNormFileSize, uint32_t normFileSize,
                                        long havePackedName, const char* packedName, long havePackedCRC,
                                        uint32_t packedCRC, long havePackedFileSize, uint32_t packedFileSize)
{
    // The name for the error texts: the normal name if one is given, else the packed name.
    const char* fileName = haveNormName == 1 ? normName : packedName;
    auto file = std::make_unique<CFVNormFile>();
    // The six states are stored as passed, even when they are not 1. A value follows only for a
    // state of 1, so with haveNormCRC 0 the normCRC argument is ignored.
    file->SetNormNameState(haveNormName);
    file->SetNormCRCState(haveNormCRC);
    file->SetNormFileSizeState(haveNormFileSize);
    file->SetPackedNameState(havePackedName);
    file->SetPackedCRCState(havePackedCRC);
    file->SetPackedFileSizeState(havePackedFileSize);
    if (haveNormName == 1 && !file->SetNormName(normName))
        return xErrorf("CFVModuleHandler::AddNormalFile:Unable to set filename in new fileobject (modulename:%s "
                       "filename: %s)",
                       module->GetModName(), fileName);
    if (havePackedName == 1 && !file->SetPackedName(packedName))
        return xErrorf("CFVModuleHandler::AddNormalFile:Unable to set packed filename in new fileobject "
                       "(modulename:%s filename: %s)",
                       module->GetModName(), fileName);
    if (haveNormCRC == 1)
        file->SetNormCRC(normCRC);
    if (haveNormFileSize == 1)
        file->SetNormFileSize(normFileSize);
    if (havePackedCRC == 1)
        file->SetPackedCRC(packedCRC);
    if (havePackedFileSize == 1)
        file->SetPackedFileSize(packedFileSize);
    // The entry joins the module only when it is complete; the early returns above destroy it and
    // leave the module unchanged.
    module->m_files.push_back(std::move(file));
    return 1;
}

namespace {

// The argument checks that adding and removing a file entry share; the
// operation's name goes into the texts.
long CheckFileArguments(const char* operation, const char* moduleName, long haveNormName, const char* normName,
                        long havePackedName, const char* packedName)
{
    // Only a flag of exactly 1 counts as given, so the flags 0 and 2 together are refused. One of
    // the two names is enough.
    if (haveNormName != 1 && havePackedName != 1)
        return xErrorf("CFVModuleHandler::%s:Must specify normalname or packedname (moduleName: %s)", operation,
                       moduleName ? moduleName : "(null)");
    if (!moduleName)
        return xErrorf("CFVModuleHandler::%s:Modulename cannot be NULL", operation);
    // A null name is acceptable as long as its flag is not 1, because then it is not used as a
    // name.
    if (haveNormName == 1 && !normName)
        return xErrorf("CFVModuleHandler::%s:haveNormName is specified by normName is invalid", operation);
    if (havePackedName == 1 && !packedName)
        return xErrorf("CFVModuleHandler::%s:havePackedName is specified by packedName is invalid", operation);
    return 1;
}

} // namespace

long CFVModuleHandler::AddNormalFile(const char* moduleName, long haveNormName, const char* normName,
                                     long haveNormCRC, uint32_t normCRC, long haveNormFileSize, uint32_t normFileSize,
                                     long havePackedName, const char* packedName, long havePackedCRC,
                                     uint32_t packedCRC, long havePackedFileSize, uint32_t packedFileSize)
{
    if (!CheckFileArguments("AddNormalFile", moduleName, haveNormName, normName, havePackedName, packedName))
        return 0;
    // CheckFileArguments has made sure that the chosen name is not null, so it can go into the
    // error texts of FindOneModule.
    const char* fileName = haveNormName == 1 ? normName : packedName;
    CFVModule* module = FindOneModule("AddNormalFile", moduleName, fileName, false);
    if (!module)
        return 0;
    // Either name alone makes a duplicate, and only within this module. If the module holds a.txt
    // packed as a.z, then adding A.TXT fails, and so does adding b.txt packed as a.z. The same
    // names in another module are accepted here.
    for (const auto& file : module->m_files) {
        if (haveNormName == 1 && file->HaveNormName() == 1 && SameName(file->GetNormName(), normName))
            return xErrorf("CFVModuleHandler::AddNormalFile:File already exists (>normalname< filename: %s "
                           "modulename: %s)",
                           normName, moduleName);
        if (havePackedName == 1 && file->HavePackedName() == 1 && SameName(file->GetPackedName(), packedName))
            return xErrorf("CFVModuleHandler::AddNormalFile:File already exists (>packedname< filename: %s "
                           "modulename: %s)",
                           packedName, moduleName);
    }
    return AppendNormalFile(module, haveNormName, normName, haveNormCRC, normCRC, haveNormFileSize, normFileSize,
                            havePackedName, packedName, havePackedCRC, packedCRC, havePackedFileSize, packedFileSize);
}

// Removes the first entry that matches and leaves later ones alone. The module may be in either
// list.
long CFVModuleHandler::RemoveNormalFile(const char* moduleName, long haveNormName, const char* normName,
                                        long havePackedName, const char* packedName)
{
    if (!CheckFileArguments("RemoveNormalFile", moduleName, haveNormName, normName, havePackedName, packedName))
        return 0;
    const char* fileName = haveNormName == 1 ? normName : packedName;
    CFVModule* module = FindOneModule("RemoveNormalFile", moduleName, fileName, false);
    if (!module)
        return 0;
    auto& files = module->m_files;
    for (size_t i = 0; i < files.size(); ++i) {
        const CFVNormFile* file = files[i].get();
        bool match = false;
        // The packed name decides when both the request and the entry have one. Asked for a.txt
        // packed as a.z, an entry a.txt packed as b.z does not match, although its normal name
        // does. Only when one side lacks a packed name does the normal name count.
        if (havePackedName == 1 && file->HavePackedName() == 1)
            match = SameName(file->GetPackedName(), packedName);
        else if (haveNormName == 1 && file->HaveNormName() == 1)
            match = SameName(file->GetNormName(), normName);
        if (!match)
            continue;
        // Compared and cleared while the entry still exists, because the erase below destroys it.
        if (m_currNormFile == file)
            m_currNormFile = nullptr;
        EraseAt(files, i, module->m_filePos);
        // If no file is current now, the first remaining entry takes over, but only inside the
        // current module, since the current file must belong to it. The file iterator is not moved
        // along and may stand on another entry.
        if (!m_currNormFile && module == m_currModule && !files.empty())
            m_currNormFile = files.front().get();
        // Returning at once matters: the entry is gone and the entries behind it have moved down
        // by one index.
        return 1;
    }
    if (havePackedName == 1)
        return xErrorf(
            "CFVModuleHandler::RemoveNormalFile: Unable to find file to remove (module: %s, packed filename:%s)",
            moduleName, packedName);
    return xErrorf("CFVModuleHandler::RemoveNormalFile: Unable to find file to remove (module: %s, filename:%s)",
                   moduleName, normName);
}

// --- IndFile entries -------------------------------------------------------------

long CFVModuleHandler::AddIndirectFile(const char* moduleName, const char* fileName)
{
    const char* shownModule = moduleName ? moduleName : "(null)";
    const char* shownFile = fileName ? fileName : "(null)";
    if (!moduleName)
        return xErrorf("CFVModuleHandler::AddIndirectFile:Modulename cannot be NULL (modulename: %s filename: %s)",
                       shownModule, shownFile);
    if (!fileName)
        return xErrorf("CFVModuleHandler::AddIndirectFile:fileName is NULL (modulename: %s fileName: %s)",
                       shownModule, shownFile);
    // With normalOnly set, a module that exists only in the indirect list is reported as not
    // found.
    CFVModule* module = FindOneModule("AddIndirectFile", moduleName, fileName, true, true);
    if (!module)
        return 0;
    // Compares with the module's own references only. Whether an indirect module really holds a
    // file of that name is not looked up at this point.
    for (const auto& indFile : module->m_indFiles)
        if (SameName(indFile->GetFileName(), fileName))
            return xErrorf("CFVModuleHandler::AddIndirectFile:File already exists (modulename: %s filename: %s)",
                           moduleName, fileName);
    auto indFile = std::make_unique<CFVIndFile>();
    if (!indFile->SetFileName(fileName))
        return xErrorf("CFVModuleHandler::AddIndirectFile:Unable to set filename in new object (modulename:%s "
                       "filename:%s)",
                       moduleName, fileName);
    // Appending is the last step, so a name that could not be set leaves no entry without a name
    // behind.
    module->m_indFiles.push_back(std::move(indFile));
    return 1;
}

long CFVModuleHandler::RemoveIndirectFile(const char* moduleName, const char* fileName)
{
    if (!moduleName)
        return xErrorf("CFVModuleHandler::RemoveIndirectFile:Modulename cannot be NULL");
    // A null file name is not refused up front. It matches no entry, so the call ends in the error
    // at the bottom, which shows "(null)".
    const char* shownFile = fileName ? fileName : "(null)";
    CFVModule* module = FindOneModule("RemoveIndirectFile", moduleName, shownFile, true);
    if (!module)
        return 0;
    auto& indFiles = module->m_indFiles;
    for (size_t i = 0; i < indFiles.size(); ++i) {
        if (!SameName(indFiles[i]->GetFileName(), fileName))
            continue;
        // The current pointer is dropped before the entry is destroyed, as in RemoveNormalFile.
        if (m_currIndFile == indFiles[i].get())
            m_currIndFile = nullptr;
        EraseAt(indFiles, i, module->m_indFilePos);
        // The first remaining entry becomes current if there is no current one, again only when
        // this is the current module.
        if (!m_currIndFile && module == m_currModule && !indFiles.empty())
            m_currIndFile = indFiles.front().get();
        return 1;
    }
    return xErrorf("CFVModuleHandler::RemoveIndirectFile: Unable to find file to remove (module: %s, filename:%s)",
                   moduleName, shownFile);
}

// --- restart files and FTP sites ---------------------------------------------------

long CFVModuleHandler::AddRestartFile(const char* fileName, const char* unpackName, long fullRestart)
{
    // Either name being null refuses the call before an entry is made, so an entry in the list has
    // both texts.
    if (!fileName || !unpackName)
        return xErrorf("CFVModuleHandler::AddRestartFile: Unable to allocate memory");
    auto entry = std::make_unique<SFVersionRestartFile>();
    entry->fileName = fileName;
    entry->unpackName = unpackName;
    entry->fullRestart = fullRestart;
    // Names are not checked for duplicates. If a file is added twice, DoRestartFileExists finds
    // the entry added first.
    m_restartFiles.push_back(std::move(entry));
    return 1;
}

void CFVModuleHandler::RemoveRestartFiles()
{
    // Cleared before the entries it may point to are destroyed; the iterator position then goes
    // back to 0 with the emptied list.
    m_currRestartFile = nullptr;
    m_restartFiles.clear();
    m_restartPos = 0;
}

// Looks through the entries without using the restart iterator or the current restart file, so it
// can be called in the middle of a walk.
long CFVModuleHandler::DoRestartFileExists(const char* fileName, const char*& unpackName, long& fullRestart) const
{
    for (const auto& entry : m_restartFiles) {
        if (SameName(entry->fileName.c_str(), fileName)) {
            // This points into the entry and is not a copy, so it must not be used after
            // RemoveRestartFiles or KillAll.
            unpackName = entry->unpackName.c_str();
            fullRestart = entry->fullRestart;
            return 1;
        }
    }
    // Both output arguments keep the caller's values on a miss, so they are meaningful only after
    // a result of 1.
    return 0;
}

long CFVModuleHandler::AddFtpSite(const char* siteName, const char* loginName, const char* password,
                                  const char* subDir)
{
    // All four texts are required; a site without a sub folder passes an empty string, not null.
    if (!siteName || !loginName || !password || !subDir)
        return xErrorf("CFVModuleHandler::AddFtpSite: Unable to allocate memory");
    auto site = std::make_unique<SFVersionFtpSite>();
    site->siteName = siteName;
    site->loginName = loginName;
    site->password = password;
    site->subDir = subDir;
    // The unique_ptr keeps the site while the insertion can still fail, so a failure deletes it on
    // return.
    if (!m_ftpSites.InsertLast(site.get()))
        return xErrorf("CFVModuleHandler::AddFtpSite: ftpSites.InsertLast function failed");
    // From here on the list holds the only pointer to the site. Without the release the site would
    // be deleted at the end of this function and the list would keep a dangling pointer.
    site.release();
    return 1;
}

// Moves the FTP-site iterator, so it must not be called from inside a walk over the sites. The
// current site is cleared before its object goes away.
void CFVModuleHandler::RemoveFtpSites()
{
    m_currFtpSite = nullptr;
    // The cast restores the real type, which delete needs to destroy the strings in the site.
    for (m_ftpSites.First(); m_ftpSites.Exists(); m_ftpSites.Next())
        delete static_cast<SFVersionFtpSite*>(m_ftpSites.Get());
    // Until this call the list still holds the pointers to the deleted sites, so nothing may read
    // from it in between.
    m_ftpSites.KillAll();
}
