/*
 * Reads the setup package's log and uses it to repair the start-menu shortcuts, and also tests for
 * a running casino, groups digits and builds working-folder paths. Both fix-ups open the log
 * afresh, collect its shortcut lines through ShellLinks and hand them to the shell call; only
 * FixupOurShortCut writes the log back. Failures in the fix-ups surface as KException, while the
 * path and text helpers fall back to a plain value instead. The string lookups depend on
 * g_installScript, which may be null.
 */
#include "functions.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "InstallerGlobals.h"
#include "KException.h"
#include "common/versions/FVersionFiles.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CResData.h"
#include "corekit/win/xSystemStore.h"

namespace {

constexpr const char* kCasinoLockName = "KIVO_Casino";
constexpr const char* kInstallerProgram = "install.exe";
constexpr const char* kCasinoProgram = "casino.exe";
constexpr const char* kInstallerLinkName = "Installer.lnk";
constexpr long kThousandsSeparatorId = 10350;
// INSTALL.LOG is a small text written by the setup package.
constexpr std::streamoff kMaxLogBytes = 4 * 1024 * 1024;

std::string WorkingFolder()
{
    char* folder = xGetWorkingDirectory();
    if (!folder)
        throw KException("Can't get startmenu path");
    // The text is copied before the buffer goes back to xFreeMem, so the returned string does not
    // depend on it.
    std::string text(folder);
    xFreeMem(folder, nullptr, 0);
    return text;
}

InstalLog OpenLog()
{
    InstalLog log;
    if (!log.Open(kInstallLogFile))
        throw KException("Can't open install.log");
    return log;
}

// INSTALL.LOG rewritten as a whole: to a temporary file, renamed over.
void WriteLog(const std::string& text)
{
    if (!FVersion_WriteFileAtomic(kInstallLogFile, text.data(), static_cast<unsigned long>(text.size()), 0))
        throw KException("Could not write install.log");
}

std::vector<std::string> ShellLinks(const InstalLog& log)
{
    std::vector<std::string> links;
    const long count = log.GetCount(kLogKeyShellLink);
    // The index stays below the count, so sGetValue neither raises nor comes back empty here; a
    // key with nothing after it still adds an empty link.
    for (long i = 0; i < count; ++i) {
        if (std::optional<std::string> value = log.sGetValue(kLogKeyShellLink, i))
            links.push_back(*value);
    }
    return links;
}

} // namespace

long InstalLog::Open(const char* fileName)
{
    // Clearing first keeps an earlier file's text from surviving when the new one is missing or
    // refused.
    m_text.clear();
    if (!fileName || !xFileExists(fileName))
        return 0;
    std::ifstream in(xResolveFileName(fileName), std::ios::binary);
    if (!in)
        return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, and the upper bound is tested before the buffer is sized, so an
    // oversized log costs no memory. An empty file is accepted and gives an empty text.
    if (size < 0 || size > kMaxLogBytes)
        return 0;
    in.seekg(0);
    m_text.resize(static_cast<size_t>(size));
    if (size && !in.read(m_text.data(), size))
        return 0;
    // The text ends at its first zero byte, as the buffer it was read into.
    m_text.resize(std::strlen(m_text.c_str()));
    return 1;
}

long InstalLog::GetCount(const char* key) const
{
    if (!key || !*key)
        return 0;
    long count = 0;
    // Matches are counted anywhere in the text, not only at line starts, and the search resumes
    // behind the whole key. sGetValue steps the same way, so its index n and this count agree.
    for (size_t at = m_text.find(key); at != std::string::npos; at = m_text.find(key, at + std::strlen(key)))
        ++count;
    return count;
}

std::optional<std::string> InstalLog::sGetValue(const char* key, long n) const
{
    // A null or empty key counts 0, so n = 0 returns nothing and any other n raises; strlen below
    // is never reached with a null key.
    const long count = GetCount(key);
    if (n < 0 || n > count)
        throw KException("InstalLog::sGetValue() Out of range");
    if (n == count)
        return std::nullopt;
    const size_t keyLength = std::strlen(key);
    size_t at = m_text.find(key);
    for (long i = 0; i < n; ++i)
        at = m_text.find(key, at + keyLength);
    const size_t start = at + keyLength;
    // The value runs to the line feed, less one carriage return before it: "Shell Link: a.lnk\r\n"
    // gives "a.lnk". A last line without a line end runs to the end of the text.
    size_t end = m_text.find('\n', start);
    if (end == std::string::npos)
        end = m_text.size();
    else if (end > start && m_text[end - 1] == '\r')
        --end;
    return m_text.substr(start, end - start);
}

void FixupOurShortCut()
{
    const std::string folder = WorkingFolder();
    char userMenu[4096] = {};
    char allMenu[4096] = {};
    if (!xGetStartMenuForUser(userMenu) || !xGetStartMenuForAllUsers(allMenu))
        throw KException("Can't get startmenu path");
    InstalLog log = OpenLog();
    const std::vector<std::string> links = ShellLinks(log);
    if (links.empty())
        throw KException("FixupOurShortCut Can't fixup ICON for NT 3.51");
    bool present = false;
    std::string casinoLink;
    for (const std::string& link : links) {
        // Only links under the user's or the common start menu count; desktop or other links in
        // the log are passed over.
        if (link.find(userMenu) == std::string::npos && link.find(allMenu) == std::string::npos)
            continue;
        // A link is the installer's own by its name or, failing that, because the shell check
        // finds install.exe behind it. The first menu link that is neither serves as the model for
        // the new one.
        if (link.find(kInstallerLinkName) != std::string::npos
            || xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), kInstallerProgram, eShortCutCheck)
                == eShortReturnFound) {
            present = true;
        } else if (casinoLink.empty()) {
            casinoLink = link;
        }
    }
    if (present || casinoLink.empty())
        return;
    const size_t dot = casinoLink.rfind('.');
    // The extension is dropped and the installer's name appended, so "Games/Casino.lnk" becomes
    // "Games/Casino Installer.lnk" in the same menu folder.
    const std::string ourLink
        = (dot == std::string::npos ? casinoLink : casinoLink.substr(0, dot)) + " " + kInstallerLinkName;
    if (xCreteOrUpdate_ShortCut(ourLink.c_str(), folder.c_str(), kInstallerProgram, eShortCutCreate)
        == eShortReturnFailed)
        throw KException("Could not create shortcut for install.exe");
    // The log is extended only after the shortcut was made, so a failed creation leaves it
    // unchanged. The new line makes the next run find the installer's link and stop early.
    WriteLog(log.GetText() + kLogKeyShellLink + ourLink + "\r\n");
}

void FixupCasinoShortCut()
{
    if (!xFileExists(kCasinoProgram))
        return;
    InstalLog log = OpenLog();
    const std::optional<std::string> name
        = log.GetCount(kLogKeyCasinoName) ? log.sGetValue(kLogKeyCasinoName, 0) : std::nullopt;
    if (!name)
        throw KException("Can't get QuorvelCasinoName: key name in install.log");
    const std::vector<std::string> links = ShellLinks(log);
    if (links.empty())
        throw KException("FixupOurShortCut Can't fixup ICON for NT 3.51");
    const std::string folder = WorkingFolder();
    bool failed = false;
    for (const std::string& link : links) {
        // The link's own name: "\" or "/", the casino's name, ".lnk".
        bool matches = false;
        // The separator in front makes the whole file name count: with the name "Casino",
        // "/Casino.lnk" matches but "/Old Casino.lnk" does not.
        for (const char* separator : { "\\", "/" }) {
            if (link.find(separator + *name + ".lnk") != std::string::npos)
                matches = true;
        }
        // A failure is only remembered, so the remaining links are still updated before the
        // exception is raised.
        if (matches
            && xCreteOrUpdate_ShortCut(link.c_str(), folder.c_str(), kCasinoProgram, eShortCutUpdate)
                == eShortReturnFailed)
            failed = true;
    }
    if (!failed)
        return;
    const char* error = glb ? glb->error.GetError(nullptr) : nullptr;
    throw KException(error && *error ? error : "Error modifying shortcut");
}

long IsCasinoRunning()
{
    // Getting the lock proves that nobody holds it, and it is released at once so that the casino
    // can take it. Any result but 1 counts as running.
    const long lock = xCreateNamedLock(kCasinoLockName);
    if (lock != 1)
        return 1;
    xReleaseNamedLock(kCasinoLockName);
    return 0;
}

std::string FormatThousands(long number, const char* separator)
{
    const bool negative = number < 0;
    // 64 bits: the most negative long has no positive counterpart in 32.
    uint64_t magnitude
        = negative ? static_cast<uint64_t>(-static_cast<int64_t>(number)) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one at i
        // = 1 (6 left) and i = 4 (3 left), giving "1,234,567". Testing i first prevents a leading
        // separator for 123456.
        if (i && (digits.size() - i) % 3 == 0 && separator)
            text += separator;
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

char* FormatThousands(long number, char* buffer, size_t size)
{
    if (!g_installScript || !buffer || size == 0)
        return nullptr;
    char fallback[] = ",";
    const char* separator = g_installScript->GetResString(kThousandsSeparatorId, fallback);
    const std::string text = FormatThousands(number, separator ? separator : fallback);
    // snprintf cuts a result longer than the buffer and still terminates it.
    std::snprintf(buffer, size, "%s", text.c_str());
    return buffer;
}

std::string InstallerFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // The error_code form does not raise for a vanished folder; "." then stands in for it.
    return error ? std::string(".") : folder.string();
}

std::string InstallerPath(const char* name)
{
    return InstallerFolder() + "/" + (name ? name : "");
}

const char* InstallString(long id, const char* fallback)
{
    const char* text = g_installScript ? g_installScript->GetResString(id) : nullptr;
    return text ? text : fallback;
}

std::string FormatThousands(long number)
{
    char buffer[64];
    // Without the installer script the buffer form gives null, and the plain digits are returned
    // ungrouped.
    return FormatThousands(number, buffer, sizeof(buffer)) ? std::string(buffer) : std::to_string(number);
}
