/*
 * Starts outside programs, waits for them and turns the way they ended into true or an error text.
 * Run and RunCapture both go through Launch and then Wait; RunCapture reads a pipe empty in
 * between. The child gets this process's environment.
 */
#include "Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace datagen {

namespace {

bool Launch(const std::vector<std::string>& argv, int outFd, pid_t& pid, std::string& error)
{
    if (argv.empty()) {
        error = "no program to run";
        return false;
    }
    // The pointers borrow argv's strings, so argv must outlive the spawn call; the list has to end
    // with a null.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // Searches PATH for a name without a slash. The error comes back as the return value, not in
    // errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = argv[0] + ": cannot start (" + std::strerror(rc) + ")";
        return false;
    }
    return true;
}

bool Wait(pid_t pid, const std::string& program, std::string& error)
{
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR means try again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = program + ": lost (" + std::strerror(errno) + ")";
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    error = program + (WIFEXITED(status) ? " failed with exit code " + std::to_string(WEXITSTATUS(status))
                                         : " was ended by signal " + std::to_string(WTERMSIG(status)));
    return false;
}

} // namespace

bool Run(const std::vector<std::string>& argv, std::string& error)
{
    pid_t pid = 0;
    // Wait runs only after a successful start, so pid is set and argv[0] exists.
    return Launch(argv, -1, pid, error) && Wait(pid, argv[0], error);
}

bool RunCapture(const std::vector<std::string>& argv, std::string& output, std::string& error)
{
    output.clear();
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t pid = 0;
    const bool started = Launch(argv, fds[1], pid, error);
    // This process's write end must close before reading, or the loop would never see the end of
    // the output.
    close(fds[1]);
    if (started) {
        char buffer[4096];
        // Reading comes before Wait: a child that fills the pipe blocks until someone reads, and
        // waiting first would then hang both.
        for (;;) {
            const ssize_t n = read(fds[0], buffer, sizeof(buffer));
            if (n > 0)
                output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    close(fds[0]);
    return started && Wait(pid, argv[0], error);
}

} // namespace datagen
