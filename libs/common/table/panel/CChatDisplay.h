#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The chat box of a table's panel or of the lobby: an input line (402), three
// rows of text (404 to 406) with their names (407 to 409) showing three of
// the ten newest lines, a scroll slider (440) and, in the table's dialog 304,
// the button that restarts for real money (417).
//
// Ownership: the display owns its dialog and its entries; the chat client
// and the table are the caller's.

#include <deque>
#include <string>

#include "corekit/ansi/CTimer.h"

class CChatClient;
class CDialog;
class CPanelTable;
class CResData;

class CChatDisplay : public CTimer {
public:
    static constexpr long kMaxEntries = 10;
    static constexpr long kRows = 3;
    static constexpr long kMaxName = 1024;
    // The dialog of a table's chat box.
    static constexpr long kTableDialog = 304;

    enum : long {
        kInput = 402,
        kFirstText = 404,
        kFirstName = 407,
        kRestartButton = 417,
        kSlider = 440,
    };

    // One shown line: the sender's name (empty for none) and the text.
    struct TEntry {
        std::string name;
        std::string text;
    };

    CChatDisplay() = default;
    ~CChatDisplay() override;

    // Creates the dialog from the script with ChatCallback and the display as
    // user data and disables the slider. The dialog, or null with the current
    // error.
    CDialog* Init(CResData* script, long dialogId, CChatClient* chat, CPanelTable* table);
    // Adds a line: a name in "<name>" or between the bytes 3 and 4 at its
    // start is split off; a text wider than row 404 is broken into two
    // entries of the same name.
    long UpdateChat(const char* line);
    // Fills the three rows from entry first on.
    long DisplayChatLines(long first);
    void ClearChatHistory();
    // The first entry the slider's value shows (max - page - value, not
    // below 0); 0 without a slider.
    long SliderFirst() const;
    // Sends the input line (commands not allowed) and empties it; 0 when it
    // is empty or missing.
    long SendInput();
    long Exit();

    static void ChatCallback(long event, long dialogId, long controlId, long value, void* data);

    CDialog* GetDialog() const { return m_dialog; }
    const std::deque<TEntry>& GetEntries() const { return m_entries; }
    // Splits a chat line into name and text (the name empty when the line
    // carries none).
    static TEntry SplitLine(const char* line);

private:
    void AddEntry(TEntry entry);
    // How wide a row's text may be before it is cut off.
    long TextWidth() const;
    void UpdateSlider();

    std::deque<TEntry> m_entries; // newest first
    CPanelTable* m_table = nullptr;
    CDialog* m_dialog = nullptr; // owned
    CChatClient* m_chat = nullptr;
    long m_dialogId = 0;
};

COMMON_PUBLIC_END
