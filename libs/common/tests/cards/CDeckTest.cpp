/*
 * Tests the card shoe: how many cards it holds, which card a random number selects, and how its
 * contents are stored and restored. A shoe is a list of entries, one for each id that has copies
 * left. Most tests draw from a generator seeded the same way each time, so a failure repeats; the
 * list order test scripts the numbers instead. TFakeTable carries the stored values between Store
 * and ReStore, and can be filled by hand with damaged ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "common/cards/CDeck.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xRandom.h"

namespace {

// A scripted generator: each queued number r comes out of xRand(n) as r
// (for r < n), as its four low bytes.
std::deque<uint32_t> s_bytes;

uint32_t ScriptedRand()
{
    // An empty queue yields 0 instead of failing, so a test has to queue a number for each draw
    // whose result matters.
    if (s_bytes.empty())
        return 0;
    const uint32_t value = s_bytes.front();
    s_bytes.pop_front();
    return value;
}

void QueueDraw(uint32_t r)
{
    // Lowest byte first: 51 is queued as 51, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        s_bytes.push_back((r >> (8 * i)) & 0xFF);
}

// Stands in for the server table's variable store.
struct TFakeTable {
    std::vector<long> values;
    // Moves with reads alone, so a table just filled by Store is read back from its first value.
    size_t cursor = 0;
    void SSAddLong(long value) { values.push_back(value); }
    long SSGetLong() { return cursor < values.size() ? values[cursor++] : 0; }
};

// Does not stop at an empty shoe; each draw past the end adds a -1 to the list.
std::vector<long> DrawAll(CDeck& deck, int n)
{
    std::vector<long> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(deck.GetCard());
    return ids;
}

} // namespace

class CDeckTest : public CGlobalsTest {
protected:
    void SetUp() override
    {
        CGlobalsTest::SetUp();
        xSetRandomSource(xDeterministicRand);
        xSeedRandomizer(1234);
        // Bytes left over from an earlier test would shift each scripted draw after them.
        s_bytes.clear();
    }
    void TearDown() override
    {
        xSetRandomSource(nullptr);
        CGlobalsTest::TearDown();
    }
};

TEST_F(CDeckTest, SixDecksDealEveryCardSixTimes)
{
    CDeck deck;
    ASSERT_EQ(deck.Init(6, 52), 1);
    // 6 decks of 52 ids make 312 cards but 52 entries, as the copies of an id share one.
    EXPECT_EQ(deck.GetNumCardsLeft(), 312);
    EXPECT_EQ(deck.GetNumEntries(), 52);
    std::vector<int> seen(52, 0);
    for (int i = 0; i < 312; ++i) {
        const long id = deck.GetCard();
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 52);
        ++seen[id];
    }
    for (int id = 0; id < 52; ++id)
        EXPECT_EQ(seen[id], 6) << "id " << id;
    EXPECT_EQ(deck.GetNumEntries(), 0);
    EXPECT_EQ(deck.GetCard(), -1);
    // Shuffle fills the shoe again.
    EXPECT_EQ(deck.Shuffle(), 1);
    EXPECT_EQ(deck.GetNumCardsLeft(), 312);
    // Exit takes the cards but not the dimensions: draws give -1, while 6 decks and 52 ids are
    // still reported.
    EXPECT_EQ(deck.Exit(), 1);
    EXPECT_EQ(deck.GetCard(), -1);
    EXPECT_EQ(deck.GetNumDecks(), 6);
    EXPECT_EQ(deck.GetNumIds(), 52);
}

TEST_F(CDeckTest, AddCardTakesOnlyIdsOfTheShoe)
{
    CDeck deck;
    ASSERT_EQ(deck.Init(1, 52), 1);
    // The joker's id is 52, one past the last id of a 52-card shoe but the last valid one in a
    // shoe of 53.
    EXPECT_EQ(deck.AddCard(kDeckJoker), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "CDeck::AddCard: card id 52 out of range (0-51)");
    EXPECT_EQ(deck.AddCard(-1), 0);
    EXPECT_EQ(deck.GetNumCardsLeft(), 52);

    CDeck paigow;
    ASSERT_EQ(paigow.Init(1, 53), 1);
    EXPECT_EQ(paigow.GetNumCardsLeft(), 53);
    EXPECT_EQ(paigow.AddCard(kDeckJoker), 1);
    // AddCard may exceed the copies dealt in at Init: the joker's entry now holds two, so the
    // cards grow to 54 and the entries stay at 53.
    EXPECT_EQ(paigow.GetNumCardsLeft(), 54);
    EXPECT_EQ(paigow.GetNumEntries(), 53);
}

TEST_F(CDeckTest, ListOrderDecidesWhichCardANumberSelects)
{
    xSetRandomSource(ScriptedRand);
    CDeck deck;
    ASSERT_EQ(deck.Init(1, 52), 1);
    QueueDraw(0);
    EXPECT_EQ(deck.GetCard(), 0);
    EXPECT_EQ(deck.GetNumEntries(), 51);
    // The last copy of id 0 is gone; put back, it joins the end of the list.
    EXPECT_EQ(deck.AddCard(0), 1);
    EXPECT_EQ(deck.GetNumEntries(), 52);
    // The list now runs 1 to 51 and then 0, so its last position, 51, holds id 0.
    QueueDraw(51);
    EXPECT_EQ(deck.GetCard(), 0);
    QueueDraw(0);
    EXPECT_EQ(deck.GetCard(), 1);
    // Ids 0 and 1 are out, leaving 2 to 51 at positions 0 to 49.
    QueueDraw(49);
    EXPECT_EQ(deck.GetCard(), 51);

    // With two decks each entry spans two numbers.
    ASSERT_EQ(deck.Init(2, 52), 1);
    // Numbers 0 and 1 select id 0, 2 and 3 id 1, 4 and 5 id 2. This draw leaves id 2 a single copy
    // at number 4, so the next 5 falls on id 3, and the 4 after it takes the last copy of id 2 and
    // its entry.
    QueueDraw(5);
    EXPECT_EQ(deck.GetCard(), 2);
    QueueDraw(5);
    EXPECT_EQ(deck.GetCard(), 3);
    QueueDraw(4);
    EXPECT_EQ(deck.GetCard(), 2);
    EXPECT_EQ(deck.GetNumEntries(), 51);
}

// Each card left is drawn with a weight of its copies: draws put back at once
// keep the weights fixed, and a chi-square test over the ids compares the
// counts with the copies.
TEST_F(CDeckTest, DrawsAreWeightedByCopiesLeft)
{
    constexpr int kIds = 13;
    CDeck deck;
    ASSERT_EQ(deck.Init(1, kIds), 1);
    // Copies 1 to 13 in a scrambled list order.
    std::vector<long> store = { 1, kIds };
    long total = 0;
    for (long i = 0; i < kIds; ++i) {
        // 5 and 13 have no common factor, so the steps 0, 5, 10, 2, 7 and so on meet each id once;
        // a repeated id would be refused.
        const long id = (i * 5) % kIds;
        store.push_back(id);
        store.push_back(id + 1);
        total += id + 1;
    }
    size_t next = 0;
    // The store holds the deck count, the entry count, then an id and its copies for each entry.
    // Copies are not held to the deck count: id 12 has 13 of them in a shoe of one deck.
    ASSERT_EQ(deck.ReStoreFrom([&]() { return store[next++]; }), 1);
    ASSERT_EQ(deck.GetNumCardsLeft(), total);

    // The copies add up to 91, so 182000 draws expect 2000 per copy: 2000 for id 0 and 26000 for
    // id 12.
    constexpr long kDraws = 182000;
    std::vector<long> counts(kIds, 0);
    for (long i = 0; i < kDraws; ++i) {
        const long id = deck.GetCard();
        ASSERT_GE(id, 0);
        ++counts[id];
        // Without this the weights would change from draw to draw. Id 0, with its single copy,
        // moves to the end of the list, which does not alter its chance.
        ASSERT_EQ(deck.AddCard(id), 1);
    }
    double chiSquare = 0;
    for (long id = 0; id < kIds; ++id) {
        const double expected = static_cast<double>(kDraws) * (id + 1) / total;
        chiSquare += (counts[id] - expected) * (counts[id] - expected) / expected;
    }
    // 12 degrees of freedom: exceeded by chance once in a thousand.
    EXPECT_LT(chiSquare, 32.91);
}

TEST_F(CDeckTest, StoreAndReStoreReproduceTheDraws)
{
    CDeck deck;
    ASSERT_EQ(deck.Init(2, 53), 1);
    // 106 cards less 40 drawn, plus the two put back, leave 68: the number drawn below to empty
    // both shoes.
    DrawAll(deck, 40);
    deck.AddCard(7);
    deck.AddCard(52);
    TFakeTable table;
    ASSERT_EQ(deck.Store(&table), 1);
    EXPECT_EQ(table.values[0], 2);
    EXPECT_EQ(table.values[1], deck.GetNumEntries());
    EXPECT_EQ(table.values.size(), 2 + 2 * static_cast<size_t>(deck.GetNumEntries()));

    CDeck restored;
    ASSERT_EQ(restored.Init(2, 53), 1);
    ASSERT_EQ(restored.ReStore(&table), 1);
    EXPECT_EQ(restored.GetNumCardsLeft(), deck.GetNumCardsLeft());
    TFakeTable again;
    restored.Store(&again);
    EXPECT_EQ(again.values, table.values);

    // Both shoes draw from the same seed. Equal draws show that the order of the entries was kept
    // as well as the copies, since the order decides which card a number selects.
    xSeedRandomizer(99);
    const std::vector<long> first = DrawAll(deck, 68);
    xSeedRandomizer(99);
    EXPECT_EQ(DrawAll(restored, 68), first);
    EXPECT_EQ(restored.GetCard(), -1);
}

TEST_F(CDeckTest, DamagedStoresAreRefused)
{
    struct Case {
        std::vector<long> store;
        const char* text;
    };
    // In the case with 2147483647 copies, entry 1 is refused although its own single copy is in
    // order: the total would pass the largest signed 32-bit number.
    const Case cases[] = {
        { { 0, 1, 3, 1 }, "CDeck::ReStore: 0 decks of 52 cards are not a shoe" },
        { { 1, 53 }, "CDeck::ReStore: 53 entries in a shoe of 52 ids" },
        { { 1, -2 }, "CDeck::ReStore: -2 entries in a shoe of 52 ids" },
        { { 1, 2, 3, 1, 52, 1 }, "CDeck::ReStore: entry 1 holds card id 52, repeated or not below 52" },
        { { 1, 2, 3, 1, 3, 1 }, "CDeck::ReStore: entry 1 holds card id 3, repeated or not below 52" },
        { { 1, 2, 3, 1, 4, 0 }, "CDeck::ReStore: entry 1 holds 0 copies of card id 4" },
        { { 1, 2, 3, 2147483647, 4, 1 }, "CDeck::ReStore: entry 1 holds 1 copies of card id 4" },
        // Cut short: the missing values read as 0.
        { { 1, 3, 3, 1 }, "CDeck::ReStore: entry 1 holds 0 copies of card id 0" },
    };
    for (const Case& c : cases) {
        CDeck deck;
        ASSERT_EQ(deck.Init(1, 52), 1);
        // One card is drawn first, so that an untouched shoe (51 cards) differs from one filled
        // afresh (52).
        deck.GetCard();
        TFakeTable table;
        table.values = c.store;
        EXPECT_EQ(deck.ReStore(&table), 0) << c.text;
        EXPECT_STREQ(glb->error.GetError(nullptr), c.text);
        EXPECT_EQ(deck.GetNumCardsLeft(), 51) << "the shoe keeps its cards";
        EXPECT_EQ(deck.GetNumEntries(), 51);
    }
    // An empty shoe and a never-filled one restore.
    CDeck deck;
    ASSERT_EQ(deck.Init(1, 52), 1);
    TFakeTable empty;
    // Three decks and no entries. The deck count is taken from the store and replaces the 1 given
    // to Init.
    empty.values = { 3, 0 };
    EXPECT_EQ(deck.ReStore(&empty), 1);
    EXPECT_EQ(deck.GetNumCardsLeft(), 0);
    EXPECT_EQ(deck.GetNumDecks(), 3);
    EXPECT_EQ(deck.GetCard(), -1);
}

TEST_F(CDeckTest, InitRefusesShoesItCannotDeal)
{
    struct Case {
        long decks;
        long cards;
        const char* text;
    };
    // The last case has two positive numbers, but their product of 10,000,000,000 does not fit in
    // 32 bits.
    const Case cases[] = {
        { 0, 52, "CDeck::Init: 0 decks of 52 cards are not a shoe" },
        { -3, 52, "CDeck::Init: -3 decks of 52 cards are not a shoe" },
        { 1, -1, "CDeck::Init: 1 decks of -1 cards are not a shoe" },
        { 100000, 100000, "CDeck::Init: 100000 decks of 100000 cards are not a shoe" },
    };
    for (const Case& c : cases) {
        CDeck deck;
        EXPECT_EQ(deck.Init(c.decks, c.cards), 0) << c.text;
        EXPECT_STREQ(glb->error.GetError(nullptr), c.text);
        EXPECT_EQ(deck.GetCard(), -1);
    }
    CDeck none;
    EXPECT_EQ(none.GetCard(), -1);
    // -1 tells a shoe that was never filled from one dealt to the end, which reports 0 entries.
    EXPECT_EQ(none.GetNumEntries(), -1);
}
