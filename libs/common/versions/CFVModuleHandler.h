#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One module list in memory: which modules make up an installation, the files
// of each with their names, CRC-32s and sizes unpacked and packed, the files
// whose replacement needs a restart, and the FTP sites that deliver packed
// files. srvmap.lst (the server's list), filemap.lst (what is installed) and
// the install builder's lists are module lists.
//
// The handler owns every module, entry, restart file and site, and keeps
// copies of every name it is given. It reads and writes lists as VIVU files
// in two forms: the full form carries CRCs and sizes, the short form (the
// install builder's hand-written inputs) only names files.
//
// Every name read from a list (file and packed names, IndFile names, packed
// file names of modules, restart and unpack names, FTP sub folders) is
// outside input: ReadModuleList refuses a list holding one that is not a safe
// relative name (FVersionNames.h), naming the item.
//
// Module and file names compare without regard to letter case. Operations
// return 1 for success and 0 after setting the current error. A failed read
// or write leaves an empty model; a refused add or remove leaves it as it was.
//
// Walking: one iterator per list (normal modules, indirect modules, restart
// files, FTP sites) and, inside the current module, one over its file entries
// and one over its IndFile entries. Fetch makes the item under an iterator
// the current one; iterators and current items move independently.
//
//   for (h.FirstNormalModule(); h.ExistsNormalModule(); h.NextNormalModule()) {
//       h.FetchNormalModule();
//       for (h.NormalFile_First(); h.NormalFile_Exists(); h.NormalFile_Next()) {
//           h.NormalFile_Fetch();
//           use(h.NormalFile_GetNormalName());
//       }
//   }

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/CLList.h"

class CFVIndFile;
class CFVModule;
class CFVNormFile;
struct SFVersionFtpSite;
struct SFVersionRestartFile;

class CFVModuleHandler {
public:
    CFVModuleHandler();
    virtual ~CFVModuleHandler();
    CFVModuleHandler(const CFVModuleHandler&) = delete;
    CFVModuleHandler& operator=(const CFVModuleHandler&) = delete;

    // Deletes every module, entry, restart file and site and empties the
    // document; nothing is current.
    void KillAll();
    // 1 when all 25 required file-version callbacks are registered; else 0
    // with the text naming the first empty slot.
    static long ValidateCallbacks();

    // Replaces the model by the file's content; fullForm 1 reads the full
    // form, 0 the short form.
    long ReadModuleList(const char* fileName, long fullForm);
    // Writes the model (fullForm 1: twelve-value "File" items, else one-value
    // items) through a temporary file renamed into place; a list that holds
    // FTP sites is made readable by its owner only.
    long WriteModuleList(const char* fileName, long fullForm);
    // IndFile names and the files of indirect modules refer to each other.
    long ValidateModuleList();
    // No normal name twice over all modules and no two module names that
    // differ only in letter case. Read and write do not call it.
    long CheckConsistency();

    long GetNumModules() const;
    long GetNumNormalFiles() const;
    long GetNumIndirectFiles() const;

    // --- building and finding --------------------------------------------------
    long AddModule(const char* name, const char* description, const char* className, const char* packedFileName,
                   long packedFileSize, uint32_t packedFileCRC, long mode, long mustDownload);
    long RemoveModule(const char* name, long mode, long mustDownload);
    long AddNormalFile(const char* moduleName, long haveNormName, const char* normName, long haveNormCRC,
                       uint32_t normCRC, long haveNormFileSize, uint32_t normFileSize, long havePackedName,
                       const char* packedName, long havePackedCRC, uint32_t packedCRC, long havePackedFileSize,
                       uint32_t packedFileSize);
    long RemoveNormalFile(const char* moduleName, long haveNormName, const char* normName, long havePackedName,
                          const char* packedName);
    long AddIndirectFile(const char* moduleName, const char* fileName);
    long RemoveIndirectFile(const char* moduleName, const char* fileName);
    long AddRestartFile(const char* fileName, const char* unpackName, long fullRestart);
    void RemoveRestartFiles();
    // The first restart file of that name: 1 with its unpack name (the
    // entry's own text) and flag, else 0 (no error).
    long DoRestartFileExists(const char* fileName, const char*& unpackName, long& fullRestart) const;
    long AddFtpSite(const char* siteName, const char* loginName, const char* password, const char* subDir);
    void RemoveFtpSites();
    // Normal modules first; the found module becomes current.
    long FindModule(const char* name);
    // In the current module, the first entry with that normal name becomes the
    // current normal file.
    long FindFile(const char* normName);

    // The list handed to the Download callback: SFVersionFtpSite pointers,
    // owned by the handler. Walking it moves the FTP-site iterator.
    CLList* GetFtpSiteList() { return &m_ftpSites; }
    // The current module (null for none), and the modules by position, for
    // hosts that look through a list without moving its iterators.
    CFVModule* GetCurrModule() const { return m_currModule; }
    long GetNumNormalModules() const { return static_cast<long>(m_normalModules.size()); }
    CFVModule* GetNormalModule(long index) const;
    long GetNumIndirectModules() const { return static_cast<long>(m_indirectModules.size()); }
    CFVModule* GetIndirectModule(long index) const;
    // The document last read or written.
    CKCBL& GetVivu() { return m_vivu; }

    // --- iterators ------------------------------------------------------------
    void FirstNormalModule();
    long ExistsNormalModule() const;
    void NextNormalModule();
    long FetchNormalModule();
    void FirstIndirectModule();
    long ExistsIndirectModule() const;
    void NextIndirectModule();
    long FetchIndirectModule();

    void FirstRestartFile();
    long ExistsRestartFile() const;
    void NextRestartFile();
    long FetchRestartFile();
    const char* RestartFile_GetFileName() const;
    const char* RestartFile_GetUnpackName() const;
    long RestartFile_GetFullRestartFlag() const;

    void FirstFtpSite();
    long ExistsFtpSite() const;
    void NextFtpSite();
    long FetchFtpSite();
    const char* FtpSite_GetSiteName() const;
    const char* FtpSite_GetLoginName() const;
    const char* FtpSite_GetPassword() const;
    const char* FtpSite_GetSubDir() const;

    // --- the current module ------------------------------------------------------
    const char* CurrModule_GetName() const;
    const char* CurrModule_GetDesc() const;
    const char* CurrModule_GetClassName() const;
    const char* CurrModule_GetPackedFileName() const;
    long CurrModule_GetPackedFileSize() const;
    uint32_t CurrModule_GetPackedFileCRC() const;
    long CurrModule_GetMode() const;
    long CurrModule_GetForceDownload() const;
    long CurrModule_GetValidState() const;
    long CurrModule_SetName(const char* name);
    long CurrModule_SetDesc(const char* description);
    long CurrModule_SetClassName(const char* className);
    long CurrModule_SetPackedFileName(const char* name);
    long CurrModule_SetPackedFileSize(long size);
    long CurrModule_SetPackedFileCRC(uint32_t crc);
    long CurrModule_SetMode(long mode);
    long CurrModule_SetForceDownload(long flag);
    long CurrModule_SetValidState(long state);

    // --- file entries of the current module ----------------------------------------
    void NormalFile_First();
    long NormalFile_Exists() const;
    void NormalFile_Next();
    long NormalFile_Fetch();

    long NormalFile_HaveNormalName() const;
    const char* NormalFile_GetNormalName() const;
    long NormalFile_SetNormalName(const char* name);
    long NormalFile_SetNormalNameState(long state);
    long NormalFile_HaveNormalCRC() const;
    uint32_t NormalFile_GetNormalCRC() const;
    long NormalFile_SetNormalCRC(uint32_t crc);
    long NormalFile_SetNormalCRCState(long state);
    long NormalFile_HaveNormalFileSize() const;
    uint32_t NormalFile_GetNormalFileSize() const;
    long NormalFile_SetNormalFileSize(uint32_t size);
    long NormalFile_SetNormalFileSizeState(long state);
    long NormalFile_HavePackedName() const;
    const char* NormalFile_GetPackedName() const;
    long NormalFile_SetPackedName(const char* name);
    long NormalFile_SetPackedNameState(long state);
    long NormalFile_HavePackedCRC() const;
    uint32_t NormalFile_GetPackedCRC() const;
    long NormalFile_SetPackedCRC(uint32_t crc);
    long NormalFile_SetPackedCRCState(long state);
    long NormalFile_HavePackedFileSize() const;
    uint32_t NormalFile_GetPackedFileSize() const;
    long NormalFile_SetPackedFileSize(uint32_t size);
    long NormalFile_SetPackedFileSizeState(long state);

    // The current entry's file on disk, through the FileExists, FileCalcCRC
    // and FileFileSize callbacks; the callback's result.
    long NormalFile_RealFile_ExistsNormName() const;
    long NormalFile_RealFile_GetNormCRC(uint32_t& crc) const;
    long NormalFile_RealFile_GetNormFileSize(uint32_t& size) const;
    long NormalFile_Realfile_ExistsPackedName() const;
    long NormalFile_RealFile_GetPackedCRC(uint32_t& crc) const;
    long NormalFile_RealFile_GetPackedFileSize(uint32_t& size) const;

    // --- IndFile entries of the current module -------------------------------------
    void IndirectFile_First();
    long IndirectFile_Exists() const;
    void IndirectFile_Next();
    long IndirectFile_Fetch();
    const char* IndirectFile_GetName() const;
    long IndirectFile_SetName(const char* name);
    // Deletes the entry under the iterator; the next entry, or else the
    // previous one, is then under it, and there is no current IndFile.
    long IndirectFile_Delete();

private:
    using TModules = std::vector<std::unique_ptr<CFVModule>>;

    // Reading, in its steps.
    long ReadRestartFiles();
    long ReadFtpSites();
    using TModuleIndex = std::unordered_map<std::string, CFVModule*>;
    long ReadModules(long fullForm);
    long ReadModuleHeader(const std::string& name, long fullForm, TModuleIndex& byName);
    long ReadModuleFiles(const std::string& name, long fullForm, TModuleIndex& byName);
    // Writing one module chunk.
    long WriteModule(const char* fileName, CFVModule* module, long fullForm);

    // Makes a module and appends it to the list of its mode, without the name
    // search of AddModule; *made receives it.
    long CreateModule(const char* name, const char* description, const char* className, const char* packedFileName,
                      long packedFileSize, uint32_t packedFileCRC, long mode, long mustDownload, CFVModule** made);
    // Appends an entry without the name searches of AddNormalFile.
    long AppendNormalFile(CFVModule* module, long haveNormName, const char* normName, long haveNormCRC,
                          uint32_t normCRC, long haveNormFileSize, uint32_t normFileSize, long havePackedName,
                          const char* packedName, long havePackedCRC, uint32_t packedCRC, long havePackedFileSize,
                          uint32_t packedFileSize);
    // Takes the entry at index out of a list walked by a position: a position
    // behind it moves back with the list; a position on it then stands on the
    // next entry, or on the previous one when it was the last.
    template <class TList> static void EraseAt(TList& list, size_t index, size_t& position)
    {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        if (position > index || (position == index && position == list.size() && position > 0))
            --position;
    }
    // Modules of that name (case ignored) in both lists; the first in *found.
    long CountModules(const char* name, CFVModule** found, bool normalOnly) const;
    // The one module of that name, or null through the texts of the file
    // operations ("More than one module...", "No module..."; tightName leaves
    // out the blank before the file name of the second).
    CFVModule* FindOneModule(const char* operation, const char* moduleName, const char* fileName, bool normalOnly,
                             bool tightName = false) const;
    void SetCurrModule(CFVModule* module);
    // Clears every current pointer into the module and its entries.
    void ForgetModule(const CFVModule* module);
    CFVModule* NeedModule(const char* operation) const;
    CFVNormFile* NeedNormFile(const char* operation) const;
    CFVIndFile* NeedIndFile(const char* operation) const;
    SFVersionRestartFile* NeedRestartFile(const char* operation) const;
    SFVersionFtpSite* NeedFtpSite(const char* operation) const;

    TModules m_normalModules;
    TModules m_indirectModules;
    CKCBL m_vivu;
    CFVModule* m_currModule = nullptr;
    CFVNormFile* m_currNormFile = nullptr;
    CFVIndFile* m_currIndFile = nullptr;
    std::vector<std::unique_ptr<SFVersionRestartFile>> m_restartFiles;
    CLList m_ftpSites; // SFVersionFtpSite*, owned
    SFVersionRestartFile* m_currRestartFile = nullptr;
    SFVersionFtpSite* m_currFtpSite = nullptr;
    size_t m_normalPos = 0;
    size_t m_indirectPos = 0;
    size_t m_restartPos = 0;
};

COMMON_PUBLIC_END
