#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One file of a module in a module list: up to six values, each with a
// have-flag that says whether the value is present (1) or not (0):
//   the normal name (the unpacked file, relative to the working folder), its
//   size and CRC-32, and the packed name (the packed file, relative to the
//   working folder), its size and CRC-32.
// A new entry has every flag 0. Reading a value whose flag is not 1 yields 0
// or null; setting it changes nothing; both set the current error. Names are
// the entry's own copies.

#include <cstdint>
#include <string>

class CFVNormFile {
public:
    CFVNormFile();
    virtual ~CFVNormFile();
    CFVNormFile(const CFVNormFile&) = delete;
    CFVNormFile& operator=(const CFVNormFile&) = delete;

    long HaveNormName() const { return m_haveNormName; }
    void SetNormNameState(long state) { m_haveNormName = state; }
    const char* GetNormName() const;
    long SetNormName(const char* name);

    long HaveNormCRC() const { return m_haveNormCRC; }
    void SetNormCRCState(long state) { m_haveNormCRC = state; }
    uint32_t GetNormCRC() const;
    long SetNormCRC(uint32_t crc);

    long HaveNormFileSize() const { return m_haveNormFileSize; }
    void SetNormFileSizeState(long state) { m_haveNormFileSize = state; }
    uint32_t GetNormFileSize() const;
    long SetNormFileSize(uint32_t size);

    long HavePackedName() const { return m_havePackedName; }
    void SetPackedNameState(long state) { m_havePackedName = state; }
    const char* GetPackedName() const;
    long SetPackedName(const char* name);

    long HavePackedCRC() const { return m_havePackedCRC; }
    void SetPackedCRCState(long state) { m_havePackedCRC = state; }
    uint32_t GetPackedCRC() const;
    long SetPackedCRC(uint32_t crc);

    long HavePackedFileSize() const { return m_havePackedFileSize; }
    void SetPackedFileSizeState(long state) { m_havePackedFileSize = state; }
    uint32_t GetPackedFileSize() const;
    long SetPackedFileSize(uint32_t size);

    // The file on disk, through the registered FileExists and FileCalcCRC
    // callbacks; 0 through the current error without the name or callback.
    long RealFile_ExistsNormName() const;
    long Realfile_ExistsPackedName() const;
    long RealFile_GetNormCRC(uint32_t& crc) const;
    long RealFile_GetPackedCRC(uint32_t& crc) const;

private:
    long m_haveNormName = 0;
    std::string m_normName;
    long m_haveNormFileSize = 0;
    uint32_t m_normFileSize = 0;
    long m_haveNormCRC = 0;
    uint32_t m_normCRC = 0;
    long m_havePackedName = 0;
    std::string m_packedName;
    long m_havePackedFileSize = 0;
    uint32_t m_packedFileSize = 0;
    long m_havePackedCRC = 0;
    uint32_t m_packedCRC = 0;
};

COMMON_PUBLIC_END
