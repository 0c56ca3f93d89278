// The iterators over a module list and the accessors of its current items.
#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/SFVersionFtpSite.h"
#include "common/versions/SFVersionRestartFile.h"
#include "corekit/xErrorf.h"

// Walks the lists of a module handler and reads or changes the entry that is current. First and
// Next move a position, Exists tells whether it is still on an entry, and Fetch makes that entry
// current without advancing. The usual loop is First, then while Exists holds: Fetch, accessors,
// Next. Accessors follow the current pointer, not the position, so after Next they still see the
// last fetched entry. They take that pointer from the Need helpers, which report the calling
// operation through xErrorf when it is null and then return the null, so callers must test the
// result.
CFVModule* CFVModuleHandler::NeedModule(const char* operation) const
{
    if (!m_currModule)
        xErrorf("CFVModuleHandler::%s:currModule is not set", operation);
    return m_currModule;
}

// NormalFile_Fetch sets this pointer, so the NormalFile accessors and the RealFile calls depend on
// an earlier successful fetch. The method is const yet returns a non-const entry, because the
// constness of the handler covers its pointer member and not the object behind it; that lets
// getters and setters share one helper.
CFVNormFile* CFVModuleHandler::NeedNormFile(const char* operation) const
{
    if (!m_currNormFile)
        xErrorf("CFVModuleHandler::%s:currNormFile is not set", operation);
    return m_currNormFile;
}

// IndirectFile_Fetch sets this pointer and IndirectFile_Delete clears it, so after a delete the
// accessors report an error until the next successful fetch.
CFVIndFile* CFVModuleHandler::NeedIndFile(const char* operation) const
{
    if (!m_currIndFile)
        xErrorf("CFVModuleHandler::%s:currIndFile is not set", operation);
    return m_currIndFile;
}

// FetchRestartFile sets this pointer; FirstRestartFile and NextRestartFile leave it as it is.
SFVersionRestartFile* CFVModuleHandler::NeedRestartFile(const char* operation) const
{
    if (!m_currRestartFile)
        xErrorf("CFVModuleHandler::%s:currRestartFile is not set", operation);
    return m_currRestartFile;
}

// FetchFtpSite sets this pointer, and a fetch past the end of the sites keeps the previous one.
SFVersionFtpSite* CFVModuleHandler::NeedFtpSite(const char* operation) const
{
    if (!m_currFtpSite)
        xErrorf("CFVModuleHandler::%s:currFtpSite is not set", operation);
    return m_currFtpSite;
}

// --- module iterators ------------------------------------------------------------

void CFVModuleHandler::FirstNormalModule()
{
    m_normalPos = 0;
}

// A position equal to the list size means the end, so an empty list is at its end right after
// FirstNormalModule.
long CFVModuleHandler::ExistsNormalModule() const
{
    return m_normalPos < m_normalModules.size() ? 1 : 0;
}

void CFVModuleHandler::NextNormalModule()
{
    // The test keeps the position from passing the list size. With two modules it goes 0, 1, 2 and
    // then stays at 2, however often the method is called.
    if (m_normalPos < m_normalModules.size())
        ++m_normalPos;
}

// Returns 1 when a module became current. At the end of the list it returns 0 and leaves the
// earlier current module in place, so callers must look at the result before they use the
// CurrModule accessors.
long CFVModuleHandler::FetchNormalModule()
{
    if (!ExistsNormalModule())
        return 0;
    // SetCurrModule receives a plain pointer; the list entry keeps the ownership. The indirect
    // iterator uses the same call, so both lists share one current module and fetching from one
    // replaces what was fetched from the other.
    SetCurrModule(m_normalModules[m_normalPos].get());
    return 1;
}

void CFVModuleHandler::FirstIndirectModule()
{
    m_indirectPos = 0;
}

// The position is separate from that of the normal modules, so the two walks can be interleaved,
// although they share the current module.
long CFVModuleHandler::ExistsIndirectModule() const
{
    return m_indirectPos < m_indirectModules.size() ? 1 : 0;
}

void CFVModuleHandler::NextIndirectModule()
{
    // Stops at the list size in the same way as NextNormalModule, which keeps the index in
    // FetchIndirectModule within the list.
    if (m_indirectPos < m_indirectModules.size())
        ++m_indirectPos;
}

// A successful fetch redirects the CurrModule accessors and the file iterators to a module of the
// indirect list; a 0 leaves them on the module they had.
long CFVModuleHandler::FetchIndirectModule()
{
    if (!ExistsIndirectModule())
        return 0;
    SetCurrModule(m_indirectModules[m_indirectPos].get());
    return 1;
}

// --- restart files ---------------------------------------------------------------

void CFVModuleHandler::FirstRestartFile()
{
    m_restartPos = 0;
}

// Compares the position with the present size on each call, so entries added at the end during a
// walk are still reached.
long CFVModuleHandler::ExistsRestartFile() const
{
    return m_restartPos < m_restartFiles.size() ? 1 : 0;
}

void CFVModuleHandler::NextRestartFile()
{
    if (m_restartPos < m_restartFiles.size())
        ++m_restartPos;
}

// Makes the entry under the iterator current without advancing, so a loop that omits
// NextRestartFile fetches the same entry again.
long CFVModuleHandler::FetchRestartFile()
{
    if (!ExistsRestartFile())
        return 0;
    // The current pointer borrows the entry from m_restartFiles and must not be used once that
    // entry has been removed.
    m_currRestartFile = m_restartFiles[m_restartPos].get();
    return 1;
}

// The returned text belongs to the entry. The pointer holds as long as the entry lives and its
// string is not changed; a caller that needs the name longer must copy it. Null means that no
// restart file is current, while an empty name gives a non-null pointer to an empty text.
const char* CFVModuleHandler::RestartFile_GetFileName() const
{
    const SFVersionRestartFile* entry = NeedRestartFile("RestartFile_GetFileName");
    return entry ? entry->fileName.c_str() : nullptr;
}

const char* CFVModuleHandler::RestartFile_GetUnpackName() const
{
    const SFVersionRestartFile* entry = NeedRestartFile("RestartFile_GetUnpackName");
    return entry ? entry->unpackName.c_str() : nullptr;
}

// Returns 0 both for an entry whose flag is 0 and when no entry is current; in the second case
// xErrorf has been called.
long CFVModuleHandler::RestartFile_GetFullRestartFlag() const
{
    const SFVersionRestartFile* entry = NeedRestartFile("RestartFile_GetFullRestartFlag");
    return entry ? entry->fullRestart : 0;
}

// --- FTP sites -------------------------------------------------------------------

void CFVModuleHandler::FirstFtpSite()
{
    m_ftpSites.First();
}

// This walk keeps no position in the handler: m_ftpSites carries its own, so First, Exists, Next
// and Get must be used on the same list object.
long CFVModuleHandler::ExistsFtpSite() const
{
    return m_ftpSites.Exists();
}

void CFVModuleHandler::NextFtpSite()
{
    m_ftpSites.Next();
}

// Asks the list for an entry before calling Get, and returns 0 with the current site unchanged if
// there is none.
long CFVModuleHandler::FetchFtpSite()
{
    if (!m_ftpSites.Exists())
        return 0;
    // static_cast does no check at run time, so m_ftpSites must hold nothing but SFVersionFtpSite
    // entries.
    m_currFtpSite = static_cast<SFVersionFtpSite*>(m_ftpSites.Get());
    return 1;
}

// As with the restart file names, the pointer leads into the string of the current site and ends
// with it; null stands for no current site.
const char* CFVModuleHandler::FtpSite_GetSiteName() const
{
    const SFVersionFtpSite* site = NeedFtpSite("FtpSite_GetSiteName");
    return site ? site->siteName.c_str() : nullptr;
}

const char* CFVModuleHandler::FtpSite_GetLoginName() const
{
    const SFVersionFtpSite* site = NeedFtpSite("FtpSite_GetLoginName");
    return site ? site->loginName.c_str() : nullptr;
}

const char* CFVModuleHandler::FtpSite_GetPassword() const
{
    const SFVersionFtpSite* site = NeedFtpSite("FtpSite_GetPassword");
    return site ? site->password.c_str() : nullptr;
}

const char* CFVModuleHandler::FtpSite_GetSubDir() const
{
    const SFVersionFtpSite* site = NeedFtpSite("FtpSite_GetSubDir");
    return site ? site->subDir.c_str() : nullptr;
}

// --- the current module ------------------------------------------------------------

const char* CFVModuleHandler::CurrModule_GetName() const
{
    const CFVModule* module = NeedModule("CurrModule_GetName");
    return module ? module->GetModName() : nullptr;
}

const char* CFVModuleHandler::CurrModule_GetDesc() const
{
    const CFVModule* module = NeedModule("CurrModule_GetDesc");
    return module ? module->GetModDesc() : nullptr;
}

const char* CFVModuleHandler::CurrModule_GetClassName() const
{
    const CFVModule* module = NeedModule("CurrModule_GetClassName");
    return module ? module->GetModClassName() : nullptr;
}

const char* CFVModuleHandler::CurrModule_GetPackedFileName() const
{
    const CFVModule* module = NeedModule("CurrModule_GetPackedFileName");
    return module ? module->GetModPackedFileName() : nullptr;
}

long CFVModuleHandler::CurrModule_GetPackedFileSize() const
{
    const CFVModule* module = NeedModule("CurrModule_GetPackedFileSize");
    return module ? module->GetModPackedFileSize() : 0;
}

// Since 0 is also a possible checksum, the return value alone does not tell a missing module from
// a stored 0.
uint32_t CFVModuleHandler::CurrModule_GetPackedFileCRC() const
{
    const CFVModule* module = NeedModule("CurrModule_GetPackedFileCRC");
    return module ? module->GetModPackedFileCRC() : 0;
}

long CFVModuleHandler::CurrModule_GetMode() const
{
    const CFVModule* module = NeedModule("CurrModule_GetMode");
    return module ? module->GetModMode() : 0;
}

long CFVModuleHandler::CurrModule_GetForceDownload() const
{
    const CFVModule* module = NeedModule("CurrModule_GetForceDownload");
    return module ? module->GetModForcedDownload() : 0;
}

long CFVModuleHandler::CurrModule_GetValidState() const
{
    const CFVModule* module = NeedModule("CurrModule_GetValidState");
    return module ? module->GetModValidState() : 0;
}

// The text setters hand back the result of the module's own setter, so a 0 can come from the
// module as well as from a missing current module.
long CFVModuleHandler::CurrModule_SetName(const char* name)
{
    CFVModule* module = NeedModule("CurrModule_SetName");
    return module ? module->SetModName(name) : 0;
}

long CFVModuleHandler::CurrModule_SetDesc(const char* description)
{
    CFVModule* module = NeedModule("CurrModule_SetDesc");
    return module ? module->SetModDesc(description) : 0;
}

long CFVModuleHandler::CurrModule_SetClassName(const char* className)
{
    CFVModule* module = NeedModule("CurrModule_SetClassName");
    return module ? module->SetModClassName(className) : 0;
}

long CFVModuleHandler::CurrModule_SetPackedFileName(const char* name)
{
    CFVModule* module = NeedModule("CurrModule_SetPackedFileName");
    return module ? module->SetModPackedFileName(name) : 0;
}

// The numeric setters return 1 once a module is present, because they take no result from the
// module's own setter; here 0 means just that no module is current.
long CFVModuleHandler::CurrModule_SetPackedFileSize(long size)
{
    CFVModule* module = NeedModule("CurrModule_SetPackedFileSize");
    if (!module)
        return 0;
    module->SetModPackedFileSize(size);
    return 1;
}

long CFVModuleHandler::CurrModule_SetPackedFileCRC(uint32_t crc)
{
    CFVModule* module = NeedModule("CurrModule_SetPackedFileCRC");
    if (!module)
        return 0;
    module->SetModPackedFileCRC(crc);
    return 1;
}

// Changes the mode of the module but does not move it between the lists. ValidateModuleList
// expects kModeNormal in the normal list and kModeIndirect in the indirect one, so a mode that
// does not match the list can make that check fail.
long CFVModuleHandler::CurrModule_SetMode(long mode)
{
    CFVModule* module = NeedModule("CurrModule_SetMode");
    if (!module)
        return 0;
    module->SetModMode(mode);
    return 1;
}

long CFVModuleHandler::CurrModule_SetForceDownload(long flag)
{
    CFVModule* module = NeedModule("CurrModule_SetForceDownload");
    if (!module)
        return 0;
    module->SetModForcedDownload(flag);
    return 1;
}

long CFVModuleHandler::CurrModule_SetValidState(long state)
{
    CFVModule* module = NeedModule("CurrModule_SetValidState");
    if (!module)
        return 0;
    module->SetModValidState(state);
    return 1;
}

// --- file entries of the current module ----------------------------------------------

void CFVModuleHandler::NormalFile_First()
{
    if (NeedModule("NormalFile_First"))
        m_currModule->m_filePos = 0;
}

// A missing current module counts as the end of the walk and raises no error, unlike in
// NormalFile_First and NormalFile_Fetch. The null test must stay in front, since the rest reads
// through the pointer.
long CFVModuleHandler::NormalFile_Exists() const
{
    return m_currModule && m_currModule->m_filePos < m_currModule->m_files.size() ? 1 : 0;
}

void CFVModuleHandler::NormalFile_Next()
{
    // NormalFile_Exists covers both the missing module and the end of the list, so the increment
    // never goes through a null pointer or past the size.
    if (NormalFile_Exists())
        ++m_currModule->m_filePos;
}

long CFVModuleHandler::NormalFile_Fetch()
{
    // NeedModule comes first so that a missing module is reported, while the plain end of the list
    // gives a silent 0.
    if (!NeedModule("NormalFile_Fetch") || !NormalFile_Exists())
        return 0;
    m_currNormFile = m_currModule->m_files[m_currModule->m_filePos].get();
    return 1;
}

// Each accessor of the current entry: the entry or the "not set" text, then
// the entry's own operation.
#define FV_NORMFILE_GET(Method, Type, Call)                                                                            \
    Type CFVModuleHandler::Method() const                                                                              \
    {                                                                                                                  \
        const CFVNormFile* file = NeedNormFile(#Method);                                                               \
        return file ? file->Call() : decltype(file->Call()){};                                                         \
    }
// The setter passes on the result of the entry's own call, or 0 without an entry. #Method turns
// the handler method's name into the text for the error, so the name in the message cannot drift
// from the method.
#define FV_NORMFILE_SET(Method, Type, Call)                                                                            \
    long CFVModuleHandler::Method(Type value)                                                                          \
    {                                                                                                                  \
        CFVNormFile* file = NeedNormFile(#Method);                                                                     \
        return file ? file->Call(value) : 0;                                                                           \
    }
// For operations of the entry whose result is not used: the return value is 1 as soon as an entry
// is current, whatever state was passed.
#define FV_NORMFILE_STATE(Method, Call)                                                                                \
    long CFVModuleHandler::Method(long state)                                                                          \
    {                                                                                                                  \
        CFVNormFile* file = NeedNormFile(#Method);                                                                     \
        if (!file)                                                                                                     \
            return 0;                                                                                                  \
        file->Call(state);                                                                                             \
        return 1;                                                                                                      \
    }

// Each property gets four methods here: Have, Get, Set and the state setter. For example, the
// first line becomes a const method NormalFile_HaveNormalName that returns HaveNormName() of the
// current entry, or 0 without one; for a const char* getter the empty value is null. The names are
// used as macro arguments, so a new property needs a matching declaration in the class and
// matching operations in CFVNormFile.
FV_NORMFILE_GET(NormalFile_HaveNormalName, long, HaveNormName)
FV_NORMFILE_GET(NormalFile_GetNormalName, const char*, GetNormName)
FV_NORMFILE_SET(NormalFile_SetNormalName, const char*, SetNormName)
FV_NORMFILE_STATE(NormalFile_SetNormalNameState, SetNormNameState)
FV_NORMFILE_GET(NormalFile_HaveNormalCRC, long, HaveNormCRC)
FV_NORMFILE_GET(NormalFile_GetNormalCRC, uint32_t, GetNormCRC)
FV_NORMFILE_SET(NormalFile_SetNormalCRC, uint32_t, SetNormCRC)
FV_NORMFILE_STATE(NormalFile_SetNormalCRCState, SetNormCRCState)
FV_NORMFILE_GET(NormalFile_HaveNormalFileSize, long, HaveNormFileSize)
FV_NORMFILE_GET(NormalFile_GetNormalFileSize, uint32_t, GetNormFileSize)
FV_NORMFILE_SET(NormalFile_SetNormalFileSize, uint32_t, SetNormFileSize)
FV_NORMFILE_STATE(NormalFile_SetNormalFileSizeState, SetNormFileSizeState)
FV_NORMFILE_GET(NormalFile_HavePackedName, long, HavePackedName)
FV_NORMFILE_GET(NormalFile_GetPackedName, const char*, GetPackedName)
FV_NORMFILE_SET(NormalFile_SetPackedName, const char*, SetPackedName)
FV_NORMFILE_STATE(NormalFile_SetPackedNameState, SetPackedNameState)
FV_NORMFILE_GET(NormalFile_HavePackedCRC, long, HavePackedCRC)
FV_NORMFILE_GET(NormalFile_GetPackedCRC, uint32_t, GetPackedCRC)
FV_NORMFILE_SET(NormalFile_SetPackedCRC, uint32_t, SetPackedCRC)
FV_NORMFILE_STATE(NormalFile_SetPackedCRCState, SetPackedCRCState)
FV_NORMFILE_GET(NormalFile_HavePackedFileSize, long, HavePackedFileSize)
FV_NORMFILE_GET(NormalFile_GetPackedFileSize, uint32_t, GetPackedFileSize)
FV_NORMFILE_SET(NormalFile_SetPackedFileSize, uint32_t, SetPackedFileSize)
FV_NORMFILE_STATE(NormalFile_SetPackedFileSizeState, SetPackedFileSizeState)

#undef FV_NORMFILE_GET
#undef FV_NORMFILE_SET
#undef FV_NORMFILE_STATE

namespace {

// The name of the current entry handed to a file callback: the normal or the
// packed one, present, and a registered callback, else 0 through the error.
const char* RealFileName(const CFVNormFile* file, bool packed, const char* operation)
{
    // No error here, because the file argument comes from NeedNormFile, which has already reported
    // the null.
    if (!file)
        return nullptr;
    // The name counts as present only when the Have call returns exactly 1; other non-zero values
    // are treated as absent.
    if (packed ? file->HavePackedName() != 1 : file->HaveNormName() != 1) {
        xErrorf("CFVModuleHandler::%s:%s is FALSE", operation, packed ? "havePackedName" : "haveNormName");
        return nullptr;
    }
    return packed ? file->GetPackedName() : file->GetNormName();
}

// A template, since the file callbacks differ in their parameters; it needs just a type that can
// be tested and compared with nullptr.
template <class TCallback> bool HaveCallback(TCallback callback, const char* operation, const char* slot)
{
    if (!callback)
        xErrorf("CFVModuleHandler::%s:sysFunc_%s is not set", operation, slot);
    return callback != nullptr;
}

} // namespace

// The checks run in a fixed order: current entry, then its name, then the callback. Because &&
// stops at the first failure, a missing name does not also produce the message about the callback,
// and the callback is called with a non-null name.
long CFVModuleHandler::NormalFile_RealFile_ExistsNormName() const
{
    const char* op = "NormalFile_RealFile_ExistsNormName";
    const auto callback = FVersion_Callbacks().fileExists;
    const char* name = RealFileName(NeedNormFile(op), false, op);
    return name && HaveCallback(callback, op, "FileExists") ? callback(name) : 0;
}

// The crc reference is touched by nothing but the callback. When the entry, its name or the
// callback is missing, the result is 0 and crc keeps the caller's value, so it must not be read as
// a checksum then.
long CFVModuleHandler::NormalFile_RealFile_GetNormCRC(uint32_t& crc) const
{
    const char* op = "NormalFile_RealFile_GetNormCRC";
    const auto callback = FVersion_Callbacks().fileCalcCRC;
    const char* name = RealFileName(NeedNormFile(op), false, op);
    return name && HaveCallback(callback, op, "FileCalcCRC") ? callback(name, crc) : 0;
}

// As for the checksum, size stays unchanged when the result is 0 because a check before the
// callback failed.
long CFVModuleHandler::NormalFile_RealFile_GetNormFileSize(uint32_t& size) const
{
    const char* op = "NormalFile_RealFile_GetNormFileSize";
    const auto callback = FVersion_Callbacks().fileFileSize;
    const char* name = RealFileName(NeedNormFile(op), false, op);
    return name && HaveCallback(callback, op, "FileFileSize") ? callback(name, size) : 0;
}

// Passing true selects the packed name and its Have test; the callback is the same one that serves
// the normal name.
long CFVModuleHandler::NormalFile_Realfile_ExistsPackedName() const
{
    const char* op = "NormalFile_Realfile_ExistsPackedName";
    const auto callback = FVersion_Callbacks().fileExists;
    const char* name = RealFileName(NeedNormFile(op), true, op);
    return name && HaveCallback(callback, op, "FileExists") ? callback(name) : 0;
}

// Calculates over the file under the packed name through the callback; the checksum stored in the
// entry is neither read nor updated.
long CFVModuleHandler::NormalFile_RealFile_GetPackedCRC(uint32_t& crc) const
{
    const char* op = "NormalFile_RealFile_GetPackedCRC";
    const auto callback = FVersion_Callbacks().fileCalcCRC;
    const char* name = RealFileName(NeedNormFile(op), true, op);
    return name && HaveCallback(callback, op, "FileCalcCRC") ? callback(name, crc) : 0;
}

// Asks the callback for the size and leaves the one stored in the entry alone, so a caller can
// compare it with NormalFile_GetPackedFileSize.
long CFVModuleHandler::NormalFile_RealFile_GetPackedFileSize(uint32_t& size) const
{
    const char* op = "NormalFile_RealFile_GetPackedFileSize";
    const auto callback = FVersion_Callbacks().fileFileSize;
    const char* name = RealFileName(NeedNormFile(op), true, op);
    return name && HaveCallback(callback, op, "FileFileSize") ? callback(name, size) : 0;
}

// --- IndFile entries of the current module ---------------------------------------------

void CFVModuleHandler::IndirectFile_First()
{
    if (NeedModule("IndirectFile_First"))
        m_currModule->m_indFilePos = 0;
}

// Like NormalFile_Exists, this treats a missing current module as the end, without an error.
long CFVModuleHandler::IndirectFile_Exists() const
{
    return m_currModule && m_currModule->m_indFilePos < m_currModule->m_indFiles.size() ? 1 : 0;
}

void CFVModuleHandler::IndirectFile_Next()
{
    if (IndirectFile_Exists())
        ++m_currModule->m_indFilePos;
}

// Returns 0 at the end and keeps the previous entry current, so the result must be checked before
// IndirectFile_GetName or IndirectFile_SetName.
long CFVModuleHandler::IndirectFile_Fetch()
{
    if (!NeedModule("IndirectFile_Fetch") || !IndirectFile_Exists())
        return 0;
    m_currIndFile = m_currModule->m_indFiles[m_currModule->m_indFilePos].get();
    return 1;
}

const char* CFVModuleHandler::IndirectFile_GetName() const
{
    const CFVIndFile* indFile = NeedIndFile("IndirectFile_GetName");
    return indFile ? indFile->GetFileName() : nullptr;
}

long CFVModuleHandler::IndirectFile_SetName(const char* name)
{
    CFVIndFile* indFile = NeedIndFile("IndirectFile_SetName");
    return indFile ? indFile->SetFileName(name) : 0;
}

// Removes the entry under the iterator, which need not be the one fetched last: after Fetch and
// then Next, the following entry is the one deleted.
long CFVModuleHandler::IndirectFile_Delete()
{
    if (!NeedModule("IndirectFile_Delete"))
        return 0;
    auto& indFiles = m_currModule->m_indFiles;
    size_t& position = m_currModule->m_indFilePos;
    // Unlike a fetch at the end, a delete there is reported as an error.
    if (position >= indFiles.size())
        return xErrorf("CFVModuleHandler::IndirectFile_Delete:No indirect file under the iterator");
    EraseAt(indFiles, position, position);
    // The current pointer may refer to the entry just erased, so it is cleared whichever entry
    // that was. A new IndirectFile_Fetch is needed before the accessors work again.
    m_currIndFile = nullptr;
    return 1;
}
