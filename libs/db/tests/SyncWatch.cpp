#include "SyncWatch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>

namespace {

struct TFileState {
    int unsynced = 0;
    int through = 0;
    int64_t syncedSize = -1;
};

std::map<std::string, TFileState> s_files;
int s_failNextSync = 0;

std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(link, ec);
    return ec ? std::string() : target.string();
}

std::string PathOf(const std::string& name)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

using TSync = int (*)(int);

int Synced(int fd, const char* which)
{
    if (s_failNextSync) {
        errno = s_failNextSync;
        s_failNextSync = 0;
        return -1;
    }
    static TSync real = reinterpret_cast<TSync>(::dlsym(RTLD_NEXT, which));
    const int result = real(fd);
    if (result == 0) {
        TFileState& state = s_files[PathOf(fd)];
        state.unsynced = 0;
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            state.syncedSize = static_cast<int64_t>(st.st_size);
    }
    return result;
}

} // namespace

namespace SyncWatch {

void Reset()
{
    s_files.clear();
    s_failNextSync = 0;
}

void NoteWrite(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    TFileState& state = s_files[PathOf(fd)];
    if (flags != -1 && (flags & (O_DSYNC | O_SYNC)))
        ++state.through;
    else
        ++state.unsynced;
}

int UnsyncedWrites(const std::string& name)
{
    auto found = s_files.find(PathOf(name));
    return found == s_files.end() ? 0 : found->second.unsynced;
}

int WritesThrough(const std::string& name)
{
    auto found = s_files.find(PathOf(name));
    return found == s_files.end() ? 0 : found->second.through;
}

int64_t SyncedSize(const std::string& name)
{
    auto found = s_files.find(PathOf(name));
    return found == s_files.end() ? -1 : found->second.syncedSize;
}

void FailNextSync(int error)
{
    s_failNextSync = error;
}

} // namespace SyncWatch

// Take the place of the C library's for the whole test program.
extern "C" int fsync(int fd)
{
    return Synced(fd, "fsync");
}

extern "C" int fdatasync(int fd)
{
    return Synced(fd, "fdatasync");
}
