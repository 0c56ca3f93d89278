#pragma once
// The French roulette table: the European game with two windows of its own
// beside the layout. The announce window lays one of the call bets (voisins
// du zero, tiers, orphelins, the jeux and the finales) with one amount per
// chip; the neighbour window lays a number of the wheel with one to four of
// its neighbours on each side. Both lay ordinary stakes on the layout and
// send the player's whole table; a bet the limits refuse is refused whole.
//
// A window is opened by the table's button, once a loop pass
// (VariantHandler), and closes by its own buttons or as soon as the
// player's bets are finished (or he has no seat any more). While one is
// open the layout takes no chip and the player cannot leave the table.
//
// Without a window (bot mode: tests and headless play) the windows open and
// close all the same and keep the texts they would show; their events come
// through OnWindowEvent.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CRouletteCallBetForm.h"
#include "CRouletteClientTable.h"
#include "corekit/gui/CDialog.h"

// The table window's buttons that open the windows.
constexpr long kWqCtrlAnnounceButton = 450;
constexpr long kWqCtrlNeighbourButton = 451;

// The windows and their controls.
constexpr long kWqWindowAnnounce = 310;
constexpr long kWqWindowNeighbours = 320;
constexpr long kWqCtrlCallList = 311;
constexpr long kWqCtrlCallAmount = 312;
constexpr long kWqCtrlCallLay = 313;
constexpr long kWqCtrlCallCancel = 314;
constexpr long kWqCtrlCallDescription = 315;
constexpr long kWqCtrlCallUp = 316;
constexpr long kWqCtrlCallDown = 317;
constexpr long kWqCtrlCallChips = 318;
constexpr long kWqCtrlCallTotal = 319;
constexpr long kWqCtrlNeighbourCount = 321; // + count - 1: one to four neighbours
constexpr long kWqCtrlNeighbourList = 325; // + count - 1: the numbers laid with that count
constexpr long kWqCtrlCentreSlider = 329;
constexpr long kWqCtrlNeighbourMark = 330; // + count - 1: shown for the chosen count
constexpr long kWqCtrlCentrePicture = 334;

enum class EWqWindowState : long { Closed = 0, Opening = 1, Open = 2, Closing = 4 };

class CFrenchRouletteClientTable : public CRouletteClientTable {
public:
    CFrenchRouletteClientTable();
    ~CFrenchRouletteClientTable() override;

    void VariantHandler() override;
    bool CallWindowOpen() const override;
    void OnGuiEvent(long event, long control) override;
    long ClientExit() override;

    // An event of one of the windows (event type, window id, control). The
    // slider's and the list's values are read from their controls; without
    // a window `value` stands for them (the slider's centre, the list's line
    // counted from 1).
    void OnWindowEvent(long event, long window, long control, long value);

    EWqWindowState WindowState(EWqCallForm form) const { return Window(form).state; }
    const CRouletteCallBetForm& Form(EWqCallForm form) const { return Window(form).form; }
    // The text a control of the window shows ("" when none).
    std::string Text(EWqCallForm form, long control) const;
    // The count whose mark shows in the neighbour window (0 when none).
    long MarkedCount() const { return m_marked; }

private:
    struct TCallWindow {
        TCallWindow(EWqCallForm kind, long id)
            : form(kind)
            , windowId(id)
        {
        }
        CRouletteCallBetForm form;
        long windowId;
        EWqWindowState state = EWqWindowState::Closed;
        std::unique_ptr<CDialog> dialog;
        std::map<long, std::string> texts;
        // The list's lines; its entries point into them.
        std::vector<std::string> lines;
    };

    static void Callback(long event, long window, long control, long value, void* table);
    TCallWindow& Window(EWqCallForm form) { return form == EWqCallForm::Announce ? m_announce : m_neighbours; }
    const TCallWindow& Window(EWqCallForm form) const
    {
        return form == EWqCallForm::Announce ? m_announce : m_neighbours;
    }
    TCallWindow* WindowOf(long windowId);
    long Open(TCallWindow& window);
    void Close(TCallWindow& window);
    void WriteTexts(TCallWindow& window);
    void SetText(TCallWindow& window, long control, const std::string& text);
    void SetPanelButtons(bool open);
    // The player's table and cash for the form's checks; false without a seat.
    bool SeatTable(const double** bets, double* cash) const;

    TCallWindow m_announce { EWqCallForm::Announce, kWqWindowAnnounce };
    TCallWindow m_neighbours { EWqCallForm::Neighbours, kWqWindowNeighbours };
    long m_marked = 0;
    // The panel's options, show-users and hide-users buttons as they were
    // when a window opened (0: not taken).
    long m_panelStates[3] = {};
};
