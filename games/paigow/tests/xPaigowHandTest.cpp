// Pai gow's hand rules without a table: the two-card and five-card ranking
// with the joker, the comparison of set hands, the validity of a split, the
// hand's form in table messages, the rearranging and the display order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PaigowCards.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CurrentError.h"
#include "common/testing/ServerTableHarness.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "corekitcomm/CCommNode.h"
#include "xPaigowHand.h"

namespace {

std::vector<long> Cards(const char* text, size_t count)
{
    std::vector<long> cards = xQvCards(text);
    EXPECT_EQ(cards.size(), count) << text;
    cards.resize(count, 0);
    return cards;
}

TQvHighValue Classify(const char* text)
{
    TQvHighValue value;
    ClassifyHighCards(Cards(text, 5).data(), &value);
    return value;
}

class CQvHandCardsTest : public CGlobalsTest { };
class CQvHandNodeTest : public CServerTableHarness { };

} // namespace

TEST(CQvHandTest, TheCardTextNamesTheSuitsAsTheSharedCardTextDoesAndReadsBack)
{
    const std::string text = "As Ah Ad Ac Kc 2d Jk";
    std::vector<long> expected = xCardIds("As Ah Ad Ac Kc 2d");
    expected.push_back(kQvJoker);
    const std::vector<long> cards = xQvCards(text);
    EXPECT_EQ(cards, expected);
    EXPECT_EQ(xQvCardText(cards.data(), static_cast<long>(cards.size())), text);
}

TEST(CQvHandTest, TwoCardHandsRankPairsFirstThenHighThenLowCard)
{
    const struct {
        const char* first;
        const char* second;
        long secondAbove;
    } kCases[] = {
        { "Kh Ks", "Ac Jk", 1 }, // the joker with an ace is a pair of aces
        { "Ac Jk", "Kh Ks", 0 },
        { "Ac Kh", "2c 2d", 1 }, // any pair above any two different cards
        { "Ac Qh", "Kc Jk", 1 }, // the joker with a king is ace-king
        { "Ac Kh", "Kd Jk", 0 }, // ace-king against ace-king: a copy
        { "Ac Qh", "Ad Jh", 0 },
        { "Ad Jh", "Ac Qh", 1 },
        { "9c 8h", "9d 7h", 0 },
        { "9d 7h", "9c 8h", 1 },
        { "7c 7h", "7d 7s", 0 },
        { "Qh 4s", "4h Qc", 0 },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(CompareLowHands(Cards(row.first, 2).data(), Cards(row.second, 2).data()), row.secondAbove)
            << row.first << " / " << row.second;
}

TEST(CQvHandTest, FiveCardClassesWithTheJoker)
{
    const struct {
        const char* hand;
        long code;
        long first;
        long second;
    } kCases[] = {
        { "Ac Kd Qh Js 9c", kQvHighCard, 0, 0 },
        { "Jk 7d 5h 3s 2c", kQvHighCard, 0, 0 }, // the joker plays as an ace
        { "Jk Ad 9h 5s 2c", kQvOnePair, kQvAce, 0 },
        { "Kc Kd Jk 2h 2s", kQvTwoPairs, kQvKing, 2 },
        { "9c 9d 9h Jk 4s", kQvThreeOfAKind, 9, 0 },
        { "Ac Ad Jk 4h 4s", kQvFullHouse, kQvAce, 4 },
        { "Kc Kd Kh Jk As", kQvFullHouse, kQvKing, kQvAce },
        { "Ac Ad Ah Jk Ks", kQvFourOfAKind, kQvAce, 0 },
        { "Ac Ad Ah As Jk", kQvFiveAces, 0, 0 },
        { "9c 8d 7h 6s 5c", kQvStraight, 9, 0 },
        { "9c 8d 7h 6s Jk", kQvStraight, 10, 0 }, // the joker one higher
        { "9c 7d 6h 5s Jk", kQvStraight, 9, 0 }, // the joker fills the gap
        { "Kc Qd Jh Ts Jk", kQvStraight, kQvAceHighRank, 0 },
        { "Ac Kd Qh Js Jk", kQvStraight, kQvAceHighRank, 0 },
        { "Ac Kd Qh Js Tc", kQvStraight, kQvAceHighRank, 0 },
        { "5c 4d 3h 2s Jk", kQvStraight, kQvWheelRank, 0 }, // the wheel, not six-high
        { "Ac 5d 4h 3s 2c", kQvStraight, kQvWheelRank, 0 },
        { "Ac 5d 4h 3s Jk", kQvStraight, kQvWheelRank, 0 },
        { "Ac 5d 3h 2s Jk", kQvStraight, kQvWheelRank, 0 },
        { "Ac 4d 3h 2s Jk", kQvStraight, kQvWheelRank, 0 },
        { "6c 5d 4h 3s Jk", kQvStraight, 7, 0 },
        { "Ac Kd Qh Js 2c", kQvHighCard, 0, 0 },
        { "9c 8d 7h 5s Jk", kQvStraight, 9, 0 },
        { "9c 7d 6h 4s Jk", kQvHighCard, 0, 0 }, // two gaps
        { "Jk Kc Qc 9c 2c", kQvFlush, 0, 0 },
        { "Ac 5c 4c 3c 2c", kQvFlush, 0, 0 }, // the suited wheel is a flush
        { "Ac 4c 3c 2c Jk", kQvFlush, 0, 0 },
        { "5c 4c 3c 2c Jk", kQvStraightFlush, kQvWheelRank, 0 },
        { "Qc Jc Tc 9c Jk", kQvStraightFlush, kQvQueen, 0 }, // the joker never raises it
        { "Kc Qc Jc Tc Jk", kQvStraightFlush, kQvKing, 0 },
        { "Ac Kc Qc Jc Jk", kQvStraightFlush, kQvAceHighRank, 0 },
        { "Tc 9c 8c 7c 6c", kQvStraightFlush, 10, 0 },
    };
    for (const auto& row : kCases) {
        const TQvHighValue value = Classify(row.hand);
        EXPECT_EQ(value.code, row.code) << row.hand;
        EXPECT_EQ(value.first, row.first) << row.hand;
        EXPECT_EQ(value.second, row.second) << row.hand;
    }
    // The joker in first place takes the suit of the others.
    const std::vector<long> flush = Cards("Jk Kc Qc 9c 2c", 5);
    long ranks[5];
    long suits[5];
    for (long i = 0; i < 5; ++i) {
        ranks[i] = xQvRank(flush[i]);
        suits[i] = xQvSuit(flush[i]);
    }
    EXPECT_EQ(ranks[0], kQvJokerRank);
    EXPECT_EQ(suits[0], kQvJokerSuit);
    TQvHighValue value;
    EXPECT_EQ(ClassifyHighHand(ranks, suits, &value), 1);
    EXPECT_EQ(value.code, kQvFlush);
    EXPECT_EQ(ClassifyStraightFlush(ranks, suits, &value), 1);
    EXPECT_EQ(ClassifyPairs(ranks, &value), 1);
    EXPECT_EQ(value.code, kQvHighCard);
    const long tieBreak[5] = { kQvAce, kQvKing, kQvQueen, 9, 2 };
    EXPECT_TRUE(std::equal(tieBreak, tieBreak + 5, value.ranks));
}

TEST(CQvHandTest, FiveCardHandsCompareByClassRanksAndTieBreak)
{
    const struct {
        const char* first;
        const char* second;
        long secondAbove;
    } kCases[] = {
        // A flush with the joker and the ace of its suit: 14, 14 first.
        { "Ac Kc Qc Jc 9c", "Ad Jk 9d 5d 3d", 1 },
        { "Ad Jk 9d 5d 3d", "Ac Kc Qc Jc 9c", 0 },
        // Straights of one rank tie both ways, whatever makes them.
        { "9c 8d 7h 6s 5c", "9d 8h 7s 6c 5d", 0 },
        { "9d 8h 7s 6c 5d", "9c 8d 7h 6s 5c", 0 },
        { "9c 8d 7h 6s Jk", "Tc 9d 8h 7s 6c", 0 },
        { "Tc 9d 8h 7s 6c", "9c 8d 7h 6s Jk", 0 },
        // The wheel between king-high and ace-high.
        { "Kc Qd Jh Ts 9c", "5c 4d 3h 2s Jk", 1 },
        { "Ac Kd Qh Js Tc", "5c 4d 3h 2s Ac", 0 },
        { "5c 4d 3h 2s Ac", "Ac Kd Qh Js Tc", 1 },
        // The suited wheel loses to any full house.
        { "Ac 5c 4c 3c 2c", "2d 2h 2s 3d 3h", 1 },
        { "Qc Jc Tc 9c Jk", "Kc Qc Jc Tc Jk", 1 },
        { "Kc Qc Jc Tc Jk", "Qc Jc Tc 9c 8c", 0 },
        // Full houses by the three, then the pair; two pairs, then kickers.
        { "9c 9d 9h 4s 4c", "Tc Td Th 2s 2c", 1 },
        { "9c 9d 9h 4s 4c", "9s 9d 9h 5d 5h", 1 },
        { "9c 9d 9h 4s 4c", "9s Jk 9d 4d 4h", 0 }, // the joker as an ace: two pairs
        { "Kc Kd 5h 5s 2c", "Kh Ks 5c 5d 3c", 1 },
        { "Kc Kd 5h 5s 3c", "Kh Ks 5c 5d 3d", 0 },
        { "Jk Kd 9h 5s 2c", "Ac Kh 9d 5c 3c", 1 },
        { "Ac Kh 9d 5c 2c", "Jk Kd 9h 5s 2h", 0 },
        { "Ac Ad Ah As Kh", "Ac Ad Ah As Jk", 1 },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(CompareHighHands(Cards(row.first, 5).data(), Cards(row.second, 5).data()), row.secondAbove)
            << row.first << " / " << row.second;
}

TEST(CQvHandTest, SetHandsWinOnlyWhenBetterInBothPartsAndCopiesGoToTheBanker)
{
    const struct {
        const char* banker;
        const char* other;
        long result;
        long high;
        long low;
    } kCases[] = {
        { "Kh Qs Ac Ad 9h 5s 2c", "Ah Ks 3c 3d 3h 5d 2d", 2, 1, 1 },
        { "Ah Ks 3c 3d 3h 5d 2d", "Kh Qs Ac Ad 9h 5s 2c", 1, 0, 0 },
        { "Kh Qs Ac Ad 9h 5s 2c", "Ah Ks 9c 8d 7h 5c 2d", 0, 0, 1 },
        { "Kh Qs Ac Ad 9h 5s 2c", "Jh Ts 3c 3d 3h 5d 2d", 0, 1, 0 },
        // An identical hand is a copy in both parts: the banker wins.
        { "Kh Qs Ac Ad 9h 5s 2c", "Kd Qc As Ah 9s 5h 2s", 1, 0, 0 },
        // Equal straights tie: the banker takes that part.
        { "Kh Qs 9c 8d 7h 6s 5c", "Ah Ks 9d 8h 7s 6c 5d", 0, 0, 1 },
    };
    for (const auto& row : kCases) {
        long high = -1;
        long low = -1;
        EXPECT_EQ(CompareHands(Cards(row.banker, 7).data(), Cards(row.other, 7).data(), &high, &low), row.result)
            << row.banker << " / " << row.other;
        EXPECT_EQ(high, row.high) << row.other;
        EXPECT_EQ(low, row.low) << row.other;
    }
    EXPECT_EQ(CompareHands(Cards(kCases[0].banker, 7).data(), Cards(kCases[0].other, 7).data(), nullptr, nullptr), 2);
}

TEST(CQvHandTest, ASplitIsValidWhenTheFiveCardHandIsNotBelowTheTwoCardHand)
{
    const struct {
        const char* hand;
        long valid;
    } kCases[] = {
        { "8c 7h 8d 6s 5c 3h 2s", 0 }, // 8-7 over 8-6-x
        { "8c 7h 8d 7s 5c 3h 2s", 1 }, // the second card equal
        { "8c 7h 9d 6s 5c 3h 2s", 1 },
        { "Ac 2h Kd Qs 5c 3h 2s", 0 },
        { "Kc Kh Kd Ks 5c 3h 2s", 1 }, // a pair over the same pair
        { "Kc Kh Qd Qs 5c 3h 2s", 0 },
        { "Kc Kh Qd Qs 5c 5h 2s", 1 }, // a pair over two lower pairs
        { "Ac Jk Qd Qs 5c 3h 2s", 0 }, // the joker and an ace are a pair of aces
        { "Ac Jk Ad As Qc 3h 2s", 1 },
        { "Kc Jk Ad Ks 5c 3h 2s", 1 }, // the joker and a king: ace-king
        { "Ad Jk Kc Qs 5c 3h 2s", 0 }, // ace-ace over king-high
        { "Ac Kh 2d 2s 4c 5h 7s", 1 }, // over any pair or better
        { "Ac Kh 5d 4s 3c 2h Jk", 1 },
        { "2c 2h Ac Kc 9c 5c 3c", 1 },
        { "Jk Kh Ad Qs 9c 3h 2s", 0 }, // five-card ace-queen below ace-king
        { "Jk Qh Ad Qs 9c 3h 2s", 1 },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(IsValidSplit(Cards(row.hand, 7).data()), row.valid) << row.hand;
}

TEST(CQvHandTest, AReturnedHandMustHoldEachDealtCardOnce)
{
    const std::vector<long> dealt = Cards("Ac Kh 5d 4s 3c 2h Jk", 7);
    const std::vector<long> shuffled = Cards("Jk 2h Ac 3c Kh 4s 5d", 7);
    const std::vector<long> duplicated = Cards("Ac Ac 5d 4s 3c 2h Jk", 7);
    const std::vector<long> foreign = Cards("Ac Kh 5d 4s 3c 2h 2s", 7);
    EXPECT_EQ(IsSameCards(dealt.data(), dealt.data()), 1);
    EXPECT_EQ(IsSameCards(shuffled.data(), dealt.data()), 1);
    EXPECT_EQ(IsSameCards(duplicated.data(), dealt.data()), 0);
    EXPECT_EQ(IsSameCards(foreign.data(), dealt.data()), 0);
}

TEST(CQvHandTest, SetHandOrderMovesTwoPositionsToTheFront)
{
    long cards[7] = { 10, 11, 12, 13, 14, 15, 16 };
    EXPECT_EQ(SetHandOrder(4, 1, cards), 1);
    const long expected[7] = { 14, 11, 10, 12, 13, 15, 16 };
    EXPECT_TRUE(std::equal(cards, cards + 7, expected));
    for (const auto& bad : { std::pair<long, long> { 2, 2 }, { -1, 3 }, { 0, 7 } }) {
        EXPECT_EQ(SetHandOrder(bad.first, bad.second, cards), 0);
        EXPECT_TRUE(std::equal(cards, cards + 7, expected)) << "a refused order changes nothing";
    }
    long values[6] = { 3, 9, 1, 9, 14, 2 };
    SortDescending(6, values);
    const long sorted[6] = { 14, 9, 9, 3, 2, 1 };
    EXPECT_TRUE(std::equal(values, values + 6, sorted));
}

TEST(CQvHandTest, RevealedFiveCardHandsShowWhatMakesThemFirst)
{
    const struct {
        const char* hand;
        const char* shown;
    } kCases[] = {
        { "2s 3s 5h Kc 9d 5c Kh", "2s 3s Kc Kh 5h 5c 9d" },
        { "2s 3s 4h Jk 9d Ac 7h", "2s 3s Jk Ac 9d 7h 4h" }, // the joker with the aces
        { "2s 3s 4h Jk 9d 4c 7h", "2s 3s 4h 4c Jk 9d 7h" }, // the joker after the group
        { "2s 3s 7h Jk 9d Kc 4h", "2s 3s Jk Kc 9d 7h 4h" },
        { "2s 3s 5d 2d Ad 3d 4d", "2s 3s Ad 5d 4d 3d 2d" }, // a suited wheel is a flush
        { "Ks Kh 5d 2c Ac 3d 4h", "Ks Kh 5d 4h 3d 2c Ac" }, // the wheel's ace last
        { "Ks Kh 6d 9c 7h 8s 5d", "Ks Kh 9c 8s 7h 6d 5d" },
        { "Ks Kh 6d 9c Jk 8s 7h", "Ks Kh Jk 9c 8s 7h 6d" }, // the joker tops the run
        { "Ks Kh Jk 9c 6d 8s 5h", "Ks Kh 9c 8s Jk 6d 5h" }, // the joker in its gap
        { "Ks Kh Ac Qd Jk Jh Kd", "Ks Kh Ac Kd Qd Jh Jk" }, // A-K-Q-J: the joker last
        { "Ks Kh 4d 2c Jk 5h 3s", "Ks Kh 5h 4d 3s 2c Jk" }, // no ace: the joker as the ace
        { "Ks Kh 4d Ac Jk 5h 3s", "Ks Kh 5h 4d 3s Jk Ac" }, // the joker in the two's place
        { "Ks Kh 4d Ac 2s Jk 3h", "Ks Kh Jk 4d 3h 2s Ac" }, // the joker as the five
        { "Ks Kh Tc Jc 9c Qc Jk", "Ks Kh Jk Qc Jc Tc 9c" },
    };
    for (const auto& row : kCases) {
        std::vector<long> hand = Cards(row.hand, 7);
        SetDisplayOrder(hand.data());
        EXPECT_EQ(xQvCardText(hand.data(), 7), row.shown) << row.hand;
    }
}

TEST(CQvHandTest, ASampleOfFiveCardHandsClassifiesAsTheReferenceDoes)
{
    std::mt19937 shuffle(58);
    std::vector<long> deck(kQvDeckCards);
    for (long i = 0; i < kQvDeckCards; ++i)
        deck[i] = i;
    long differences = 0;
    for (int hand = 0; hand < 300000; ++hand) {
        std::shuffle(deck.begin(), deck.end(), shuffle);
        TQvHighValue value;
        ClassifyHighCards(deck.data(), &value);
        long rank = 0;
        const long reference = xQvReferenceClass(deck.data(), &rank);
        const bool straight = value.code == kQvStraight || value.code == kQvStraightFlush;
        if (reference != value.code || (straight && rank != value.first)) {
            if (differences++ < 5)
                ADD_FAILURE() << xQvCardText(deck.data(), 5) << ": class " << value.code << " rank " << value.first
                              << ", reference " << reference << " rank " << rank;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(CQvHandCardsTest, AHandTravelsAsSevenCardItemsAndReadsBack)
{
    const std::vector<long> hand = Cards("Ac Kh 5d 4s 3c 2h Jk", 7);
    CKCBL packet;
    ASSERT_EQ(packet.NewItem("qvHouseWay", KLONG, 0, KEND), 1);
    ASSERT_EQ(WriteHandCards(&packet, hand.data()), 1);
    ASSERT_EQ(packet.NewItem("qvOther", KLONG, 9, KEND), 1);
    packet.MainChunk();
    packet.FirstItem();
    ASSERT_EQ(packet.FindItem("qvHouseWay"), 1);
    long read[7] = {};
    ASSERT_EQ(ReadHandCards(&packet, read), 1) << CurrentError();
    EXPECT_TRUE(std::equal(read, read + 7, hand.begin()));
    EXPECT_EQ(packet.ItemExists(), 1);
    EXPECT_STREQ(packet.GetKeyword(), "qvOther") << "the position moves past the cards";
    // A second read finds no cards ahead and never wraps round to them.
    EXPECT_EQ(ReadHandCards(&packet, read), 0);
    EXPECT_NE(CurrentError().find("ReadHandCards"), std::string::npos) << CurrentError();
}

TEST_F(CQvHandCardsTest, AShortOrBadHandIsRefused)
{
    const struct {
        const char* name;
        std::vector<long> cards;
        const char* text;
    } kCases[] = {
        { "six cards", { 0, 1, 2, 3, 4, 5 }, nullptr },
        { "a card id above the joker", { 0, 1, 2, 3, 4, 5, 53 }, nullptr },
        { "a negative card id", { -1, 1, 2, 3, 4, 5, 6 }, nullptr },
        { "a card that is no number", { 0, 1, 2, 3, 4, 5 }, "ace" },
    };
    for (const auto& row : kCases) {
        CKCBL packet;
        for (long card : row.cards) {
            ASSERT_EQ(packet.NewItem("qvCard", KLONG, card, KEND), 1);
        }
        if (row.text) {
            ASSERT_EQ(packet.NewItem("qvCard", KSTRING, row.text, KEND), 1);
        }
        packet.MainChunk();
        packet.FirstItem();
        long read[7] = {};
        EXPECT_EQ(ReadHandCards(&packet, read), 0) << row.name;
        EXPECT_NE(CurrentError().find("ReadHandCards"), std::string::npos) << row.name;
    }
}

TEST_F(CQvHandNodeTest, AHandReadsFromTheNodesReceivedPacket)
{
    auto makeNode = [](long type) {
        auto node = std::make_unique<CCommNode>();
        EXPECT_EQ(node->SetLog(0), 1);
        EXPECT_EQ(node->SetId(0), 1);
        EXPECT_EQ(node->SetName("MQV", 4711, 0, 0), 1);
        EXPECT_EQ(node->SetObjName("MQV", type == 3 ? "Client" : "Server"), 1);
        EXPECT_EQ(node->InitCommNode(type), 1);
        return node;
    };
    auto server = makeNode(2);
    auto client = makeNode(3);
    const std::vector<long> hand = Cards("Jk 2h Ac 3c Kh 4s 5d", 7);
    ASSERT_EQ(client->SendInit(), 1);
    ASSERT_EQ(WriteHandCards(client.get(), hand.data()), 1);
    ASSERT_EQ(client->SendVIVUPacket(), 1);
    ASSERT_EQ(server->IsDataAvailable(), 1);
    ASSERT_EQ(server->RecvVIVUPacket(), 1);
    server->GetRecvKCBL()->MainChunk();
    server->GetRecvKCBL()->FirstItem();
    long read[7] = {};
    EXPECT_EQ(ReadHandCards(server.get(), read), 1) << CurrentError();
    EXPECT_TRUE(std::equal(read, read + 7, hand.begin()));
    server->RecvVIVUFree();
}
