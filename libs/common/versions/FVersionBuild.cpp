/*
 * Builds an installation set from a build folder: each file of each listed module is copied to the
 * distribution folder, the copy is packed into the install folder, and the sizes and CRCs of both
 * are recorded in the module list in memory. FVersion_BuildInstall drives this and makes each
 * module current in the handler first, because the two step functions work on the handler's
 * current module. File copies come before archives, which are filled from those copies. An
 * optional second list then narrows the distribution. The lists and the status file are written
 * last, so that they carry the measured values. A step that returns 0 ends the build, and the
 * copies already made stay on disk.
 */
#include "common/versions/FVersionBuild.h"

#include <string>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionFiles.h"
#include "common/versions/FVersionNames.h"
#include "corekit/CArchive.h"
#include "corekit/CKCBL.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xPath.h"
#include "corekit/ansi/xString.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

// Leads the error messages of all the steps here, so a step called on its own also reports under
// this name.
constexpr const char* kBuild = "FVersion_BuildInstall";
constexpr const char* kInstallListName = "filemapinstall.lst";

// The module's entry names: present and safe before a path is made of them.
const char* EntryName(const CFVNormFile* entry)
{
    // A null result means that the entry cannot be used, and callers stop the build on it. The
    // text returned belongs to the entry, so it must not be freed and lasts only while the entry
    // keeps that name.
    if (entry->HaveNormName() != 1) {
        xErrorf("%s: Not able to get install filemap", kBuild);
        return nullptr;
    }
    const char* name = entry->GetNormName();
    return FVersion_CheckSafeName(kBuild, "File name", name) ? name : nullptr;
}

// Every module of a list, normal ones first.
template <class TVisit> long ForEachModule(CFVModuleHandler& handler, TVisit visit)
{
    // The visitor also learns whether the module is indirect. The first 0 it returns ends the walk
    // and becomes the result, so 1 means that every module was visited and accepted; an empty list
    // gives 1 too.
    for (long i = 0; i < handler.GetNumNormalModules(); ++i)
        if (!visit(handler.GetNormalModule(i), false))
            return 0;
    for (long i = 0; i < handler.GetNumIndirectModules(); ++i)
        if (!visit(handler.GetIndirectModule(i), true))
            return 0;
    return 1;
}

void MakeCurrent(CFVModuleHandler& handler, const CFVModule* module)
{
    // The step functions take no module argument but ask the handler for its current one, so this
    // has to run before each of them.
    handler.FindModule(module->GetModName());
}

// The filemapinstall.lst model: each of its modules and files must exist in
// the build list, and takes the build's packed file and values; files of the
// build list that it does not hold leave the distribution folder.
long ApplyInstallList(CFVModuleHandler& build, CFVModuleHandler& install, const char* distributionFolder)
{
    // Two passes: the first only checks the install list and copies the archive values, the second
    // deletes files. A list that names an unknown module or file is therefore refused before
    // anything leaves the distribution folder.
    const SFVersionCallbacks& cb = FVersion_Callbacks();
    const long checked = ForEachModule(install, [&](CFVModule* module, bool indirect) -> long {
        build.FindModule(module->GetModName());
        CFVModule* source = build.GetCurrModule();
        // The result of the lookup is not used. The name of whichever module is current afterwards
        // decides, ignoring case, so a different module left current is not taken for a match.
        if (!source || xStricmp(source->GetModName(), module->GetModName()) != 0) {
            cb.loadEnd();
            return xErrorf("%s: Module(%s) in filemapinstall does not exist in filemap.", kBuild,
                           FVersion_PrintableName(module->GetModName()).c_str());
        }
        // The archive's size and CRC were stored in the build's module by
        // FVersion_BuildInstallArchiveModule, so the archives must be built before this runs. An
        // absent packed name leaves the install list's own name as it is.
        if (source->GetModPackedFileName())
            module->SetModPackedFileName(source->GetModPackedFileName());
        module->SetModPackedFileSize(source->GetModPackedFileSize());
        module->SetModPackedFileCRC(source->GetModPackedFileCRC());
        for (long i = 0; i < module->GetNumNormFiles(); ++i) {
            const CFVNormFile* entry = module->GetNormFile(i);
            // The flag is tested first, so that no lookup is made with the null name of an entry
            // that has none.
            if (entry->HaveNormName() != 1 || !source->FindNormFile(entry->GetNormName())) {
                cb.loadEnd();
                return xErrorf("%s: %s file(%s) in filemapinstall does not exist in filemap.", kBuild,
                               indirect ? "Indirect" : "Normal",
                               FVersion_PrintableName(entry->HaveNormName() == 1 ? entry->GetNormName() : "").c_str());
            }
        }
        return 1;
    });
    if (!checked)
        return 0;
    // Walks the build list, not the install list, because the files to remove are those that only
    // the build list holds. If a module has a.dll and b.dll and the install list names just a.dll,
    // a.dll takes the build's values and the copy of b.dll is deleted.
    return ForEachModule(build, [&](CFVModule* module, bool indirect) -> long {
        install.FindModule(module->GetModName());
        CFVModule* target = install.GetCurrModule();
        // With no module of this name in the install list the target is null, so no file of the
        // module is found below and each named one loses its distribution copy.
        if (target && xStricmp(target->GetModName(), module->GetModName()) != 0)
            target = nullptr;
        for (long i = 0; i < module->GetNumNormFiles(); ++i) {
            const CFVNormFile* entry = module->GetNormFile(i);
            if (entry->HaveNormName() != 1)
                continue;
            CFVNormFile* kept = target ? target->FindNormFile(entry->GetNormName()) : nullptr;
            if (!kept) {
                // Only the distribution copy goes. The packed file stays in the install folder,
                // where the install list, written from the build model, still names it.
                const std::string copy = FVersion_JoinPath(distributionFolder, entry->GetNormName());
                if (xFileExists(copy.c_str()))
                    xFileDelete(copy.c_str());
                continue;
            }
            // Entries of normal modules also take over the build list's text of the name; entries
            // of indirect modules keep the install list's own.
            if (!indirect) {
                kept->SetNormNameState(entry->HaveNormName());
                kept->SetNormName(entry->GetNormName());
            }
            // Each flag is set before its value, because a setter changes nothing while its flag
            // is not 1. In a short-form list these flags may still be 0.
            kept->SetNormCRCState(1);
            kept->SetNormCRC(entry->GetNormCRC());
            kept->SetNormFileSizeState(1);
            kept->SetNormFileSize(entry->GetNormFileSize());
            kept->SetPackedNameState(1);
            kept->SetPackedName(entry->GetPackedName());
            kept->SetPackedCRCState(1);
            kept->SetPackedCRC(entry->GetPackedCRC());
            kept->SetPackedFileSizeState(1);
            kept->SetPackedFileSize(entry->GetPackedFileSize());
        }
        return 1;
    });
}

// One "modstatus" = name, 1 item per normal module.
long SaveStatus(CFVModuleHandler& model, const char* path)
{
    CKCBL status;
    // Indirect modules get no item here.
    for (long i = 0; i < model.GetNumNormalModules(); ++i)
        if (!status.NewItem("modstatus", KSTRING, model.GetNormalModule(i)->GetModName(), KLONG, 1, KEND))
            return 0;
    return FVersion_SaveVivuAtomic(status, path, 0);
}

} // namespace

// For each file: copy or convert it into the distribution folder, pack that copy into the install
// folder, then record the values of both. On a failure the entries already done keep their new
// values, and the later ones stay as they were read.
long FVersion_BuildInstallModuleFiles(CFVModuleHandler* handler, const char* buildFolder, const char* installFolder,
                                      const char* distributionFolder)
{
    CFVModule* module = handler ? handler->GetCurrModule() : nullptr;
    if (!module || !buildFolder || !installFolder || !distributionFolder)
        return xErrorf("%s: Not able to get install filemap", kBuild);
    const SFVersionCallbacks& cb = FVersion_Callbacks();
    const char* moduleName = module->GetModName();
    for (long i = 0; i < module->GetNumNormFiles(); ++i) {
        CFVNormFile* entry = module->GetNormFile(i);
        const char* name = EntryName(entry);
        if (!name)
            return 0;
        const std::string source = FVersion_JoinPath(buildFolder, name);
        if (cb.fileExists(source.c_str()) != 1)
            return xErrorf("%s: Cannot find normalFile %s in module %s on harddisk", kBuild, source.c_str(), moduleName);
        xHandler();

        const std::string copy = FVersion_JoinPath(distributionFolder, name);
        std::string extension;
        FVersion_GetExtension(name, extension);
        // Scripts are recognised first, so the encryption callback is not asked about them and
        // they are converted, not scrambled. The comparison ignores case, so .XRS counts as well.
        if (xStricmp(extension.c_str(), "xrs") == 0) {
            if (!LoadResFile(copy.c_str(), source.c_str()))
                return 0;
            if (cb.fileExists(copy.c_str()) != 1)
                return xErrorf("%s: Cannot find distributionfile %s in module %s on harddisk", kBuild, copy.c_str(),
                               moduleName);
        } else if (cb.fileShouldBeEncrypted(copy.c_str()) == 1) {
            // The callback was asked about the path in the distribution folder, not the source
            // path.
            if (!FVersion_xCopyAndCryptFile(copy.c_str(), source.c_str()))
                return 0;
        } else if (!xCopyFile(copy.c_str(), source.c_str())) {
            return 0;
        }

        // Has to start as null: the default PackFile callback refuses a name that is already set.
        // The packing source is the distribution folder, so a converted or scrambled file is
        // packed in that form.
        char* packedName = nullptr;
        if (!cb.packFile(distributionFolder, installFolder, name, packedName))
            return 0;
        // The callback's text is copied before it is freed, since the name is needed for the path
        // and for the entry below.
        const std::string packed = packedName;
        String_Free(packedName);
        const std::string packedPath = FVersion_JoinPath(installFolder, packed.c_str());
        if (cb.fileExists(packedPath.c_str()) != 1)
            return xErrorf("%s: Cannot find packedFile %s in module %s on harddisk", kBuild, packedPath.c_str(),
                           moduleName);
        // All four values are measured before the entry is touched, so a failed measurement leaves
        // it unchanged. For a scrambled file of 1000 bytes the normal size becomes 1013, because
        // the copy carries the 13-byte trailer.
        uint32_t crc = 0, size = 0, packedCrc = 0, packedSize = 0;
        if (!cb.fileCalcCRC(copy.c_str(), crc) || !cb.fileFileSize(copy.c_str(), size)
            || !cb.fileCalcCRC(packedPath.c_str(), packedCrc) || !cb.fileFileSize(packedPath.c_str(), packedSize))
            return 0;
        // The normal values describe the distribution copy, not the source.
        entry->SetNormCRCState(1);
        entry->SetNormCRC(crc);
        entry->SetNormFileSizeState(1);
        entry->SetNormFileSize(size);
        entry->SetPackedNameState(1);
        entry->SetPackedName(packed.c_str());
        entry->SetPackedCRCState(1);
        entry->SetPackedCRC(packedCrc);
        entry->SetPackedFileSizeState(1);
        entry->SetPackedFileSize(packedSize);
    }
    return 1;
}

// Needs the distribution copies of the module's own files and of the shared files it names, so
// FVersion_BuildInstallModuleFiles must have run for all the modules concerned.
long FVersion_BuildInstallArchiveModule(CFVModuleHandler* handler, const char* distributionFolder,
                                        const char* installFolder, const char*)
{
    CFVModule* module = handler ? handler->GetCurrModule() : nullptr;
    if (!module || !distributionFolder || !installFolder)
        return xErrorf("%s: Not able to get install filemap", kBuild);
    const char* packedName = module->GetModPackedFileName();
    // The name comes from the list and is checked before a path is made of it, because that path
    // is deleted and written below.
    if (!FVersion_CheckSafeName(kBuild, "Packed file name", packedName))
        return 0;
    const std::string archivePath = FVersion_JoinPath(installFolder, packedName);
    const std::string tempPath = FVersion_JoinPath(installFolder, "_temp.zpk");
    // Removes what an earlier build left, so that the archive starts out new.
    for (const std::string* path : {&archivePath, &tempPath})
        if (xFileExists(path->c_str()))
            xFileDelete(path->c_str());
    {
        // The archive's folder (modules/) may not exist yet.
        CFile folderMaker;
        // Opening for writing with kFileMakeDirs creates the missing folders. The inner block ends
        // the CFile's life before the archive opens the same path.
        if (!folderMaker.Open(archivePath.c_str(), kFileWrite | kFileMakeDirs))
            return 0;
    }
    CArchive archive;
    if (!archive.OpenNew(archivePath.c_str()))
        return 0;
    // Accepts null, so that the result of a name check can be passed straight in. The file is read
    // from the distribution folder but stored under its relative name, which keeps the build
    // machine's folders out of the archive.
    auto add = [&](const char* name) -> long {
        if (!name)
            return 0;
        if (archive.AddFile(FVersion_JoinPath(distributionFolder, name).c_str(), name))
            return 1;
        if (xFileExists(tempPath.c_str()))
            xFileDelete(tempPath.c_str());
        return 0;
    };
    for (long i = 0; i < module->GetNumNormFiles(); ++i)
        if (!add(EntryName(module->GetNormFile(i))))
            return 0;
    for (long i = 0; i < module->GetNumIndFiles(); ++i) {
        const char* name = module->GetIndFile(i)->GetFileName();
        if (!add(FVersion_CheckSafeName(kBuild, "File name", name) ? name : nullptr))
            return 0;
    }
    // Closed before measuring, so that size and CRC are those of the finished archive on disk.
    archive.Close();
    unsigned long size = 0;
    if (!xFileSize(archivePath.c_str(), &size))
        size = 0;
    uint32_t crc = 0;
    if (!FVersion_Callbacks().fileCalcCRC(archivePath.c_str(), crc))
        crc = 0;
    module->SetModPackedFileSize(static_cast<long>(size));
    module->SetModPackedFileCRC(crc);
    return 1;
}

long FVersion_BuildInstall(const char* buildFolder, const char* installFolder, const char* distributionFolder,
                           const char* listName, const char* secondListName, const char* statusName)
{
    // With the required slots known to be set, the steps below call them without testing for null.
    if (!CFVModuleHandler::ValidateCallbacks())
        return 0;
    if (!buildFolder || !listName)
        return xErrorf("%s: Not able to get build filemap", kBuild);
    if (!installFolder)
        return xErrorf("%s: Not able to get install filemap", kBuild);
    if (!distributionFolder || !secondListName)
        return xErrorf("%s: Not able to get distribution filemap", kBuild);
    if (!statusName)
        return xErrorf("%s: Not able to get distribution modstatus", kBuild);
    const SFVersionCallbacks& cb = FVersion_Callbacks();
    const std::string buildList = FVersion_JoinPath(buildFolder, listName);
    const std::string installList = FVersion_JoinPath(installFolder, listName);
    const std::string distributionList = FVersion_JoinPath(distributionFolder, listName);
    const std::string secondList = FVersion_JoinPath(distributionFolder, secondListName);
    const std::string statusFile = FVersion_JoinPath(distributionFolder, statusName);

    cb.loadStart();
    CFVModuleHandler build;
    const long loaded = build.ReadModuleList(buildList.c_str(), 0) && build.CheckConsistency();
    // Called before the result is looked at, so that loadStart has its counterpart on failure too.
    cb.loadEnd();
    if (!loaded)
        return 0;
    const long filesMade = ForEachModule(build, [&](CFVModule* module, bool) -> long {
        MakeCurrent(build, module);
        return FVersion_BuildInstallModuleFiles(&build, buildFolder, installFolder, distributionFolder);
    });
    if (!filesMade)
        return 0;
    // A separate pass after all files are made: a normal module's archive can name shared files,
    // and the copies of indirect modules' files are made after those of the normal modules.
    for (long i = 0; i < build.GetNumNormalModules(); ++i) {
        MakeCurrent(build, build.GetNormalModule(i));
        if (!FVersion_BuildInstallArchiveModule(&build, distributionFolder, installFolder, listName))
            return 0;
    }

    // Declared outside the block below because distribution may point to it until the lists are
    // saved.
    CFVModuleHandler install;
    CFVModuleHandler* distribution = &build;
    const std::string installListSource = FVersion_JoinPath(buildFolder, kInstallListName);
    // Without this list the distribution holds the whole build, and both models are the same
    // object.
    if (xFileExists(installListSource.c_str())) {
        if (!install.ReadModuleList(installListSource.c_str(), 0) || !install.CheckConsistency()
            || !ApplyInstallList(build, install, distributionFolder))
            return 0;
        distribution = &install;
    }

    cb.saveStart();
    // The install list always describes the whole build; the two distribution lists and the status
    // file follow the chosen model. The first failure skips the remaining writes, but saveEnd is
    // still called.
    const long saved = build.WriteModuleList(installList.c_str(), 1)
                       && distribution->WriteModuleList(distributionList.c_str(), 1)
                       && distribution->WriteModuleList(secondList.c_str(), 1)
                       && (SaveStatus(*distribution, statusFile.c_str())
                           || xErrorf("%s: Unable to save %s", kBuild, statusFile.c_str()));
    cb.saveEnd();
    return saved;
}
