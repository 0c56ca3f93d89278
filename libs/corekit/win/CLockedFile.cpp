#include "corekit/win/CLockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "corekit/ansi/xFileName.h"

CLockedFile::~CLockedFile()
{
    Close();
}

namespace {

// The stores ask a file only what they need and never its times: on a
// system with fine-grained file times, a file whose times were read gets an
// exact time at its next write, and that moves the clock every file's times
// are taken from; a store file written straight through then has its inode
// written to the disk at every write as well, a second wait for the disk.
bool Query(int fd, unsigned int mask, struct statx* status)
{
    return ::statx(fd, "", AT_EMPTY_PATH, mask, status) == 0 && (status->stx_mask & mask) == mask;
}

int OpenOwn(const char* name, CLockedFile::EWrites writes)
{
    std::string path = xResolveFileName(name);
    const int sync = writes == CLockedFile::EWrites::Through ? O_DSYNC : 0;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | sync | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    // A file made before (or by another program) that others could read is
    // closed to them; a file of another owner stays as it is.
    struct statx status {};
    if (Query(fd, STATX_MODE | STATX_UID, &status) && (status.stx_mode & (S_IRWXG | S_IRWXO)) != 0
        && status.stx_uid == ::geteuid())
        ::fchmod(fd, status.stx_mode & S_IRWXU);
    return fd;
}

} // namespace

CLockedFile::EOpen CLockedFile::OpenShared(const char* name, EWrites writes, bool* alone)
{
    *alone = false;
    if (m_fd >= 0 || !name || !*name)
        return EOpen::Failed;
    int fd = OpenOwn(name, writes);
    if (fd < 0)
        return EOpen::Failed;
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        *alone = true;
    } else {
        while ((result = ::flock(fd, LOCK_SH)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            ::close(fd);
            return EOpen::Failed;
        }
    }
    m_fd = fd;
    return EOpen::Ok;
}

void CLockedFile::Share()
{
    if (m_fd >= 0)
        while (::flock(m_fd, LOCK_SH) != 0 && errno == EINTR) {
        }
}

long CLockedFile::Sync()
{
    if (m_fd < 0)
        return 0;
    while (::fdatasync(m_fd) != 0)
        if (errno != EINTR)
            return 0;
    return 1;
}

CLockedFile::EOpen CLockedFile::TryOpen(const char* name, EWrites writes)
{
    if (m_fd >= 0 || !name || !*name)
        return EOpen::Failed;
    int fd = OpenOwn(name, writes);
    if (fd < 0)
        return EOpen::Failed;
    // flock binds to this open file description, so a second holder inside the
    // same process is refused just like one in another process.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? EOpen::Busy : EOpen::Failed;
    }
    m_fd = fd;
    return EOpen::Ok;
}

long CLockedFile::Close()
{
    if (m_fd < 0)
        return 0;
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 1 : 0;
}

long CLockedFile::ReadAt(uint64_t offset, void* buffer, uint32_t length, uint32_t* done)
{
    if (done)
        *done = 0;
    if (m_fd < 0)
        return 0;
    uint32_t total = 0;
    while (total < length) {
        ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + total, length - total, static_cast<off_t>(offset + total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (n == 0)
            break;
        total += static_cast<uint32_t>(n);
    }
    if (done)
        *done = total;
    return 1;
}

long CLockedFile::WriteAt(uint64_t offset, const void* data, uint32_t length, uint32_t* done)
{
    if (done)
        *done = 0;
    if (m_fd < 0)
        return 0;
    uint32_t total = 0;
    while (total < length) {
        ssize_t n = ::pwrite(m_fd, static_cast<const char*>(data) + total, length - total, static_cast<off_t>(offset + total));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (done)
                *done = total;
            return 0;
        }
        total += static_cast<uint32_t>(n);
    }
    if (done)
        *done = total;
    return 1;
}

long CLockedFile::GetSize(uint64_t* size)
{
    struct statx status {};
    if (m_fd < 0 || !Query(m_fd, STATX_SIZE, &status))
        return 0;
    if (size)
        *size = status.stx_size;
    return 1;
}

long CLockedFile::SetSize(uint64_t size)
{
    if (m_fd < 0)
        return 0;
    while (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        if (errno != EINTR)
            return 0;
    return 1;
}
