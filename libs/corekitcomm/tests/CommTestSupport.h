#pragma once
// Support of the communication library's tests: certificates made at run
// time, a fixture that starts and closes the library, bounded pumping of
// links, and a peer process made with fork.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/testing/LoopbackPort.h"
#include "corekitcomm/testing/TestPki.h"

// The library's globals started for each test; the trust store and the
// server certificate come from one fresh test authority.
class CCommTest : public CGlobalsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    const TTestPki& Pki() const { return m_pki; }

private:
    TTestPki m_pki;
};

// Runs step() (with a short real wait between calls) until it returns true
// or the passes run out; true when it did.
bool PumpUntil(const std::function<bool()>& step, int maxPasses = 4000, int waitMs = 1);


// A child process running body(); the body's result is the exit code.
// Values travel from the child to the parent through a pipe.
class CForkedPeer {
public:
    CForkedPeer() = default;
    CForkedPeer(const CForkedPeer&) = delete;
    CForkedPeer& operator=(const CForkedPeer&) = delete;
    ~CForkedPeer();

    bool Start(const std::function<int(CForkedPeer&)>& body);
    // In the child: hands a value to the parent.
    void Send(uint32_t value);
    // In the parent: the next value, waiting at most timeoutMs.
    bool Receive(uint32_t* value, int timeoutMs = 10000);
    // In the parent: the child's exit code, -1 when it had to be killed
    // after timeoutMs or did not exit normally.
    int Wait(int timeoutMs = 10000);
    // In the parent, without waiting: the exit code once the child has
    // ended (-1 when not normally), kStillRunning before.
    static constexpr int kStillRunning = -2;
    int Poll();
    void Kill();

private:
    pid_t m_pid = -1;
    int m_exit = -1;
    int m_read = -1;
    int m_write = -1;
};
