// The program's read-only folders, the player's working folder made from
// them, and the log folder.
#include "corekit/ansi/xWorkFolder.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xShell.h"
#include "corekit/xErrorf.h"

namespace fs = std::filesystem;

namespace {

TProgramFolders s_program;
std::string s_work;
std::string s_logFolder;

// The installed layout below a prefix, as the install target lays it out.
constexpr const char* kInstalledData = "share/casino";
constexpr const char* kInstalledModules = "lib/casino";
// A folder holds the program's data when it holds the scripts' folder.
constexpr const char* kDataMark = "xrs";
constexpr const char* kModuleEnding = ".so";
// The programs of the system, which start each other.
constexpr const char* kPrograms[] = { "casino", "install" };
constexpr const char* kProgramFilesList = "filemap.lst";
// The player's own files: never copied from the program's folder, never
// replaced (a staged folder someone played in may hold them). The journal of
// c2user.db goes with it: another folder's entries would be written into the
// player's records.
constexpr const char* kPlayerFiles[] = { "c2user.db", "c2user.jnl", "options.cfg", kWorkFolderStamp };
constexpr const char* kPlayerEndings[] = { ".log", ".desktop", ".tmp" };

bool EndsWithNoCase(const std::string& text, const char* ending)
{
    const size_t n = std::strlen(ending);
    return text.size() >= n && ::strcasecmp(text.c_str() + text.size() - n, ending) == 0;
}

// A folder's name without a trailing separator.
std::string Plain(const fs::path& path)
{
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// An absolute folder named by a variable (relative ones are ignored, as the
// XDG rules say).
std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// A file of the program's data folder that belongs in the working folder:
// not a program (an executable bit), not a module (linked instead), not one
// of the player's own files.
bool IsProgramDataFile(const fs::directory_entry& entry, const std::string& name)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    for (const char* own : kPlayerFiles)
        if (::strcasecmp(name.c_str(), own) == 0)
            return false;
    for (const char* ending : kPlayerEndings)
        if (EndsWithNoCase(name, ending))
            return false;
    if (EndsWithNoCase(name, kModuleEnding))
        return false;
    const fs::perms perms = entry.status(error).permissions();
    return (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) == fs::perms::none;
}

// What the stamp records: where the program's files are and which build of
// them (the module list changes with every file it lists).
std::string ProgramStamp(const TProgramFolders& program)
{
    struct stat st { };
    const std::string list = program.data + "/" + kProgramFilesList;
    std::ostringstream text;
    text << program.data << '\n';
    if (::stat(list.c_str(), &st) == 0)
        text << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << '\n';
    return text.str();
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Copies through a temporary file beside the target, so that a copy cut off
// half way never stands under the target's name; the copy is the player's
// to write.
long CopyOne(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    const fs::path temp = to.string() + ".tmp";
    fs::remove(temp, error);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error))
        return xErrorf(
            "xMakeWorkFolder: Unable to copy %s to %s (%s)", from.c_str(), to.c_str(), error.message().c_str());
    fs::permissions(
        temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read, error);
    fs::rename(temp, to, error);
    if (error) {
        fs::remove(temp, error);
        return xErrorf("xMakeWorkFolder: Unable to write %s", to.c_str());
    }
    return 1;
}

long CopyData(const fs::path& data, const fs::path& work, bool refresh)
{
    std::error_code error;
    fs::recursive_directory_iterator it(data, fs::directory_options::none, error);
    if (error)
        return xErrorf("xMakeWorkFolder: Unable to read %s (%s)", data.c_str(), error.message().c_str());
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            return xErrorf("xMakeWorkFolder: Unable to read %s (%s)", data.c_str(), error.message().c_str());
        const fs::directory_entry& entry = *it;
        const fs::path relative = entry.path().lexically_relative(data);
        const fs::path target = work / relative;
        if (entry.is_directory(error)) {
            fs::create_directories(target, error);
            if (error)
                return xErrorf("xMakeWorkFolder: Unable to make %s (%s)", target.c_str(), error.message().c_str());
            continue;
        }
        if (!IsProgramDataFile(entry, relative.filename().string()))
            continue;
        if (!refresh && fs::exists(fs::symlink_status(target, error)))
            continue;
        if (!CopyOne(entry.path(), target))
            return 0;
    }
    return 1;
}

// The working folder's link to one of the program's files (a file the
// installer put there on its own stays, unless the program's files changed
// since).
long LinkOne(const fs::path& target, const fs::path& work, bool refresh)
{
    std::error_code error;
    const fs::path link = work / target.filename();
    const fs::file_status status = fs::symlink_status(link, error);
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(link, error) == target)
            return 1;
    } else if (fs::exists(status) && !refresh) {
        return 1;
    }
    fs::remove(link, error);
    fs::create_symlink(target, link, error);
    if (error)
        return xErrorf("xMakeWorkFolder: Unable to link %s (%s)", link.c_str(), error.message().c_str());
    return 1;
}

// Every plug-in and kit, and the programs that start each other.
long LinkModules(const TProgramFolders& program, const fs::path& work, bool refresh)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(program.modules, error)) {
        const std::string name = entry.path().filename().string();
        if (EndsWithNoCase(name, kModuleEnding) && entry.is_regular_file(error)
            && !LinkOne(entry.path(), work, refresh))
            return 0;
    }
    if (error)
        return xErrorf("xMakeWorkFolder: Unable to read %s (%s)", program.modules.c_str(), error.message().c_str());
    for (const char* name : kPrograms) {
        for (const std::string& folder : { program.programs, program.modules }) {
            const fs::path file = fs::path(folder) / name;
            if (folder.empty() || !fs::is_regular_file(file, error))
                continue;
            if (!LinkOne(file, work, refresh))
                return 0;
            break;
        }
    }
    return 1;
}

std::string ProgramName()
{
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0)
        return "casino";
    exe[n] = '\0';
    const char* slash = std::strrchr(exe, '/');
    return slash ? std::string(slash + 1) : std::string(exe);
}

} // namespace

long xFindProgramFolders(const std::string& programFolder, TProgramFolders& folders)
{
    if (programFolder.empty())
        return xErrorf("%s", "xFindProgramFolders: The program's own folder cannot be named.");
    const fs::path own = fs::path(programFolder).lexically_normal();
    if (IsFolder(own / kDataMark)) {
        folders = { own.string(), own.string(), own.string() };
        return 1;
    }
    // Installed: the client in <prefix>/bin, the installer in
    // <prefix>/lib/casino.
    const fs::path prefix = own.parent_path();
    for (const fs::path& candidate : { prefix, prefix.parent_path() }) {
        const fs::path data = candidate / kInstalledData;
        if (IsFolder(data / kDataMark)) {
            folders = { (candidate / "bin").string(), data.string(), (candidate / kInstalledModules).string() };
            return 1;
        }
    }
    return xErrorf("xFindProgramFolders: The casino's files are neither beside the program (%s/%s) nor in %s.",
        own.c_str(), kDataMark, (prefix / kInstalledData).c_str());
}

std::string xWorkFolderFromEnvironment(bool* given)
{
    const char* named = std::getenv(kWorkFolderVariable);
    if (given)
        *given = named && named[0];
    if (named && named[0])
        return fs::absolute(named).lexically_normal().string();
    const std::string data = AbsoluteVariable("XDG_DATA_HOME");
    if (!data.empty())
        return data + "/casino";
    const std::string home = AbsoluteVariable("HOME");
    return home.empty() ? std::string() : home + "/.local/share/casino";
}

std::string xStateFolderFromEnvironment()
{
    const std::string state = AbsoluteVariable("XDG_STATE_HOME");
    if (!state.empty())
        return state + "/casino";
    const std::string home = AbsoluteVariable("HOME");
    return home.empty() ? std::string() : home + "/.local/state/casino";
}

long xMakeWorkFolder(const TProgramFolders& program, const std::string& work)
{
    if (work.empty())
        return xErrorf("%s", "xMakeWorkFolder: No working folder: neither XDG_DATA_HOME nor HOME is set.");
    std::error_code error;
    const fs::path folder(work);
    // Never the program's folder, nor one inside it (the copy would copy
    // itself).
    const std::string real = Plain(fs::weakly_canonical(folder, error));
    const std::string data = Plain(fs::weakly_canonical(program.data, error));
    if (real == data || real.starts_with(data + "/"))
        return xErrorf("xMakeWorkFolder: The working folder %s is the program's own.", work.c_str());
    fs::create_directories(folder, error);
    if (error || !IsFolder(folder))
        return xErrorf("xMakeWorkFolder: Unable to make the working folder %s (%s)", work.c_str(),
            error ? error.message().c_str() : "not a folder");
    const std::string stampPath = (folder / kWorkFolderStamp).string();
    const std::string stamp = ProgramStamp(program);
    const std::string old = ReadWhole(stampPath);
    const bool refresh = !old.empty() && old != stamp;
    if (!old.empty() && !refresh)
        return LinkModules(program, folder, false);
    if (!CopyData(program.data, folder, refresh) || !LinkModules(program, folder, refresh))
        return 0;
    // The stamp comes last: a start cut off half way copies again next time.
    std::ofstream out(stampPath, std::ios::binary | std::ios::trunc);
    out << stamp;
    out.close();
    if (!out)
        return xErrorf("xMakeWorkFolder: Unable to write %s", stampPath.c_str());
    return 1;
}

long xEnterWorkFolder()
{
    // The log first: a start that fails here still leaves its reason there.
    xSetLogFolder(xStateFolderFromEnvironment().c_str());
    bool given = false;
    const std::string work = xWorkFolderFromEnvironment(&given);
    TProgramFolders program;
    if (!xFindProgramFolders(xGetProgramFolder(), program)) {
        // A named folder stands on its own; without the program's data there
        // is nothing to make the player's folder from.
        if (!given)
            return 0;
        const std::string own = xGetProgramFolder();
        program = { own, own, own };
        if (glb)
            glb->error.Clear();
    }
    s_program = program;
    if (!given && !xMakeWorkFolder(program, work))
        return 0;
    if (given && !IsFolder(work))
        return xErrorf(
            "xEnterWorkFolder: The working folder %s named by %s does not exist.", work.c_str(), kWorkFolderVariable);
    if (::chdir(work.c_str()) != 0)
        return xErrorf(
            "xEnterWorkFolder: Unable to enter the working folder %s (%s)", work.c_str(), std::strerror(errno));
    s_work = work;
    return 1;
}

std::string xGetProgramModuleFolder()
{
    return s_program.modules.empty() ? xGetProgramFolder() : s_program.modules;
}

std::string xGetProgramDataFolder()
{
    return s_program.data.empty() ? xGetProgramFolder() : s_program.data;
}

std::string xGetWorkFolder()
{
    return s_work;
}

void xSetWorkFolder(const char* folder)
{
    s_work = folder ? folder : "";
    if (!folder)
        s_program = {};
}

void xSetLogFolder(const char* folder)
{
    s_logFolder = folder ? folder : "";
}

std::string xGetLogFolder()
{
    return s_logFolder;
}

std::string xLogFilePath(const char* name)
{
    if (!name)
        return {};
    const std::string text(name);
    if (s_logFolder.empty() || text.find_first_of("/\\") != std::string::npos)
        return text;
    std::error_code error;
    fs::create_directories(s_logFolder, error);
    return s_logFolder + "/" + text;
}

void xWriteProgramLog(const char* text)
{
    if (s_logFolder.empty() || !text)
        return;
    const std::string path = xLogFilePath((ProgramName() + ".log").c_str());
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char stamp[32] = "";
    if (localtime_r(&now, &local))
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(file, "%s %s\n", stamp, text);
    std::fclose(file);
}

void xReportUnloadable(const char* file)
{
    std::error_code error;
    const fs::path full = fs::absolute(xResolveFileName(file ? file : ""), error);
    std::string reason;
    char text[kErrorTextSize];
    if (glb && glb->error.GetErrCode() != 0 && glb->error.CreateErrorString(text, sizeof(text)))
        reason = text;
    const std::string line = "Unable to load " + (error ? std::string(file ? file : "") : full.string())
        + (reason.empty() ? std::string() : ": " + reason);
    std::fprintf(stderr, "%s\n", line.c_str());
    xWriteProgramLog(line.c_str());
}
