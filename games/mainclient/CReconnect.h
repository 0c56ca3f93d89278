#pragma once
// The question after a login that reported an unfinished game: the user
// process is asked which game it is and how much money is at stake
// ("GetReconnectInfo"), the player chooses in window 190 of the process
// script to restore the game ("RestoreReconnect") or to give it up
// ("DeleteReconnect"), and the answer says at which table the game stands
// again ("ReconnectCreated") or that it was given up ("DeleteReconnect").
// One modal loop of main-loop passes on the information node.
//
// The window stands from the start, its choices disabled until the user
// process has answered; that wait is bounded by NETWORKMAXTIMEOUT passes and
// the player may leave it. A choice is sent once: after it the two choice
// buttons stay disabled, also when the answer is late, and only the answer
// of the choice that was sent is taken.

#include <memory>
#include <string>

#include "corekit/gui/xGuiFlags.h"

class CCommNode;
class CCommRemoteClient;
class CDialog;
class CKCBL;
class CMenu;
class CResData;

constexpr long kReconnectWindow = 190;
constexpr long kReconnectRestore = 191;
constexpr long kReconnectGiveUp = 192;
constexpr long kReconnectText = 193;

// What one packet of the user process says about the restore.
struct TReconnectAnswer {
    enum EKind {
        kNone, // none of the restore's answers
        kQuestion, // "ReconnectAnswer" with "Success": amount, table
        kQuestionFailed, // "ReconnectAnswer" without it: message
        kCreated, // "ReconnectCreated" with "Success": table
        kCreateFailed, // "ReconnectCreated" without it: message
        kDeleted, // "DeleteReconnect"
    };
    enum EMessage { kNoMessage, kMessage, kUnreadable };
    EKind kind = kNone;
    // Rounded to cents; a value that is no amount fails the answer.
    double amount = 0.0;
    long table = 0;
    EMessage messageKind = kNoMessage;
    // Cut to kMaxQuestionReason or kMaxCreateReason characters.
    std::string message;
    // kCreated: the table ticket of the restored game's seat ("Ticket",
    // when the user process gives one).
    std::string ticket;
};
constexpr size_t kMaxQuestionReason = 1000;
constexpr size_t kMaxCreateReason = 99;
TReconnectAnswer ReadReconnectAnswer(CKCBL* packet);

class CReconnect {
public:
    enum : long {
        kWaiting = 0,
        kAnswered = 1,
        kGiveUp = 2,
        kRestore = 3,
        kWaitResult = 4,
        kError = 5,
        kDone = 6,
        kLeft = 7,
    };

    CReconnect();
    ~CReconnect();
    CReconnect(const CReconnect&) = delete;
    CReconnect& operator=(const CReconnect&) = delete;

    // 1 when the game was restored or given up; 0 when the player left or
    // an error ended it (also without link or node).
    long Run(CCommRemoteClient* link, CCommNode* node, CMenu* menu);

    // After 1: 1 restored (launch the game at GetTableId), 0 given up.
    long GetRestore() const { return m_restore; }
    long GetTableId() const { return m_tableId; }
    long GetGameId() const { return m_gameId; }
    double GetAmount() const { return m_amount; }
    long GetState() const { return m_state; }
    // The window's text and the last message shown ("title: text").
    const std::string& GetText() const { return m_text; }
    const std::string& GetShown() const { return m_shown; }

    // The window's text for a game name and an amount (rounded to cents);
    // false when a string of the script is missing.
    static bool FormatText(CResData* script, const char* name, double amount, std::string& text);

protected:
    // What a release of the window's control does (the tests' button).
    void Press(long controlId) { WinCallback(kGuiReleased, kReconnectWindow, controlId, 0, this); }
    CDialog* GetWindow() { return m_window.get(); }

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    long OpenWindow(CResData* script);
    long FillWindow(CResData* script);
    void SetChoices(long enabled);
    void ReadAnswers(CResData* script);
    void Show(CResData* script, long titleId, long textId, const char* text);

    CCommNode* m_node = nullptr;
    CMenu* m_menu = nullptr;
    std::unique_ptr<CDialog> m_window;
    long m_state = kWaiting;
    long m_counter = 0;
    double m_amount = 0.0;
    long m_gameId = 0;
    long m_tableId = 0;
    long m_answerTable = 0;
    long m_restore = 0;
    bool m_answered = false;
    bool m_installed = false;
    // The choice sent: kRestore or kGiveUp, 0 while none.
    long m_choice = 0;
    std::string m_text;
    std::string m_shown;
};
