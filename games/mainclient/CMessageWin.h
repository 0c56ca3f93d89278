#pragma once
// A text in a modal window (window 4080 of the process script, text control
// 102) that waits, running the main loop, until the player presses OK (101)
// or the close button. The click sample is the caller's (may be null).

class CDialog;
class CMilesSample;

constexpr long kMessageWinWindow = 4080;
constexpr long kMessageWinText = 102;
constexpr long kMessageWinOk = 101;

class CMessageWin {
public:
    explicit CMessageWin(CMilesSample* click);
    ~CMessageWin();

    // 1 when the player closed it, 0 on failure (current error).
    long Show(const char* text);
    // Destroys a window left open.
    void Close();
    long IsOpen() const { return m_open; }

private:
    friend void MessageWinCallback(long type, long windowId, long controlId, long value, void* data);

    CDialog* m_window = nullptr;
    CMilesSample* m_click = nullptr;
    long m_open = 0;
};

void MessageWinCallback(long type, long windowId, long controlId, long value, void* data);
