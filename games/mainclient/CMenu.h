#pragma once
// The lobby's game list and its game buttons. LoadGames reads games.txt
// (one "Game" chunk a game) into a list sorted for the buttons: the games
// the file check found installed first, by their "order" (equal orders in
// file order), then the others in reverse file order; only the installed
// ones are counted, shown and launched, the others stay for the name
// look-ups. CreateScroll puts the games on the lobby window's buttons and
// pages or scrolls through them in the mode the process script's "Data"
// chunk gives (MENU_MODE):
//   1 vertical picture strip sliding on an easing curve, 6 the same
//   horizontally, 2 paging, 3 buttons that play a frame animation while
//   their game changes, 4 paging that comes back to the first page, 5 a
//   games window that slides in and out.
// The client's state machine runs a scroll as HideButtons and DrawScroll
// once, then DrawScroll and ScrollStep each pass until ScrollStep returns 0,
// then RestoreButtons.
//
// Game button i (from 0) is control 220 + i up to 4, 3495 + i from 5 on;
// 240 and 241 page back and forward, 228 is the preview picture, 229 the
// alert text. Windows are the caller's (the games window of mode 5 is the
// menu's own); bitmaps are the menu's own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/table/panel/CDlgMove.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/gui/CWinCtrl.h"

class CAlertMessage;
class CBitmap;
class CControlBase;
class CDialog;
class CKCBL;
class CResData;

constexpr long kGameTextSize = 50;
constexpr long kGamePathSize = 256;

// Controls of the lobby window that the menu drives.
constexpr long kMenuBack = 240;
constexpr long kMenuForward = 241;
constexpr long kMenuPreview = 228;
constexpr long kMenuGamesWindow = 3200;
constexpr long kMenuGamesBackground = 3202;
constexpr long kMenuSlideGames = 3203;

struct TGameInfo {
    long available = 0;
    char module[kGameTextSize] = {};
    char name[kGameTextSize] = {};
    char showName[kGameTextSize] = {};
    long id = 0;
    char resPath[kGamePathSize] = {};
    long order = 0;
    long mode = 0;
    // Released, pressed, highlight, disabled; they point into parts.
    CBitmap* pictures[4] = {};
    std::unique_ptr<CBitmap> parts[3];
    long iconWidth = 0;
    long iconHeight = 0;
};

struct TGamePreview {
    std::unique_ptr<CBitmap> picture;
    long width = 0;
    long height = 0;
};

class CMenu : public CTimer {
public:
    // The easing curve of the strip scrolls: percent indices into the
    // position table, one a tick.
    static constexpr long kEaseSteps = 20;
    static constexpr long kEase[kEaseSteps] = { 0, 1, 2, 4, 6, 9, 12, 18, 30, 42, 58, 70, 82, 88, 91, 94, 96, 97, 98,
                                                99 };
    static constexpr unsigned long kScrollTick = 20;

    CMenu();
    ~CMenu() override;

    // names: the names the file check reported installed (null: none
    // given); alert: the login answer's alert text (kept, may be null).
    long LoadGames(const char* fileName, const std::vector<std::string>* names, const char* alert);
    // Every "name" of a games.txt, in file order (empty when it cannot load).
    static std::vector<std::string> ListNames(const char* fileName);

    long SelectGame(long n);
    long GetGameCount() const;
    const char* GetGameName(long id) const;
    const char* GetShowName(long id) const;
    const char* GetModule(long id) const;
    const char* GetResPath() const;
    long GetGamePosition(long id) const;
    long GetIconPreMode() const { return m_iconPreMode; }

    long CreateScroll(long visible, CResData* script, CDialog* lobby, TWinCallback callback, void* data);
    long Scroll(long direction);
    long HideButtons();
    long DrawScroll();
    // 0 finished, 1 a step was made, 2 no step due.
    long ScrollStep();
    long RestoreButtons();
    long UpdateButtons();
    long GuiEvent(long event, long window, long control, long value);
    long ShowPreview(long control);
    long HidePreview(long control);
    long ShowFirstPreview();
    long CheckPreview(long control);
    long IsPreviewOnHighlight() const { return m_iconPreMode == 0 ? 1 : 0; }
    long MoveGamesWindow();
    long ShowGamesWindow(long show);
    CDialog* GetGamesWindow() { return m_gamesWindow.get(); }
    CAlertMessage* GetAlert() { return m_alert.get(); }
    // The picture behind the strip (the lobby's background, borrowed): the
    // strip shows it between the buttons while it slides; without one the
    // strip is grey.
    void SetBackdrop(CBitmap* backdrop) { m_backdrop = backdrop; }

    static long ButtonId(long index) { return index <= 4 ? 220 + index : 3495 + index; }
    static long ButtonIndex(long id) { return id <= 224 ? id - 220 : id - 3495; }

    // What the tests and the state machine read.
    long GetFirst() const { return m_first; }
    void SetFirst(long first) { m_first = first; }
    long GetMenuMode() const { return m_menuMode; }
    long GetPosition() const { return m_position; }
    long MoreBefore() const { return m_moreBefore; }
    long MoreAfter() const { return m_moreAfter; }
    long GetVisible() const { return m_visible; }
    const TGameInfo* GetGame(long index) const;
    const TGameInfo* GetCurrentGame() const;
    // Mode 3: the frame index and the x of button i.
    long GetFrameIndex(long button) const;
    long IsAnimating() const { return m_finished ? 0 : 1; }

    void TimerHandler(unsigned long interval) override;

private:
    struct TAnimButton {
        long index = 0;
        long direction = 0;
        long x = 0;
        long y = 0;
        long travel = 0;
    };

    long ReadGame(CKCBL& file, const std::vector<std::string>* names);
    long LoadPictures(TGameInfo& game, TGamePreview& preview, const char* iconFile, const char* previewFile,
                      long previewWidth, long previewHeight);
    void Insert(std::unique_ptr<TGameInfo> game, std::unique_ptr<TGamePreview> preview);
    long SetupStrip(CResData* script);
    long SetupAnimation(CResData* script);
    long SetupGamesWindow(CResData* script, TWinCallback callback, void* data);
    void FillStrip(long direction);
    long AnimationStep();
    void UpdateFlags();
    void PutGame(long button, long game);
    CDialog* ButtonWindow();
    CControlBase* Button(long index);
    CControlBase* LobbyControl(long id);
    void FreeScroll();
    void ClearButtonArea(CControlBase* control, long enable);

    std::vector<std::unique_ptr<TGameInfo>> m_games;
    std::vector<std::unique_ptr<TGamePreview>> m_previews;
    long m_current = -1;
    long m_currentPreview = -1;
    long m_iconPreMode = 0;
    std::unique_ptr<CAlertMessage> m_alert;
    std::string m_alertText;

    CResData* m_script = nullptr;
    CDialog* m_lobby = nullptr;
    long m_visible = 0;
    long m_first = 1;
    long m_moreBefore = 0;
    long m_moreAfter = 0;
    long m_previewButton = 0;
    long m_menuMode = 1;
    long m_perPage = 1;
    // Strip modes.
    long m_drawX = 0;
    long m_drawY = 0;
    long m_clip[4] = {};
    long m_spacing = 0;
    long m_table[100] = {};
    std::unique_ptr<CBitmap> m_strip;
    CBitmap* m_backdrop = nullptr;
    // Animation.
    long m_position = 0;
    long m_start = 0;
    long m_direction = 0;
    long m_step = 0;
    long m_finished = 1;
    bool m_tickDue = false;
    unsigned long m_tickInterval = kScrollTick;
    long m_frames = 0;
    std::vector<std::unique_ptr<CBitmap>> m_frameBitmaps;
    std::vector<TAnimButton> m_anim;
    unsigned long m_animDelay = 20;
    long m_pingPong = 1;
    std::vector<long> m_savedFlags;
    // Mode 5.
    std::unique_ptr<CDialog> m_gamesWindow;
    CDlgMove m_mover;
    long m_gamesPos[2][2] = {};
    long m_gamesToggle = 0;
    long m_gamesSteps = 1;
};
