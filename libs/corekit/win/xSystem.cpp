// Files, folders, the date, the process and the machine's address over POSIX.
#include "corekit/ansi/xSystem.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "corekit/CErrorBase.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"

namespace {

constexpr size_t kWorkingDirSize = 257;
constexpr size_t kDateStringSize = 128;
constexpr size_t kMachineIPSize = 20;
constexpr uint32_t kCopyBlockSize = 512;
// Seconds from 1601-01-01 to 1970-01-01, and file-time units per second.
constexpr uint64_t kFileTimeEpochSeconds = 11644473600ull;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000ull;

bool StatPath(const std::string& path, struct stat* st)
{
    return !path.empty() && ::stat(path.c_str(), st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder here.
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

// The folder part of a resolved name ("" for a bare name, "/" for a name
// in the root folder).
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // "a/b/c.dat" gives "a/b". For "/c.dat" the cut would leave "", which stands for a bare name,
    // so the root is returned explicitly.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The name with '/' separators, as the file layer reads it.
std::string Portable(const char* path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

} // namespace

// --- files -----------------------------------------------------------------

long xFileExists(const char* path)
{
    if (!path)
        return 0;
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here. A file that
    // this process may not read counts as missing, since the test is an open.
    int fd = ::open(xResolveFileName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st;
    bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return file ? 1 : 0;
}

// unlink asks for write permission on the folder, not on the file, so the file's own mode has to
// be tested first or a write-protected file would be deleted.
long xFileDelete(const char* path)
{
    if (!path)
        return xError_Func(kErrDelete, nullptr, 0);
    std::string name = xResolveFileName(path);
    struct stat st;
    // The read-only attribute of Windows is the missing write permission
    // here; such a file is kept as it was there.
    if (StatPath(name, &st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return xError_Func(kErrReadOnly, nullptr, 0);
    if (::unlink(name.c_str()) != 0) {
        // Refusals over permissions or a read-only file system are told as kErrReadOnly; other
        // failures, a missing file among them, as kErrDelete.
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            return xError_Func(kErrReadOnly, nullptr, 0);
        return xError_Func(kErrDelete, nullptr, 0);
    }
    return 1;
}

// Takes the new name first. An existing file under the new name is not replaced: rename() would
// overwrite it silently, so the target is looked up beforehand.
long xFileRename(const char* newName, const char* oldName)
{
    if (!newName || !oldName)
        return xError_Func(kErrNotFound, nullptr, 0);
    std::string from = xResolveFileName(oldName);
    std::string to = xResolveFileName(newName);
    struct stat fromStat, toStat;
    if (!StatPath(from, &fromStat))
        return xError_Func(kErrNotFound, nullptr, 0);
    // Equal device and inode numbers mean that both names lead to the same file, which is allowed
    // to go on; a different file in the way is an error.
    if (StatPath(to, &toStat)) {
        if (fromStat.st_dev != toStat.st_dev || fromStat.st_ino != toStat.st_ino)
            return xError_Func(kErrRename, nullptr, 0);
        // Only the letter case changes: the new name is taken as written.
        std::string written = Portable(newName);
        // The resolved name carries the old spelling, so only its folder is kept. With newName
        // "Data\Save.DAT" and to "data/save.dat", the folder is "data", the leaf "Save.DAT", and
        // the target becomes "data/Save.DAT".
        size_t slash = written.rfind('/');
        std::string folder = FolderOf(to);
        std::string leaf = slash == std::string::npos ? written : written.substr(slash + 1);
        to = folder.empty() ? leaf : (folder == "/" ? "/" + leaf : folder + "/" + leaf);
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return xError_Func(kErrNotFound, nullptr, 0);
        return xError_Func(kErrRename, nullptr, 0);
    }
    return 1;
}

// fflush hands the stream's buffered bytes to the kernel, and fsync then waits for them to reach
// the disk. In the other order, the bytes still in the buffer would be missed.
long xSyncFile(std::FILE* stream)
{
    if (!stream || std::fflush(stream) != 0)
        return 0;
    while (::fsync(::fileno(stream)) != 0)
        if (errno != EINTR)
            return 0;
    return 1;
}

// The size may be null when the caller only wants to know whether the file opens and can be
// measured. On failure *size is left as it was.
long xFileSize(const char* path, unsigned long* size)
{
    CFile file;
    if (!file.Open(path, kFileRead))
        return 0;
    uint32_t bytes = 0;
    if (!file.GetSize(&bytes))
        return 0;
    if (size)
        *size = bytes;
    return 1;
}

long xCopyFile(const char* destination, const char* source)
{
    CFile in;
    if (!in.Open(source, kFileRead))
        return 0;
    // Opening the destination for writing would empty the source first.
    struct stat from, to;
    // Source and destination are one file under two names: there is nothing to copy, and the call
    // succeeds with the file untouched.
    if (destination && StatPath(xResolveFileName(source), &from) && StatPath(xResolveFileName(destination), &to)
        && from.st_dev == to.st_dev && from.st_ino == to.st_ino)
        return 1;
    // Measured once, before the destination is opened; this total sets how much is copied and is
    // what the finished file is checked against.
    uint32_t total = 0;
    if (!in.GetSize(&total))
        return 0;
    CFile out;
    if (!out.Open(destination, kFileWrite | kFileMakeDirs))
        return 0;
    unsigned char block[kCopyBlockSize];
    // 1300 bytes go over as blocks of 512, 512 and 276. An empty source skips the loop and leaves
    // an empty destination.
    for (uint32_t remaining = total; remaining > 0;) {
        uint32_t length = remaining < kCopyBlockSize ? remaining : kCopyBlockSize;
        if (!in.Read(block, length) || !out.Write(block, length))
            return 0;
        remaining -= length;
    }
    // The last block leaves the buffer only when the file closes; a copy that
    // came out short (a full disk) is not a copy.
    out.Close();
    if (!StatPath(xResolveFileName(destination), &to) || static_cast<uint64_t>(to.st_size) != total)
        return xError_Func(kErrWrite, nullptr, 0);
    return 1;
}

void xRemoveReadOnly(const char* path)
{
    if (!path)
        return;
    std::string name = xResolveFileName(path);
    struct stat st;
    // The mask drops the file type bits and keeps the mode, to which owner read and write are
    // added: 0444 becomes 0644. Folders are left alone, and a failed chmod is not reported.
    if (StatPath(name, &st) && !S_ISDIR(st.st_mode))
        ::chmod(name.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
}

// Gives the time as 100-nanosecond units since 1601, split into two 32-bit halves. On failure
// neither half is changed.
long xFileGetLastWriteTime(const char* path, unsigned long& low, unsigned long& high)
{
    struct stat st;
    if (!path || !StatPath(xResolveFileName(path), &st) || S_ISDIR(st.st_mode))
        return xError_Func(kErrOpenFile, nullptr, 0);
    // The sum is signed so that a time before 1601 comes out negative and is clamped to 0 below,
    // instead of wrapping to a huge unsigned value.
    const int64_t seconds = static_cast<int64_t>(st.st_mtim.tv_sec) + static_cast<int64_t>(kFileTimeEpochSeconds);
    // A file stamped at 1970 exactly gives 11644473600 * 10000000 = 116444736000000000, which is
    // high 0x019DB1DE and low 0xD53E8000.
    const uint64_t time = seconds < 0 ? 0
                                      : static_cast<uint64_t>(seconds) * kFileTimeUnitsPerSecond
                                            + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
    // unsigned long may be 64 bits wide, so the cast is what cuts the value down to its low half.
    low = static_cast<uint32_t>(time);
    high = static_cast<uint32_t>(time >> 32);
    return 1;
}

// --- folders ---------------------------------------------------------------

long xCreateDirsForFile(const char* path)
{
    if (!path)
        return 1;
    // Only the part before the last separator is made, so "a\b\c.txt" makes "a" and then "a/b". A
    // bare file name needs no folder and succeeds.
    std::string portable = Portable(path);
    size_t slash = portable.rfind('/');
    if (slash == std::string::npos)
        return 1;
    // The texts name the folder part as the caller wrote it.
    std::string given(path);
    size_t givenSlash = given.find_last_of("/\\");
    std::string folderText = given.substr(0, givenSlash);

    std::string folder = portable.substr(0, slash);
    if (!folder.starts_with('/')) {
        // "./save/slots" becomes "save/slots". A folder of nothing but dots and slashes becomes
        // empty, and then no folder is made.
        size_t start = folder.find_first_not_of("./");
        folder = start == std::string::npos ? std::string() : folder.substr(start);
    }
    // Checked whole before the first folder is made.
    for (size_t at = 0; at <= folder.size();) {
        size_t end = folder.find('/', at);
        if (end == std::string::npos)
            end = folder.size();
        // The whole part is compared, so a folder called "..x" passes. With "a/../b" the call
        // fails before "a" exists.
        if (folder.compare(at, end - at, "..") == 0) {
            char text[kErrorTextSize];
            std::snprintf(text, sizeof(text), "xCreateDirsForFile: Folder %s climbs out of the working folder",
                folderText.c_str());
            return xErrorTxt_Func(text, nullptr, 0);
        }
        at = end + 1;
    }
    // An absolute path starts from "/" and pos steps over that slash; a relative one starts empty,
    // from the working folder.
    std::string built = folder.starts_with('/') ? "/" : "";
    size_t pos = built.size();
    while (pos <= folder.size()) {
        size_t next = folder.find('/', pos);
        if (next == std::string::npos)
            next = folder.size();
        std::string part = folder.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".")
            continue;
        // No second slash is added after the root: "/" and "a" give "/a", then "/a" and "b" give
        // "/a/b".
        std::string level = (built.empty() || built.back() == '/') ? built + part : built + "/" + part;
        // Levels that exist in another letter case are entered as they are.
        built = xResolveFileName(level.c_str());
        if (!IsFolder(built)) {
            // Another process may make the folder between the test and mkdir; EEXIST is therefore
            // accepted, provided that a folder and not a file stands there.
            if (::mkdir(built.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(built))) {
                // Saved at once, because later calls may overwrite errno.
                long code = errno;
                char text[kErrorTextSize];
                std::snprintf(text, sizeof(text), "Unable to create dir %s. Errorcode: %ld", folderText.c_str(), code);
                return xErrorTxt_Func(text, nullptr, 0);
            }
        }
        // Without search permission on this level, nothing below it could be reached.
        if (::access(built.c_str(), X_OK) != 0) {
            char text[kErrorTextSize];
            std::snprintf(text, sizeof(text), "Unable to change dir %s.", folderText.c_str());
            return xErrorTxt_Func(text, nullptr, 0);
        }
    }
    return 1;
}

// The caller owns the returned buffer, which comes from xAllocMem. A path of more than 256
// characters does not fit with its terminator, so getcwd fails and the result is null.
char* xGetWorkingDirectory()
{
    char* buffer = static_cast<char*>(xAllocMem(kWorkingDirSize, nullptr, 0));
    if (!buffer)
        return nullptr;
    if (!::getcwd(buffer, kWorkingDirSize)) {
        xFreeMem(buffer, nullptr, 0);
        return nullptr;
    }
    return buffer;
}

// The working folder belongs to the whole process, so a success changes what relative names mean
// on every thread.
long xSetWorkingDirectory(const char* path)
{
    if (!path || ::chdir(xResolveFileName(path).c_str()) != 0)
        return xErrorTxt_Func("xSetWorkingDirectory: Unable to set the directory", nullptr, 0);
    return 1;
}

// Stricter than xFolderExists: the folder must also be one that this process may enter.
long xDoDirectoryExists(const char* path)
{
    if (!path)
        return 0;
    std::string name = xResolveFileName(path);
    return IsFolder(name) && ::access(name.c_str(), X_OK) == 0 ? 1 : 0;
}

int xFolderExists(const char* path)
{
    // A null path sets an error here, while xDoDirectoryExists quietly answers 0.
    if (!path)
        return static_cast<int>(xErrorTxt_Func("xFolderExists: No path.", nullptr, 0));
    return IsFolder(xResolveFileName(path)) ? 1 : 0;
}

// --- date ------------------------------------------------------------------

char* xGetDateString()
{
    // The caller owns the text. Null means that the allocation failed; a date that could not be
    // made gives an empty string instead.
    char* text = static_cast<char*>(xAllocMem(kDateStringSize, nullptr, 0));
    if (!text)
        return nullptr;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!::localtime_r(&now, &local) || std::strftime(text, kDateStringSize, "%Y-%m-%d", &local) == 0)
        text[0] = '\0';
    return text;
}

long xGetDateInfo(long& second, long& minute, long& hour, long& day, long& month, long& year, long& weekday,
                  long& yearDay, long& daylightSaving)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    if (!::localtime_r(&now, &local))
        return 0;
    // The fields go out as the C library counts them: month from 0 for January, year from 1900
    // (2000 is 100), weekday from 0 for Sunday, day of the year from 0. The daylight saving flag
    // is negative when unknown.
    second = local.tm_sec;
    minute = local.tm_min;
    hour = local.tm_hour;
    day = local.tm_mday;
    month = local.tm_mon;
    year = local.tm_year;
    weekday = local.tm_wday;
    yearDay = local.tm_yday;
    daylightSaving = local.tm_isdst;
    return 1;
}

// --- process and machine ----------------------------------------------------

unsigned long xGetProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

long TryCreateNewProcess(long& a, long& b)
{
    a = 1;
    b = 0;
    return 1;
}

char* xGetMachineIP()
{
    // Shared by all calls: the result must not be freed, and the next call overwrites it. An empty
    // string means that no address was found.
    static char s_address[kMachineIPSize];
    s_address[0] = '\0';
    char host[256];
    if (::gethostname(host, sizeof(host)) != 0)
        return s_address;
    // A host name that was cut to fit may arrive without a terminator.
    host[sizeof(host) - 1] = '\0';
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return s_address;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // The address is held in network byte order, so its bytes in memory are already the four
        // numbers from left to right, whatever the machine's own order. The first IPv4 address
        // listed wins.
        const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
        std::snprintf(s_address, sizeof(s_address), "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
        break;
    }
    ::freeaddrinfo(found);
    return s_address;
}
