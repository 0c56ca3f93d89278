#include "FailingWrites.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

enum class EState { Off, Short, Fail };

EState s_state = EState::Off;
size_t s_bytes = 0;
int s_error = 0;
int s_failures = 0;

using TPwrite = ssize_t (*)(int, const void*, size_t, off_t);

TPwrite RealPwrite()
{
    static TPwrite real = reinterpret_cast<TPwrite>(::dlsym(RTLD_NEXT, "pwrite"));
    return real;
}

} // namespace

namespace FailingWrites {

void Arm(size_t bytes, int error)
{
    s_state = bytes > 0 ? EState::Short : EState::Fail;
    s_bytes = bytes;
    s_error = error;
    s_failures = 0;
}

void Disarm()
{
    s_state = EState::Off;
}

int Failures()
{
    return s_failures;
}

} // namespace FailingWrites

// Takes the place of the C library's pwrite for the whole test program (the
// shared libraries' calls included) and hands on to it when not armed.
extern "C" ssize_t pwrite(int fd, const void* data, size_t length, off_t offset)
{
    switch (s_state) {
    case EState::Off:
        break;
    case EState::Short:
        s_state = EState::Fail;
        return RealPwrite()(fd, data, std::min(length, s_bytes), offset);
    case EState::Fail:
        s_state = EState::Off;
        ++s_failures;
        errno = s_error;
        return -1;
    }
    return RealPwrite()(fd, data, length, offset);
}
