#pragma once
// What the pai gow table shows of one view: the view's cloth, the cards of
// the round resting in the card table's pockets, the chip piles of the
// bets, the wins and the banker's cover, the banker's puck and the marks of
// the hands the house way set. Everything is drawn into the screen's
// persistent picture; the cards go through the card table, which the view
// owns with the view's camera. The bet circles under the mouse come from
// the view's click map.
//
// During the player's own hand setting his seven cards stand on the
// choosing places of his seat and the two low places; a click on one of
// them is the action of that place (see CPaigowHandSetting).

#include <deque>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "CPaigowClientData.h"
#include "GameTables.h"
#include "common/game/cardtable/xTableViews.h"

class CBitmap;
class CCardTable;
class CChipStack;
class CObject;
class CPaigowClientTable;
class CResData;
class CScreenBase;

// The rows of chip anchors: the bets, the wins and the banker's cover.
constexpr long kQvBetRow = 0;
constexpr long kQvWinRow = 1;
constexpr long kQvCoverRow = 2;
constexpr long kQvAnchorRows = 3;
// The card table's pockets: a hand's seven (later five) cards, its low
// hand, a seat's choosing places and low places while it sets its hand.
constexpr long kQvLowPocket = kQvHands; // + hand
constexpr long kQvChoosePocket = 2 * kQvHands; // + 9 x seat + place (0 to 8)
constexpr long kQvHolderPocket = kQvPlacedPockets;

class CPaigowClientView {
public:
    // The table, the script's numbers and the script itself stay the
    // caller's and outlive the view.
    CPaigowClientView(CPaigowClientTable& table, const TQvTableData& data, CResData& script);
    ~CPaigowClientView();

    // The card table, its card pictures and the script's chip, puck and
    // mark pictures; 0 with the current error.
    long Init();
    // The view's cloth and click map, its camera and the chip anchors; 0
    // with the current error (nothing changes then).
    long SetView(long view);
    long CurrentView() const { return m_view; }
    // Paints the strip under the panel's top black and the cloth down to
    // it: whatever the screen showed before the table (the join table)
    // would otherwise stay there.
    void ClearBelowTable();
    // The cloth between the cards' part of the table and the panel: drawn
    // with each view's cloth.
    void DrawClothBand();

    // Lays the cards the table knows into the pockets where they rest, and
    // draws the whole table into the persistent picture. The hands the
    // deal brought since the last picture fly in from the card holder.
    // Spread: a new table of cards may take this frame and the next (the
    // next Animate) to be drawn; the old picture shows until then.
    long Draw(bool spread = false);
    // One frame of the cards and chips in flight: they move on, and land
    // where they rest. 1 while one is still moving.
    long Animate();
    // The bet circle under a screen point: seat + 1, or 0.
    long AreaAt(long x, long y) const;
    // The action (kQvAction...) of the player's card under a screen point
    // while his hand setting runs; kQvActionNone elsewhere.
    long CardActionAt(long x, long y) const;
    // The middle of the player's card on a setting place (0 to 8) on the
    // screen; 0 when the place holds no card.
    long PlacePoint(long place, long* x, long* y) const;
    // A click at a screen point during the hand setting: the card under it
    // is given to the table as its action. 1 when a card was hit.
    long Click(long x, long y);

    // A chip anchor (row kQv...Row, hand 0 to 5) on the screen.
    void Anchor(long row, long hand, long* x, long* y) const;
    // Where the table point (x, z) of the script's numbers lies on the
    // screen.
    void Project(double x, double z, long* sx, long* sy) const;
    CCardTable& Cards() { return *m_cards; }

    // A chip pile's move across the table: its amount, from and to screen
    // points, and whether it lands as a pile that lies there afterwards.
    struct TFlight {
        double amount = 0;
        long from[2] = {};
        long to[2] = {};
        long stamp = 0;
    };
    // The moves still to fly, the one in the air first.
    const std::deque<TFlight>& Flights() const { return m_flights; }
    // The piles of the last picture: row (kQv...Row), hand, whole chips.
    struct TPile {
        long row = 0;
        long hand = 0;
        double amount = 0;
    };
    const std::vector<TPile>& Piles() const { return m_piles; }

private:
    void LayCards();
    void LayDiscardPile();
    // The top card of a pocket covers the screen point where it was last
    // drawn.
    bool Covers(long pocket, long x, long y) const;
    void LayCard(long pocket, long id, double x, double y, double z, double rx, double ry, double rz, double scale);
    void LayHand(long hand);
    // Where card k (0 to 6) of the hand lies in the pile it was dealt in.
    void PilePlace(long hand, long k, double* x, double* z, double* turn) const;
    // The hand shows its faces.
    bool FaceUp(long hand) const;
    // The face-down pile turns over into the hand's two hands.
    void TurnOver(long hand);
    // The dealer's show row: slot 0 to 6 on the table, the slot each of his
    // seven cards takes (a new order each round, from the looks'
    // generator), the seven laid face up in it, their turn from the dealt
    // pile into it and their way from it to his two hands.
    void RowPlace(long slot, double* x, double* z) const;
    void ShuffleRow();
    void LayRow();
    void RowMoves(bool into);
    // A card's place and turn on the table.
    struct TPose {
        double x = 0;
        double y = 0;
        double z = 0;
        double rx = 0;
        double ry = 0;
        double rz = 0;
    };
    // One leg of a card's way: where it goes, in how many frames, rising by
    // `lift` on the way (a leg to where it is waits there).
    struct TLeg {
        TPose to;
        long frames = 1;
        double lift = 0;
    };
    static TPose RestOf(CObject* object);
    // Card k of the hand face down in the pile it was dealt in.
    TPose PileOf(long hand, long k) const;
    // A face-up card on the dealer's show row.
    TPose SlotOf(long slot) const;
    // The card goes its legs one after the other, from `from`.
    void Chain(CObject* object, const TPose& from, const std::vector<TLeg>& legs);
    // The hand, lying face down in its pile, is shown step by step.
    void ShowHand(long hand);
    // A card object's move from a place and turn to where it lies now,
    // rising by `lift` on the way.
    void MoveFrom(CObject* object, double x, double z, double ry, double rz, double lift, long frames);
    // The hand's cards fly from the view's card holder to where they lie,
    // in the hand's deal time.
    void FlyIn(long hand);
    // The cards of a new deal come to rest a little apart from their
    // places, each its own way.
    void ShuffleLooks();
    // Every card on the table slides onto the discard pile.
    void GatherCards();
    void LaySetting(long seat);
    // The cloth and every resting card into the persistent picture, from
    // the pictures kept of them when nothing has moved since.
    void DrawCards(CScreenBase* screen, bool spread, bool pendingBefore);
    // The second half of a picture drawn aside, shown with the piles.
    void FinishCards();
    // The picture aside and the screen's persistent picture change places.
    bool SwapAside();
    // Each card of the pockets (its id, place, turn and scale) onto key.
    void AddLayout(const std::vector<long>& pockets, std::vector<double>* key) const;
    // The table part of the persistent picture into picture (made when
    // missing); false when it cannot be had.
    bool KeepPicture(std::unique_ptr<CBitmap>* picture);
    void DrawPiles();
    void DrawSeatPiles(long seat);
    void StampCentred(CBitmap* picture, double x, double z);
    void StampPile(double amount, long row, long hand);
    // The piles that left the table since the last picture fly off it (to
    // the seat's icon once the hand's money has gone home, else to the
    // dealer), and the wins that came fly in from the dealer.
    void FlyPiles();
    // Piles fly in this state of the table.
    bool PilesFly() const;
    // A seated player holds the bank this round.
    bool PlayerBanks() const;
    // The bets the other seats have lost to the banking player so far.
    double BankerWinnings() const;
    // The banking player's piles go home once his money is settled: bet,
    // win and cover to his seat, the house's commission to the dealer, the
    // rest of his winnings to his seat.
    void FlyBankerHome(const std::vector<TPile>& before);
    static bool Holds(const std::vector<TPile>& piles, const TPile& pile);
    // Where a pile of the hand goes home (its seat's icon), or the
    // dealer's place (hand kQvDealer).
    void HomePoint(long hand, long* x, long* y) const;

    CPaigowClientTable& m_table;
    const TQvTableData& m_data;
    CResData& m_script;
    std::unique_ptr<CCardTable> m_cards;
    std::unique_ptr<CChipStack> m_chips;
    TTableViewPictures m_pictures;
    CBitmap* m_houseWayMark = nullptr; // the script's
    CBitmap* m_puck = nullptr; // the script's
    long m_view = -1;
    long m_back = 0; // the table's card back the cards show (0 or 1)
    long m_anchors[kQvAnchorRows][kQvHands][2] = {};
    // The looks of the deal (never the game's cards): a generator of its
    // own, the same start every time.
    std::minstd_rand m_look { 20021 };
    double m_jitter[kQvHands][kQvHandCards][3] = {}; // x, z, z-turn
    long m_handsLaid = kQvHands; // the hands of the deal the picture shows
    bool m_faceUp[kQvHands] = {}; // as the picture shows each hand
    long m_rowSlot[kQvHandCards] = { 0, 1, 2, 3, 4, 5, 6 };
    bool m_rowShown = false; // as the picture shows the dealer's row
    bool m_gathering = false; // the cards are on their way to the discard pile
    // The piles of the last picture; the piles flying, one after another.
    std::vector<TPile> m_piles;
    std::vector<TPile> m_lastPiles;
    std::deque<TFlight> m_flights;
    std::unique_ptr<CChipStack> m_flying;
    bool m_pileMoving = false;
    bool m_redrawLanded = false; // a win landed: the picture is drawn again
    // The cloth with the discard pile, and with every card on the table, as
    // last drawn, each with what it shows (empty: nothing kept).
    std::unique_ptr<CBitmap> m_feltPicture;
    std::vector<double> m_feltKey;
    std::unique_ptr<CBitmap> m_cardsPicture;
    std::vector<double> m_cardsKey;
    // The picture drawn aside over two frames, and what is left to draw.
    std::unique_ptr<CBitmap> m_aside;
    std::vector<long> m_pendingOrder;
    long m_pendingFrom = 1; // the first card left of the first pocket
    std::vector<double> m_pendingKey; // empty when it is not to be kept
    std::vector<double> m_pendingLayout;
    // The cards of the first half that were in the air: pocket, card.
    std::vector<std::pair<long, long>> m_pendingMoving;
    long m_pending = 0; // 2: drawn aside this frame; 1: to finish in this one
};
