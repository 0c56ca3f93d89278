// The system heap under the framework allocator. Left to itself, glibc hands
// the top of its heap back to the kernel as soon as more than twice its mmap
// threshold lies free there, so a document of some megabytes that is freed
// and read again (a resource script, a large packet) takes every page of its
// memory fresh from the kernel, one fault each, on every read: that cost
// several times the parsing itself. The heap keeps what it was given back up
// to kKeptBytes for the next request instead; blocks of kOwnMapBytes or more
// still get a mapping of their own and go straight back when freed.
#include <malloc.h>

namespace {

constexpr int kOwnMapBytes = 32 << 20;
constexpr int kKeptBytes = 256 << 20;

struct CHeapSettings {
    CHeapSettings()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kOwnMapBytes);
        mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
    }
};

// Set when the framework is loaded, before any program code allocates.
const CHeapSettings s_heapSettings;

} // namespace
