// VIVU documents as files.
#include <cstring>

#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"

namespace {

// Lines are handed to the file in blocks of about this size.
constexpr size_t kSaveBlock = 64 * 1024;

} // namespace

long CKCBL::Save(const char* path)
{
    CFile file;
    if (!file.Open(path, kFileWrite))
        return 0;
    TKCBLChunk* current = m_cur;
    std::vector<TKCBLChunk*> saved;
    if (!SavePositions(saved))
        return 0;
    long result = 1;
    if (m_initialised) {
        MainChunk();
        FirstItem();
        long indentation = 0;
        m_line.clear();
        for (;;) {
            const long n = GetLine(m_line, &indentation);
            if (n == 0) {
                result = 0;
                break;
            }
            if ((n < 0 || m_line.size() >= kSaveBlock) && !m_line.empty()) {
                if (!file.Write(m_line.data(), static_cast<unsigned long>(m_line.size()))) {
                    result = 0;
                    break;
                }
                m_line.clear();
            }
            if (n < 0)
                break;
        }
    }
    RestorePositions(current, saved);
    // Buffered bytes reach the disk here; a failure then is a failed save.
    if (result && !file.Flush())
        result = 0;
    file.Close();
    return result;
}

long CKCBL::Load(const char* path)
{
    CFile file;
    if (!file.Open(path, kFileRead))
        return 0;
    uint32_t size = 0;
    if (!file.GetSize(&size))
        return 0;
    if (size > static_cast<uint32_t>(kKCBLMaxFileBytes)) {
        if (glb)
            glb->error.SetErrorf("CKCBL::Load: \"%s\" is larger than %ld bytes", path, kKCBLMaxFileBytes);
        return 0;
    }
    char* text = static_cast<char*>(xAllocMem(size + 1ul, __FILE__, __LINE__));
    if (!text)
        return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);
    if (size > 0 && !file.Read(text, size)) {
        xFreeMem(text, __FILE__, __LINE__);
        return 0;
    }
    file.Close();
    text[size] = 0;
    const long result = Import(text, static_cast<long>(size));
    xFreeMem(text, __FILE__, __LINE__);
    return result;
}
