/*
 * Compares a server module list with the local list and the files on disk, then fetches and
 * unpacks what differs. A pass loads the lists and the status document, merges new modules into
 * them, checks each entry, and either downloads or reports availability before it writes all three
 * back. An online run makes a downloading pass and, if that pass found something to change, a
 * second one without downloading, which records the new files in the local list. Passes share data
 * through the written files and through two process-wide variables. Failed steps return 0.
 */
#include "common/versions/FVersionValidate.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionFiles.h"
#include "common/versions/FVersionNames.h"
#include "common/versions/SFVersionDownloadItem.h"
#include "corekit/CKCBL.h"
#include "corekit/CLList.h"
#include "corekit/ansi/xPath.h"
#include "corekit/ansi/xString.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/xErrorf.h"

namespace {

constexpr const char* kDownloadErrorTitle = "Error downloading the requested files";
constexpr const char* kRetryNotice =
    "The casino software will retry the download operation.\n\nIf the problem persists, please download the complete "
    "software installation file from the web site.\n\nThe error may be due to a temporary server problem, firewalls "
    "blocking file transfers (FTP), or other problems with your Internet connection.";
constexpr const char* kLastRetryNotice = "The casino software will retry the operation one last time.\n\n";
constexpr const char* kUpdateProblemTitle = "Info";
constexpr const char* kUpdateProblemNotice =
    "The casino software had problems updating itself. Please restart the casino software and if the problem "
    "persist, download the full version from our homepage";
// The shared reasons are a macro so that the compiler can join them with the fifth one into a
// single literal. These texts serve as format strings: the first %s takes the file name, and
// kVirusText needs the virus name as a second argument.
#define FV_CORRUPT_REASONS                                                                                             \
    "Error!\n\nThe downloaded file (%s) will not function properly for one of the following reasons:\n1. Temporary "  \
    "problem, try again later.\n2. Your hard disc is full.\n3. Your download has been corrupted (i.e. your "          \
    "downloaded file does not match the original file).\n4. Your hard disc or file system is damaged."
constexpr const char* kCorruptText = FV_CORRUPT_REASONS;
constexpr const char* kInfectedText =
    FV_CORRUPT_REASONS "\n5. The downloaded file has been infected by a pre-existing virus on your computer.";
#undef FV_CORRUPT_REASONS
constexpr const char* kVirusText =
    "Warning!\n\nThe downloaded file (%s) will not function properly. It appears as though the downloaded file has "
    "been corrupted by the pre-existing %s virus on your computer. This computer virus has not originated from, nor "
    "is it related to the Quorvel corporation or its casino software products. Your computer has previously "
    "contracted the virus elsewhere, and we recommend that you use anti-virus software to remove it.";
constexpr const char* kOperation = "FVersion_ValidateFiles";

// What the passes remember for the process's life.
std::unordered_set<std::string> s_unpackedRestartFiles; // folded names
// Limits the update-problem notice to one showing until FVersion_ResetPassState clears it, however
// many packed files are absent.
bool s_noticeShown = false;

// Two null names do not count as equal, so an item without a keyword or name matches nothing.
bool SameName(const char* a, const char* b)
{
    return a && b && xStricmp(a, b) == 0;
}

// A status of the status file: an optional '-' and decimal digits, 32 bits.
bool ParseStatus(const char* text, long& value)
{
    if (!text || !*text)
        return false;
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    if (!*p)
        return false;
    int64_t v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        // The limit is tested after each digit, so v cannot overflow 64 bits however long the text
        // is. The added 1 for negative values admits "-2147483648", while "2147483648" is refused.
        if (v > INT32_MAX + int64_t{negative})
            return false;
    }
    value = static_cast<long>(negative ? -v : v);
    return true;
}

// Keeps an absent item apart from a damaged one: Missing lets a new module be added, while
// Nameless and Unreadable are errors to both callers.
enum class EStatus : uint8_t { Found, Missing, Nameless, Unreadable };

// The first "modstatus" item of the module and its status.
EStatus FindStatus(CKCBL* document, const char* module, long& status)
{
    document->MainChunk();
    for (long more = document->FirstItem(); more; more = document->NextItem(0)) {
        if (!SameName(document->GetKeyword(), "modstatus"))
            continue;
        // A nameless item ends the search at once, even if the wanted module follows later.
        // Otherwise the first matching item decides, and later duplicates are not read.
        const char* name = document->GetString(0);
        if (!name)
            return EStatus::Nameless;
        if (!SameName(name, module))
            continue;
        return ParseStatus(document->GetString(1), status) ? EStatus::Found : EStatus::Unreadable;
    }
    return EStatus::Missing;
}

// Appends "modstatus" = module, status at the end of the document.
long AppendStatus(CKCBL* document, const char* module, long status)
{
    document->MainChunk();
    // The empty loop moves the document's cursor through the items, so that the new one is added
    // behind the last.
    for (long more = document->FirstItem(); more; more = document->NextItem(0)) {
    }
    return document->NewItem("modstatus", KSTRING, module, KLONG, status, KEND);
}

// "dll", "exe", "so" and "xrs": the files whose CRC the pass reads on disk
// instead of trusting the local list.
bool IsCheckedOnDisk(const char* name)
{
    std::string extension;
    // A name ending in '.' yields no extension and is therefore not checked on disk.
    return FVersion_GetExtension(name, extension)
           && (FVersion_IsCodeExtension(extension.c_str()) || xStricmp(extension.c_str(), "xrs") == 0);
}

// MissingServerValue must test the same values in step with this one: it names the packed size
// without testing it, so it may be called only after this returned false.
bool HasAllValues(const CFVNormFile* file)
{
    return file->HaveNormName() == 1 && file->HaveNormCRC() == 1 && file->HaveNormFileSize() == 1
           && file->HavePackedName() == 1 && file->HavePackedCRC() == 1 && file->HavePackedFileSize() == 1;
}

// The text naming the first of the six values a server entry lacks.
const char* MissingServerValue(const CFVNormFile* file)
{
    if (file->HaveNormName() != 1)
        return "Serverfilemap file doesn't have normal name";
    if (file->HaveNormCRC() != 1)
        return "Serverfilemap file doesn't have normal crc";
    if (file->HaveNormFileSize() != 1)
        return "Serverfilemap file doesn't have normal filesize";
    if (file->HavePackedName() != 1)
        return "Serverfilemap file doesn't have packed name";
    if (file->HavePackedCRC() != 1)
        return "Serverfilemap file doesn't have packed crc";
    return "Serverfilemap file doesn't have packed filesize";
}

// The text naming the first of the values a local entry must have, or null.
const char* MissingLocalValue(const CFVNormFile* file)
{
    // Packed values are not demanded here because TakeFileOnDisk adds local entries without them.
    if (file->HaveNormName() != 1)
        return "Localfilemap file doesn't have normal name";
    if (file->HaveNormCRC() != 1)
        return "Localfilemap file doesn't have normal crc";
    if (file->HaveNormFileSize() != 1)
        return "Localfilemap file doesn't have normal filesize";
    return nullptr;
}

// One download item with the texts it points to.
struct TOwnedItem {
    // The item's pointers refer to these two strings, so an element must not be copied or moved
    // once they are set.
    std::string fileName;
    std::string packedName;
    SFVersionDownloadItem item;
};

// Holds the state of one pass and is used for a single Run. The two reference members write
// straight into the caller's flags. The maps hold plain pointers to modules owned by m_server and
// m_local, so they are filled only after the last module has been added.
class CValidatePass {
public:
    CValidatePass(long download, long& fullRestart, long& again, long installer)
        : m_cb(FVersion_Callbacks()), m_download(download), m_fullRestart(fullRestart), m_again(again),
          m_installer(installer)
    {
    }

    long Run(const char* serverList, const char* localList, const char* statusFile);

private:
    long Load(const char* serverList, const char* localList, const char* statusFile);
    long Merge();
    long Check();
    long CheckModule(CFVModule* module, bool indirect);
    long CheckEntry(CFVModule* module, bool indirect, const CFVNormFile* entry, long& needsFetch);
    long Wanted(CFVModule* module, long& wanted);
    long IndirectFileNeeded(const char* name, bool& needed);
    long CorrectLocalEntry(CFVModule* module, bool indirect, const CFVNormFile* entry, bool& current);
    long TakeFileOnDisk(CFVModule* module, bool indirect, const CFVNormFile* entry, bool& taken);
    long AddDownloadItem(const CFVNormFile* entry);
    void RemoveIndFileReferences(const char* name);
    long Availability();
    long ModuleIsAvailable(CFVModule* module, bool& available);
    void Fetch(long& aborted, long& failed);
    long Unpack();
    long UnpackItem(const SFVersionDownloadItem& item, bool& restartNeeded);
    long Write(const char* serverList, const char* localList, const char* statusFile);

    // The step's text after CheckEnd (or UnpackEnd) was called.
    long CheckFailed(const char* text);
    long UnpackFailed(const char* text);

    // Failure paths inside the check call checkEnd before they return, so Run must not call it
    // again for them.
    const SFVersionCallbacks& m_cb;
    const long m_download;
    long& m_fullRestart;
    // Set when an entry is not current, when the local list is corrected, or when a file must be
    // fetched. FVersion_ValidateFiles reads it to decide on the second pass.
    long& m_again;
    const long m_installer;
    CFVModuleHandler m_server;
    CFVModuleHandler m_local;
    CKCBL m_status;
    // A list keeps each element at its address while others are added or removed, which the item
    // pointers and the retry list in Fetch rely on.
    std::list<TOwnedItem> m_items;
    // Folded packed names already queued, so a pack that several modules list is downloaded once.
    std::unordered_set<std::string> m_itemPackedNames;
    // Server normal modules by the folded names of their IndFiles, in order.
    std::unordered_map<std::string, std::vector<CFVModule*>> m_users;
    std::unordered_map<std::string, CFVModule*> m_localModules;
    // Read on the first unpacked item and kept for the rest of the pass.
    std::string m_workingFolder;
};

// A null text returns 0 and leaves the error that was set before in place.
long CValidatePass::CheckFailed(const char* text)
{
    m_cb.checkEnd();
    return text ? xErrorf("%s", text) : 0;
}

long CValidatePass::UnpackFailed(const char* text)
{
    m_cb.unpackEnd();
    return text ? xErrorf("%s", text) : 0;
}

long CValidatePass::Run(const char* serverList, const char* localList, const char* statusFile)
{
    m_again = 0;
    if (!CFVModuleHandler::ValidateCallbacks())
        return 0;
    if (!Load(serverList, localList, statusFile) || !Merge())
        return 0;
    // Called after Merge, when each normal server module has a status item, and before Check reads
    // those items.
    if (m_download && !m_cb.checkDownload(&m_status))
        return xErrorf("sysFunc_CheckDownload function returned error");
    if (!m_cb.checkStart(m_server.GetNumModules(), m_server.GetNumNormalFiles(), m_server.GetNumIndirectFiles()))
        return xErrorf("sysFunc_CheckStart function failed");
    if (!Check())
        return 0;
    if (!m_download && !Availability())
        return 0;
    if (!m_cb.checkEnd())
        return xErrorf("sysFunc_CheckEnd function failed");

    // Unpacking starts only if the fetch neither failed nor was cancelled. An unpack error ends
    // the pass before the lists are written.
    long aborted = 0;
    long failed = 0;
    if (m_download) {
        Fetch(aborted, failed);
        if (!aborted && !failed && !Unpack())
            return 0;
    }
    // Also reached after a failed or cancelled fetch, so status answers and corrections to the
    // local list are kept.
    if (!Write(serverList, localList, statusFile))
        return 0;
    // A download that failed or was cancelled leaves its files as they were
    // and ends the pass as done: the pass left the again flag set, so the
    // pass without downloading that follows reports the modules it touched
    // unavailable (a must-download one through MissingCriticalFiles), and
    // one optional module's download never blocks the others.
    return 1;
}

long CValidatePass::Load(const char* serverList, const char* localList, const char* statusFile)
{
    m_cb.loadStart();
    // The server list is required. The local list and the status file may be absent, as on a first
    // start: they then stay empty and Merge fills them. loadEnd is called whether or not loading
    // succeeds.
    long ok = m_server.ReadModuleList(serverList, 1);
    if (ok && localList && xFileExists(localList))
        ok = m_local.ReadModuleList(localList, 1);
    if (ok && statusFile && xFileExists(statusFile))
        ok = m_status.Load(statusFile);
    m_cb.loadEnd();
    return ok;
}

// Adds server modules that the local list lacks and gives each normal server module a status item,
// then builds the lookup maps. Modules already in the local list keep their local data.
long CValidatePass::Merge()
{
    for (long i = 0; i < m_server.GetNumNormalModules(); ++i) {
        const CFVModule* module = m_server.GetNormalModule(i);
        const char* name = module->GetModName();
        if (!m_local.FindModule(name)
            && !m_local.AddModule(name, module->GetModDesc(), module->GetModClassName(),
                                  module->GetModPackedFileName(), module->GetModPackedFileSize(),
                                  module->GetModPackedFileCRC(), module->GetModMode(), module->GetModForcedDownload()))
            return xErrorf("localFilemap.AddModule failed.");
        long found = 0;
        if (!FVersion_Validate_CheckExistsModulesWantedFlag(&m_status, name, found))
            return xErrorf("FVersion_Validate_CheckExistsModulesWantedFlag function returned error");
        if (found)
            continue;
        // A forced module is recorded as wanted without asking, but only when m_installer is 0. In
        // other cases the askNewModule callback decides, for forced modules too.
        if (m_installer == 0 && module->GetModForcedDownload() == 1) {
            if (!AppendStatus(&m_status, name, 1))
                return xErrorf("modStatusVivu->NewItem function failed: Unable to add module");
        } else if (!FVersion_Validate_SetWantedFlag(&m_status, name, module->GetModDesc())) {
            return xErrorf("FVersion_Validate_SetWantedFlag function returned error");
        }
    }
    for (long i = 0; i < m_server.GetNumIndirectModules(); ++i) {
        const CFVModule* module = m_server.GetIndirectModule(i);
        const char* name = module->GetModName();
        // Shared modules get no status item: whether their files are needed follows from the
        // normal modules that refer to them. They are added with packed size -1 and CRC 0 instead
        // of the server's values.
        if (!m_local.FindModule(name)
            && !m_local.AddModule(name, module->GetModDesc(), module->GetModClassName(),
                                  module->GetModPackedFileName(), -1, 0, module->GetModMode(),
                                  module->GetModForcedDownload()))
            return xErrorf("localFilemap.AddModule failed.");
    }
    // The local modules do not change from here on.
    for (long i = 0; i < m_local.GetNumNormalModules(); ++i)
        m_localModules.emplace(FVersion_FoldName(m_local.GetNormalModule(i)->GetModName()), m_local.GetNormalModule(i));
    for (long i = 0; i < m_local.GetNumIndirectModules(); ++i)
        m_localModules.emplace(FVersion_FoldName(m_local.GetIndirectModule(i)->GetModName()),
                               m_local.GetIndirectModule(i));
    for (long i = 0; i < m_server.GetNumNormalModules(); ++i) {
        CFVModule* module = m_server.GetNormalModule(i);
        // One shared file can have several users: if modules A and B both list "common.dll", its
        // key holds A and B in server order.
        for (long j = 0; j < module->GetNumIndFiles(); ++j)
            m_users[FVersion_FoldName(module->GetIndFile(j)->GetFileName())].push_back(module);
    }
    return 1;
}

long CValidatePass::Wanted(CFVModule* module, long& wanted)
{
    long status = 0;
    switch (FindStatus(&m_status, module->GetModName(), status)) {
    case EStatus::Found:
        // Only the value 1 means wanted; 0, 2 or -1 all mean not wanted.
        wanted = status == 1 ? 1 : 0;
        return 1;
    case EStatus::Nameless:
        return CheckFailed("Unable to get module name");
    case EStatus::Unreadable:
        return CheckFailed("Unable to get modstatus flag");
    case EStatus::Missing:
        break;
    }
    // Merge gave each normal server module an item, so an absent one is an error here and not a
    // reason to ask again.
    return CheckFailed("modstatus for module not found");
}

long CValidatePass::Check()
{
    // Normal modules come before indirect ones, and download items are queued in that order.
    for (long i = 0; i < m_server.GetNumNormalModules(); ++i)
        if (!CheckModule(m_server.GetNormalModule(i), false))
            return 0;
    for (long i = 0; i < m_server.GetNumIndirectModules(); ++i)
        if (!CheckModule(m_server.GetIndirectModule(i), true))
            return 0;
    return 1;
}

// Checks the entries that apply to this run and records in the module whether any must be fetched.
// A module whose entries are all skipped, such as an unwanted one, also gets the state 1, so that
// state does not say that its files are present.
long CValidatePass::CheckModule(CFVModule* module, bool indirect)
{
    long wanted = 0;
    long needsFetch = 0;
    const bool mustDownload = module->GetModForcedDownload() == 1;
    // The status is looked up only where it matters: not for indirect modules, and for a forced
    // module only when m_installer is 1. Otherwise wanted stays 0.
    if (!indirect && (m_installer == 1 || !mustDownload) && !Wanted(module, wanted))
        return 0;
    for (long i = 0; i < module->GetNumNormFiles(); ++i) {
        const CFVNormFile* entry = module->GetNormFile(i);
        if (!m_cb.checkProgress())
            return CheckFailed("sysFunc_CheckProgress function failed");
        // A restart file was unpacked under another name, so the file under its normal name may
        // still be the old one. Skipping it keeps this process from fetching it again.
        if (entry->HaveNormName() == 1 && s_unpackedRestartFiles.count(FVersion_FoldName(entry->GetNormName())))
            continue;
        // With m_installer 0, forced, wanted and indirect modules are checked. With 1, only normal
        // modules whose status is 1 pass this test, and indirect modules are skipped entirely.
        if (!((mustDownload && m_installer == 0) || wanted || (indirect && m_installer == 0)))
            continue;
        if (!CheckEntry(module, indirect, entry, needsFetch))
            return 0;
    }
    if (needsFetch)
        m_again = 1;
    module->SetModValidState(needsFetch ? 0 : 1);
    return 1;
}

long CValidatePass::IndirectFileNeeded(const char* name, bool& needed)
{
    needed = false;
    // A shared file is needed as soon as one of its users is forced or wanted. A file that no
    // normal module refers to is not needed and is passed over without an error.
    const auto users = m_users.find(FVersion_FoldName(name));
    if (users == m_users.end())
        return 1;
    for (CFVModule* user : users->second) {
        long wanted = 0;
        if (user->GetModForcedDownload() != 1 && !Wanted(user, wanted))
            return 0;
        if (user->GetModForcedDownload() == 1 || wanted) {
            needed = true;
            return 1;
        }
    }
    return 1;
}

// Tries the cheapest answer first: the local list, then the file on disk, and only then a
// download. Returning 1 means the check went through; whether a file is missing is told through
// needsFetch.
long CValidatePass::CheckEntry(CFVModule* module, bool indirect, const CFVNormFile* entry, long& needsFetch)
{
    if (!HasAllValues(entry))
        return CheckFailed(MissingServerValue(entry));
    if (indirect) {
        bool needed = false;
        if (!IndirectFileNeeded(entry->GetNormName(), needed))
            return 0;
        if (!needed)
            return 1;
    }
    bool current = false;
    if (!CorrectLocalEntry(module, indirect, entry, current))
        return 0;
    if (current)
        return 1;
    // Set before the disk is examined, so a file that is merely adopted into the local list also
    // leads to a second pass.
    m_again = 1;
    bool taken = false;
    if (!TakeFileOnDisk(module, indirect, entry, taken))
        return 0;
    if (taken)
        return 1;
    needsFetch = 1;
    // Without downloading, the entry is only marked as missing and the pass goes on.
    return m_download ? AddDownloadItem(entry) : 1;
}

// Decides whether the local entry matches the server's and corrects it from the disk where needed.
// current stays false without a local entry or without the file, and CheckEntry then turns to the
// disk.
long CValidatePass::CorrectLocalEntry(CFVModule* module, bool indirect, const CFVNormFile* entry, bool& current)
{
    current = false;
    const char* name = entry->GetNormName();
    const auto found = m_localModules.find(FVersion_FoldName(module->GetModName()));
    CFVModule* localModule = found == m_localModules.end() ? nullptr : found->second;
    CFVNormFile* local = (localModule ? localModule->FindNormFile(name) : nullptr);
    if (!local)
        return 1;
    if (const char* missing = MissingLocalValue(local))
        return CheckFailed(missing);
    bool changed = local->GetNormCRC() != entry->GetNormCRC() || local->GetNormFileSize() != entry->GetNormFileSize();
    if (m_cb.fileExists(name) == 1) {
        if (IsCheckedOnDisk(name)) {
            uint32_t crc = 0;
            uint32_t size = 0;
            if (!m_cb.fileCalcCRC(name, crc))
                return CheckFailed("localFilemap.NormalFile_RealFile_GetNormCRC returned error");
            if (!m_cb.fileFileSize(name, size))
                return CheckFailed("localFilemap.NormalFile_RealFile_GetNormFileSize returned error");
            // The disk overrules the list. If the list says 0x11 while disk and server both have
            // 0x22, the entry becomes 0x22 and is current; if the disk has 0x33, the entry becomes
            // 0x33 and still counts as changed.
            if (crc != local->GetNormCRC()) {
                m_again = 1;
                local->SetNormCRC(crc);
                local->SetNormFileSize(size);
                changed = crc != entry->GetNormCRC();
            }
        }
        // For files of other types an existing file is enough, and the comparison of the two lists
        // decides.
        current = !changed;
        return 1;
    }
    // The file is gone, so its entry must go too, or the local list would go on claiming it. local
    // is not used after this call.
    if (!m_local.RemoveNormalFile(module->GetModName(), 1, name, 0, nullptr))
        return CheckFailed("Unable to remove normal file");
    m_again = 1;
    // Normal modules refer to a shared file by name, so their references are dropped together with
    // the entry.
    if (indirect)
        RemoveIndFileReferences(name);
    return 1;
}

void CValidatePass::RemoveIndFileReferences(const char* name)
{
    for (long i = 0; i < m_local.GetNumNormalModules(); ++i) {
        const CFVModule* module = m_local.GetNormalModule(i);
        if (module->FindIndFile(name))
            m_local.RemoveIndirectFile(module->GetModName(), name);
    }
}

// Accepts a file already on disk if its CRC equals the server's. This is also how the second pass
// records files that the first one unpacked, since Unpack does not change the local list.
long CValidatePass::TakeFileOnDisk(CFVModule* module, bool indirect, const CFVNormFile* entry, bool& taken)
{
    taken = false;
    const char* name = entry->GetNormName();
    if (m_cb.fileExists(name) != 1)
        return 1;
    uint32_t size = 0;
    if (!m_cb.fileFileSize(name, size))
        return CheckFailed("serverFilemap.NormalFile_RealFile_GetNormalFileSize function failed");
    uint32_t crc = 0;
    // A CRC that cannot be read counts as one that differs.
    if (!m_cb.fileCalcCRC(name, crc) || crc != entry->GetNormCRC())
        return 1;
    // The file on disk is the server's version: the local list learns it.
    const char* moduleName = module->GetModName();
    const auto found = m_localModules.find(FVersion_FoldName(moduleName));
    // An old entry is removed first, so that the new one replaces it with the values read from
    // disk.
    if (found != m_localModules.end() && found->second->FindNormFile(name)) {
        if (!m_local.RemoveNormalFile(moduleName, 1, name, 0, nullptr))
            return CheckFailed("localFilemap.RemoveNormalFile function failed");
        if (indirect)
            RemoveIndFileReferences(name);
    }
    // Only name, CRC and size are stored; the packed values stay unset.
    if (!m_local.AddNormalFile(moduleName, 1, name, 1, crc, 1, size, 0, nullptr, 0, 0, 0, 0))
        return CheckFailed("localFilemap.AddNormalFile function failed");
    // Rebuilds the references dropped above for each server module that uses the file, skipping
    // modules that already have one.
    if (indirect) {
        const auto users = m_users.find(FVersion_FoldName(name));
        for (size_t i = 0; users != m_users.end() && i < users->second.size(); ++i) {
            const char* userName = users->second[i]->GetModName();
            const auto local = m_localModules.find(FVersion_FoldName(userName));
            if (local == m_localModules.end() || local->second->FindIndFile(name))
                continue;
            if (!m_local.AddIndirectFile(local->second->GetModName(), name))
                return CheckFailed("localFilemap.AddIndirectFile function failed");
        }
    }
    taken = true;
    return 1;
}

long CValidatePass::AddDownloadItem(const CFVNormFile* entry)
{
    const char* packedName = entry->GetPackedName();
    // The names are folded, so "A.ZPK" and "a.zpk" count as the same pack and the second returns
    // as already queued.
    if (!m_itemPackedNames.insert(FVersion_FoldName(packedName)).second)
        return 1;
    // Names reach the download and the file system only when they are safe.
    if (!FVersion_IsSafeName(entry->GetNormName()) || !FVersion_IsSafeName(packedName)) {
        m_cb.checkEnd();
        // At least one name is unsafe here, so the expression yields 0, and && stops at the first
        // bad name, which is the one reported.
        return FVersion_CheckSafeName(kOperation, "File name", entry->GetNormName())
               && FVersion_CheckSafeName(kOperation, "Packed name", packedName);
    }
    TOwnedItem& owned = m_items.emplace_back();
    owned.fileName = entry->GetNormName();
    owned.packedName = packedName;
    // Taken only after both strings are assigned, since an assignment could move their text.
    owned.item.fileName = owned.fileName.c_str();
    owned.item.crc = entry->GetNormCRC();
    owned.item.size = entry->GetNormFileSize();
    owned.item.packedName = owned.packedName.c_str();
    owned.item.packedCrc = entry->GetPackedCRC();
    owned.item.packedSize = entry->GetPackedFileSize();
    return 1;
}

// Reports each normal server module to the host, wanted or not. An unavailable forced module
// triggers missingCriticalFiles as well but does not end the loop.
long CValidatePass::Availability()
{
    for (long i = 0; i < m_server.GetNumNormalModules(); ++i) {
        CFVModule* module = m_server.GetNormalModule(i);
        bool available = false;
        if (!ModuleIsAvailable(module, available))
            return 0;
        if (!m_cb.moduleAvailable(module->GetModName(), available ? 1 : 0, module->GetModClassName(), nullptr))
            return CheckFailed("sysFunc_ModuleAvailable returned error");
        if (!available && module->GetModForcedDownload() == 1)
            m_cb.missingCriticalFiles();
    }
    return 1;
}

// Compares only the lists and does not look at the disk; it relies on Check having corrected the
// local entries first. An early return of 1 leaves available false, while 0 is kept for real
// errors.
long CValidatePass::ModuleIsAvailable(CFVModule* module, bool& available)
{
    available = false;
    const auto found = m_localModules.find(FVersion_FoldName(module->GetModName()));
    if (found == m_localModules.end())
        return 1;
    for (long i = 0; i < module->GetNumNormFiles(); ++i) {
        const CFVNormFile* entry = module->GetNormFile(i);
        if (!HasAllValues(entry))
            return CheckFailed(MissingServerValue(entry));
        const CFVNormFile* local = found->second->FindNormFile(entry->GetNormName());
        if (!local)
            return 1;
        if (const char* missing = MissingLocalValue(local))
            return CheckFailed(missing);
        if (local->GetNormFileSize() != entry->GetNormFileSize() || local->GetNormCRC() != entry->GetNormCRC())
            return 1;
    }
    // Each shared file must be listed by at least one indirect server module, and each entry found
    // under its name must match the local one. A file that no such module lists makes the module
    // unavailable.
    for (long i = 0; i < module->GetNumIndFiles(); ++i) {
        const char* name = module->GetIndFile(i)->GetFileName();
        bool delivered = false;
        for (long j = 0; j < m_server.GetNumIndirectModules(); ++j) {
            const CFVModule* shared = m_server.GetIndirectModule(j);
            for (long k = 0; k < shared->GetNumNormFiles(); ++k) {
                const CFVNormFile* entry = shared->GetNormFile(k);
                if (!HasAllValues(entry))
                    return CheckFailed(MissingServerValue(entry));
                if (!SameName(entry->GetNormName(), name))
                    continue;
                const auto localShared = m_localModules.find(FVersion_FoldName(shared->GetModName()));
                const CFVNormFile* local =
                    localShared == m_localModules.end() ? nullptr : localShared->second->FindNormFile(name);
                if (!local || local->HaveNormCRC() != 1 || local->HaveNormFileSize() != 1
                    || local->GetNormFileSize() != entry->GetNormFileSize()
                    || local->GetNormCRC() != entry->GetNormCRC())
                    return 1;
                delivered = true;
            }
        }
        if (!delivered)
            return 1;
    }
    available = true;
    return 1;
}

// Makes up to three attempts and shows a message before the second and the third. The flags are
// reset for each attempt, so the caller sees the result of the last one.
void CValidatePass::Fetch(long& aborted, long& failed)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt == 2)
            FVersion_ShowMessageBox(kDownloadErrorTitle, kRetryNotice);
        else if (attempt == 3)
            FVersion_ShowMessageBox(kDownloadErrorTitle, kLastRetryNotice);
        CLList retry;
        for (TOwnedItem& owned : m_items) {
            SFVersionDownloadItem& item = owned.item;
            // Old copies may be read-only, which could keep the download or the later replacement
            // from writing them.
            for (const char* name : {item.fileName, item.packedName})
                if (xFileExists(name))
                    xRemoveReadOnly(name);
            uint32_t crc = 0;
            uint32_t size = 0;
            // A pack whose CRC and size already match is not requested again. If two of five packs
            // arrived intact, the next attempt asks for the other three.
            const bool present = m_cb.fileExists(item.packedName) == 1 && m_cb.fileCalcCRC(item.packedName, crc)
                                 && crc == item.packedCrc && m_cb.fileFileSize(item.packedName, size)
                                 && size == item.packedSize;
            if (!present)
                retry.InsertLast(&item);
        }
        aborted = 0;
        failed = 0;
        // With nothing left to request the download callback is not called, and the attempt counts
        // as a success.
        if (retry.GetNumNodes() > 0 && !m_cb.download(&retry, m_server.GetFtpSiteList(), aborted))
            failed = 1;
        retry.KillAll();
        // A cancelled download ends the attempts at once, even if the callback also reported
        // failure.
        if (!failed || aborted)
            return;
    }
}

long CValidatePass::Unpack()
{
    m_cb.downloadComplete();
    if (!m_cb.unpackStart(static_cast<long>(m_items.size())))
        return xErrorf("sysFunc_UnpackStart function failed");
    bool restartNeeded = false;
    // The result is stored before the pop because UnpackItem works on a reference into the front
    // element, which the pop destroys.
    while (!m_items.empty()) {
        const long ok = UnpackItem(m_items.front().item, restartNeeded);
        m_items.pop_front();
        if (!ok)
            return 0;
    }
    if (!m_cb.unpackEnd())
        return xErrorf("sysFunc_UnpackEnd function failed");
    // The restart is requested once, after all items are in place and unpackEnd has succeeded, and
    // not for each file.
    if (restartNeeded)
        m_cb.restart(m_fullRestart);
    return 1;
}

// Takes one pack through unpacking, the CRC check and the rename. The target is replaced only
// after the unpacked content has the server's CRC; failures after unpacking remove the temporary
// file.
long CValidatePass::UnpackItem(const SFVersionDownloadItem& item, bool& restartNeeded)
{
    // An absent pack is not an error: the item is skipped and the remaining ones are still
    // unpacked.
    if (m_cb.fileExists(item.packedName) != 1) {
        if (!s_noticeShown) {
            s_noticeShown = true;
            FVersion_ShowMessageBox(kUpdateProblemTitle, kUpdateProblemNotice);
        }
        return 1;
    }
    if (!m_cb.unpackProgress(item.packedName))
        return UnpackFailed("sysFunc_UnpackProgress function failed");
    const char* unpackName = nullptr;
    long fullRestart = 0;
    // A restart file is written under the name the server list gives for it instead of its own.
    const bool isRestartFile = m_server.DoRestartFileExists(item.fileName, unpackName, fullRestart) != 0;
    const std::string target = isRestartFile ? unpackName : item.fileName;
    uint32_t packedCrc = 0;
    // Read before unpacking so that a later mismatch can be traced: it tells a damaged download
    // from a file that changed after unpacking.
    if (!m_cb.fileCalcCRC(item.packedName, packedCrc))
        return UnpackFailed("sysFunc_FileCalcCRC returned error");
    if (m_workingFolder.empty()) {
        char* folder = xGetWorkingDirectory();
        if (!folder)
            return 0;
        m_workingFolder = folder;
        String_Free(folder);
    }
    // The target may be a name from the restart list, which AddDownloadItem has not checked.
    if (!FVersion_CheckSafeName(kOperation, "Unpack name", target.c_str())
        || !FVersion_CheckSafeName(kOperation, "Packed name", item.packedName))
        return UnpackFailed(nullptr);

    // Unpacked beside its place, checked, and only then put in place.
    std::string temp = FVersion_TempName(target.c_str());
    FVersion_RemoveQuietly(temp.c_str());
    // The callback receives the temporary name as the wanted output, for example "game.dll.xtmp",
    // and may point unpacked to a text of its own. Only such a new text is freed; the buffer of
    // temp belongs to the string.
    char* unpacked = temp.data();
    const long unpackedOk = m_cb.unpackFile(m_workingFolder.c_str(), m_workingFolder.c_str(), item.packedName, unpacked);
    const bool sameName = unpackedOk && unpacked && xStricmp(unpacked, temp.c_str()) == 0;
    if (unpacked != temp.data())
        String_Free(unpacked);
    if (!unpackedOk) {
        FVersion_RemoveQuietly(temp.c_str());
        return UnpackFailed("Unable to unpack file");
    }
    if (!sameName) {
        FVersion_RemoveQuietly(temp.c_str());
        return UnpackFailed("Unpacked filename is not correct (not the name specified in filemap)");
    }
    uint32_t crc = 0;
    if (!m_cb.fileCalcCRC(temp.c_str(), crc)) {
        FVersion_RemoveQuietly(temp.c_str());
        return UnpackFailed("sysFunc_FileCalcCRC returned error");
    }
    if (crc != item.crc) {
        std::string extension;
        FVersion_GetExtension(target.c_str(), extension);
        char* virus = nullptr;
        const std::string shown = FVersion_PrintableName(target.c_str());
        // A wrong packed CRC or a file that is not code gets the general text. If the pack was
        // intact and an exe, dll or so still differs, a known virus is looked for and named, or
        // else the text with the fifth reason is used.
        if (packedCrc != item.packedCrc || !(xStricmp(extension.c_str(), "exe") == 0
                                             || xStricmp(extension.c_str(), "dll") == 0
                                             || xStricmp(extension.c_str(), "so") == 0))
            xErrorf(kCorruptText, shown.c_str());
        else if (IsSpecificVirus(temp.c_str(), virus))
            xErrorf(kVirusText, shown.c_str(), virus);
        else
            xErrorf(kInfectedText, shown.c_str());
        String_Free(virus);
        FVersion_RemoveQuietly(temp.c_str());
        m_cb.unpackEnd();
        return 0;
    }
    if (!FVersion_ReplaceFile(target.c_str(), temp.c_str())) {
        FVersion_RemoveQuietly(temp.c_str());
        return UnpackFailed(nullptr);
    }
    if (isRestartFile) {
        restartNeeded = true;
        // The flag is only ever raised here, so one file that asks for a full restart decides for
        // the whole pass.
        if (fullRestart == 1)
            m_fullRestart = 1;
        // Stored under the file's own name and not the unpack name, because CheckModule looks it
        // up by the entry's normal name.
        s_unpackedRestartFiles.insert(FVersion_FoldName(item.fileName));
    }
    // Erased only after success. After a failure the pack stays, and a later Fetch uses it again
    // if its CRC and size match.
    m_cb.eraseFile(item.packedName);
    return 1;
}

long CValidatePass::Write(const char* serverList, const char* localList, const char* statusFile)
{
    // The local list is written only if the server list was, and the status file comes last. A
    // null statusFile is accepted when loading but is an error here.
    if (!m_server.WriteModuleList(serverList, 1) || !m_local.WriteModuleList(localList, 1))
        return 0;
    if (!statusFile || !FVersion_SaveVivuAtomic(m_status, statusFile, 0))
        return xErrorf("%s: Unable to save the module status file (%s)", kOperation,
                       statusFile ? statusFile : "(null)");
    return 1;
}

} // namespace

// An absent item is a success with found 0. The result 0 is kept for a null document and for items
// that are nameless or unreadable.
long FVersion_Validate_CheckExistsModulesWantedFlag(CKCBL* status, const char* moduleName, long& found)
{
    found = 0;
    if (!status)
        return 0;
    long value = 0;
    switch (FindStatus(status, moduleName, value)) {
    case EStatus::Found:
        found = 1;
        return 1;
    case EStatus::Missing:
        return 1;
    case EStatus::Nameless:
    case EStatus::Unreadable:
        break;
    }
    return 0;
}

// Appends without looking for an existing item, so call it only when the module has none:
// FindStatus stops at the first match and would not read the new one.
long FVersion_Validate_SetWantedFlag(CKCBL* status, const char* moduleName, const char* description)
{
    // Starts at 0, so a callback that succeeds without giving an answer leaves the module
    // unwanted.
    long wanted = 0;
    if (!FVersion_Callbacks().askNewModule(moduleName, description, wanted))
        return xErrorf("sysFunc_AskNewModule function failed");
    if (!status || !AppendStatus(status, moduleName, wanted))
        return xErrorf("modStatusVivu->NewItem function failed: Unable to add module");
    return 1;
}

long FVersion_ValidatePass(const char* serverList, const char* localList, const char* statusFile, long download,
                           long& fullRestart, long& again, long installer)
{
    // A new object for each pass makes the second pass load the lists that the first one wrote.
    CValidatePass pass(download, fullRestart, again, installer);
    return pass.Run(serverList, localList, statusFile);
}

long FVersion_ValidateFiles(const char* serverList, const char* localList, const char* statusFile, long online,
                            long installer)
{
    long fullRestart = 0;
    long again = 0;
    if (online == 1) {
        if (!FVersion_ValidatePass(serverList, localList, statusFile, 1, fullRestart, again, installer))
            return 0;
        // With again still 0 the first pass found nothing to change, so no second pass is needed.
        if (!again)
            return 1;
    }
    return FVersion_ValidatePass(serverList, localList, statusFile, 0, fullRestart, again, installer);
}

// After this, restart files are checked again like any others and the update-problem notice can
// appear once more.
void FVersion_ResetPassState()
{
    s_unpackedRestartFiles.clear();
    s_noticeShown = false;
}
