#pragma once
// The campaign code: a copy of the client handed out in a marketing campaign
// names the campaign in cam.cas in its folder, which the login and a new
// member's record send on. Run makes sure cam.cas exists before the
// launcher shows its first screen: when the install carries the marker file
// inscam.cas the player is asked once for the code (window 4070, with the
// text of instcode.txt above the entry); otherwise a blank code is written.
//
// cam.cas holds exactly 100 bytes: the code and zero bytes behind it, or 100
// blanks when no code was asked for.

#include <functional>
#include <memory>
#include <string>

class CDialog;
class CResData;

constexpr long kCampaignWindow = 4070;
constexpr long kCampaignEdit = 4071;
constexpr long kCampaignText = 4072;
constexpr long kCampaignOk = 101;
constexpr long kCampaignCancel = 106;
constexpr const char* kCampaignMarkerFile = "inscam.cas";
constexpr const char* kCampaignTextFile = "instcode.txt";

class CCampaign {
public:
    enum : long { kWaiting = 0, kOk = 1, kStoring = 2, kStored = 3, kCancelled = 4 };
    static constexpr long kRecordSize = 100;
    // Longest instcode.txt taken.
    static constexpr unsigned long kMaxTextFile = 4096;

    CCampaign() = default;
    ~CCampaign();
    CCampaign(const CCampaign&) = delete;
    CCampaign& operator=(const CCampaign&) = delete;

    // click plays the click sound (may be empty). 1 when cam.cas exists
    // afterwards; 0 when it cannot be written (also the blank one), the
    // window cannot be built or the player cancelled, with the reason in the
    // current error.
    long Run(CResData* script, std::function<void()> click);
    // Run's two halves around the window's loop: Open gives 1 or 0 as Run
    // does, or kAsking with the window open; Close ends the window.
    static constexpr long kAsking = 2;
    long Open(CResData* script, std::function<void()> click);
    long Close();

    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long GetState() const { return m_state; }
    CDialog* GetWindow() { return m_window.get(); }
    // One pass of the window's loop (public for the tests).
    void Pass(CResData* script);

private:
    std::unique_ptr<CDialog> m_window;
    long m_state = kWaiting;
    std::string m_code;
    std::function<void()> m_click;
};

// Writes cam.cas with the code and zero bytes to 100 (a code is cut to 99
// characters); 1, or 0 with the file layer's error.
long WriteCampaignFile(const char* code);

class CMainClient;

// The launcher's campaign step: runs the campaign code with the process
// script; a failure other than the player's cancel is shown before the
// client ends. 1 to go on, 0 to end.
long CampaignStep(CMainClient& client);
