#pragma once
// A place on the card table that holds a pile of cards: a player's hand, the
// dealer's hand, a discard pile. Cards are card ids (suit x 13 + value, 0
// the ace; kHiddenCard, 100, a card shown face down) numbered from 1, the
// last one on top; each has its own card object, which the pocket makes,
// owns and deletes with the card.
//
// Where a card lies is where its object was last put: by a move played on
// it (CSceneHandler::StartAnim, DrawLastFrame) or, for a card just added,
// the end of the pocket's move list with the card's number less one (list
// n - 1 deals card n in the card games), else where the card below it lies,
// else face up at the scene's origin.
//
// Move lists: the pocket keeps the lists added to it, numbered from 0 in
// the order of adding; they stay their maker's (RemoveMoves only forgets
// them).
//
// A pocket the card table made (CCardTable::GetPocket) is bound to it; a
// pocket a game makes itself must be bound (SetCardTable) before a card is
// added.

#include <vector>

#include "corekit/CRect.h"

class C3DMoveList;
class CCardTable;
class CObject;

class CPocket {
public:
    CPocket() = default;
    virtual ~CPocket();
    CPocket(const CPocket&) = delete;
    CPocket& operator=(const CPocket&) = delete;

    // The card table the pocket's cards are drawn on; null unbinds.
    long SetCardTable(CCardTable* table);
    CCardTable* GetCardTable() const { return m_table; }

    // 0 (current error) when the pocket is not bound.
    long AddCard(long id);
    // number: 1 .. GetNumCards(); 0 outside.
    long ChangeCard(long number, long id);
    // The top card, or card number; 0 when there is none.
    long RemoveCard();
    long RemoveCard(long number);
    long RemoveCards();
    long GetNumCards() const { return static_cast<long>(m_cards.size()); }
    // The top card's id, -1 when the pocket is empty.
    long GetCard() const;
    // The id of card number, -1 when there is none.
    long GetCard(long number) const;
    // The object of the top card, or of card number (the pocket's; do not
    // delete it); 0 (null) when there is none.
    long GetCard(CObject** object) const;
    long GetCard(CObject** object, long number) const;

    // The screen rectangle of card number, or of all cards, where they lie
    // now, with their shadows; 0 (an empty rectangle) for no card.
    long GetClip(long number, CRect* out);
    long GetTotalClip(CRect* out);

    // Returns the list's number.
    long AddMove(C3DMoveList* list);
    // Null past the last.
    C3DMoveList* GetMove(long number) const;
    long GetNumMoves() const { return static_cast<long>(m_moves.size()); }
    long RemoveMoves();

    // Draw card number, or every card, where they lie (see the card
    // table's DrawCard); flags as there.
    long DrawCard(long number, long flags = 0);
    long Redraw();
    long RedrawCard(long number);

private:
    friend class CCardTable;

    struct TCard {
        long id;
        CObject* object;
    };

    CObject* ObjectAt(long number) const;
    // The place a new card number takes.
    void PlaceNewCard(CObject* object, long number) const;

    CCardTable* m_table = nullptr;
    std::vector<TCard> m_cards;
    std::vector<C3DMoveList*> m_moves;
};
