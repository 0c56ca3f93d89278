/*
 * Brings the library up with fresh certificates before a test and down after it, repeats a step a
 * bounded number of times, and runs a body in a forked process. The parent keeps the pipe's read
 * end and the child its write end, so values flow one way. Once the child has been reaped m_pid is
 * -1, and later calls neither wait for that process nor signal it.
 */
#include "CommTestSupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "corekit/SGlobals.h"
#include "corekitcomm/xComm.h"

void CCommTest::SetUp()
{
    CGlobalsTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
    m_pki = MakeTestPki();
    ASSERT_FALSE(m_pki.caPem.empty());
    ASSERT_EQ(xCommSetTrustPem(m_pki.caPem.c_str()), 1);
    ASSERT_EQ(xCommSetServerCertificatePem(m_pki.serverCertPem.c_str(), m_pki.serverKeyPem.c_str()), 1);
}

void CCommTest::TearDown()
{
    xCommClosedown();
    // The trust store outlives xCommClosedown, so this test's authority is taken out by hand.
    xCommSetTrustPem(nullptr);
    CGlobalsTest::TearDown();
}

bool PumpUntil(const std::function<bool()>& step, int maxPasses, int waitMs)
{
    for (int i = 0; i < maxPasses; ++i) {
        if (step())
            return true;
        if (waitMs > 0)
            poll(nullptr, 0, waitMs);
    }
    return false;
}

// --- CForkedPeer -------------------------------------------------------------------

CForkedPeer::~CForkedPeer()
{
    Kill();
    if (m_read >= 0)
        close(m_read);
    if (m_write >= 0)
        close(m_write);
}

bool CForkedPeer::Start(const std::function<int(CForkedPeer&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        close(fds[0]);
        m_read = -1;
        m_write = fds[1];
        int code = body(*this);
        // No exit handlers: the parent's test state is not the child's.
        _exit(code);
    }
    // With the parent's copy of the write end closed, the child's exit ends the pipe, and Receive
    // then returns false at once instead of waiting out its time.
    close(fds[1]);
    m_read = fds[0];
    return true;
}

void CForkedPeer::Send(uint32_t value)
{
    if (m_write >= 0 && write(m_write, &value, sizeof(value)) != sizeof(value))
        _exit(90);
}

bool CForkedPeer::Receive(uint32_t* value, int timeoutMs)
{
    pollfd p { m_read, POLLIN, 0 };
    if (poll(&p, 1, timeoutMs) != 1)
        return false;
    return read(m_read, value, sizeof(*value)) == sizeof(*value);
}

int CForkedPeer::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    // Counts sleeps of 5 ms, not clock time: 10000 allows 2001 checks, and 0 still makes one.
    for (int waited = 0; waited <= timeoutMs; waited += 5) {
        int status = 0;
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        poll(nullptr, 0, 5);
    }
    Kill();
    return -1;
}

int CForkedPeer::Poll()
{
    if (m_pid <= 0)
        return m_exit;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid)
        return kStillRunning;
    m_pid = -1;
    m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_exit;
}

void CForkedPeer::Kill()
{
    // kill with -1 would signal every process it may reach, and with 0 the whole process group.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}
