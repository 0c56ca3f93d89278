#pragma once
// The pay table of a pirate machine as three panels that roll down and up
// over the cabinet: the reel pay table, the title and the bonus pay table.
// A free machine cycles between the title and the reel pay table on its
// own (after a random start delay, so the machines of a row do not roll in
// step); a taken machine shows the reel pay table; the bonus game, the
// three-Y win and the fireworks roll the panels in their own order and
// report back when their part is done.
//
// The panels are drawn by the site: the pay table only says how many rows
// of each panel show. Each role (the roll's steps, the pause of a fully
// shown panel, the start delay) has a timer of its own.

#include <functional>

#include "common/game/machine/CRoleTimer.h"

enum : long { kZw2PanelReel, kZw2PanelTitle, kZw2PanelBonus, kZw2Panels };

// The pay table's reports.
enum : long {
    kZw2PaytableFireworksUp = 10587,
    kZw2PaytableThreeYUp = 10592,
    kZw2PaytableResumed = 10591,
    kZw2PaytableOccupied = 10594,
    kZw2PaytableBonusEnded = 10596,
    kZw2PaytableBonusShown = 10598,
};

// The script's figures ("ReelPayTable").
struct TZw2PaytableFigures {
    long stepMs = 40;
    long reelSpeed = 8;
    long bonusSpeed = 8;
    long titleSpeed = 8;
    long pauseMs = 3000;
    // How far the roller's top stands above the lower edge of its panel.
    long rollerOffset = 6;
    // The panels' full heights.
    long full[kZw2Panels] = { 120, 120, 120 };
};

class CPaytable {
public:
    // What the pay table asks of the machine's window and screen.
    struct TSite {
        std::function<void(long panel, long rows)> setPanel;
        std::function<void(long report)> report;
        std::function<uint32_t(uint32_t bound)> chance;
    };

    CPaytable();
    ~CPaytable();
    CPaytable(const CPaytable&) = delete;
    CPaytable& operator=(const CPaytable&) = delete;

    // 0 for a figure below 1.
    long Create(const TZw2PaytableFigures& figures, TSite site);
    // The idle cycle of a free machine, after 0 to 5999 ms.
    void StartIdle();
    // The machine was taken: the reel pay table ends fully down (report
    // 10594). While a game is replayed it stands there at once.
    void Occupy(long replaying);
    void StartBonusGame();
    void EndBonusGame();
    void StartThreeY();
    void StartFireworks();
    void Resume();
    void Stop();
    // Whether its steps end the main loop's rest (they do until told): a pay
    // table that is not drawn (that of a machine out of the view) lets the
    // loop rest through them and catches up at the next pass.
    void SetSeen(long seen);

    long GetState() const { return m_state; }
    long GetMode() const { return m_mode; }
    long GetRows(long panel) const { return panel >= 0 && panel < kZw2Panels ? m_rows[panel] : 0; }
    long IsRolling() const { return m_step.IsRunning(); }
    long IsPausing() const { return m_pause.IsRunning(); }
    unsigned long GetStartDelay() const { return m_startDelay; }

    // The states: the panel that moves and which way.
    enum : long { kReelDown, kReelUp, kBonusUp, kBonusDown, kStands, kTitleDown, kTitleUp };
    // The modes: which sequence runs.
    enum : long { kEndBonus, kStartBonus, kIdle, kTaken, kThreeY, kBack, kFireworks };

private:
    void Step();
    // A panel rolls up for the sequence of `mode`: the reels' panel unless
    // the bonus panel ends the bonus game.
    void RollUp(long mode, long panel = kZw2PanelReel, long state = kReelUp);
    void PauseOver();
    // A roll that already heads for the reels' panel keeps stepping (a
    // pause ends).
    void KeepRolling();
    void Pause();
    void AllOff();
    void SetRows(long panel, long rows);
    // Changes to the panel of `state`: shows it with one row, hides the one before.
    void Switch(long state);
    static long PanelOf(long state);
    long Change(long state) const;

    TZw2PaytableFigures m_figures;
    TSite m_site;
    CRoleTimer m_step;
    CRoleTimer m_pause;
    CRoleTimer m_start;
    unsigned long m_startDelay = 0;
    long m_state = kTitleDown;
    long m_mode = kIdle;
    long m_height = 1;
    long m_rows[kZw2Panels] = {};
};
