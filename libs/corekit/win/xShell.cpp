// Starting programs, documents and addresses: posix_spawn with an argument
// vector for programs, the desktop's opener (xdg-open) for documents and
// addresses. No text ever reaches a shell.
#include "corekit/ansi/xShell.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xRestart.h"

// Starts programs as child processes and hands addresses and documents to the desktop's opener.
// xExecuteFile and xShowURL sort their text into address, program or document, and what passes is
// started by Spawn, which keeps the child in s_started until ReapFinished or
// xWaitForStartedPrograms collects it. An address must pass AllowedAddress and a document
// DocumentInProgramFolder before Open gets it. xRestartSelf takes another path: it replaces this
// process and comes back only on failure. Failures leave through xErrorTxt_Func.
extern char** environ;

namespace {

const char* const kOpener = "xdg-open";
const char* const kRefusedText =
    "Only http, https and mailto addresses and files inside the program's folder are opened.";
constexpr size_t kMaxAddressLength = 4096;

// Results of the Windows shell's file opening, which choose the error texts.
enum : int {
    // ShellText switches on these values as plain numbers, so a changed value needs its case label
    // changed too. 1 has no case there and therefore gives "Unknown error."
    kShellOutOfResources = 0,
    kShellFileNotFound = 2,
    kShellPathNotFound = 3,
    kShellAccessDenied = 5,
    kShellBadFormat = 11,
    kShellSharingViolation = 26,
    kShellNoAssociation = 31,
    kShellUnknown = 1,
};

// Children not yet collected with waitpid. Until then the system cannot give their ids to other
// processes, so a stored id still means our child. The list has no lock, so starts and waits must
// not overlap in different threads.
std::vector<pid_t> s_started;
std::string s_programFolder; // set by tests only

const char* ShellText(int result)
{
    switch (result) {
    case 0: return "The operating system is out of memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file.";
    // The blank after \xAE ends the hex escape; a hex digit placed directly behind it would become
    // part of the escape.
    case 11: return "The .exe file is invalid (non-Win32\xAE .exe or error in .exe image).";
    case 26: return "A sharing violation occurred.";
    case 27: return "The file name association is incomplete or invalid.";
    case 28: return "The DDE transaction could not be completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDEtransaction  could not be completed because other DDE transactions were being processed.";
    case 31:
        return "There is no application associated with the given file name extension. This error will also be "
               "returned if you attempt to print a file that is not printable.";
    case 32: return "The specified dynamic-link library was not found.";
    default: return "Unknown error.";
    }
}

// Translates an errno value into the result numbers ShellText knows. ENOTDIR counts as a missing
// path because a part of the name is not a folder, and EAGAIN as lack of resources because
// starting a process fails with it at a process limit.
int ShellResultOf(int error)
{
    switch (error) {
    case ENOENT: return kShellFileNotFound;
    case ENOTDIR: return kShellPathNotFound;
    case EACCES:
    case EPERM: return kShellAccessDenied;
    case ENOEXEC:
    case ELIBBAD: return kShellBadFormat;
    case ETXTBSY: return kShellSharingViolation;
    case ENOMEM:
    case EAGAIN: return kShellOutOfResources;
    default: return kShellUnknown;
    }
}

// Null inputs are written as nothing. The result is that of xErrorTxt_Func, so a caller can report
// and return in one statement.
long ExecuteError(const char* file, const char* parameters, const char* reason)
{
    std::string text = "Unable to execute file (";
    text += file ? file : "";
    text += ' ';
    text += parameters ? parameters : "";
    text += ") ";
    text += reason;
    return xErrorTxt_Func(text.c_str(), nullptr, 0);
}

void ReapFinished()
{
    // With WNOHANG, 0 means the child still runs and stays in the list. Its id means it has just
    // been collected, and -1 that there is nothing to wait for; both drop the entry.
    std::erase_if(s_started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Starts argv[0] (searched in PATH when `search` is set) with its own
// standard streams only; 0 or the error number.
int Spawn(const std::vector<std::string>& args, bool search)
{
    ReapFinished();
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which must stay unchanged until the spawn call has
    // returned. The closing null pointer marks the end of the list for the new program.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attr) != 0)
        return ENOMEM;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attr);
        return ENOMEM;
    }
    // The started program gets a clean signal state and none of our files
    // (our locks, among them the single-instance lock, stay ours).
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        sigaddset(&defaults, s);
    // A blocked or ignored signal stays so across an exec, so a SIGPIPE ignored here would be
    // ignored in the new program too. The two flags below are what make the mask and the default
    // set take effect.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Runs in the child only: descriptors 0 to 2 stay open, everything from 3 up is closed,
    // whether or not it was marked close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    // Both calls return the error number instead of setting errno. Only a successful start leaves
    // a valid pid, so only then is it recorded.
    int error = search ? posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ)
                       : posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error == 0)
        s_started.push_back(pid);
    return error;
}

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return text.size() >= n && ::strncasecmp(text.c_str(), prefix, n) == 0;
}

// A scheme of two or more characters ("c:" is a drive, not a scheme).
bool HasScheme(const std::string& text)
{
    size_t colon = text.find(':');
    // The colon must stand at index 2 or later: "c:\x" has it at 1 and is a path, "http:" has it
    // at 4 and goes on to the character check.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// http, https and mailto addresses without blanks or control characters:
// the opener receives exactly one well-formed argument.
bool AllowedAddress(const std::string& text)
{
    if (text.empty() || text.size() > kMaxAddressLength)
        return false;
    // The unsigned type matters: as signed chars, bytes above 0x7F would be negative and fall
    // under the 0x20 limit. As it is, they pass.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return false;
    for (const char* web : {"http://", "https://"}) {
        if (StartsWithNoCase(text, web)) {
            size_t host = std::strlen(web);
            return text.size() > host && text[host] != '/';
        }
    }
    return StartsWithNoCase(text, "mailto:") && text.size() > std::strlen("mailto:");
}

std::string Canonical(const std::string& path)
{
    // With a null buffer realpath allocates the result, which is why it is freed below. It fails
    // when a part of the path does not exist, so an empty result also means "not there".
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

// The folder that holds the running program.
std::string ProgramFolder()
{
    // A folder set through xSetProgramFolder wins over the real one. Otherwise the link to the
    // running file is resolved, and an empty result means that this failed.
    if (!s_programFolder.empty())
        return s_programFolder;
    std::string exe = Canonical("/proc/self/exe");
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : exe.substr(0, slash);
}

// The canonical name of an existing file inside the program's folders (its
// own, its data, and the player's working folder that the program's files
// were copied into); "" for anything else.
std::string DocumentInProgramFolder(const std::string& path)
{
    // Links and ".." are resolved before the folder comparison, so a link inside the folder that
    // points outside is judged by where it leads.
    std::string real = Canonical(xResolveFileName(path.c_str()));
    struct stat st;
    if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const std::string work = xGetWorkFolder();
    for (const std::string& named : { ProgramFolder(), xGetProgramDataFolder(), work }) {
        const std::string folder = named.empty() ? std::string() : Canonical(named);
        // Without this skip an empty folder would give the prefix "/", which matches every
        // absolute path.
        if (folder.empty())
            continue;
        // The closing slash keeps neighbours apart: "/opt/app/" does not match "/opt/app2/x". The
        // root already ends in one, and "//" would match nothing.
        std::string prefix = folder == "/" ? folder : folder + "/";
        if (real.starts_with(prefix))
            return real;
    }
    return {};
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a "file:" address; "" when it names another machine or is
// badly encoded.
std::string FileAddressPath(const std::string& address)
{
    std::string rest = address.substr(std::strlen("file:"));
    if (rest.starts_with("//")) {
        size_t slash = rest.find('/', 2);
        std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && ::strcasecmp(host.c_str(), "localhost") != 0)
            return {};
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text. In "%20" at the end, i + 2 is the last index and
        // the result is 2 * 16 + 0 = 32, a blank; a final "%2" is refused.
        int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        // "%00" is refused as well, since a zero byte would end the path early in the C calls that
        // follow.
        if (lo < 0 || (hi == 0 && lo == 0))
            return {};
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path;
}

// The program a name stands for: the name itself, or without ".exe" (this
// platform's programs carry no extension); relative names are looked up in
// the working folder, then in the program's folder.
std::string FindProgram(const std::string& name)
{
    std::vector<std::string> candidates {name};
    // The name as given stays first, so an existing "tool.exe" wins over "tool". The length test
    // keeps a bare ".exe" from turning into an empty candidate.
    if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0)
        candidates.push_back(name.substr(0, name.size() - 4));
    bool relative = !name.starts_with('/') && !name.starts_with('\\');
    std::string folder = relative ? ProgramFolder() : std::string();
    for (const std::string& base : {std::string(), folder}) {
        // When the working folder is the program's folder, the first round has already tried these
        // names.
        if (!base.empty() && base == Canonical("."))
            continue;
        for (const std::string& c : candidates) {
            std::string path = xResolveFileName((base.empty() ? c : base + "/" + c).c_str());
            struct stat st;
            // Mere existence is enough here, and a folder matches too; xExecuteFile tests for a
            // regular file. A result without a slash gets "./", so it is plainly a path and not a
            // name to search for.
            if (::stat(path.c_str(), &st) == 0)
                return path.find('/') == std::string::npos ? "./" + path : path;
        }
        if (!relative)
            break;
    }
    return {};
}

std::vector<std::string> SplitAtBlanks(const char* text)
{
    std::vector<std::string> words;
    if (!text)
        return words;
    std::string line(text);
    size_t i = 0;
    while (i < line.size()) {
        // Only the blank separates words. Quotes and tabs stay in them, so a "b c" gives the three
        // words a, "b and c", and runs of blanks give no empty words.
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = line.find(' ', i);
        if (end == std::string::npos)
            end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Hands one address or document to the desktop's opener; 0 or the error number.
int Open(const std::string& what)
{
    // The opener is searched in PATH. What arrives here starts with an allowed scheme or with '/',
    // never with '-', so the opener cannot take it for an option.
    return Spawn({kOpener, what}, true);
}

} // namespace

long xExecuteFile(const char* file, const char* parameters)
{
    std::string name = file ? file : "";
    // "file:" addresses count as a scheme but not as an allowed address, so they are refused here;
    // xShowURL is the call that accepts them. For addresses and documents the parameters appear
    // only in error texts.
    if (HasScheme(name)) {
        if (!AllowedAddress(name))
            return ExecuteError(file, parameters, kRefusedText);
        int error = Open(name);
        // ENOENT here means that the opener itself was not found, which is reported as a missing
        // file association.
        if (error != 0)
            return ExecuteError(file, parameters, ShellText(error == ENOENT ? kShellNoAssociation : ShellResultOf(error)));
        return 1;
    }
    // An empty name is not looked up, because joined to the program's folder it would name that
    // folder and count as found.
    std::string program = name.empty() ? std::string() : FindProgram(name);
    if (program.empty()) {
        std::string resolved = xResolveFileName(name.c_str());
        size_t slash = resolved.rfind('/');
        struct stat st;
        // Chooses between the two "not found" texts: if "tools" does not exist, "tools/a" reports
        // the path, otherwise the file. A slash at index 0 is the root, which needs no test.
        bool folderMissing = slash != std::string::npos && slash > 0
                             && ::stat(resolved.substr(0, slash).c_str(), &st) != 0;
        return ExecuteError(file, parameters, ShellText(folderMissing ? kShellPathNotFound : kShellFileNotFound));
    }
    struct stat st;
    // An executable regular file is started directly, wherever it lies, and 1 means started, not
    // finished. Anything else that exists, a folder included, goes on to the document test, which
    // demands a regular file in the permitted folders.
    if (::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(program.c_str(), X_OK) == 0) {
        std::vector<std::string> args {program};
        for (std::string& word : SplitAtBlanks(parameters))
            args.push_back(std::move(word));
        int error = Spawn(args, false);
        return error == 0 ? 1 : ExecuteError(file, parameters, ShellText(ShellResultOf(error)));
    }
    std::string document = DocumentInProgramFolder(program);
    if (document.empty())
        return ExecuteError(file, parameters, kRefusedText);
    int error = Open(document);
    if (error != 0)
        return ExecuteError(file, parameters, ShellText(error == ENOENT ? kShellNoAssociation : ShellResultOf(error)));
    return 1;
}

long xRestartSelf(long count, const char* const* words)
{
    char path[PATH_MAX] = {};
    // readlink writes no terminating zero, so the length it returns sets the end of the name. The
    // link is read as text here because resolving it with realpath fails once the program file has
    // been replaced.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return xErrorTxt_Func(
            (std::string("xRestartSelf: The program's own file cannot be named (") + std::strerror(errno) + ")").c_str(),
            nullptr, 0);
    std::string program(path, static_cast<size_t>(length));
    // A program file replaced while it ran is started again from its name.
    const std::string replaced = " (deleted)";
    // Linux appends this mark to the link's text when the file was unlinked, so "/opt/app
    // (deleted)" becomes "/opt/app" again.
    if (program.size() > replaced.size() && program.ends_with(replaced))
        program.resize(program.size() - replaced.size());
    std::vector<char*> args{program.data()};
    std::vector<std::string> copies;
    copies.reserve(static_cast<size_t>(count > 0 ? count : 0));
    // A null word becomes an empty one, so the number of words stays as given. A negative count
    // gives no words.
    for (long i = 0; i < count; ++i)
        copies.emplace_back(words && words[i] ? words[i] : "");
    // Pointers are taken only after the last copy is in place. Growing the vector moves its
    // strings, and short ones carry their characters with them, which would leave earlier pointers
    // dangling.
    for (std::string& word : copies)
        args.push_back(word.data());
    args.push_back(nullptr);
    // A successful execv discards the stream buffers and runs no destructors or exit handlers, so
    // pending output has to be written now. The lines after execv run only when it failed.
    std::fflush(nullptr);
    ::execv(program.c_str(), args.data());
    const std::string text = "xRestartSelf: " + program + " cannot be started again (" + std::strerror(errno) + ")";
    return xErrorTxt_Func(text.c_str(), nullptr, 0);
}

long xPipeExec(const char* file, const char* parameters)
{
    return xExecuteFile(file, parameters);
}

long xShowURL(const char* text)
{
    if (!text)
        return xErrorTxt_Func("xShowURL: No address.", nullptr, 0);
    std::string target(text);
    // A name relative to the working folder is made absolute, dropping its first two characters.
    // In the root folder getcwd already ends in a slash, so none is added.
    if (target.starts_with(".\\") || target.starts_with("./")) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof(cwd)))
            return xErrorTxt_Func("xShowURL: Failed to get current work dir.", nullptr, 0);
        std::string folder(cwd);
        target = (folder.ends_with('/') ? folder : folder + "/") + target.substr(2);
    }
    std::string refused = "xShowURL: Refused to open " + std::string(text) + ". " + kRefusedText;
    std::string what;
    // This test must precede HasScheme: "file:" is a scheme too, and AllowedAddress would refuse
    // it.
    if (StartsWithNoCase(target, "file:")) {
        std::string path = FileAddressPath(target);
        what = path.empty() ? std::string() : DocumentInProgramFolder(path);
    } else if (HasScheme(target)) {
        what = AllowedAddress(target) ? target : std::string();
    } else {
        what = DocumentInProgramFolder(target);
    }
    if (what.empty())
        return xErrorTxt_Func(refused.c_str(), nullptr, 0);
    int error = Open(what);
    if (error != 0) {
        std::string failed = "xShowURL: Unable to start the browser (" + std::string(kOpener) + ": "
                             + std::strerror(error) + ").";
        return xErrorTxt_Func(failed.c_str(), nullptr, 0);
    }
    return 1;
}

std::string xGetProgramFolder()
{
    return ProgramFolder();
}

void xSetProgramFolder(const char* folder)
{
    // Null returns to the real program folder. So does a folder that cannot be resolved, because
    // Canonical then gives an empty text.
    s_programFolder = folder ? Canonical(folder) : std::string();
}

// Blocks until the listed children have ended, and repeats a wait that a signal interrupted.
// Children already collected by a later Spawn are not counted: start A, let it end, start B, and
// the result is 1.
long xWaitForStartedPrograms()
{
    long count = 0;
    for (pid_t pid : s_started) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        ++count;
    }
    s_started.clear();
    return count;
}
