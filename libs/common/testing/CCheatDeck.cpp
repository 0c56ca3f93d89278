/*
 * Deals a fixed list by rotating a vector of id and copies entries, and builds such lists from a
 * debug options file or from card text. The constructor's list is kept apart from the dealt
 * entries, so each Init rebuilds the deck from it through AddCard. Init has to run before AddCard
 * or ReStoreFrom, since it sets the id bound both check; until then the bound is 0 and they accept
 * no id.
 */
#include "common/testing/CCheatDeck.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "corekit/ansi/xDebug.h"

CCheatDeck::CCheatDeck(std::vector<long> cards)
    : m_list(std::move(cards))
{
}

long CCheatDeck::Init(long decks, long cards)
{
    m_decks = static_cast<int32_t>(decks);
    m_ids = static_cast<int32_t>(cards);
    m_entries.clear();
    for (long id : m_list)
        AddCard(id);
    return 1;
}

long CCheatDeck::Exit()
{
    m_entries.clear();
    return 1;
}

long CCheatDeck::Shuffle()
{
    return 1;
}

long CCheatDeck::AddCard(long id)
{
    if (id < 0 || id >= m_ids)
        return 0;
    for (TEntry& entry : m_entries) {
        if (entry.id == id) {
            ++entry.copies;
            return 1;
        }
    }
    m_entries.push_back({ static_cast<int32_t>(id), 1 });
    return 1;
}

long CCheatDeck::GetCard()
{
    if (m_entries.empty())
        return -1;
    // A copy, because erase destroys the front element. With entries 5, 9 the call returns 5 and
    // leaves 9, 5.
    const TEntry first = m_entries.front();
    m_entries.erase(m_entries.begin());
    m_entries.push_back(first);
    return first.id;
}

long CCheatDeck::StoreTo(const std::function<void(long)>& addLong) const
{
    addLong(m_decks);
    addLong(static_cast<long>(m_entries.size()));
    for (const TEntry& entry : m_entries) {
        addLong(entry.id);
        addLong(entry.copies);
    }
    return 1;
}

long CCheatDeck::ReStoreFrom(const std::function<long()>& getLong)
{
    const long decks = getLong();
    const long count = getLong();
    // StoreTo does not write m_ids, so the bound comes from this object's own Init.
    if (decks < 1 || count < 0 || count > m_ids)
        return 0;
    // Filled aside and moved in after the last pair has passed, so refused data leaves m_decks and
    // m_entries as they were.
    std::vector<TEntry> entries;
    for (long i = 0; i < count; ++i) {
        const long id = getLong();
        const long copies = getLong();
        if (id < 0 || id >= m_ids || copies < 1)
            return 0;
        entries.push_back({ static_cast<int32_t>(id), static_cast<int32_t>(copies) });
    }
    m_decks = static_cast<int32_t>(decks);
    m_entries = std::move(entries);
    return 1;
}

namespace {

// The callback has no parameter for a target, so it gathers here and xReadCheatCards swaps the
// result out.
std::vector<long> s_read;

void TakeCheatCard(const char* name, const char* value)
{
    // "7" gives id 6. Text without a number reads as 0 and gives -1, which AddCard refuses.
    if (std::strcmp(name, "CheatCard") == 0)
        s_read.push_back(std::strtol(value, nullptr, 10) - 1);
}

} // namespace

std::vector<long> xReadCheatCards(const char* path)
{
    s_read.clear();
    xGetDebugOptions(path, TakeCheatCard);
    std::vector<long> cards;
    cards.swap(s_read);
    return cards;
}

std::vector<long> xCardIds(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    // The card sheet's rows: suit 0 clubs, 1 diamonds, 2 hearts, 3 spades.
    static const std::string kSuits = "cdhs";
    std::vector<long> ids;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty text.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const size_t value = kValues.find(text[i]);
        const size_t suit = kSuits.find(text[i + 1]);
        if (value == std::string::npos || suit == std::string::npos)
            continue;
        // "2h" is value 1 in suit 2, so 2 * 13 + 1 = 27. The extra step passes the suit letter;
        // after a mismatch the scan moves one character only, so "xAc" still yields the ace.
        ids.push_back(static_cast<long>(suit * 13 + value));
        ++i;
    }
    return ids;
}
