/*
 * Keeps a copied file name together with a flag, so an empty name still counts as set.
 */
#include "common/versions/CFVIndFile.h"

#include "corekit/xErrorf.h"

CFVIndFile::CFVIndFile() = default;

CFVIndFile::~CFVIndFile() = default;

long CFVIndFile::SetFileName(const char* name)
{
    if (!name)
        return xErrorf("CFVIndFile::SetFileName: fileNameIn is NULL");
    m_name = name;
    m_haveName = true;
    return 1;
}
