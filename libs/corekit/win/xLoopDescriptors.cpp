// The descriptors whose data ends a rest of the main loop, and the wait on
// them beside the display's (see xLoopRest.h).
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "corekit/win/xPlatform.h"
#include "corekit/xLoopRest.h"

namespace {

struct TWatched {
    int fd;
    short events;
};

std::vector<TWatched> s_watched;

std::vector<TWatched>::iterator Find(int fd)
{
    return std::find_if(s_watched.begin(), s_watched.end(), [fd](const TWatched& w) { return w.fd == fd; });
}

} // namespace

void xWatchLoopDescriptor(int fd)
{
    if (fd >= 0)
        s_watched.push_back(TWatched { fd, POLLIN });
}

void xUnwatchLoopDescriptor(int fd)
{
    const auto it = Find(fd);
    if (it != s_watched.end())
        s_watched.erase(it);
}

void xWatchLoopDescriptorConnecting(int fd, bool connecting)
{
    const auto it = Find(fd);
    if (it != s_watched.end())
        it->events = connecting ? POLLIN | POLLOUT : POLLIN;
}

size_t xLoopDescriptorCount()
{
    return s_watched.size();
}

EPlatWake xPlatWaitForDescriptors(int display, uint32_t ms)
{
    std::vector<pollfd> fds;
    fds.reserve(s_watched.size() + 1);
    if (display >= 0)
        fds.push_back(pollfd { display, POLLIN, 0 });
    for (const TWatched& w : s_watched)
        fds.push_back(pollfd { w.fd, w.events, 0 });
    // A signal (the end of the session) ends the wait early; the pass
    // after it sees what it asked for.
    if (poll(fds.data(), fds.size(), static_cast<int>(ms)) <= 0)
        return EPlatWake::TimedOut;
    const size_t first = display >= 0 ? 1 : 0;
    const bool watched = std::any_of(
        fds.begin() + static_cast<std::ptrdiff_t>(first), fds.end(), [](const pollfd& p) { return p.revents != 0; });
    if (watched) {
        xNoteLoopWork();
        return EPlatWake::Watched;
    }
    return EPlatWake::Display;
}
