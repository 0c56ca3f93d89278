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

CTableProcess::~CTableProcess()
{
    Stop();
}

bool CTableProcess::Start(
    const TTableProcessSetup& setup, long game, const std::string& code, long tableId, unsigned long reserveId,
    bool restore, const std::function<void()>& waiting, long waitMs)
{
    Stop();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        m_error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    const std::vector<std::string> args { xTableProcessProgram(setup.programFolder, code), setup.certFile, setup.keyFile, setup.dataFolder,
        setup.dbFolder, setup.ticketKeyFile, std::to_string(game), std::to_string(tableId),
        std::to_string(reserveId), std::to_string(setup.idleSeconds), std::to_string(setup.managerPort),
        setup.trustFile.empty() ? std::string("") : setup.trustFile, restore ? "1" : "0", setup.shoe,
        std::to_string(setup.drawSeed) };
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        m_error = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    m_pid = pid;
    m_tableId = tableId;
    // The first line is the port; the table stands once it is written.
    std::string line;
    const int slices = static_cast<int>(waitMs / 5);
    for (int slice = 0; slice < slices && line.find('\n') == std::string::npos; ++slice) {
        if (waiting)
            waiting();
        pollfd ready { out[0], POLLIN, 0 };
        if (poll(&ready, 1, 5) <= 0)
            continue;
        char buffer[64];
        const ssize_t got = read(out[0], buffer, sizeof(buffer));
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    m_port = std::strtol(line.c_str(), nullptr, 10);
    if (line.find('\n') == std::string::npos || m_port <= 0 || m_port > 65535) {
        m_error = "the table process of table " + std::to_string(tableId) + " wrote no port";
        Stop(0);
        return false;
    }
    return true;
}

bool CTableProcess::Running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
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
    for (long waited = 0; waited < graceMs; waited += 10) {
        if (waitpid(m_pid, &status, WNOHANG) != 0) {
            m_pid = -1;
            return;
        }
        poll(nullptr, 0, 10);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}
