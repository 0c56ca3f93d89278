/*
 * Runs a table program as a child process and learns its outcome from the first line it prints.
 * Start and Settle both end an earlier child, spawn the program with its standard output on a pipe
 * and read that line, Start expecting a port and Settle the word "settled". m_pid marks a child
 * still to be reaped; Running and Stop set it to -1 once that is done.
 */
#include "CTableProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "xTableProcessGames.h"

namespace {

// The program's arguments; restore 0 a new table, 1 a restore, 2 a round
// given up that is settled.
std::vector<std::string> Arguments(const TTableProcessSetup& setup, long game, const std::string& code, long tableId,
    unsigned long reserveId, int restore)
{
    return { xTableProcessProgram(setup.programFolder, code), setup.certFile, setup.keyFile, setup.dataFolder,
        setup.dbFolder, setup.ticketKeyFile, std::to_string(game), std::to_string(tableId), std::to_string(reserveId),
        std::to_string(setup.idleSeconds), std::to_string(setup.managerPort),
        setup.trustFile.empty() ? std::string("") : setup.trustFile, std::to_string(restore), setup.shoe,
        std::to_string(setup.drawSeed) };
}

// Starts the program with its standard output on a pipe (its read end in
// *out); the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& args, int* out)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    // The pointers lead into args, which must stay unchanged until execv has run.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return -1;
    }
    if (pid == 0) {
        // The copy on standard output does not inherit the close-on-exec flag, so it stays open
        // across execv while both original ends close.
        dup2(ends[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; the pipe then closes, FirstLine returns an empty text and Start refuses
        // port 0.
        _exit(127);
    }
    // As long as the parent held the write end, read could not report the end of the child's
    // output.
    close(ends[1]);
    *out = ends[0];
    return pid;
}

// What the program writes, until its first line is whole, it ends, or
// waitMs have passed; `waiting` is called all the while.
std::string FirstLine(int out, const std::function<void()>& waiting, long waitMs)
{
    std::string line;
    // A waitMs of 1000 gives 200 rounds of at most 5 ms polling each; the time spent in waiting
    // comes on top.
    const int slices = static_cast<int>(waitMs / 5);
    for (int slice = 0; slice < slices && line.find('\n') == std::string::npos; ++slice) {
        if (waiting)
            waiting();
        pollfd ready { out, POLLIN, 0 };
        if (poll(&ready, 1, 5) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = read(out, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(out);
    return line;
}

} // namespace

CTableProcess::~CTableProcess()
{
    Stop();
}

bool CTableProcess::Start(
    const TTableProcessSetup& setup, long game, const std::string& code, long tableId, unsigned long reserveId,
    bool restore, const std::function<void()>& waiting, long waitMs)
{
    Stop();
    int out = -1;
    const pid_t pid = Spawn(Arguments(setup, game, code, tableId, reserveId, restore ? 1 : 0), &out);
    if (pid < 0) {
        m_error = std::string("cannot start the table process: ") + std::strerror(errno);
        return false;
    }
    m_pid = pid;
    m_tableId = tableId;
    // The first line is the port; the table stands once it is written.
    const std::string line = FirstLine(out, waiting, waitMs);
    m_port = std::strtol(line.c_str(), nullptr, 10);
    // Without its newline a number may be cut short, so "47" alone is refused while "4711" with
    // the newline is taken.
    if (line.find('\n') == std::string::npos || m_port <= 0 || m_port > 65535) {
        m_error = "the table process of table " + std::to_string(tableId) + " wrote no port";
        Stop(0);
        return false;
    }
    return true;
}

bool CTableProcess::Settle(const TTableProcessSetup& setup, long game, const std::string& code, long tableId,
    unsigned long playerId, const std::function<void()>& waiting, long waitMs)
{
    Stop();
    int out = -1;
    const pid_t pid = Spawn(Arguments(setup, game, code, tableId, playerId, 2), &out);
    if (pid < 0) {
        m_error = std::string("cannot start the table process: ") + std::strerror(errno);
        return false;
    }
    m_pid = pid;
    m_tableId = tableId;
    const std::string line = FirstLine(out, waiting, waitMs);
    // It ends by itself once it has settled (or failed to).
    Stop(waitMs);
    // The whole text must match, so a time-out, an early end or further output read along with the
    // line counts as not settled.
    if (line != "settled\n") {
        m_error = "the round given up at table " + std::to_string(tableId) + " was not settled";
        return false;
    }
    return true;
}

bool CTableProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    // 0 means the child still runs. Otherwise it has been reaped and its id may be reused, so
    // m_pid is reset to keep Stop from signalling a stranger.
    if (waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_pid = -1;
    return false;
}

void CTableProcess::Stop(long graceMs)
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // A graceMs of 50 allows five checks, 10 ms apart; 0 skips the loop and kills at once.
    for (long waited = 0; waited < graceMs; waited += 10) {
        if (waitpid(m_pid, &status, WNOHANG) != 0) {
            m_pid = -1;
            return;
        }
        poll(nullptr, 0, 10);
    }
    kill(m_pid, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait reaps the child and leaves no zombie.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}
