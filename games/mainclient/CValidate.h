#pragma once
// The file check windows and the offline validation of the client.
//
// CCheckFiles and CUnpackFiles are the progress windows of the file check
// (dialog 4040) and of the unpacking (dialog 4050) during the real-money
// start. CValidate runs the file-version checker offline after the
// launcher (nothing is fetched, packed, unpacked, copied or erased): it
// makes sure no critical file is missing and collects the game modules that
// are present, which the game menu offers. While a CValidate exists it is
// the process's current validator, which the checker's callbacks reach.

#include <memory>
#include <string>
#include <vector>

class CDialog;
class CMilesSample;
class CProgress;
class CResData;

constexpr long kCheckFilesWindow = 4040;
constexpr long kUnpackFilesWindow = 4050;
constexpr long kValidateWindow = 130;
constexpr long kFileProgress = 105;
constexpr long kUnpackName = 125;
constexpr long kValidateText = 104;
// A main-loop pass at least this often while files are checked.
constexpr unsigned long kCheckPassMs = 18;

class CCheckFiles {
public:
    ~CCheckFiles();
    // 1, or 0 with the reason in the current error.
    int Show(CResData* script, long modules, long files, long indirectFiles);
    // One file checked.
    void Progress();
    void Close();
    long GetCount() const { return m_count; }

private:
    std::unique_ptr<CDialog> m_window;
    CProgress* m_bar = nullptr;
    long m_count = 0;
    long m_running = 0;
};

class CUnpackFiles {
public:
    ~CUnpackFiles();
    int Show(CResData* script, long count, CMilesSample* click);
    // One file unpacked: the bar and its name.
    void Progress(const char* fileName);
    void Close();
    long GetCount() const { return m_count; }

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);

    std::unique_ptr<CDialog> m_window;
    CProgress* m_bar = nullptr;
    long m_count = 0;
    long m_running = 0;
    CMilesSample* m_click = nullptr;
};

class CValidate {
public:
    CValidate();
    ~CValidate();
    CValidate(const CValidate&) = delete;
    CValidate& operator=(const CValidate&) = delete;

    // 1 when the local files are usable; 0 otherwise, after the player was
    // told (title string 10100, text string 10101).
    int Validate(CResData* script);
    const std::vector<std::string>& GetGames() const { return m_games; }
    long GetMissingCritical() const { return m_missingCritical; }

    // The process's current validator (null when none).
    static CValidate* Current();

private:
    static void MissingCriticalFiles();
    static long ModuleAvailable(const char* name, long available, const char* className, class CKCBL* document);

    long m_missingCritical = 0;
    std::unique_ptr<CDialog> m_window;
    std::vector<std::string> m_games;
};
