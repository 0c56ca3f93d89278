#pragma once
// The installer's module pipeline: what the main window decided, carried out
// one step per Ticker call. Chosen game modules are copied from the setup
// medium (the folder INSTALL.LOG names as its source) or fetched over FTP,
// unpacked into the working folder and marked installed in modstatus.lst;
// modules chosen for removal lose their files and their status.
//
//   KInstaller pipeline(&serverModules, settings);
//   pipeline.AddDownloadModule(module);   // copies are queued
//   while (pipeline.Ticker()) xHandler(); // raises KException on failures
//
// States: 0 idle, 1 try the setup medium, 2 queue the downloads, 3 download,
// 4 unpack, 5 delete. Only one pipeline exists at a time.
//
// A module's files are deleted only when no module that stays installed
// lists the same file: modules may share files (a common picture, a
// library), and a removal must not break the games that remain. A module
// that cannot be unpacked keeps its status and is named in the KException
// the pass ends with, after the other modules were unpacked and the removals
// done.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GamestxtCFVModule.h"
#include "TArray.h"
#include "common/versions/SFVersionDownloadItem.h"

class CFVModuleHandler;
class KDownLoad;

class KInstaller {
public:
    static constexpr long kIdle = 0;
    static constexpr long kFromCd = 1;
    static constexpr long kQueue = 2;
    static constexpr long kDownload = 3;
    static constexpr long kUnpack = 4;
    static constexpr long kDelete = 5;

    // The module list is lent (the file map of the server). Raises
    // KException for a second instance.
    KInstaller(CFVModuleHandler* modules, uint32_t settings);
    ~KInstaller();
    KInstaller(const KInstaller&) = delete;
    KInstaller& operator=(const KInstaller&) = delete;

    // 1 when queued; 0 in a state above 3.
    long AddDownloadItem(const SFVersionDownloadItem* entry);
    void AddDownloadModule(const GamestxtCFVModule* module);
    long AddDeleteModule(const GamestxtCFVModule* module);
    // 1 while there is work, 0 when idle or when the player quit while
    // unpacking.
    long Ticker();
    void AbortAll();
    long GetState() const { return m_state; }
    long IsBusy() const { return m_state != kIdle ? 1 : 0; }
    uint64_t GetTotalBytes() const;
    uint64_t GetBytesDone() const;
    uint64_t GetSpeed() const;

    // The modules copied from the setup medium; 0 on any failure.
    long GetModulesFromCD();
    // 1 done, 0 not done (no filemap.lst, or the player quit).
    long DeleteModuleFiles();

    // Queued work, for the main window and the tests.
    long PipelineCount() const { return static_cast<long>(m_pipeline.GetCount()); }
    long DeleteCount() const { return static_cast<long>(m_delete.GetCount()); }
    long LateCount() const { return static_cast<long>(m_late.GetCount()); }

private:
    long Step();
    void QueueModuleFile(const GamestxtCFVModule& module);
    void Unpack();
    void ClearLists();
    static void UnpackProgress(long done, long total, long first);

    CFVModuleHandler* m_modules;
    std::unique_ptr<KDownLoad> m_download;
    TArray<GamestxtCFVModule> m_delete;
    TArray<GamestxtCFVModule> m_pipeline;
    TArray<GamestxtCFVModule> m_late;
    std::vector<SFVersionDownloadItem> m_entries;
    std::vector<std::unique_ptr<std::string>> m_entryTexts;
    std::vector<std::string> m_unpackFailures;
    uint32_t m_settings;
    long m_state = kIdle;
    uint64_t m_bytesUnpacked = 0;
};

// The text of a downloader result code, null for the codes that end the
// pipeline without one.
const char* InstallerDownloadFailure(long code);
