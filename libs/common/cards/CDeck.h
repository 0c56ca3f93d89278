#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The shoe a game's server table deals from: a number of decks of card ids,
// drawn with xRand so that every card left is equally likely.
//
// A card id is suit * 13 + value (value 0 the ace, 1 the two, ..., 12 the
// king; suit 0 to 3): a standard deck is ids 0 to 51, the pai gow deck adds
// the joker, id 52.

#include <cstdint>
#include <functional>
#include <vector>

constexpr long kDeckStandardCards = 52;
constexpr long kDeckJoker = 52;

class CDeck {
public:
    CDeck();
    virtual ~CDeck();
    CDeck(const CDeck&) = delete;
    CDeck& operator=(const CDeck&) = delete;

    // Keeps the number of decks (copies of each id) and of ids, then fills the
    // shoe (Shuffle). At least one deck, no negative ids, and no more than
    // 2^31 - 1 cards in all; otherwise 0 through the current error.
    virtual long Init(long decks, long cards);
    // Empties the shoe; the counts stay.
    virtual long Exit();
    // Empties the shoe and puts in every id, ascending, with one copy per deck.
    virtual long Shuffle();
    // Puts one copy of an id back: to its entry, or as a new entry at the end.
    // 0 through the current error for an id outside 0 to the id count - 1.
    virtual long AddCard(long id);
    // Draws one card and returns its id; -1 from an empty or unfilled shoe.
    virtual long GetCard();
    long GetNumCardsLeft() const;

    long GetNumDecks() const { return m_decks; }
    long GetNumIds() const { return m_ids; }
    // Entries in the shoe; -1 from Init until the shoe is filled.
    long GetNumEntries() const { return m_entryCount; }

    // Appends the shoe to the server table's variable store (SSAddLong): the
    // deck count, the entry count, then each entry's id and copies in order.
    template <class TTable> long Store(TTable* table) const
    {
        return StoreTo([table](long value) { table->SSAddLong(value); });
    }
    // Reads the shoe back from the variable store (SSGetLong). The number of
    // ids is not stored: restore on a shoe given the same Init. A store that
    // does not describe a shoe of these ids is refused through the current
    // error, and the shoe keeps what it held.
    template <class TTable> long ReStore(TTable* table)
    {
        return ReStoreFrom([table]() -> long { return table->SSGetLong(); });
    }

    // The same, to and from any sequence of longs.
    virtual long StoreTo(const std::function<void(long)>& addLong) const;
    virtual long ReStoreFrom(const std::function<long()>& getLong);

private:
    struct TEntry {
        int32_t id;
        int32_t copies;
    };

    int32_t m_decks = 0;
    int32_t m_ids = 0;
    int32_t m_entryCount = -1;
    // In insertion order: ascending after Shuffle, cards put back at the end.
    // The order decides which card a given random number selects.
    std::vector<TEntry> m_entries;
};

COMMON_PUBLIC_END
