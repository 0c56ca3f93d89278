#pragma once
// Small services of the installer: the reader of the setup package's
// installation log INSTALL.LOG, the two start-menu shortcut fix-ups that use
// it (shortcuts are desktop entries here), the test whether the casino
// program runs, and the number formatter for sizes.
//
// INSTALL.LOG lies in the installer's folder (the working folder): lines
// ending in carriage return and line feed, each "key value". Keys used:
// "Source: ", "Shell Link: " (one line per shortcut) and
// "QuorvelCasinoName: " (the name of the casino's shortcut).

#include <cstddef>
#include <optional>
#include <string>

constexpr const char* kInstallLogFile = "INSTALL.LOG";
constexpr const char* kLogKeyShellLink = "Shell Link: ";
constexpr const char* kLogKeyCasinoName = "QuorvelCasinoName: ";
constexpr const char* kLogKeySource = "Source: ";

class InstalLog {
public:
    // Reads the whole file; 0 when it is missing or cannot be read.
    long Open(const char* fileName);
    // The value of the key's occurrence n (from 0): the rest of its line,
    // without the line end. n equal to the count gives nothing; beyond the
    // count raises "InstalLog::sGetValue() Out of range".
    std::optional<std::string> sGetValue(const char* key, long n) const;
    // How often the key occurs in the text.
    long GetCount(const char* key) const;
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

// Makes sure the installer has a start-menu shortcut beside the casino's and
// that INSTALL.LOG names it. Raises KException on failure.
void FixupOurShortCut();
// Points the casino's start-menu shortcut at the casino program in the
// installer's folder. Raises KException on failure.
void FixupCasinoShortCut();
// 1 when the casino program runs (its single-instance lock is held).
long IsCasinoRunning();
// The number with its thousands separated by install.xrs string 10350 (","
// when the string is missing), every three digits, into buffer (size bytes
// with the terminator). Null without the installer script or a buffer.
char* FormatThousands(long number, char* buffer, size_t size);
// The same with the separator given (null or "" for none).
std::string FormatThousands(long number, const char* separator);

// The installer's working folder, where modules are unpacked and the module
// lists live (the current folder; one place to change when it moves).
std::string InstallerFolder();
// A name of the working folder as a path.
std::string InstallerPath(const char* name);
// The installer script's string, or fallback without the script or string.
const char* InstallString(long id, const char* fallback = "");
// The number grouped as FormatThousands groups it with the script's
// separator.
std::string FormatThousands(long number);
