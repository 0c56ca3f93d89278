/*
 * Keeps a shoe as a list of entries, each a card id with its number of copies, instead of a list
 * of single cards. Shuffle only refills that list in ascending order; chance comes in at GetCard,
 * which weighs each entry by its copies. Init has to come first, because it sets the id count that
 * Shuffle, AddCard and ReStoreFrom rely on.
 */
#include "common/cards/CDeck.h"

#include <cstdint>
#include <utility>

#include "corekit/SGlobals.h"
#include "corekit/xRandom.h"

namespace {

// Every card left must stay countable by xRand's 32-bit bound.
constexpr int64_t kMaxCardsInShoe = INT32_MAX;

// Returns 0 so that callers can report and leave in one statement; without glb the message is
// dropped but the call still fails.
template <class... TArgs> long Fail(const char* format, TArgs... args)
{
    if (glb)
        glb->error.SetErrorf(format, args...);
    return 0;
}

} // namespace

CDeck::CDeck() = default;

CDeck::~CDeck() = default;

long CDeck::Init(long decks, long cards)
{
    if (decks < 1 || cards < 0 || static_cast<int64_t>(decks) * cards > kMaxCardsInShoe)
        return Fail("CDeck::Init: %ld decks of %ld cards are not a shoe", decks, cards);
    m_decks = static_cast<int32_t>(decks);
    m_ids = static_cast<int32_t>(cards);
    // Marks the shoe as not filled until Shuffle, which is virtual, has set the real count.
    m_entryCount = -1;
    return Shuffle();
}

long CDeck::Exit()
{
    m_entries.clear();
    m_entryCount = 0;
    return 1;
}

long CDeck::Shuffle()
{
    Exit();
    m_entries.reserve(static_cast<size_t>(m_ids));
    for (int32_t id = 0; id < m_ids; ++id)
        m_entries.push_back({ id, m_decks });
    m_entryCount = m_ids;
    return 1;
}

long CDeck::AddCard(long id)
{
    if (id < 0 || id >= m_ids)
        return Fail("CDeck::AddCard: card id %ld out of range (0-%ld)", id, static_cast<long>(m_ids) - 1);
    for (TEntry& entry : m_entries) {
        if (entry.id == id) {
            ++entry.copies;
            return 1;
        }
    }
    // GetCard erases an entry with its last copy, so an id that was drawn out comes back at the
    // end of the order.
    m_entries.push_back({ static_cast<int32_t>(id), 1 });
    m_entryCount = static_cast<int32_t>(m_entries.size());
    return 1;
}

long CDeck::GetCard()
{
    const long left = GetNumCardsLeft();
    if (m_entryCount <= 0 || left <= 0)
        return -1;
    // The random number counts through the copies. With copies 2, 1 and 3 there are 6 cards: 0 and
    // 1 take the first entry, 2 the second, 3 to 5 the third.
    int64_t r = xRand(static_cast<uint32_t>(left));
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        r -= it->copies;
        if (r < 0) {
            // The id is saved first because erasing the entry invalidates the iterator.
            const long id = it->id;
            if (--it->copies == 0) {
                m_entries.erase(it);
                m_entryCount = static_cast<int32_t>(m_entries.size());
            }
            return id;
        }
    }
    return -1;
}

long CDeck::GetNumCardsLeft() const
{
    long left = 0;
    for (const TEntry& entry : m_entries)
        left += entry.copies;
    return left;
}

long CDeck::StoreTo(const std::function<void(long)>& addLong) const
{
    // ReStoreFrom reads in this same order. A full shoe of 52 ids takes 2 + 2 * 52 = 106 values.
    addLong(m_decks);
    addLong(m_entryCount);
    for (const TEntry& entry : m_entries) {
        addLong(entry.id);
        addLong(entry.copies);
    }
    return 1;
}

long CDeck::ReStoreFrom(const std::function<long()>& getLong)
{
    const long decks = getLong();
    const long entryCount = getLong();
    if (decks < 1 || static_cast<int64_t>(decks) * m_ids > kMaxCardsInShoe)
        return Fail("CDeck::ReStore: %ld decks of %ld cards are not a shoe", decks, static_cast<long>(m_ids));
    // An id has at most one entry; -1 is a shoe never filled.
    if (entryCount < -1 || entryCount > m_ids)
        return Fail("CDeck::ReStore: %ld entries in a shoe of %ld ids", entryCount, static_cast<long>(m_ids));

    // Entries are gathered in a local list, so a refusal halfway leaves the shoe untouched, though
    // the values read so far are used up.
    std::vector<TEntry> entries;
    std::vector<bool> seen(static_cast<size_t>(m_ids), false);
    int64_t cards = 0;
    for (long i = 0; i < entryCount; ++i) {
        const long id = getLong();
        const long copies = getLong();
        if (id < 0 || id >= m_ids || seen[static_cast<size_t>(id)])
            return Fail("CDeck::ReStore: entry %ld holds card id %ld, repeated or not below %ld", i, id,
                static_cast<long>(m_ids));
        cards += copies;
        if (copies < 1 || cards > kMaxCardsInShoe)
            return Fail("CDeck::ReStore: entry %ld holds %ld copies of card id %ld", i, copies, id);
        seen[static_cast<size_t>(id)] = true;
        entries.push_back({ static_cast<int32_t>(id), static_cast<int32_t>(copies) });
    }

    Exit();
    m_decks = static_cast<int32_t>(decks);
    // The stored order is kept, so the same random numbers draw the same cards as before the
    // store.
    m_entries = std::move(entries);
    m_entryCount = static_cast<int32_t>(entryCount);
    return 1;
}
