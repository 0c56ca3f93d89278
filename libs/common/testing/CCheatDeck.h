#pragma once
// Test support: a shoe that deals a fixed list of cards in order, for tests
// that need a known deal. It never exists in a program or a plug-in.
//
// Init keeps the counts and puts in the list given at construction (an id
// the shoe cannot hold is skipped, a repeated id only raises that entry's
// copies); Shuffle keeps the order; GetCard takes the first entry, moves it
// to the end and returns its id, so the deck deals the listed cards in the
// order of their first listing and starts again after the last, whatever the
// copies. Store and ReStore write and read the entries as CDeck does.

#include <cstdint>
#include <string>
#include <vector>

#include "common/cards/CDeck.h"

class CCheatDeck : public CDeck {
public:
    explicit CCheatDeck(std::vector<long> cards = {});

    long Init(long decks, long cards) override;
    long Exit() override;
    long Shuffle() override;
    long AddCard(long id) override;
    long GetCard() override;
    long StoreTo(const std::function<void(long)>& addLong) const override;
    long ReStoreFrom(const std::function<long()>& getLong) override;

    // Entries in dealing order, as (id, copies).
    long EntryCount() const { return static_cast<long>(m_entries.size()); }

private:
    struct TEntry {
        int32_t id;
        int32_t copies;
    };

    std::vector<long> m_list;
    int32_t m_decks = 0;
    int32_t m_ids = 0;
    std::vector<TEntry> m_entries;
};

// The card ids of the "CheatCard" lines of a debug options file, in order
// (the value n names id n - 1; the name compares exactly).
std::vector<long> xReadCheatCards(const char* path);

// Card ids from text: a value ("A", "2" ... "9", "T", "J", "Q", "K")
// followed by a suit ("c", "d", "h", "s": clubs, diamonds, hearts, spades,
// suits 0 to 3 as the card sheet draws them); anything else is skipped.
std::vector<long> xCardIds(const std::string& text);
