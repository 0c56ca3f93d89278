// Shortcuts as desktop entries, and the folders of the application menu.
// An entry's target is the first word of its "Exec" key, its working folder
// the "Path" key; both are written with the quoting and escapes of the
// desktop entry format, so that any folder name survives.
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corekit/CErrorBase.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xShell.h"

namespace {

// Creates, checks and updates desktop entry files and names the folders they belong in.
// xCreteOrUpdate_ShortCut loads an entry into memory as lines, compares the program it starts with
// the wanted one, and if needed changes two keys and saves it. Lines it does not touch go back in
// their old order. Writing quotes the Exec argument first and escapes the value second; reading
// undoes the two in reverse, and both directions must stay matched.
const char* const kGroup = "[Desktop Entry]";
// Callers must pass a buffer of at least this size, since CopyToBuffer is not told the real one.
// The longest folder it accepts has 259 characters plus the final zero.
constexpr size_t kStartMenuBufferSize = 260;

// The lines are kept raw, still escaped and without line ends. The target is decoded by Load
// alone; SetKey does not refresh it when it replaces "Exec".
struct TDesktopEntry {
    std::vector<std::string> lines;
    std::string target;
};

bool EndsWithNoCase(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return text.size() >= n && ::strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

std::string EscapeValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeValue(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. An unknown escape yields
        // its second character, which also turns a doubled backslash into one.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        default: out += text[i];
        }
    }
    return out;
}

// One argument of the Exec key: '%' doubled, quoted when it holds a
// reserved character.
std::string ExecArgument(const std::string& argument)
{
    // Doubling comes first and does not itself call for quotes: "50%" becomes 50%% without them,
    // while "/a b/50%" becomes "/a b/50%%" with them. A backslash is doubled here and again by
    // EscapeValue, so one in a name ends up as four in the file.
    std::string text;
    for (char c : argument)
        text += c == '%' ? std::string("%%") : std::string(1, c);
    if (text.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The first argument of an (unescaped) Exec value.
std::string FirstExecArgument(const std::string& exec)
{
    std::string word;
    size_t i = 0;
    while (i < exec.size() && exec[i] == ' ')
        ++i;
    // In quotes a backslash makes the next character literal, so an escaped quote does not end the
    // word. Without quotes the word runs to the next blank.
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            word += exec[i];
        }
    } else {
        for (; i < exec.size() && exec[i] != ' '; ++i)
            word += exec[i];
    }
    std::string result;
    for (size_t k = 0; k < word.size(); ++k) {
        result += word[k];
        // Only a doubled '%' shrinks to one; a field code such as %f stays as it is. Together with
        // the step above, "/a b/50%%" in quotes gives back /a b/50%.
        if (word[k] == '%' && k + 1 < word.size() && word[k + 1] == '%')
            ++k;
    }
    return result;
}

// The value of a key in the entry's main group; false when it is missing.
bool FindKey(const TDesktopEntry& entry, const char* key, size_t* index, std::string* value)
{
    bool inGroup = false;
    std::string prefix = std::string(key) + "=";
    for (size_t i = 0; i < entry.lines.size(); ++i) {
        const std::string& line = entry.lines[i];
        if (line.starts_with('[')) {
            // Another group's header, such as that of an extra action with its own "Exec",
            // switches the search off. The comparison is exact, as is the key test, which allows
            // no blank before '='.
            inGroup = line == kGroup;
            continue;
        }
        if (inGroup && line.starts_with(prefix)) {
            *index = i;
            *value = line.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// 0 or the error number.
int Load(const std::string& path, TDesktopEntry* entry)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return errno ? errno : ENOENT;
    std::string line;
    bool group = false;
    while (std::getline(in, line)) {
        // Dropping the carriage return lets the group header match in files with Windows line
        // ends. Save then writes plain newlines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        group = group || line == kGroup;
        entry->lines.push_back(line);
    }
    // The lines read so far stay in the entry on this failure, so a caller that goes on must empty
    // it first, as xCreteOrUpdate_ShortCut does. A missing "Exec" is no error and leaves the
    // target empty.
    if (!group)
        return EINVAL;
    size_t index = 0;
    std::string exec;
    if (FindKey(*entry, "Exec", &index, &exec))
        entry->target = FirstExecArgument(UnescapeValue(exec));
    return 0;
}

// The value must already be escaped. An existing key is replaced in place; a new one goes directly
// below the group header, so of two new keys the later stands first: "Exec", then "Path" gives
// Path, Exec.
void SetKey(TDesktopEntry* entry, const char* key, const std::string& value)
{
    size_t index = 0;
    std::string old;
    std::string line = std::string(key) + "=" + value;
    if (FindKey(*entry, key, &index, &old)) {
        entry->lines[index] = line;
        return;
    }
    for (size_t i = 0; i < entry->lines.size(); ++i) {
        if (entry->lines[i] == kGroup) {
            entry->lines.insert(entry->lines.begin() + static_cast<long>(i) + 1, line);
            return;
        }
    }
    entry->lines.insert(entry->lines.begin(), {kGroup, line});
}

// 0 or the error number. Written beside the link and renamed over it, so a
// failed save leaves the old link whole.
int Save(const std::string& path, const TDesktopEntry& entry)
{
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported on its own; opening the temporary file below then fails and
    // supplies the error.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    std::string temporary = path + ".new";
    {
        // The inner block closes the stream before the rename. The flush before the check brings
        // out write errors such as a full disk while the old link is still untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return errno ? errno : EACCES;
        for (const std::string& line : entry.lines)
            out << line << '\n';
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return EIO;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first because remove may overwrite errno.
        int error = errno;
        std::remove(temporary.c_str());
        return error;
    }
    return 0;
}

// The format must hold two %s, the link and then the code. ENOENT, which is 2, appears as
// 0x00000002; a text too long for the buffer is cut.
eShortReturnFlags Fail(const char* format, const char* link, int error)
{
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08X", static_cast<unsigned>(error));
    char text[kErrorTextSize];
    std::snprintf(text, sizeof(text), format, link, code);
    xErrorTxt_Func(text, nullptr, 0);
    return eShortReturnFailed;
}

std::string LastName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ContainsNoCase(const std::string& text, const std::string& part)
{
    // strcasestr finds an empty text in anything, so without the first test an empty file name
    // would match every target.
    return !part.empty() && ::strcasestr(text.c_str(), part.c_str()) != nullptr;
}

std::string WithSlashes(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

bool CopyToBuffer(const std::string& folder, char* buffer)
{
    if (!buffer || folder.empty() || folder.size() >= kStartMenuBufferSize)
        return false;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A relative HOME is ignored in favour of the user database. That record lies in storage owned
    // by the C library, so its folder is returned as a copy.
    if (home && home[0] == '/')
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

} // namespace

eShortReturnFlags xCreteOrUpdate_ShortCut(const char* link, const char* folder, const char* file,
                                          eShortCutFlags mode)
{
    std::string linkText = link ? link : "";
    std::string linkName = linkText;
    // The four characters of ".lnk" give way to the new ending: "Menu/App.lnk" is stored as
    // "Menu/App.desktop". Other names are used as given.
    if (EndsWithNoCase(linkName, ".lnk"))
        linkName = linkName.substr(0, linkName.size() - 4) + ".desktop";
    std::string path = xResolveFileName(linkName.c_str());

    // This platform's programs carry no ".exe"; the target names the program
    // that exists, the name as given when neither does.
    std::string folderText = WithSlashes(folder);
    while (folderText.size() > 1 && folderText.back() == '/')
        folderText.pop_back();
    std::string fileText = file ? file : "";
    std::string program = fileText;
    std::string bare = EndsWithNoCase(fileText, ".exe") ? fileText.substr(0, fileText.size() - 4) : fileText;
    auto inFolder = [&](const std::string& name) { return folderText.empty() ? name : folderText + "/" + name; };
    auto exists = [&](const std::string& name) { return ::access(xResolveFileName(inFolder(name).c_str()).c_str(), F_OK) == 0; };
    // The shorter name is taken only when the given one is absent and the shorter exists. With
    // just "Game" in the folder, "Game.exe" gives "Game"; with both there it stays "Game.exe".
    if (bare != fileText && !exists(fileText) && exists(bare))
        program = bare;
    std::string target = inFolder(program);

    TDesktopEntry entry;
    int error = Load(path, &entry);
    if (error != 0) {
        // Only create mode goes on after a failed load, and then whatever the reason, so a file
        // without the main group is replaced by a new entry.
        if (mode != eShortCutCreate)
            return Fail("Can't do Load in class IPersistFile On Shortcut %s Error(%s)", linkText.c_str(), error);
        std::string name = LastName(linkName);
        // The last dot ends the display name: "App v1.2.desktop" gives "App v1.2". Without a dot,
        // npos makes substr keep the whole name.
        size_t dot = name.rfind('.');
        entry = TDesktopEntry {};
        entry.lines = {kGroup, "Type=Application", "Name=" + EscapeValue(name.substr(0, dot)), "Terminal=false"};
    } else {
        std::string targetName = LastName(entry.target);
        // The name matches as a part and without regard to case, so a target "MyGame" satisfies
        // "Game". The folder is not compared: a link to the same program elsewhere counts as a
        // match and is not rewritten.
        if (ContainsNoCase(targetName, fileText) || ContainsNoCase(targetName, bare))
            return mode == eShortCutCheck ? eShortReturnFound : eShortReturnOk;
        // Check mode never writes. It answers found for a matching target, ok for a readable link
        // with another target, and failed when the link cannot be loaded.
        if (mode == eShortCutCheck)
            return eShortReturnOk;
    }
    // The quoting belongs to the command line in "Exec" and the escaping to the file format around
    // it, hence this nesting. "Path" is a plain value and gets the escaping only.
    SetKey(&entry, "Exec", EscapeValue(ExecArgument(target)));
    SetKey(&entry, "Path", EscapeValue(folderText));
    error = Save(path, entry);
    if (error != 0)
        return Fail("Can't do Save in class IPersistFile On Shortcut %s Error(%s)", linkText.c_str(), error);
    return eShortReturnOk;
}

// Returns 1 with the folder in the buffer, or 0 with the buffer untouched when no home folder is
// known or the name is too long. The folder is not created here.
int xGetStartMenuForUser(char* buffer)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    if (data && data[0] == '/') {
        folder = data;
    } else {
        std::string home = HomeFolder();
        if (home.empty())
            return 0;
        folder = home + "/.local/share";
    }
    return CopyToBuffer(folder + "/applications", buffer) ? 1 : 0;
}

int xGetStartMenuForAllUsers(char* buffer)
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // Only the first folder of the list counts: "/usr/share/:/opt" gives
    // "/usr/share/applications". An unset list, or one starting with an empty or relative entry,
    // falls back to the default below.
    std::string first = dirs ? std::string(dirs).substr(0, std::string(dirs).find(':')) : std::string();
    if (first.empty() || first[0] != '/')
        first = "/usr/local/share";
    while (first.size() > 1 && first.back() == '/')
        first.pop_back();
    return CopyToBuffer(first + "/applications", buffer) ? 1 : 0;
}
