// Every one of the 133,784,560 seven-card hands through CPokerCalc::BestHand,
// through the step-by-step evaluation that every derived evaluator takes,
// through the batch evaluation (poker::EvaluateSevens, a batch of hands at a
// time) and through the batch on bits (poker::EvaluateSevenBitsBatch), both on
// the bits dealt for each hand and on the bits poker::SevenCardBits makes of
// its cards, each batch by every way this processor can take (one hand at a
// time, AVX2, AVX-512): the same category, score and kicker score, counted
// by category. Too long
// for the sanitized test run, so built here, optimised, and run by hand:
//   build/bench/poker_every_hand [workers]
// Exit status 0 when every hand agrees.
#include <algorithm>
#include <functional>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/cards/CPokerCalc.h"
#include "common/cards/xPokerTables.h"

namespace {

// Walks every seven-card combination of a 52-card deck and checks that several evaluators agree on
// each one. Each thread runs Work over its own share of the hands, taking the result of CPokerCalc
// as the reference and comparing the derived calculator with it at once. The hands also gather in
// a TBatch, which puts them through the batch evaluators when it is full and once more at the end
// of the share. Mismatches and category counts go into one TPart per thread, so nothing needs a
// lock, and main adds them up after the joins.
class CStepsCalc : public CPokerCalc { };

// Ids run suit by suit, 13 to a suit: 0 becomes { 0, 0 } and 51 becomes { 3, 12 }.
cardarray Card(int id)
{
    return { id / 13, id % 13 };
}

// One worker's tally. mismatches counts failed checks, not hands, as one hand can fail in several
// ways; first holds card ids and means something only once mismatches is above 0.
struct TPart {
    std::array<long long, 11> counts {};
    long long mismatches = 0;
    std::array<int, 7> first {};
};

// Hands gathered for the batch evaluation with what BestHand found for them.
struct TBatch {
    // cards holds seven entries per hand, while want, ids and dealt hold one, so index i names the
    // same hand in all of them.
    static constexpr size_t kHands = 1024;
    std::vector<cardarray> cards;
    std::vector<poker::TEval> want;
    std::vector<std::array<int, 7>> ids;
    std::vector<poker::TEval> got;
    std::vector<uint64_t> dealt;
    std::vector<uint64_t> bits;

    void Add(const int* hand, const cardarray* handCards, long category, long score, long rest, TPart& part)
    {
        cards.insert(cards.end(), handCards, handCards + 7);
        uint64_t handBits = 0;
        // Each suit has 16 bits, and rank 0 moves above rank 12 to bit 13. Id 0 sets bit 13, id 1
        // bit 1 and id 51 bit 16 * 3 + 12 = 60.
        for (int i = 0; i < 7; ++i)
            handBits |= uint64_t { 1 } << (16 * (hand[i] / 13) + (hand[i] % 13 ? hand[i] % 13 : 13));
        dealt.push_back(handBits);
        want.push_back({ category, score, rest });
        ids.emplace_back();
        std::copy(hand, hand + 7, ids.back().begin());
        if (want.size() == kHands)
            Check(part);
    }

    void Check(TPart& part)
    {
        const poker::TTables& t = poker::Tables();
        for (poker::TBatchWay way : { poker::TBatchWay::kSingly, poker::TBatchWay::kAvx2, poker::TBatchWay::kAvx512 }) {
            if (!poker::BatchWayAvailable(way))
                continue;
            // Refilled before each evaluation, so a hand the evaluator leaves unwritten can't pass
            // on results from the previous run.
            got.assign(want.size(), poker::TEval { -1, -1, -1 });
            Compare(poker::EvaluateSevensBy(way, t, cards.data(), want.size(), got.data()), part);
            got.assign(want.size(), poker::TEval { -1, -1, -1 });
            Compare(poker::EvaluateSevenBitsBatchBy(way, t, dealt.data(), want.size(), got.data()), part);
            bits.assign(want.size(), 0);
            poker::SevenCardBitsBy(way, cards.data(), want.size(), bits.data());
            // The conversion is compared by itself first, so a wrong bit counts even if the score
            // comes out the same.
            for (size_t i = 0; i < want.size(); ++i)
                if (bits[i] != dealt[i] && part.mismatches++ == 0)
                    part.first = ids[i];
            got.assign(want.size(), poker::TEval { -1, -1, -1 });
            Compare(poker::EvaluateSevenBitsBatchBy(way, t, bits.data(), want.size(), got.data()), part);
        }
        cards.clear();
        want.clear();
        ids.clear();
        dealt.clear();
    }

    // good is the evaluator's returned count, which has to equal the batch size; if it doesn't,
    // the batch's first hand stands in as the one reported.
    void Compare(size_t good, TPart& part)
    {
        for (size_t i = 0; i < want.size(); ++i) {
            const bool same
                = got[i].category == want[i].category && got[i].score == want[i].score && got[i].rest == want[i].rest;
            // The increment runs only on a difference, and its old value 0 marks the first one, so
            // later mismatches leave first alone.
            if (!same && part.mismatches++ == 0)
                part.first = ids[i];
        }
        if (good != want.size() && part.mismatches++ == 0)
            part.first = ids[0];
    }
};

void Work(int worker, int workers, TPart& part)
{
    TBatch batch;
    CPokerCalc calc;
    CStepsCalc steps;
    int ids[7];
    cardarray cards[7];
    // Workers split the hands by lowest id: with 4 workers, worker 1 takes 1, 5, 9 and so on. Ids
    // rise strictly, so each combination comes up once. The shares are uneven, since a low first
    // id leaves far more cards above it.
    for (ids[0] = worker; ids[0] < 52; ids[0] += workers)
        for (ids[1] = ids[0] + 1; ids[1] < 52; ++ids[1])
            for (ids[2] = ids[1] + 1; ids[2] < 52; ++ids[2])
                for (ids[3] = ids[2] + 1; ids[3] < 52; ++ids[3])
                    for (ids[4] = ids[3] + 1; ids[4] < 52; ++ids[4])
                        for (ids[5] = ids[4] + 1; ids[5] < 52; ++ids[5])
                            for (ids[6] = ids[5] + 1; ids[6] < 52; ++ids[6]) {
                                for (int i = 0; i < 7; ++i)
                                    cards[i] = Card(ids[i]);
                                long category = -1;
                                long stepsCategory = -1;
                                const long score = calc.BestHand(cards, 7, &category, 0);
                                const long stepsScore = steps.BestHand(cards, 7, &stepsCategory, 0);
                                // Add gets the category before it is forced into range below, and
                                // GetRestValue belongs to the latest BestHand call, so this must
                                // come before the next hand.
                                batch.Add(ids, cards, category, score, calc.GetRestValue(), part);
                                // Keeps the index inside the 11 counters; such a hand is tallied
                                // under 0.
                                if (category < 0 || category > 10)
                                    category = 0;
                                ++part.counts[category];
                                if (score != stepsScore || category != stepsCategory
                                    || calc.GetRestValue() != steps.GetRestValue()) {
                                    if (part.mismatches++ == 0)
                                        std::copy(ids, ids + 7, part.first.begin());
                                }
                            }
    // Checks the last hands, too few to have filled a batch.
    batch.Check(part);
}

} // namespace

int main(int argc, char** argv)
{
    // Text that isn't a number gives 0 and so one worker; above 52 a worker would have no first
    // card to start from.
    const int workers = std::clamp(argc > 1 ? std::atoi(argv[1]) : 4, 1, 52);
    // Sized before any thread starts, because the threads hold references to its elements.
    std::vector<TPart> parts(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(Work, w, workers, std::ref(parts[w]));
    for (std::thread& t : threads)
        t.join();
    std::array<long long, 11> total {};
    long long mismatches = 0;
    for (const TPart& part : parts) {
        for (int i = 0; i < 11; ++i)
            total[i] += part.counts[i];
        // Prints the hand of the lowest-numbered worker with a mismatch, not the earliest in time.
        if (part.mismatches && !mismatches) {
            std::printf("first mismatch: cards");
            for (int id : part.first)
                std::printf(" %d", id);
            std::printf("\n");
        }
        mismatches += part.mismatches;
    }
    long long hands = 0;
    for (int i = 0; i < 11; ++i) {
        std::printf("category %2d: %lld\n", i, total[i]);
        hands += total[i];
    }
    std::printf("ways:");
    for (poker::TBatchWay way : { poker::TBatchWay::kSingly, poker::TBatchWay::kAvx2, poker::TBatchWay::kAvx512 })
        if (poker::BatchWayAvailable(way))
            std::printf(" %s", way == poker::TBatchWay::kSingly ? "singly" : way == poker::TBatchWay::kAvx2 ? "AVX2" : "AVX-512");
    std::printf("\nhands %lld, mismatches %lld\n", hands, mismatches);
    // The total must also be 52 choose 7, so a split that skipped or repeated hands fails even
    // without a mismatch.
    return mismatches == 0 && hands == 133784560 ? 0 : 1;
}
