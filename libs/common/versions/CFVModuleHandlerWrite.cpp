// Writing the model as a module list file.
#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionFiles.h"
#include "common/versions/SFVersionFtpSite.h"
#include "common/versions/SFVersionRestartFile.h"
#include "corekit/xErrorf.h"

namespace {

// Only 1 gives TRUE; every other value becomes FALSE. Callers that must refuse other values have
// to test them first, as WriteModule does for MustDownload.
const char* TrueFalse(long flag)
{
    return flag == 1 ? "TRUE" : "FALSE";
}

} // namespace

// Builds the list in m_vivu and saves it as the last step. After the first failure ok stays 0 and
// the remaining steps are skipped. Any failure, a refused validation included, also empties the
// model through KillAll, so after a 0 the caller has to read or build it again.
long CFVModuleHandler::WriteModuleList(const char* fileName, long fullForm)
{
    // Stands in for the name in messages only. A null file name gets through the building steps
    // and is refused just before the save.
    const char* shown = fileName ? fileName : "(null)";
    long ok = ValidateCallbacks() && ValidateModuleList();
    if (ok) {
        // This is the same parser object that ReadModuleList loads into, so its old content has to
        // go before new items are added.
        m_vivu.Free();
        m_vivu.MainChunk();
        // Normal modules come first, then the indirect ones, whatever their order was in a file
        // read before. The test of ok in the inner loop also keeps the second list from being
        // started after a failure.
        for (const TModules* list : {&m_normalModules, &m_indirectModules})
            for (size_t i = 0; ok && i < list->size(); ++i)
                ok = WriteModule(shown, (*list)[i].get(), fullForm);
    }
    for (size_t i = 0; ok && i < m_restartFiles.size(); ++i) {
        const SFVersionRestartFile& entry = *m_restartFiles[i];
        if (!m_vivu.NewItem("restartfile", KSTRING, entry.fileName, KSTRING, entry.unpackName, KSTRING,
                            TrueFalse(entry.fullRestart), KEND))
            ok = xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Unable to create restartfile %s", shown,
                         entry.fileName.c_str());
    }
    // The chunk is created even when there are no sites; ReadFtpSites accepts it empty. Items
    // added from here on belong to it until ExitChunk.
    if (ok && !m_vivu.NewChunk(KSTRING, "FileFtps", KEND))
        ok = xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Unable to create FileFtps", shown);
    if (ok) {
        // The walk uses the position kept in m_ftpSites itself, so code called from the loop must
        // not move it.
        for (m_ftpSites.First(); ok && m_ftpSites.Exists(); m_ftpSites.Next()) {
            const auto* site = static_cast<const SFVersionFtpSite*>(m_ftpSites.Get());
            if (!m_vivu.NewItem("ftp", KSTRING, site->siteName, KSTRING, site->loginName, KSTRING, site->password,
                                KSTRING, site->subDir, KEND))
                ok = xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Unable to create ftp %s", shown,
                             site->siteName.c_str());
        }
        if (ok && !m_vivu.ExitChunk())
            ok = xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Unable to exit chunk", shown);
    }
    // The sites' logins are read by no one but the owner.
    if (ok && (!fileName || !FVersion_SaveVivuAtomic(m_vivu, fileName, m_ftpSites.GetNumNodes() > 0 ? 1 : 0)))
        ok = xErrorf("CFVModuleHandler::WriteModuleList: Unable to save vivuPacket to file (filename: %s)", shown);
    if (!ok) {
        KillAll();
        return 0;
    }
    return 1;
}

// Writes one module as a chunk of the main level; fileName serves the messages only. The header
// items must stay in this order, since ReadModuleHeader searches forward for Classname after
// Description and for MustDownload after Mode.
long CFVModuleHandler::WriteModule(const char* fileName, CFVModule* module, long fullForm)
{
    if (!module)
        return xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): CurrModule is NULL (module %s)", fileName,
                       "(null)");
    const char* name = module->GetModName();
    if (!name)
        return xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Modulename is NULL (module %s)", fileName,
                       "(null)");
    auto fail = [&](const char* what) {
        return xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): %s (module %s)", fileName, what, name);
    };
    // An item with a blank keyword separates the entries. The readers skip it because it matches
    // none of their keywords.
    if (!m_vivu.NewItem(" ", KEND))
        return fail("Unable to create empty item");
    if (!m_vivu.NewChunk(KSTRING, "module", KSTRING, name, KEND))
        return xErrorf("CFVModuleHandler::WriteModuleList (writing to %s): Unable to create module %s", fileName, name);
    const char* description = module->GetModDesc();
    if (!description || !m_vivu.NewItem("Description", KSTRING, description, KEND))
        return fail("Unable to add description");
    const char* className = module->GetModClassName();
    if (!className || !m_vivu.NewItem("Classname", KSTRING, className, KEND))
        return fail("Unable to add classname");
    // -1 marks a module without a known packed size, which is what ReadModuleHeader sets when it
    // reads no PackedFile item.
    if (module->GetModPackedFileSize() != -1) {
        const char* packed = module->GetModPackedFileName();
        const uint32_t crc = module->GetModPackedFileCRC();
        const auto size = static_cast<uint32_t>(module->GetModPackedFileSize());
        if (!packed
            || !m_vivu.NewItem("PackedFile", KSTRING, "TRUE", KSTRING, packed, KSTRING, "TRUE", KULONG, crc, KSTRING,
                               "TRUE", KULONG, size, KSTRING, "FALSE", KSTRING, packed, KSTRING, "FALSE", KULONG, crc,
                               KSTRING, "FALSE", KULONG, size, KEND))
            return fail("Unable to add type");
    }
    // The mode is tested before it is written, because the choice below would turn any unknown
    // value into "Indirect".
    const long mode = module->GetModMode();
    if (mode != CFVModule::kModeNormal && mode != CFVModule::kModeIndirect)
        return fail("Unable to add modulemode, it has a invalid value");
    if (!m_vivu.NewItem("Mode", KSTRING, mode == CFVModule::kModeNormal ? "Normal" : "Indirect", KEND))
        return fail("Unable to add modulemode");
    // TrueFalse would write a value such as 2 as FALSE, so anything but 0 and 1 is refused first.
    const long mustDownload = module->GetModForcedDownload();
    if (mustDownload != 0 && mustDownload != 1)
        return fail("Unable to add type");
    if (!m_vivu.NewItem("MustDownload", KSTRING, TrueFalse(mustDownload), KEND))
        return fail("Unable to add mustdownload flag");

    if (!module->m_files.empty() && !m_vivu.NewItem(" ", KEND))
        return fail("Unable to create empty item");
    for (const auto& file : module->m_files) {
        const long haveNorm = file->HaveNormName();
        // The getters of CFVNormFile report an error when their flag is not 1, so each one here
        // and below is called only after its flag has been tested.
        const char* normName = haveNorm == 1 ? file->GetNormName() : "";
        long added = 0;
        if (fullForm == 1) {
            const long haveNormCRC = file->HaveNormCRC();
            const long haveNormSize = file->HaveNormFileSize();
            const long havePacked = file->HavePackedName();
            const long havePackedCRC = file->HavePackedCRC();
            const long havePackedSize = file->HavePackedFileSize();
            // Absent values are written as an empty string or 0 to keep the indexes that
            // ReadModuleFiles uses. A file with only the normal name a.txt gives TRUE a.txt, FALSE
            // 0, FALSE 0, FALSE and an empty string, FALSE 0, FALSE 0.
            added = m_vivu.NewItem(
                "File", KSTRING, TrueFalse(haveNorm), KSTRING, normName, KSTRING, TrueFalse(haveNormCRC), KULONG,
                haveNormCRC == 1 ? file->GetNormCRC() : 0u, KSTRING, TrueFalse(haveNormSize), KULONG,
                haveNormSize == 1 ? file->GetNormFileSize() : 0u, KSTRING, TrueFalse(havePacked), KSTRING,
                havePacked == 1 ? file->GetPackedName() : "", KSTRING, TrueFalse(havePackedCRC), KULONG,
                havePackedCRC == 1 ? file->GetPackedCRC() : 0u, KSTRING, TrueFalse(havePackedSize), KULONG,
                havePackedSize == 1 ? file->GetPackedFileSize() : 0u, KEND);
        } else {
            added = m_vivu.NewItem("File", KSTRING, normName, KEND);
        }
        if (!added)
            return fail("Unable to add file");
    }
    if (!module->m_indFiles.empty() && !m_vivu.NewItem(" ", KEND))
        return fail("Unable to create empty item");
    for (const auto& indFile : module->m_indFiles) {
        const char* indName = indFile->GetFileName();
        if (!indName || !m_vivu.NewItem("IndFile", KSTRING, indName, KEND))
            return fail("Unable to add IndFile");
    }
    // Without this the next module would be created inside this one instead of beside it.
    if (!m_vivu.ExitChunk())
        return fail("Unable to exit chunk");
    return 1;
}
