#pragma once
// What the keno room shows in its window: the room's picture with the
// player's own board (his picks, the ones the last draw hit) and the sign
// (the numbers drawn so far), both drawn into the screen's persistent
// picture; the pay table of his picks and stake, the rounds of his play,
// his cash, bet and winnings; the stake and play buttons; the three seats
// around him, each with its player's icon, name and cash, what it does, a
// small board of its picks and hits, lamps of the plays it could make and
// of its stake, and a scripted show of its wins; for a free seat a join
// button over an unlit board, its lamps running round to invite a player;
// and the panel of the table framework below. The table keeps what should
// be shown; the view follows it once a frame, and turns a click on the own
// board into the number's pick (one a press).

#include <memory>
#include <string>
#include <unordered_map>

#include "CKenoCard.h"
#include "CKenoDisplayNumbers.h"
#include "CKenoDisplayPanel.h"
#include "CKenoPickLatch.h"
#include "CKenoScreen.h"
#include "common/core/CControlAnimator.h"
#include "GameTables.h"
#include "xKenoClientData.h"

class CBitmap;
class CDialog;
class CPlayerIcon;
class CKenoClient;
class COptions;
class CResData;
class CSampleContainer;

class CKenoClientView {
public:
    explicit CKenoClientView(CKenoClient& table);
    ~CKenoClientView();
    CKenoClientView(const CKenoClientView&) = delete;
    CKenoClientView& operator=(const CKenoClientView&) = delete;

    // The script, the room window, the panel, the pictures and the
    // samples; 0 with the current error.
    long Init();
    void Exit();
    // One frame: the boards, texts and buttons follow the table; the mouse
    // on the own board picks.
    long Pass();
    // The samples of a seat (0 to 4), of the draw, the result or the caller.
    void PlaySample(long container, long sample);
    void EnableSound(COptions* options);

    // The screen point of number n's (1 to 80) middle on the own board.
    void NumberPoint(long number, long* x, long* y) const;
    const TQkClientData& Data() const { return m_data; }
    CDialog* Room() const { return m_room; }
    CResData* Script() const { return m_script; }
    // The seat choice below the room (scroll buttons and their text), and
    // its y when slid in.
    CDialog* Control() { return &m_table.controlDialog; }
    long ControlShownY() const { return m_controlY; }
    const CKenoDisplay& OwnBoard() const { return m_own; }
    const CKenoSign& Sign() const { return m_sign; }
    // The small board of remote window w (0 to 2).
    const CKenoDisplay& RemoteBoard(long window) const { return m_remote[window]; }
    // The room's boards.
    const CKenoScreen& Screen() const { return m_screen; }
    // The frame of the sign's ball on show, -1 while it rests, and the side
    // (0 left, 1 right) it bounces at.
    long BallFrame() const { return m_ballFrame; }
    long BallSide() const { return m_ballSide; }
    // Whether remote window w runs the win show of its seat now.
    bool IsWinFlashing(long window) const;
    // Whether remote window w runs its attract lamps now.
    bool IsAttractOn(long window) const { return m_attract[window].IsRunning() != 0; }
    // The frame of the seat's card drawn in remote window w, -1 for none.
    long CardFrame(long window) const { return m_cardDrawn[window][1]; }
    // The screen rectangle of window w's card (x, y, width, height).
    void CardRect(long window, long* rect) const;
    // The own window's digit panels (pay table hits, payout, bet, won,
    // rounds, hits) and the sign's round panels (0 left, 1 right).
    const CKenoDisplayPanel& Panel(long panel) const { return m_panels[panel]; }
    const CKenoDisplayPanel& RoundPanel(long side) const { return m_roundPanels[side]; }
    // How far the sign lies from its place when the room looks straight
    // ahead.
    long SignOffset() const { return m_signOffset; }

private:
    long InitIcons();
    void FollowBoards();
    void FollowWins();
    void FollowLamps();
    void FollowBall();
    void FollowPanels();
    void FollowCards();
    void FollowPanelMode();
    // The sign (its picture, board, round panels and ball) moved by
    // `offset` from where it lies when the room looks straight ahead.
    void PlaceSign(long offset);
    void FollowScroll();
    // A press on the player's own card leaves the seat.
    void PressCard(long x, long y, bool down);
    long InitPanels();
    long InitSign();
    void DrawArea(long x, long y, long width, long height);
    // Whether a window stands in front of the room over any of the area.
    bool IsCovered(long x, long y, long width, long height) const;
    void UpdateIcons();
    void UpdateTexts();
    void UpdateButtons();
    void Pick();
    void SetText(long id, const std::string& text);
    // prefix and the amount, formatted only when the amount differs from
    // the one the control last showed: the room follows its texts in every
    // frame, and formatting them all cost more than the rest of its pass.
    void SetMoneyText(long id, const char* prefix, double amount);
    // The control shows a text that is no amount.
    void SetPlainText(long id, const std::string& text);
    void ShowControl(long id, bool shown);
    void EnableControl(long id, bool enabled);
    static void Callback(long event, long window, long control, long value, void* view);

    CKenoClient& m_table;
    TQkClientData m_data;
    CResData* m_script = nullptr;
    CDialog* m_room = nullptr;
    long m_controlY = 490;
    long m_modeShown = 0;
    std::unique_ptr<CBitmap> m_picture; // the room with both boards drawn
    // The room's boards: the sign, the own window and the seats' windows.
    CKenoScreen m_screen;
    CKenoDisplay& m_own = m_screen.own;
    CKenoSign& m_sign = m_screen.sign;
    CKenoDisplay (&m_remote)[kQkScreenRemotes] = m_screen.remote;
    CKenoDisplayPanel (&m_panels)[kQkPanels] = m_screen.own.panels;
    CKenoDisplayPanel (&m_roundPanels)[2] = m_screen.sign.roundPanels;
    std::unique_ptr<CBitmap> m_clean; // the room's picture with the sign
    std::unique_ptr<CBitmap> m_bare; // the room's picture as loaded
    std::unique_ptr<CBitmap> m_signPicture;
    long m_signOffset = 0;
    long m_signArea[4] = {}; // x, y, width, height: where the sign may lie
    long m_roundBase[2] = {};
    std::unique_ptr<CBitmap> m_ball; // the ball's frames in a row
    long m_ballFrame = -1;
    long m_ballSide = 0;
    // The seats' cards, their frames in a row, and what each window shows
    // (seat, frame).
    CKenoCard m_cards[kQkSeats];
    std::unique_ptr<CBitmap> m_card;
    long m_cardDrawn[kQkRemoteWindows][2] = { { -1, -1 }, { -1, -1 }, { -1, -1 } };
    bool m_cardPressed = false;
    std::unique_ptr<CBitmap> m_iconSheet;
    std::unique_ptr<CPlayerIcon[]> m_icons;
    long m_iconShown[kQkRemoteWindows][4] = {}; // seat, taken, kind, number
    // The wins seen of each seat; each remote window's win show, the seat
    // it shows the win of, its runs so far and the step it was last seen at.
    long m_winsSeen[kQkSeats] = {};
    CControlAnimator m_win[kQkRemoteWindows];
    bool m_winOn[kQkRemoteWindows] = {};
    long m_winSeat[kQkRemoteWindows] = { -1, -1, -1 };
    long m_winRuns[kQkRemoteWindows] = {};
    long m_winPosition[kQkRemoteWindows] = {};
    // The attract lamps of each remote window, and whether they were
    // started.
    CControlAnimator m_attract[kQkRemoteWindows];
    bool m_attractStarted[kQkRemoteWindows] = {};
    CKenoPickLatch m_latch;
    // The amount each control set by SetMoneyText shows.
    std::unordered_map<long, double> m_moneyShown;
    std::unique_ptr<CSampleContainer> m_samples[kQkContainers];
    bool m_ready = false;
    bool m_dirty = true;
    bool m_drawLooping = false;
};
