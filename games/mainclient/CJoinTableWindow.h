#pragma once
// What the player sees of a game's join table: window 110 of the game's
// lobby script with the room view, the player's picture, nick and balance,
// the room switch, the option texts of the table under the pointer and the
// player list; the join table's own script (the panel script the lobby
// script names) with the wait window 130, the request window 230, the
// notices 232 and 233 and the join panel.
//
// Open reads the lobby script's sizes into the join table's setup; the join
// table then runs its handler against this view.

#include <memory>
#include <string>
#include <vector>

#include "CJoinTable.h"
#include "CPanelJoin.h"
#include "CShowRoom.h"
#include "common/table/panel/CScrollHandler.h"
#include "corekit/ansi/CTimer.h"

class CBitmap;
class CChatClient;
class CDialog;
class CResData;
class CTranslate;

// The player as the login answer gave him.
struct TJoinPlayer {
    std::string nick;
    double balance = 0.0;
    long gender = 0;
    long icon = 0;
    long vipLevel = 0;
    long userId = 0;
};

class CJoinTableWindow : public IJoinTableView, public CTimer {
public:
    static constexpr unsigned long kTimerMs = 1000;

    CJoinTableWindow();
    ~CJoinTableWindow() override;
    CJoinTableWindow(const CJoinTableWindow&) = delete;
    CJoinTableWindow& operator=(const CJoinTableWindow&) = delete;

    // table: borrowed until Close; its lists feed the room view. currency:
    // borrowed, may be null. *setup gets the game's sizes and the player.
    // 1, or 0 with the reason in the current error.
    long Open(const char* resPath, CJoinTable* table, const TJoinPlayer& player, CTranslate* currency,
              TJoinTableSetup* setup);
    long Close();
    // Windows 110, 130, 230, 232, 233 and the panel's.
    void Event(long type, long windowId, long controlId, long value);
    void TimerHandler(unsigned long interval) override;

    // The chat client of the game's channel (none in play for fun), lent
    // before Open until Close: its users head the player list.
    void SetChat(CChatClient* chat) { m_chat = chat; }
    // The sound flag: the click sample plays on button clicks while it is 1.
    void SetSound(long on) { m_sound = on; }
    // Toggles ignoring the chat user whose row holds y (pixels from the
    // list's top); 1 when one was hit. The game's players cannot be toggled.
    long ToggleIgnoreAt(long y);
    // Chat users and game players of the list; rows of the list's picture.
    long GetTotalUsers() const;
    // The users the panel's count line names: a player in the game's chat
    // channel is also among the game's players, and one person is counted
    // once (1 without a chat client: the player himself).
    long GetRoomUsers() const;
    long GetListRows() const { return m_rows; }
    CDialog* GetWindow() { return m_window.get(); }
    CResData* GetScript() { return m_script.get(); }
    CPanelJoin& GetPanel() { return m_panel; }

    // IJoinTableView
    const char* GetString(long id, const char* fallback) override;
    void OpenWait(const char* text) override;
    void SetWaitText(const char* text) override;
    void CloseWait() override;
    bool OpenNotice(long window) override;
    bool NoticeAnswered() override;
    ERequestWindow PollRequestWindow(std::string* text) override;
    void ShowMessage(const char* title, const char* text, long icon) override;
    void ShowMessageAndWait(const char* title, const char* text, long icon) override;
    void ShowRoom(long room) override;
    void ListsChanged() override;
    void ShowBalance(double balance) override;
    void ShowChatLines() override;
    bool WantsExit() override;
    bool QuitRequested() override;

private:
    long ReadScript(TJoinTableSetup* setup);
    long ReadData(TJoinTableSetup* setup);
    long MakePlayerPicture(long gender, long icon);
    void ShowOptions(long number);
    void ClearOptions();
    void DrawList();
    long ListTop() const;
    void ShowRoomDigit(long room);
    void Help();
    void Click();

    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CResData> m_panelScript;
    std::unique_ptr<CDialog> m_window;
    std::unique_ptr<CDialog> m_wait;
    std::unique_ptr<CDialog> m_request;
    std::unique_ptr<CDialog> m_notice;
    std::unique_ptr<CBitmap> m_bigPictures;
    std::unique_ptr<CBitmap> m_playerPicture;
    std::unique_ptr<CBitmap> m_list;
    CShowRoom m_room;
    CPanelJoin m_panel;
    CScrollHandler m_scroller;
    CJoinTable* m_table = nullptr;
    CTranslate* m_currency = nullptr;
    CChatClient* m_chat = nullptr;
    long m_rows = 0;
    TJoinPlayer m_player;
    long m_rooms = 0;
    long m_vipEnable = 0;
    long m_vip = 0;
    long m_shownRoom = 1;
    long m_optionsTable = 0;
    long m_digitSize[2] = {};
    long m_digitOffset[2] = {};
    long m_bigSize[2] = {};
    long m_bigCounts[3] = {};
    long m_listColour[3] = {};
    long m_listOffsets[4] = {};
    long m_sound = 1;
    ERequestWindow m_requestResult = ERequestWindow::Open;
    std::string m_requestText;
    bool m_noticeAnswered = false;
};
