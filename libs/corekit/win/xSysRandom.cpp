/*
 * Fills the caller's buffer with random bytes from the kernel, looping until short or interrupted
 * calls have covered it all. It returns 1 only for a full buffer; after a 0, part of it may
 * already be written.
 */
#include "corekit/xSysRandom.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Kernels without getrandom(2) still have the device.
long FromDevice(unsigned char* out, size_t size)
{
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    while (size > 0) {
        ssize_t got = ::read(fd, out, size);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file counts as failure too, or the loop would never end.
        if (got <= 0) {
            ::close(fd);
            return 0;
        }
        out += got;
        size -= static_cast<size_t>(got);
    }
    ::close(fd);
    return 1;
}

} // namespace

long xPlatRandomBytes(void* buffer, size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t got = ::getrandom(out, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == ENOSYS ? FromDevice(out, size) : 0;
        out += got;
        size -= static_cast<size_t>(got);
    }
    return 1;
}
