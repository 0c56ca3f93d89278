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

TEST(CQvHandTest, TwoCardHandsRankPairsFirstThenHighThenLowCard)
{
    const struct {
        const char* first;
        const char* second;
        long secondAbove;
    } kCases[] = {
        { "Kd Kc", "As Jk", 1 }, // the joker with an ace is a pair of aces
        { "As Jk", "Kd Kc", 0 },
        { "As Kd", "2s 2h", 1 }, // any pair above any two different cards
        { "As Qd", "Ks Jk", 1 }, // the joker with a king is ace-king
        { "As Kd", "Kh Jk", 0 }, // ace-king against ace-king: a copy
        { "As Qd", "Ah Jd", 0 },
        { "Ah Jd", "As Qd", 1 },
        { "9s 8d", "9h 7d", 0 },
        { "9h 7d", "9s 8d", 1 },
        { "7s 7d", "7h 7c", 0 },
        { "Qd 4c", "4d Qs", 0 },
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
        { "As Kh Qd Jc 9s", kQvHighCard, 0, 0 },
        { "Jk 7h 5d 3c 2s", kQvHighCard, 0, 0 }, // the joker plays as an ace
        { "Jk Ah 9d 5c 2s", kQvOnePair, kQvAce, 0 },
        { "Ks Kh Jk 2d 2c", kQvTwoPairs, kQvKing, 2 },
        { "9s 9h 9d Jk 4c", kQvThreeOfAKind, 9, 0 },
        { "As Ah Jk 4d 4c", kQvFullHouse, kQvAce, 4 },
        { "Ks Kh Kd Jk Ac", kQvFullHouse, kQvKing, kQvAce },
        { "As Ah Ad Jk Kc", kQvFourOfAKind, kQvAce, 0 },
        { "As Ah Ad Ac Jk", kQvFiveAces, 0, 0 },
        { "9s 8h 7d 6c 5s", kQvStraight, 9, 0 },
        { "9s 8h 7d 6c Jk", kQvStraight, 10, 0 }, // the joker one higher
        { "9s 7h 6d 5c Jk", kQvStraight, 9, 0 }, // the joker fills the gap
        { "Ks Qh Jd Tc Jk", kQvStraight, kQvAceHighRank, 0 },
        { "As Kh Qd Jc Jk", kQvStraight, kQvAceHighRank, 0 },
        { "As Kh Qd Jc Ts", kQvStraight, kQvAceHighRank, 0 },
        { "5s 4h 3d 2c Jk", kQvStraight, kQvWheelRank, 0 }, // the wheel, not six-high
        { "As 5h 4d 3c 2s", kQvStraight, kQvWheelRank, 0 },
        { "As 5h 4d 3c Jk", kQvStraight, kQvWheelRank, 0 },
        { "As 5h 3d 2c Jk", kQvStraight, kQvWheelRank, 0 },
        { "As 4h 3d 2c Jk", kQvStraight, kQvWheelRank, 0 },
        { "6s 5h 4d 3c Jk", kQvStraight, 7, 0 },
        { "As Kh Qd Jc 2s", kQvHighCard, 0, 0 },
        { "9s 8h 7d 5c Jk", kQvStraight, 9, 0 },
        { "9s 7h 6d 4c Jk", kQvHighCard, 0, 0 }, // two gaps
        { "Jk Ks Qs 9s 2s", kQvFlush, 0, 0 },
        { "As 5s 4s 3s 2s", kQvFlush, 0, 0 }, // the suited wheel is a flush
        { "As 4s 3s 2s Jk", kQvFlush, 0, 0 },
        { "5s 4s 3s 2s Jk", kQvStraightFlush, kQvWheelRank, 0 },
        { "Qs Js Ts 9s Jk", kQvStraightFlush, kQvQueen, 0 }, // the joker never raises it
        { "Ks Qs Js Ts Jk", kQvStraightFlush, kQvKing, 0 },
        { "As Ks Qs Js Jk", kQvStraightFlush, kQvAceHighRank, 0 },
        { "Ts 9s 8s 7s 6s", kQvStraightFlush, 10, 0 },
    };
    for (const auto& row : kCases) {
        const TQvHighValue value = Classify(row.hand);
        EXPECT_EQ(value.code, row.code) << row.hand;
        EXPECT_EQ(value.first, row.first) << row.hand;
        EXPECT_EQ(value.second, row.second) << row.hand;
    }
    // The joker in first place takes the suit of the others.
    const std::vector<long> flush = Cards("Jk Ks Qs 9s 2s", 5);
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
        { "As Ks Qs Js 9s", "Ah Jk 9h 5h 3h", 1 },
        { "Ah Jk 9h 5h 3h", "As Ks Qs Js 9s", 0 },
        // Straights of one rank tie both ways, whatever makes them.
        { "9s 8h 7d 6c 5s", "9h 8d 7c 6s 5h", 0 },
        { "9h 8d 7c 6s 5h", "9s 8h 7d 6c 5s", 0 },
        { "9s 8h 7d 6c Jk", "Ts 9h 8d 7c 6s", 0 },
        { "Ts 9h 8d 7c 6s", "9s 8h 7d 6c Jk", 0 },
        // The wheel between king-high and ace-high.
        { "Ks Qh Jd Tc 9s", "5s 4h 3d 2c Jk", 1 },
        { "As Kh Qd Jc Ts", "5s 4h 3d 2c As", 0 },
        { "5s 4h 3d 2c As", "As Kh Qd Jc Ts", 1 },
        // The suited wheel loses to any full house.
        { "As 5s 4s 3s 2s", "2h 2d 2c 3h 3d", 1 },
        { "Qs Js Ts 9s Jk", "Ks Qs Js Ts Jk", 1 },
        { "Ks Qs Js Ts Jk", "Qs Js Ts 9s 8s", 0 },
        // Full houses by the three, then the pair; two pairs, then kickers.
        { "9s 9h 9d 4c 4s", "Ts Th Td 2c 2s", 1 },
        { "9s 9h 9d 4c 4s", "9c 9h 9d 5h 5d", 1 },
        { "9s 9h 9d 4c 4s", "9c Jk 9h 4h 4d", 0 }, // the joker as an ace: two pairs
        { "Ks Kh 5d 5c 2s", "Kd Kc 5s 5h 3s", 1 },
        { "Ks Kh 5d 5c 3s", "Kd Kc 5s 5h 3h", 0 },
        { "Jk Kh 9d 5c 2s", "As Kd 9h 5s 3s", 1 },
        { "As Kd 9h 5s 2s", "Jk Kh 9d 5c 2d", 0 },
        { "As Ah Ad Ac Kd", "As Ah Ad Ac Jk", 1 },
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
        { "Kd Qc As Ah 9d 5c 2s", "Ad Kc 3s 3h 3d 5h 2h", 2, 1, 1 },
        { "Ad Kc 3s 3h 3d 5h 2h", "Kd Qc As Ah 9d 5c 2s", 1, 0, 0 },
        { "Kd Qc As Ah 9d 5c 2s", "Ad Kc 9s 8h 7d 5s 2h", 0, 0, 1 },
        { "Kd Qc As Ah 9d 5c 2s", "Jd Tc 3s 3h 3d 5h 2h", 0, 1, 0 },
        // An identical hand is a copy in both parts: the banker wins.
        { "Kd Qc As Ah 9d 5c 2s", "Kh Qs Ac Ad 9c 5d 2c", 1, 0, 0 },
        // Equal straights tie: the banker takes that part.
        { "Kd Qc 9s 8h 7d 6c 5s", "Ad Kc 9h 8d 7c 6s 5h", 0, 0, 1 },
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
        { "8s 7d 8h 6c 5s 3d 2c", 0 }, // 8-7 over 8-6-x
        { "8s 7d 8h 7c 5s 3d 2c", 1 }, // the second card equal
        { "8s 7d 9h 6c 5s 3d 2c", 1 },
        { "As 2d Kh Qc 5s 3d 2c", 0 },
        { "Ks Kd Kh Kc 5s 3d 2c", 1 }, // a pair over the same pair
        { "Ks Kd Qh Qc 5s 3d 2c", 0 },
        { "Ks Kd Qh Qc 5s 5d 2c", 1 }, // a pair over two lower pairs
        { "As Jk Qh Qc 5s 3d 2c", 0 }, // the joker and an ace are a pair of aces
        { "As Jk Ah Ac Qs 3d 2c", 1 },
        { "Ks Jk Ah Kc 5s 3d 2c", 1 }, // the joker and a king: ace-king
        { "Ah Jk Ks Qc 5s 3d 2c", 0 }, // ace-ace over king-high
        { "As Kd 2h 2c 4s 5d 7c", 1 }, // over any pair or better
        { "As Kd 5h 4c 3s 2d Jk", 1 },
        { "2s 2d As Ks 9s 5s 3s", 1 },
        { "Jk Kd Ah Qc 9s 3d 2c", 0 }, // five-card ace-queen below ace-king
        { "Jk Qd Ah Qc 9s 3d 2c", 1 },
    };
    for (const auto& row : kCases)
        EXPECT_EQ(IsValidSplit(Cards(row.hand, 7).data()), row.valid) << row.hand;
}

TEST(CQvHandTest, AReturnedHandMustHoldEachDealtCardOnce)
{
    const std::vector<long> dealt = Cards("As Kd 5h 4c 3s 2d Jk", 7);
    const std::vector<long> shuffled = Cards("Jk 2d As 3s Kd 4c 5h", 7);
    const std::vector<long> duplicated = Cards("As As 5h 4c 3s 2d Jk", 7);
    const std::vector<long> foreign = Cards("As Kd 5h 4c 3s 2d 2c", 7);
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
        { "2c 3c 5d Ks 9h 5s Kd", "2c 3c Ks Kd 5d 5s 9h" },
        { "2c 3c 4d Jk 9h As 7d", "2c 3c Jk As 9h 7d 4d" }, // the joker with the aces
        { "2c 3c 4d Jk 9h 4s 7d", "2c 3c 4d 4s Jk 9h 7d" }, // the joker after the group
        { "2c 3c 7d Jk 9h Ks 4d", "2c 3c Jk Ks 9h 7d 4d" },
        { "2c 3c 5h 2h Ah 3h 4h", "2c 3c Ah 5h 4h 3h 2h" }, // a suited wheel is a flush
        { "Kc Kd 5h 2s As 3h 4d", "Kc Kd 5h 4d 3h 2s As" }, // the wheel's ace last
        { "Kc Kd 6h 9s 7d 8c 5h", "Kc Kd 9s 8c 7d 6h 5h" },
        { "Kc Kd 6h 9s Jk 8c 7d", "Kc Kd Jk 9s 8c 7d 6h" }, // the joker tops the run
        { "Kc Kd Jk 9s 6h 8c 5d", "Kc Kd 9s 8c Jk 6h 5d" }, // the joker in its gap
        { "Kc Kd As Qh Jk Jd Kh", "Kc Kd As Kh Qh Jd Jk" }, // A-K-Q-J: the joker last
        { "Kc Kd 4h 2s Jk 5d 3c", "Kc Kd 5d 4h 3c 2s Jk" }, // no ace: the joker as the ace
        { "Kc Kd 4h As Jk 5d 3c", "Kc Kd 5d 4h 3c Jk As" }, // the joker in the two's place
        { "Kc Kd 4h As 2c Jk 3d", "Kc Kd Jk 4h 3d 2c As" }, // the joker as the five
        { "Kc Kd Ts Js 9s Qs Jk", "Kc Kd Jk Qs Js Ts 9s" },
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
    const std::vector<long> hand = Cards("As Kd 5h 4c 3s 2d Jk", 7);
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
    const std::vector<long> hand = Cards("Jk 2d As 3s Kd 4c 5h", 7);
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
