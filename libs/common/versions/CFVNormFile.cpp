/*
 * Holds the normal and packed name, CRC and size of one file entry, each guarded by its own flag.
 * A getter or setter works only while its flag is 1 and otherwise reports through xErrorf and
 * returns 0 or null. The setters here do not raise the flag, so it has to be set before the value.
 * The RealFile methods pass the stored name to the callbacks from FVersion_Callbacks, so those
 * must be installed before they are called.
 */
#include "common/versions/CFVNormFile.h"

#include "common/versions/FVersionCallbacks.h"
#include "corekit/xErrorf.h"

CFVNormFile::CFVNormFile() = default;

CFVNormFile::~CFVNormFile() = default;

const char* CFVNormFile::GetNormName() const
{
    if (m_haveNormName != 1) {
        xErrorf("CFVNormFile::GetNormName:haveNormName is not TRUE");
        return nullptr;
    }
    // The pointer refers to the string inside this object and is no longer valid after the name is
    // set again or the object is destroyed.
    return m_normName.c_str();
}

long CFVNormFile::SetNormName(const char* name)
{
    if (m_haveNormName != 1)
        return xErrorf("CFVNormFile::SetNormName: haveNormName is not TRUE");
    // Null has to be stopped here, because assigning a null pointer to a std::string is undefined.
    // An empty name is accepted.
    if (!name)
        return xErrorf("CFVNormFile::SetNormName: input name is NULL");
    m_normName = name;
    return 1;
}

uint32_t CFVNormFile::GetNormCRC() const
{
    // The error result is 0, which a real CRC can be as well. Callers tell the two apart by asking
    // HaveNormCRC first, as WriteModule does.
    if (m_haveNormCRC != 1)
        return static_cast<uint32_t>(xErrorf("CFVNormFile::GetNormCRC: haveNormCRC is not TRUE"));
    return m_normCRC;
}

long CFVNormFile::SetNormCRC(uint32_t crc)
{
    if (m_haveNormCRC != 1)
        return xErrorf("CFVNormFile::SetNormCRC: Trying to set normal crc on file that dont have normCRCState == TRUE");
    m_normCRC = crc;
    return 1;
}

uint32_t CFVNormFile::GetNormFileSize() const
{
    // 0 is also the size of an empty file, so the flag and not the result says whether a size is
    // known.
    if (m_haveNormFileSize != 1)
        return static_cast<uint32_t>(xErrorf("CFVNormFile::GetNormFileSize: haveNormFileSize is not TRUE"));
    return m_normFileSize;
}

long CFVNormFile::SetNormFileSize(uint32_t size)
{
    if (m_haveNormFileSize != 1)
        return xErrorf("CFVNormFile::SetNormFileSize: Trying to set normal file size on file that dont have "
                       "normFileSizeState == TRUE");
    m_normFileSize = size;
    return 1;
}

const char* CFVNormFile::GetPackedName() const
{
    if (m_havePackedName != 1) {
        xErrorf("CFVNormFile::GetPackedName:havePackedName is not TRUE");
        return nullptr;
    }
    return m_packedName.c_str();
}

long CFVNormFile::SetPackedName(const char* name)
{
    // The name is refused while the flag is not 1, and the stored name then stays unchanged.
    if (m_havePackedName != 1)
        return xErrorf("CFVNormFile::SetPackedName: havePackedName is not TRUE");
    if (!name)
        return xErrorf("CFVNormFile::SetPackedName: input name is NULL");
    m_packedName = name;
    return 1;
}

uint32_t CFVNormFile::GetPackedCRC() const
{
    if (m_havePackedCRC != 1)
        return static_cast<uint32_t>(xErrorf("CFVNormFile::GetPackedCRC: havePackedCRC is not TRUE"));
    return m_packedCRC;
}

long CFVNormFile::SetPackedCRC(uint32_t crc)
{
    if (m_havePackedCRC != 1)
        return xErrorf("CFVNormFile::SetPackedCRC: havePackedCRC is not TRUE");
    m_packedCRC = crc;
    return 1;
}

uint32_t CFVNormFile::GetPackedFileSize() const
{
    if (m_havePackedFileSize != 1)
        return static_cast<uint32_t>(xErrorf("CFVNormFile::GetPackedFileSize: havePackedFileSize is not TRUE"));
    return m_packedFileSize;
}

long CFVNormFile::SetPackedFileSize(uint32_t size)
{
    if (m_havePackedFileSize != 1)
        return xErrorf("CFVNormFile::SetPackedFileSize: Trying to set packed file size on file that dont have "
                       "packedFileSizeState == TRUE");
    m_packedFileSize = size;
    return 1;
}

long CFVNormFile::RealFile_ExistsNormName() const
{
    if (m_haveNormName != 1)
        return xErrorf("CFVNormFile::RealFile_ExistsNormName: haveNormName is FALSE");
    // The callback is fetched on each call, so one that is installed later is picked up without
    // touching this object.
    const TFVersionFileExists exists = FVersion_Callbacks().fileExists;
    if (!exists)
        return xErrorf("CFVNormFile::RealFile_ExistsNormName: sysFunc_FileExists callback is not set");
    // The callback's result is returned unchanged. The two error paths above give 0 as well, and
    // only their message sets them apart.
    return exists(m_normName.c_str());
}

long CFVNormFile::Realfile_ExistsPackedName() const
{
    if (m_havePackedName != 1)
        return xErrorf("CFVNormFile::RealFile_ExistsPackedName: havePackedName is FALSE");
    const TFVersionFileExists exists = FVersion_Callbacks().fileExists;
    if (!exists)
        return xErrorf("CFVNormFile::RealFile_ExistsPackedName: sysFunc_FileExists callback is not set");
    return exists(m_packedName.c_str());
}

// Has the CRC of the file under the normal name calculated and leaves the stored m_normCRC alone,
// so a caller can compare the two. When the flag or the callback is missing, crc is not written,
// so it may be used only after a successful return.
long CFVNormFile::RealFile_GetNormCRC(uint32_t& crc) const
{
    if (m_haveNormName != 1)
        return xErrorf("CFVNormFile::RealFile_GetNormCRC: haveNormName is FALSE");
    const TFVersionFileCalcCRC calc = FVersion_Callbacks().fileCalcCRC;
    if (!calc)
        return xErrorf("CFVNormFile::RealFile_GetNormCRC: sysFunc_FileCalcCRC callback is not set");
    return calc(m_normName.c_str(), crc);
}

// Works like RealFile_GetNormCRC but on the packed name, and does not need m_havePackedCRC, since
// no stored CRC is involved.
long CFVNormFile::RealFile_GetPackedCRC(uint32_t& crc) const
{
    if (m_havePackedName != 1)
        return xErrorf("CFVNormFile::RealFile_GetPackedCRC: havePackedName is FALSE");
    const TFVersionFileCalcCRC calc = FVersion_Callbacks().fileCalcCRC;
    if (!calc)
        return xErrorf("CFVNormFile::RealFile_GetPackedCRC: sysFunc_FileCalcCRC callback is not set");
    return calc(m_packedName.c_str(), crc);
}
