/*
 * Holds named locks as open, locked file descriptors in a map shared by the whole process, and
 * keeps settings as small files. Reading, writing and deleting a value all go through ValuePath,
 * which checks the key parts and the name before it touches the disk and makes folders only for a
 * write. A lock lasts while its descriptor stays open, so releasing it means closing the
 * descriptor and dropping its map entry. The map has no guard of its own: threads that use the
 * locks must take turns.
 */
#include "corekit/win/xSystemStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "corekit/win/xWindowRegistry.h"
#include "corekit/xErrorf.h"

namespace {

// Open lock files by name; each file description holds its own lock.
std::map<std::string, int>& Locks()
{
    static std::map<std::string, int> locks;
    return locks;
}

bool SafePart(const std::string& part)
{
    // A '\' passes: key parts have already been split at it, and in a value name it is an ordinary
    // character.
    return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos
        && part.find('\0') == std::string::npos;
}

// Key parts split at '\' and '/'; false when a part is refused.
bool SplitKey(const char* key, std::vector<std::string>& parts)
{
    std::string part;
    // The terminator is handled like a separator so that the last part is stored too.
    // "Software\Dez\" gives "Software" and "Dez"; empty parts are skipped, and a key with no other
    // parts is refused at the end.
    for (const char* p = key;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!part.empty()) {
                if (!SafePart(part))
                    return false;
                parts.push_back(part);
            }
            part.clear();
            if (*p == '\0')
                break;
            continue;
        }
        part += *p;
    }
    return !parts.empty();
}

std::string StoreFolder()
{
    // A relative path in either variable is ignored. With neither usable the result is "", which
    // ValuePath passes on as a refusal.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return std::string(config) + "/casino/store";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/casino/store";
    return {};
}

// The value's file; "" when a name is refused. With create, the key's
// folders are made.
std::string ValuePath(EStoreRoot root, const char* key, const char* name, bool create)
{
    std::vector<std::string> parts;
    if (!key || !name || !SplitKey(key, parts) || !SafePart(name))
        return {};
    std::string path = StoreFolder();
    if (path.empty())
        return {};
    // For CurrentUser, key "Software\Dez" and name "Volume", the path ends in
    // HKEY_CURRENT_USER/Software/Dez/Volume.
    parts.insert(parts.begin(), root == EStoreRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER");
    // The mkdir results are not looked at: a folder that exists already is fine, and a real
    // failure shows when the caller opens the file.
    if (create) {
        // Every missing folder down to the store, for this user only.
        for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        ::mkdir(path.c_str(), 0700);
    }
    for (const std::string& part : parts) {
        path += "/" + part;
        if (create)
            ::mkdir(path.c_str(), 0700);
    }
    return path + "/" + name;
}

}

long xCreateNamedLock(const char* name)
{
    if (!name || !SafePart(name))
        return xErrorf("xCreateNamedLock: Bad lock name");
    std::string folder = xPlatRuntimeFolder("casino-locks");
    if (folder.empty())
        return xErrorf("xCreateNamedLock: No private runtime folder for the lock %s", name);
    std::string path = folder + "/" + name + ".lock";
    // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
    // descriptor and could hold the lock after this process has ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return xErrorf("xCreateNamedLock: Unable to open %s (%s)", path.c_str(), std::strerror(errno));
    // LOCK_NB answers at once instead of waiting. A second call in this process opens the file
    // anew and so meets the first call's lock like a stranger's.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 2;
    }
    Locks()[name] = fd;
    return 1;
}

// The lock file itself stays on disk. If it were deleted, one process could hold the old file
// while another locked a new one of the same name.
void xReleaseNamedLock(const char* name)
{
    if (!name)
        return;
    auto found = Locks().find(name);
    if (found == Locks().end())
        return;
    ::close(found->second);
    Locks().erase(found);
}

long xStoreReadString(EStoreRoot root, const char* key, const char* name, char* buffer, size_t size)
{
    // A size of 0 would make size - 1 wrap round to a huge count.
    if (!buffer || size == 0)
        return 0;
    std::string path = ValuePath(root, key, name, false);
    if (path.empty())
        return 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    // Longer values are cut without an error: a buffer of 16 takes at most 15 bytes.
    ssize_t got = ::read(fd, buffer, size - 1);
    ::close(fd);
    if (got < 0)
        return 0;
    buffer[got] = '\0';
    return 1;
}

long xStoreWriteString(EStoreRoot root, const char* key, const char* name, const char* text)
{
    if (!text)
        return xErrorf("xStoreWriteString: No text");
    std::string path = ValuePath(root, key, name, true);
    if (path.empty())
        return xErrorf("xStoreWriteString: Refused key or value name");
    // Written beside and renamed over, so a failed write keeps the old value.
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return xErrorf("xStoreWriteString: Unable to create %s (%s)", path.c_str(), std::strerror(errno));
    // The terminator is stored as well, so "abc" takes 4 bytes.
    const size_t length = std::strlen(text) + 1;
    // A short write counts as failed. The flush comes before the rename so that the final name
    // does not reach the disk ahead of its contents.
    const bool written = ::write(fd, text, length) == static_cast<ssize_t>(length) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return xErrorf("xStoreWriteString: Unable to write %s", path.c_str());
    }
    return 1;
}

long xStoreDeleteValue(EStoreRoot root, const char* key, const char* name)
{
    std::string path = ValuePath(root, key, name, false);
    if (path.empty())
        return xErrorf("xStoreDeleteValue: Refused key or value name");
    // A missing key folder gives ENOENT as well, so it also counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return xErrorf("xStoreDeleteValue: Unable to delete %s (%s)", path.c_str(), std::strerror(errno));
    return 1;
}
