#pragma once
// What the mini baccarat table shows in its window: the cloth of the seat's
// camera as the screen's persistent picture, the player's and the banker's
// cards on the card table (each flies from the shoe as the table lays it),
// the chips on every seat's spots, the piles that fly when bets are
// collected, paid and returned, the seats' icons, names and cash, the join
// buttons, the totals, the time meter, and the cut window in which the
// player drags the cut card into the shoe. The table keeps what the screen
// should show; the view follows it once a frame and says when a move is
// still playing so that the table's next step waits for it.

#include <memory>
#include <vector>

#include "GameTables.h"
#include "common/game/cardtable/CDealerVoice.h"
#include "xMiniBaccaratClientData.h"

#include "corekit/CRect.h"

class C3DMove;
class C3DMoveList;
class CBitmap;
class CCardTable;
class CChipStack;
class CDialog;
class CMiniBaccaratClientTable;
class CObject;
class COptions;
class CPocket;
class CResData;
class CSampleContainer;
class CSeatIcons;

class CMiniBaccaratClientView {
public:
    explicit CMiniBaccaratClientView(CMiniBaccaratClientTable& table);
    ~CMiniBaccaratClientView();
    CMiniBaccaratClientView(const CMiniBaccaratClientView&) = delete;
    CMiniBaccaratClientView& operator=(const CMiniBaccaratClientView&) = delete;

    // The script, its windows, the panel, the pictures, the card table and
    // the samples; 0 with the current error.
    long Init();
    void Exit();
    // One frame: follows the table (cards, chips, texts, the cut window).
    long Pass();
    // The table's window and the panel shown or hidden with the table; the
    // cloth is drawn only while the table shows.
    void Show(bool shown);
    // A card or a pile of chips is still on its way.
    bool Busy() const;
    // A card (or the cut's deck) is on its way.
    bool CardsMoving() const;
    // The spot under a screen point in the own seat's map (0 none, 1 tie,
    // 2 banker, 3 player), 0 where a window of the program stands in front.
    long SpotValueAt(long x, long y) const;
    void PlaySample(long sample);
    // The dealer's call: its samples one after another; a call replaces
    // the one still sounding. SpeechOver is 1 once no call sounds.
    long Speak(const std::vector<long>& call);
    long SpeechOver();
    // The samples on or off as the player's options say.
    void EnableSound(COptions* options);
    // The screen point of a seat's spot (kZqtSpotTie ..) in the current view.
    void SpotPoint(long seat, long spot, long* x, long* y) const;
    // Where the deck control of the cut window is on the screen.
    void CutDeckOrigin(long* x, long* y) const;
    long Camera() const { return m_camera; }
    // The view of a seat: its camera's cloth, controls and spots, the cards
    // dealt so far at their places at once. A pass brings the player's own
    // seat's view back.
    long SetView(long seat);
    // The cut of a new shoe on the table: the shoe's deck in two parts
    // that change places where the cut card stands (depth 0-2), then the
    // whole deck into the shoe. Nothing moves when the cut's picture is
    // missing; atOnce (a replayed round) starts nothing either.
    void StartCut(double depth, bool atOnce);
    void CutIntoShoe(bool atOnce);
    void EndCut();
    // The cards leave the table for the discard bucket, one move a call: the
    // banker's last card is taken off and a copy of it (the pile) goes onto
    // the card before it, down to the banker's first, onto the player's
    // last, down to the player's first and into the bucket. 1 when a move
    // has started, 0 when no card is left (the pile is then away).
    long GatherNext();
    // The pile on its way, and the cards still lying (player, banker).
    bool PileShown() const { return m_pile != nullptr; }
    long CardsLying(long pocket) const;
    CRect PileClip() const;
    // The blocks stand (from StartCut to EndCut).
    bool Cutting() const { return m_cutBlocks[0] != nullptr; }
    // Where block 0-2 (the part before the cut card, the part behind it,
    // the whole deck) is on the screen now; empty when it is not shown.
    CRect CutBlockClip(long block) const;
    // The table-info picture of the bet level (BetSign 0-2) at the camera's
    // place; 0 with the current error when it cannot be made.
    long ShowInfoPopup(long betSign);
    void HideInfoPopup();
    CDialog* InfoPopup() const { return m_infoPopup; }

    // The y of the panel's chat window at a place (kZqtPanelUp ..).
    long PanelY(long place) const;

    CResData* Script() const { return m_script; }
    CDialog* TableDialog() const { return m_tableDialog; }
    CDialog* CutDialog() const { return m_cutDialog; }
    const TZqtClientData& Data() const { return m_data; }

private:
    long LoadPicture(std::unique_ptr<CBitmap>& picture, const char* path, long screenFormat);
    long InitCardTable();
    long BuildMoveLists();
    void PlaceControls();
    void DrawTable();
    void FollowCards();
    // One frame of the moves on the card table.
    void RunMoves();
    C3DMove* NewMove(CObject* object, long frames);
    void FollowChipMoves();
    void UpdateTexts();
    void UpdateCutWindow();
    static void Callback(long event, long window, long control, long value, void* view);

    CMiniBaccaratClientTable& m_table;
    TZqtClientData m_data;
    CResData* m_script = nullptr;
    CDialog* m_tableDialog = nullptr;
    CDialog* m_cutDialog = nullptr;
    CDialog* m_seatLostDialog = nullptr;
    CDialog* m_infoPopup = nullptr;
    std::unique_ptr<CSampleContainer> m_samples;
    CDealerVoice m_voice;
    std::unique_ptr<CBitmap> m_tablePicture;
    std::unique_ptr<CBitmap> m_spotMap;
    std::unique_ptr<CBitmap> m_chipSheet;
    std::unique_ptr<CChipStack> m_stamps; // the piles standing on the spots
    std::unique_ptr<CChipStack> m_flying; // the pile on its way
    std::unique_ptr<CCardTable> m_cards;
    std::unique_ptr<CPocket> m_pockets[2]; // the player's, the banker's
    std::vector<std::unique_ptr<C3DMove>> m_moves;
    std::vector<std::unique_ptr<C3DMoveList>> m_lists;
    // The cut's three blocks, their moves and the plastic of the cut card.
    std::unique_ptr<CObject> m_cutBlocks[3];
    std::unique_ptr<C3DMoveList> m_cutLists[3];
    std::vector<std::unique_ptr<C3DMove>> m_cutMoves;
    std::unique_ptr<CBitmap> m_cutTexture;
    // The gathered cards' pile and its move.
    std::unique_ptr<CObject> m_pile;
    std::unique_ptr<C3DMoveList> m_pileList;
    std::unique_ptr<C3DMove> m_pileMove;
    // The icons reach into the table window: they go before it.
    std::unique_ptr<CSeatIcons> m_icons;
    long m_camera = -1;
    long m_viewSeat = -1;
    long m_spots[kZqtSeats][kZqtSpots][2] = {}; // screen points
    long m_cardsLaid = 0;
    size_t m_movesPlayed = 0;
    bool m_pileMoving = false;
    bool m_dirty = true;
    bool m_cutShown = false;
    bool m_seatLostUp = false;
    long m_panelPlace = kZqtPanelDown;
    long m_chatX = 0;
    long m_chatY = 0;
    std::vector<double> m_shownSpots;
    bool m_ready = false;
};
