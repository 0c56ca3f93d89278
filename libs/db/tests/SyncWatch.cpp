/*
 * Defines the C library's sync and stat calls for the test program, so that tests can see which
 * writes have reached a sync and how often file times are asked for. Writes are counted only when
 * NoteWrite is told of them, under the path behind the descriptor; a successful sync then clears
 * that path's unsynced count and records the file's size. Queries turn a name into the same kind
 * of path to find the entry. Reset clears the counts and any pending sync failure between tests.
 */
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
    // Stays -1 until a sync has succeeded and the size could be read.
    int64_t syncedSize = -1;
};

std::map<std::string, TFileState> s_files;
int s_failNextSync = 0;
int s_timesRead = 0;
// The watch's own look at a file (the name behind a descriptor) is not the
// program's.
int s_watching = 0;

// A counter rather than a flag, so guards may nest.
struct TWatching {
    TWatching() { ++s_watching; }
    ~TWatching() { --s_watching; }
};

void NoteTimesRead()
{
    if (s_watching == 0)
        ++s_timesRead;
}

template <typename TCall>
TCall Real(const char* name)
{
    // RTLD_NEXT finds the definition after this one; an ordinary lookup could return the
    // replacement itself and recurse without end.
    return reinterpret_cast<TCall>(::dlsym(RTLD_NEXT, name));
}

std::string PathOf(int fd)
{
    TWatching watching;
    char link[64];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(link, ec);
    return ec ? std::string() : target.string();
}

std::string PathOf(const std::string& name)
{
    TWatching watching;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

using TSync = int (*)(int);

int Synced(int fd, const char* which)
{
    // The armed error is used up by one call, which returns before the real sync, so the unsynced
    // count stays.
    if (s_failNextSync) {
        errno = s_failNextSync;
        s_failNextSync = 0;
        return -1;
    }
    static TSync real = Real<TSync>(which);
    const int result = real(fd);
    if (result == 0) {
        TFileState& state = s_files[PathOf(fd)];
        state.unsynced = 0;
        struct statx st {};
        // Goes through the statx below, but asks only for the size and so doesn't count as a read
        // of times.
        if (::statx(fd, "", AT_EMPTY_PATH, STATX_SIZE, &st) == 0)
            state.syncedSize = static_cast<int64_t>(st.stx_size);
    }
    return result;
}

} // namespace

namespace SyncWatch {

void Reset()
{
    s_files.clear();
    s_failNextSync = 0;
    s_timesRead = 0;
}

void NoteWrite(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    TFileState& state = s_files[PathOf(fd)];
    // A failed fcntl gives -1, which has every bit set and would otherwise pass for a synchronous
    // descriptor.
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

// Passing 0 cancels a failure not yet used.
void FailNextSync(int error)
{
    s_failNextSync = error;
}

int TimesRead()
{
    return s_timesRead;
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

extern "C" int stat(const char* path, struct stat* status)
{
    // Counted before the real call, so a failing stat counts too.
    NoteTimesRead();
    static auto real = Real<int (*)(const char*, struct stat*)>("stat");
    return real(path, status);
}

extern "C" int lstat(const char* path, struct stat* status)
{
    NoteTimesRead();
    static auto real = Real<int (*)(const char*, struct stat*)>("lstat");
    return real(path, status);
}

extern "C" int fstat(int fd, struct stat* status)
{
    NoteTimesRead();
    static auto real = Real<int (*)(int, struct stat*)>("fstat");
    return real(fd, status);
}

extern "C" int fstatat(int dir, const char* path, struct stat* status, int flags)
{
    NoteTimesRead();
    static auto real = Real<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return real(dir, path, status, flags);
}

extern "C" int statx(int dir, const char* path, int flags, unsigned int mask, struct statx* status)
{
    // Unlike the stat calls, statx names the fields it wants: STATX_SIZE alone adds nothing,
    // STATX_SIZE | STATX_MTIME adds one.
    if (mask & (STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME))
        NoteTimesRead();
    static auto real = Real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return real(dir, path, flags, mask, status);
}
