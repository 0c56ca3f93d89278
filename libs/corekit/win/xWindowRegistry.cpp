// Entries are files "<pid>.window" in <runtime folder>/casino-windows, each
// held under an exclusive lock for as long as its process lives: an entry
// whose lock can be taken belongs to a process that has ended and is removed.
// A request to come forward is a file "<pid>.raise" beside it.
#include "corekit/win/xWindowRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "corekit/ansi/xShell.h"

namespace {

const char* const kWindowSuffix = ".window";
const char* const kRaiseSuffix = ".raise";

int s_entry = -1;
std::string s_entryPath;

// A folder of our own: made by us, for us only, and no link to elsewhere.
bool OwnFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0;
}

std::string RegistryFolder()
{
    return xPlatRuntimeFolder("casino-windows");
}

std::string OwnName(const std::string& folder, const char* suffix)
{
    return folder + "/" + std::to_string(::getpid()) + suffix;
}

struct TEntry {
    long pid;
    std::string title;
    std::string className;
};

// Reads a live entry; a dead one is removed.
bool ReadEntry(const std::string& path, TEntry* entry)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::unlink(path.c_str());
        ::close(fd);
        return false;
    }
    char buffer[1024];
    ssize_t got = ::read(fd, buffer, sizeof(buffer) - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    std::string text(buffer, static_cast<size_t>(got));
    size_t line = text.find('\n');
    if (line == std::string::npos)
        return false;
    entry->title = text.substr(0, line);
    size_t end = text.find('\n', line + 1);
    entry->className = text.substr(line + 1, end == std::string::npos ? std::string::npos : end - line - 1);
    return true;
}

// The process whose window has that title, or else that class; 0 for none.
long FindOwner(const char* name)
{
    if (!name)
        return 0;
    std::string folder = RegistryFolder();
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return 0;
    long byTitle = 0, byClass = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string file = e->d_name;
        if (!file.ends_with(kWindowSuffix))
            continue;
        TEntry entry;
        if (!ReadEntry(folder + "/" + file, &entry))
            continue;
        long pid = std::strtol(file.c_str(), nullptr, 10);
        if (!byTitle && ::strcasecmp(entry.title.c_str(), name) == 0)
            byTitle = pid;
        if (!byClass && ::strcasecmp(entry.className.c_str(), name) == 0)
            byClass = pid;
    }
    ::closedir(dir);
    return byTitle ? byTitle : byClass;
}

} // namespace

void xPlatPublishWindow(const char* title, const char* className)
{
    xPlatWithdrawWindow();
    std::string folder = RegistryFolder();
    if (folder.empty())
        return;
    std::string path = OwnName(folder, kWindowSuffix);
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Locked before it carries its final name, so no finder takes it for dead.
    std::string text = std::string(title ? title : "") + "\n" + (className ? className : "") + "\n";
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())
        || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return;
    }
    s_entry = fd;
    s_entryPath = path;
}

void xPlatWithdrawWindow()
{
    if (s_entry < 0)
        return;
    std::string folder = s_entryPath.substr(0, s_entryPath.rfind('/'));
    ::unlink(s_entryPath.c_str());
    ::unlink(OwnName(folder, kRaiseSuffix).c_str());
    ::close(s_entry);
    s_entry = -1;
    s_entryPath.clear();
}

bool xPlatTakeRaiseRequest()
{
    if (s_entry < 0)
        return false;
    std::string folder = s_entryPath.substr(0, s_entryPath.rfind('/'));
    return ::unlink(OwnName(folder, kRaiseSuffix).c_str()) == 0;
}

int xFindWindow(const char* name)
{
    return FindOwner(name) != 0 ? 1 : 0;
}

int xSetForegroundWindow(const char* name)
{
    long pid = FindOwner(name);
    std::string folder = RegistryFolder();
    if (!pid || folder.empty())
        return 0;
    std::string request = folder + "/" + std::to_string(pid) + kRaiseSuffix;
    int fd = ::open(request.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    ::close(fd);
    return 1;
}

std::string xPlatRuntimeFolder(const char* name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base;
    if (runtime && runtime[0] == '/') {
        base = runtime;
    } else {
        base = "/tmp/casino-" + std::to_string(::getuid());
        if (!OwnFolder(base))
            return {};
    }
    std::string folder = base + "/" + name;
    return OwnFolder(folder) ? folder : std::string();
}
