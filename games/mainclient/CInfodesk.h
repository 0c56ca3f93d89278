#pragma once
// The lobby's infodesk (window 3100 of the process script): the players the
// user process reports (name, a second text and where each one is), page
// by page, and the details and picture of one player on request; its
// member-information button opens the player's own profile. Main states 14
// (open), 15 (shown), 18 (close) and 24 (member information) of the client
// run it; the lists arrive through the client's idle receiver.

#include <memory>
#include <vector>

#include "CInfoNode.h"
#include "xPlayerIcons.h"

class CBitmap;
class CClientSteps;
class CControlBase;
class CDialog;
class CMainClient;
class CMemberInfo;

constexpr long kInfodeskWindow = 3100;
constexpr long kInfodeskClose = 3101;
constexpr long kInfodeskMemberInfo = 3102;
constexpr long kInfodeskBack = 3103;
constexpr long kInfodeskForward = 3104;
constexpr long kInfodeskPicture = 3105;
constexpr long kInfodeskNick = 3106;
constexpr long kInfodeskAge = 3107;
constexpr long kInfodeskCountry = 3108;
constexpr long kInfodeskProfile = 3109;
constexpr long kInfodeskName = 3111;
constexpr long kInfodeskSecond = 3112;
constexpr long kInfodeskPlace = 3113;
constexpr long kInfodeskRowButton = 3120;
// The list's headings, the labels of age and country, and the note that
// stands in the list's place in play for fun, which has no other players.
constexpr long kInfodeskPlayersHeading = 5081;
constexpr long kInfodeskWhereHeading = 5082;
constexpr long kInfodeskAgeLabel = 5083;
constexpr long kInfodeskCountryLabel = 5084;
constexpr long kInfodeskAlone = 5085;

class CInfodesk {
public:
    enum : unsigned long {
        kStateLobby = 13,
        kStateOpen = 14,
        kStateShown = 15,
        kStateClose = 18,
        kStateMemberInfo = 24,
        kStateQuit = 32,
    };

    // steps: the client's steps that show the lobby and redraw its balance.
    CInfodesk(CMainClient& client, CClientSteps& steps);
    ~CInfodesk();
    CInfodesk(const CInfodesk&) = delete;
    CInfodesk& operator=(const CInfodesk&) = delete;

    // One step of main state 14, 15, 18 or 24; the next main state.
    unsigned long Step(unsigned long state);
    // What the idle receiver found: the user list and the player information.
    void News(const TInfoNodeNews& news);

    void BuildInfodeskRows();
    void FreeInfodeskRows();
    // Draws the page when it or the list changed (with a chat client only:
    // for fun there is no list of other players); 1 when the framework asked
    // to quit (the state is then 18).
    long UpdateInfodesk(bool chat);
    long ChangeInfodeskPage(long back);
    long RequestRowPlayerInfo(long row);
    void ShowPlayerInfo(const TPlayerInfo& info);
    void ShowPlayerIcon(long gender, long icon);
    const char* GetPlaceText(long code) const;

    // For the tests.
    CDialog* GetWindow() const { return m_window.get(); }
    long GetPage() const { return m_page; }
    long GetPageCount() const { return m_pageCount; }
    long GetRows() const { return m_rows; }
    void SetUsers(std::vector<TInfoUser> users);
    // The text of the row's control (0 name, 1 second text, 2 place, 3 button).
    CControlBase* RowControl(long row, long part) const;

private:
    static void WinCallback(long type, long windowId, long controlId, long value, void* data);
    unsigned long Open();
    unsigned long Close();
    unsigned long MemberInfo();
    // Shows the list (real money) or the note in its place (for fun).
    void ShowListOrNote(bool list);

    CMainClient& m_client;
    CClientSteps& m_steps;
    std::unique_ptr<CDialog> m_window;
    std::vector<CControlBase*> m_rowList;
    std::vector<TInfoUser> m_users;
    long m_listChanged = 0;
    long m_page = 1;
    long m_pageCount = 1;
    long m_pageChanged = 0;
    long m_rows = 0;
    long m_spacing = 0;
    TPlayerInfo m_playerInfo;
    TPlayerIconStrip m_icons;
    std::unique_ptr<CBitmap> m_strip;
    std::unique_ptr<CBitmap> m_picture;
};
