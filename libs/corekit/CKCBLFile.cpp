// VIVU documents as files.
#include <cstdint>
#include <cstring>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/CKCBL.h"
#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xMemory.h"

namespace {

// Lines are handed to the file in blocks of about this size.
constexpr size_t kSaveBlock = 64 * 1024;

// The packed form of a script: "PRES", the packed length and the unpacked
// length (unsigned 32-bit little-endian), then the LZSS-packed text.
constexpr uint32_t kPackedHeader = 12;

uint32_t LittleEndian32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool Refuse(const char* path, const char* why)
{
    if (glb)
        glb->error.SetErrorf("CKCBL::Load: \"%s\" %s", path, why);
    return false;
}

// The text of a packed script into text; false with the reason as the
// current error.
bool Unpack(const char* path, const char* bytes, uint32_t size, std::vector<char>& text)
{
    const uint32_t packed = LittleEndian32(bytes + 4);
    const uint32_t unpacked = LittleEndian32(bytes + 8);
    if (packed != size - kPackedHeader)
        return Refuse(path, "is a packed script whose packed length is wrong");
    // An LZSS stream makes at most 8 bytes of every packed byte.
    if (unpacked == 0 || unpacked > static_cast<uint32_t>(kKCBLMaxFileBytes) || unpacked > 8ull * packed)
        return Refuse(path, "is a packed script whose unpacked length is not possible");
    text.assign(unpacked + 1ul, 0);
    CLzss lzss;
    unsigned long length = unpacked;
    if (!lzss.ExpandBuffer(bytes + kPackedHeader, packed, text.data(), &length) || length != unpacked)
        return Refuse(path, "is a packed script that does not unpack");
    text[unpacked] = 0;
    return true;
}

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
    // Scripts the install builder delivers come packed; the reader takes
    // both forms so that whatever reads a delivered script can read it.
    if (size > kPackedHeader && std::memcmp(text, "PRES", 4) == 0) {
        std::vector<char> unpacked;
        const bool read = Unpack(path, text, size, unpacked);
        xFreeMem(text, __FILE__, __LINE__);
        return read ? Import(unpacked.data(), static_cast<long>(unpacked.size() - 1)) : 0;
    }
    const long result = Import(text, static_cast<long>(size));
    xFreeMem(text, __FILE__, __LINE__);
    return result;
}
