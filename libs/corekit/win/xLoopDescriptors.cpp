// The descriptors whose data ends a rest of the main loop, and the wait on
// them beside the display's (see xLoopRest.h).
//
// They stand in one epoll set, so that a wait, and the question whether a
// descriptor may have data, costs the same with a thousand idle sockets as
// with none. A descriptor epoll cannot take (a regular file) is polled on
// its own beside the set.
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "corekit/win/xPlatform.h"
#include "corekit/xLoopRest.h"

namespace {

// What the loop knows of one descriptor number.
struct TWatched {
    int watches = 0; // each watch is let go by one unwatch
    short events = 0;
    bool inSet = false; // in the epoll set, else polled on its own
    // The snapshot (xLoopDescriptorMayRead) that found it ready, and the
    // last snapshot it was asked about.
    uint64_t readyIn = 0;
    uint64_t askedIn = 0;
};

std::vector<TWatched> s_fds; // by descriptor number
size_t s_count = 0;
size_t s_outside = 0; // watched, but not in the set
int s_set = -1;
pid_t s_setOwner = 0;
bool s_setIsParents = false; // this is a child of fork, the set its parent's
uint64_t s_snapshot = 0;
bool s_snapshotSawAll = true;
std::chrono::steady_clock::time_point s_snapshotAt;
std::vector<epoll_event> s_events;

TWatched* Watched(int fd)
{
    if (fd < 0 || static_cast<size_t>(fd) >= s_fds.size() || s_fds[static_cast<size_t>(fd)].watches == 0)
        return nullptr;
    return &s_fds[static_cast<size_t>(fd)];
}

uint32_t EpollEvents(short events)
{
    return ((events & POLLIN) ? EPOLLIN | EPOLLRDHUP : 0u) | ((events & POLLOUT) ? EPOLLOUT : 0u);
}

bool Register(int fd, const TWatched& w, int op)
{
    epoll_event event {};
    event.events = EpollEvents(w.events);
    event.data.fd = fd;
    return epoll_ctl(s_set, op, fd, &event) == 0;
}

void PutInSet(TWatched& w, bool inSet)
{
    if (w.inSet && !inSet)
        ++s_outside;
    else if (!w.inSet && inSet)
        --s_outside;
    w.inSet = inSet;
}

void ForkedChild()
{
    s_setIsParents = true;
}

// The set, made on first use. A child of fork shares its parent's set, and
// its changes would change the parent's: it makes its own.
bool Set()
{
    static const bool s_forksAreTold = pthread_atfork(nullptr, nullptr, ForkedChild) == 0;
    if (s_set >= 0 && (s_forksAreTold ? !s_setIsParents : s_setOwner == getpid()))
        return true;
    if (s_set >= 0)
        close(s_set);
    s_set = epoll_create1(EPOLL_CLOEXEC);
    s_setOwner = getpid();
    s_setIsParents = false;
    s_snapshotSawAll = true;
    for (size_t fd = 0; fd < s_fds.size(); ++fd) {
        TWatched& w = s_fds[fd];
        if (w.watches != 0)
            PutInSet(w, s_set >= 0 && Register(static_cast<int>(fd), w, EPOLL_CTL_ADD));
    }
    return s_set >= 0;
}

// One look at the whole set, without waiting.
void TakeSnapshot()
{
    ++s_snapshot;
    s_snapshotAt = std::chrono::steady_clock::now();
    s_events.resize(std::max<size_t>(s_count, 1));
    const int n = Set() ? epoll_wait(s_set, s_events.data(), static_cast<int>(s_events.size()), 0) : -1;
    // A full buffer may have left ready ones out; a failed look says nothing.
    s_snapshotSawAll = n < 0 || static_cast<size_t>(n) == s_events.size();
    for (int i = 0; i < n; ++i)
        if (TWatched* w = Watched(s_events[static_cast<size_t>(i)].data.fd))
            w->readyIn = s_snapshot;
}

} // namespace

void xWatchLoopDescriptor(int fd)
{
    if (fd < 0)
        return;
    // The set first: making it registers every descriptor already watched,
    // and this one must not be among them yet.
    const bool set = Set();
    if (static_cast<size_t>(fd) >= s_fds.size())
        s_fds.resize(static_cast<size_t>(fd) + 1);
    TWatched& w = s_fds[static_cast<size_t>(fd)];
    ++s_count;
    if (w.watches++ != 0)
        return; // watched twice, let go twice: the set holds it once
    w.events = POLLIN;
    w.inSet = true; // so that PutInSet counts a refusal
    PutInSet(w, set && Register(fd, w, EPOLL_CTL_ADD));
    // Whatever came before the watch is seen at the next question.
    w.askedIn = s_snapshot;
}

void xUnwatchLoopDescriptor(int fd)
{
    TWatched* w = Watched(fd);
    if (!w)
        return;
    --s_count;
    if (--w->watches != 0)
        return;
    if (w->inSet && Set())
        epoll_ctl(s_set, EPOLL_CTL_DEL, fd, nullptr);
    PutInSet(*w, true);
    *w = TWatched {};
}

void xWatchLoopDescriptorConnecting(int fd, bool connecting)
{
    TWatched* w = Watched(fd);
    if (!w)
        return;
    w->events = connecting ? POLLIN | POLLOUT : POLLIN;
    if (w->inSet && Set())
        PutInSet(*w, Register(fd, *w, EPOLL_CTL_MOD));
}

size_t xLoopDescriptorCount()
{
    return s_count;
}

bool xLoopDescriptorMayRead(int fd)
{
    TWatched* w = Watched(fd);
    if (!w || !w->inSet)
        return true;
    // A snapshot answers each descriptor once, and for a moment only: the
    // next question about the same descriptor, or one after the moment,
    // takes a new one. A loop that asks about every link once a pass so
    // looks at the set once a pass.
    constexpr auto kSnapshotLife = std::chrono::milliseconds(1);
    if (w->askedIn == s_snapshot || std::chrono::steady_clock::now() - s_snapshotAt > kSnapshotLife)
        TakeSnapshot();
    w->askedIn = s_snapshot;
    return s_snapshotSawAll || w->readyIn == s_snapshot;
}

EPlatWake xPlatWaitForDescriptors(int display, uint32_t ms)
{
    const bool set = Set();
    std::vector<pollfd> fds;
    fds.reserve(2 + s_outside);
    if (display >= 0)
        fds.push_back(pollfd { display, POLLIN, 0 });
    const size_t first = fds.size();
    if (set)
        fds.push_back(pollfd { s_set, POLLIN, 0 });
    if (s_outside != 0)
        for (size_t fd = 0; fd < s_fds.size(); ++fd)
            if (s_fds[fd].watches != 0 && !s_fds[fd].inSet)
                fds.push_back(pollfd { static_cast<int>(fd), s_fds[fd].events, 0 });
    // A signal (the end of the session) ends the wait early; the pass
    // after it sees what it asked for.
    if (poll(fds.data(), fds.size(), static_cast<int>(ms)) <= 0)
        return EPlatWake::TimedOut;
    const bool watched = std::any_of(
        fds.begin() + static_cast<std::ptrdiff_t>(first), fds.end(), [](const pollfd& p) { return p.revents != 0; });
    if (watched) {
        xNoteLoopWork();
        return EPlatWake::Watched;
    }
    return EPlatWake::Display;
}
