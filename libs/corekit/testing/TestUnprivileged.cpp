/*
 * Runs a check in a forked child that gives up root first, and carries its verdict back to the
 * test as text through a pipe. The parent reads to the end of the pipe, then reaps the child, and
 * reports the child's status instead of a plain verdict when it did not exit with zero. Files are
 * handed to the same user id beforehand, while the caller still has the rights to do so.
 */
#include "corekit/testing/TestUnprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string xRunUnprivileged(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return std::string("pipe failed: ") + std::strerror(errno);
    pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::string("fork failed: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        // The order matters: setgroups and setgid need root, which setuid gives away.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0))
            result = std::string("could not drop root: ") + std::strerror(errno);
        else if (::geteuid() == 0)
            result = "still root after dropping the ids";
        else
            result = body();
        // No exit handlers: they belong to the parent (leak checks, test reports).
        ::_exit(WriteAll(pipeFds[1], result) ? 0 : 3);
    }
    ::close(pipeFds[1]);
    // Reading to the end before waitpid keeps a child with more text than the pipe holds from
    // blocking in write.
    std::string text;
    char buffer[512];
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // status is the raw wait value: the child's exit code 3 after a failed write appears as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended with status " + std::to_string(status) + (text.empty() ? "" : ": " + text);
    return text;
}

bool xGiveToUnprivileged(const std::string& path)
{
    if (::geteuid() != 0)
        return true;
    return ::chown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}
