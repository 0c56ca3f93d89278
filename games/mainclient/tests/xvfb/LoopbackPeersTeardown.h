#pragma once
// The end of a window test that ran the loopback peers: each peer process
// it started is killed and waited for (no zombie, no port still held when
// the next test starts), and the client's trust in the peers' test
// authority is dropped so that no later test in the process inherits it.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cstdlib>
#include <initializer_list>

namespace casino_xvfb {

// A pid of 0 or below stands for a peer that never started.
inline void EndLoopbackPeers(std::initializer_list<pid_t> peers)
{
    for (pid_t pid : peers)
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    unsetenv("SSL_CERT_FILE");
}

} // namespace casino_xvfb
