/*
 * Runs an FTP server as a child process, a Python script. Start turns the options into arguments,
 * spawns the script with pipes as its input and output, and reads the port from its first output
 * line. The open input pipe keeps the site running; Stop closes it, waits for the exit and kills a
 * child that stays.
 */
#include "CFtpSite.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "corekitcomm/testing/TestPki.h"

extern char** environ;

namespace {

// Reads one line from fd within timeoutMs.
bool ReadLine(int fd, std::string& line, int timeoutMs)
{
    line.clear();
    // The deadline is fixed once, so slow bytes cannot stretch the wait: with 20000 ms and a first
    // byte after 15000, at most 5000 remain for the rest. A closed pipe, as when the child dies,
    // fails at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry {fd, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

} // namespace

CFtpSite::~CFtpSite()
{
    Stop();
}

bool CFtpSite::Start(const TFtpSiteOptions& options)
{
    Stop();
    std::vector<std::string> args {CASINO_PYTHON3, CASINO_FTP_SITE_SCRIPT, "--root", options.root, "--cert",
                                   options.certFile, "--key", options.keyFile, "--max",
                                   std::to_string(options.maxSeconds)};
    for (const auto& [name, password] : options.users) {
        args.push_back("--user");
        args.push_back(name + ":" + password);
    }
    for (const auto& [name, bytes] : options.cuts) {
        args.push_back("--cut");
        args.push_back(name + ":" + std::to_string(bytes));
    }
    if (options.rate > 0) {
        args.push_back("--rate");
        args.push_back(std::to_string(options.rate));
    }
    if (!options.logFile.empty()) {
        args.push_back("--log");
        args.push_back(options.logFile);
    }
    m_logFile = options.logFile;
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until the spawn is done.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Close-on-exec keeps the child from inheriting the pipe ends themselves; it gets only the
    // copies made as 0 and 1. If it held the write end of its own input, closing ours in Stop
    // would never reach it as end of input.
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return m_error = "pipe failed", false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return m_error = "pipe failed", false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // Returns the error number itself instead of setting errno, hence strerror(spawned) below.
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the output's write end closed, a child that exits early ends ReadLine
    // before the timeout.
    close(in[0]);
    close(out[1]);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        m_pid = -1;
        return m_error = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned), false;
    }
    m_stdin = in[1];
    std::string line;
    const bool gotPort = ReadLine(out[0], line, 20000);
    close(out[0]);
    // Text that is no number gives 0 and so counts as a failed start, where Stop also reaps the
    // child.
    m_port = gotPort ? std::strtol(line.c_str(), nullptr, 10) : 0;
    if (m_port <= 0) {
        Stop();
        return m_error = "the FTP site did not start", false;
    }
    return true;
}

void CFtpSite::Stop()
{
    if (m_stdin >= 0) {
        close(m_stdin);
        m_stdin = -1;
    }
    if (m_pid <= 0)
        return;
    // The site ends once its input closed; a site that hangs is killed.
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(m_pid, SIGKILL);
    int status = 0;
    // Waits without a limit so that the killed child does not remain as a zombie.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string CFtpSite::Address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<std::string> CFtpSite::Commands() const
{
    std::vector<std::string> lines;
    // A log that cannot be opened gives an empty list.
    std::ifstream in(m_logFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool CFtpSite::WriteServerFiles(const TTestPki& pki, const std::string& folder, std::string& certFile,
                                std::string& keyFile)
{
    certFile = folder + "/site-cert.pem";
    keyFile = folder + "/site-key.pem";
    std::ofstream cert(certFile);
    std::ofstream key(keyFile);
    cert << pki.serverCertPem;
    key << pki.serverKeyPem;
    return !pki.serverCertPem.empty() && cert.good() && key.good();
}
