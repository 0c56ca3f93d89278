/*
 * Holds the data of one module and answers questions about it. The text setters copy their
 * argument, or refuse null and leave the old text. The lookups walk the entry vectors, which
 * CFVModuleHandler, a friend, fills and empties. Pointers they return stay owned by the module and
 * die with their entry.
 */
#include "common/versions/CFVModule.h"

#include <cstdint>
#include <cstring>

#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVNormFile.h"
#include "corekit/ansi/xString.h"
#include "corekit/xErrorf.h"

CFVModule::CFVModule() = default;

CFVModule::CFVModule(const CFVModule& other)
    : m_name(other.m_name),
      m_desc(other.m_desc),
      m_className(other.m_className),
      m_packedFileName(other.m_packedFileName),
      m_mode(other.m_mode),
      m_forcedDownload(other.m_forcedDownload),
      m_validState(other.m_validState),
      m_packedFileCRC(other.m_packedFileCRC)
{
    // The setter drops the -1 of a module without a size, which leaves this copy at its own
    // default of -1.
    SetModPackedFileSize(other.m_packedFileSize);
}

CFVModule::~CFVModule() = default;

long CFVModule::SetModName(const char* name)
{
    if (!name)
        return xErrorf("CFVModule::SetModName: name is NULL");
    m_name = name;
    return 1;
}

long CFVModule::SetModDesc(const char* description)
{
    if (!description)
        return xErrorf("CFVModule::SetModDesc: descIn is NULL");
    m_desc = description;
    return 1;
}

long CFVModule::SetModClassName(const char* className)
{
    if (!className)
        return xErrorf("CFVModule::SetModClassName: classNameIn is NULL");
    m_className = className;
    return 1;
}

long CFVModule::SetModPackedFileName(const char* name)
{
    if (!name)
        return xErrorf("CFVModule::SetModPackedFileName: nameIn is NULL");
    m_packedFileName = name;
    return 1;
}

// An ignored size leaves the earlier one in place: 500 followed by 0 stays 500.
void CFVModule::SetModPackedFileSize(long size)
{
    // A size is a 32-bit value of the lists; a larger one is no size.
    if (size > 0 && size <= INT32_MAX)
        m_packedFileSize = static_cast<int32_t>(size);
}

long CFVModule::operator==(const CFVModule& other) const
{
    // Two modules without names are not equal, nor is such a module equal to itself.
    if (!m_name || !other.m_name)
        return 0;
    return *m_name == *other.m_name ? 1 : 0;
}

CFVNormFile* CFVModule::GetNormFile(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_files.size())
        return nullptr;
    return m_files[static_cast<size_t>(index)].get();
}

CFVIndFile* CFVModule::GetIndFile(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_indFiles.size())
        return nullptr;
    return m_indFiles[static_cast<size_t>(index)].get();
}

CFVNormFile* CFVModule::FindNormFile(const char* normName) const
{
    if (!normName)
        return nullptr;
    // The state is tested before the name, so an entry whose state is not 1 is passed over
    // whatever name it holds.
    for (const auto& file : m_files)
        if (file->HaveNormName() == 1 && xStricmp(file->GetNormName(), normName) == 0)
            return file.get();
    return nullptr;
}

CFVIndFile* CFVModule::FindIndFile(const char* name) const
{
    if (!name)
        return nullptr;
    // An entry without a name returns null here, which must not reach xStricmp.
    for (const auto& indFile : m_indFiles)
        if (indFile->GetFileName() && xStricmp(indFile->GetFileName(), name) == 0)
            return indFile.get();
    return nullptr;
}
