#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One module of a module list: a named set of files (a game plug-in with its
// scripts and pictures, the client itself, a set of shared files).
//
// A normal module (mode 1) owns its file entries and may name files of
// indirect modules (IndFile entries); an indirect module (mode 2) holds files
// that normal modules share. The module owns its names and every entry; the
// installer derives its own module record from this class.
//
// The packed file is the module's archive (modules/<name>.zpk); its size is
// -1 while none is recorded, and the size setter ignores values of 0 or below.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFVIndFile;
class CFVNormFile;

class CFVModule {
public:
    static constexpr long kModeNormal = 1;
    static constexpr long kModeIndirect = 2;

    CFVModule();
    // Copies names, packed size and CRC, mode, must-download flag and valid
    // state; never the file entries.
    CFVModule(const CFVModule& other);
    CFVModule& operator=(const CFVModule&) = delete;
    virtual ~CFVModule();

    // Each setter stores a copy; null is refused through the current error.
    long SetModName(const char* name);
    long SetModDesc(const char* description);
    long SetModClassName(const char* className);
    long SetModPackedFileName(const char* name);
    // Null until set.
    const char* GetModName() const { return Text(m_name); }
    const char* GetModDesc() const { return Text(m_desc); }
    const char* GetModClassName() const { return Text(m_className); }
    const char* GetModPackedFileName() const { return Text(m_packedFileName); }

    // Only sizes above 0 are kept.
    void SetModPackedFileSize(long size);
    long GetModPackedFileSize() const { return m_packedFileSize; }
    void SetModPackedFileCRC(uint32_t crc) { m_packedFileCRC = crc; }
    uint32_t GetModPackedFileCRC() const { return m_packedFileCRC; }
    void SetModMode(long mode) { m_mode = mode; }
    long GetModMode() const { return m_mode; }
    void SetModForcedDownload(long flag) { m_forcedDownload = flag; }
    long GetModForcedDownload() const { return m_forcedDownload; }
    // Set by the validation pass: 0 when a file of the module had to be fetched.
    void SetModValidState(long state) { m_validState = state; }
    long GetModValidState() const { return m_validState; }

    // 1 when both names are equal, letter case counting.
    long operator==(const CFVModule& other) const;

    // The entries, in list order (read access for hosts that walk a list
    // without moving the handler's iterators).
    long GetNumNormFiles() const { return static_cast<long>(m_files.size()); }
    CFVNormFile* GetNormFile(long index) const;
    long GetNumIndFiles() const { return static_cast<long>(m_indFiles.size()); }
    CFVIndFile* GetIndFile(long index) const;
    // The first entry with that normal name, the IndFile of that name (letter
    // case ignored); null when there is none.
    CFVNormFile* FindNormFile(const char* normName) const;
    CFVIndFile* FindIndFile(const char* name) const;

private:
    friend class CFVModuleHandler;

    static const char* Text(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

    std::optional<std::string> m_name;
    std::optional<std::string> m_desc;
    std::optional<std::string> m_className;
    std::optional<std::string> m_packedFileName;
    long m_mode = 0;
    long m_forcedDownload = 0;
    long m_validState = 0;
    int32_t m_packedFileSize = -1;
    uint32_t m_packedFileCRC = 0;
    std::vector<std::unique_ptr<CFVNormFile>> m_files;
    std::vector<std::unique_ptr<CFVIndFile>> m_indFiles;
    // The handler's iterators over the two entry lists; each module keeps its
    // own, so returning to a module finds the old position.
    size_t m_filePos = 0;
    size_t m_indFilePos = 0;
};

COMMON_PUBLIC_END
