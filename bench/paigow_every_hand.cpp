// Every pai gow hand through the game's rules, too many for the sanitized
// test run, so built here, optimised, and run by hand:
//   build/bench/paigow_every_hand [workers] [five]
//  - all 2,598,960 five-card hands of the 52 cards and all 2,869,685 of the
//    53 cards through ClassifyHighCards, counted by class and held against
//    the test support's own classifier (class and straight rank);
//  - unless "five" is given, all 154,143,080 seven-card hands of the 53
//    cards through the house way: every split valid and holding the dealt
//    cards; how often the rules named no split or a fouling one (and the
//    careful split stood in) is counted.
// Exit status 0 when everything holds and the counts are the published ones
// (with the suited wheel that holds a natural ace a flush).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "GameTables.h"
#include "PaigowCards.h"
#include "xPaigowHand.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TFivePart {
    std::array<long long, kQvHighClasses> counts {};
    long long mismatches = 0;
    long first[5] = {};
};

void FiveWork(int worker, int workers, long deck, TFivePart& part)
{
    long ids[5];
    for (ids[0] = worker; ids[0] < deck; ids[0] += workers)
        for (ids[1] = ids[0] + 1; ids[1] < deck; ++ids[1])
            for (ids[2] = ids[1] + 1; ids[2] < deck; ++ids[2])
                for (ids[3] = ids[2] + 1; ids[3] < deck; ++ids[3])
                    for (ids[4] = ids[3] + 1; ids[4] < deck; ++ids[4]) {
                        TQvHighValue value;
                        ClassifyHighCards(ids, &value);
                        ++part.counts[value.code];
                        long rank = 0;
                        const long reference = xQvReferenceClass(ids, &rank);
                        const bool straight = value.code == kQvStraight || value.code == kQvStraightFlush;
                        if (reference != value.code || (straight && rank != value.first)) {
                            if (part.mismatches++ == 0)
                                std::copy(ids, ids + 5, part.first);
                        }
                    }
}

// The hands by their two lowest cards, handed out one pair at a time so
// that every worker keeps busy to the end.
void SevenWork(std::atomic<long>& nextPair, TQvHouseWayTally& tally)
{
    long ids[7];
    for (long pair = nextPair++; pair < kQvDeckCards * kQvDeckCards; pair = nextPair++) {
        ids[0] = pair / kQvDeckCards;
        ids[1] = pair % kQvDeckCards;
        if (ids[1] <= ids[0])
            continue;
        for (ids[2] = ids[1] + 1; ids[2] < kQvDeckCards; ++ids[2])
            for (ids[3] = ids[2] + 1; ids[3] < kQvDeckCards; ++ids[3])
                for (ids[4] = ids[3] + 1; ids[4] < kQvDeckCards; ++ids[4])
                    for (ids[5] = ids[4] + 1; ids[5] < kQvDeckCards; ++ids[5])
                        for (ids[6] = ids[5] + 1; ids[6] < kQvDeckCards; ++ids[6])
                            xQvCheckHouseWay(ids, &tally);
    }
}

template <class TPart, class TWork> std::vector<TPart> RunParallel(int workers, TWork work)
{
    std::vector<TPart> parts(workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] { work(w, parts[w]); });
    for (std::thread& t : threads)
        t.join();
    return parts;
}

double Seconds(TClock::time_point since)
{
    return std::chrono::duration<double>(TClock::now() - since).count();
}

const char* const kClassNames[kQvHighClasses] = { "high card", "one pair", "two pairs", "three of a kind",
    "straight", "flush", "full house", "four of a kind", "straight flush", "five aces" };

// The published counts, adjusted for the suited wheel with a natural ace,
// which is a flush here: of the 52 cards the four suited wheels (published
// 40 straight flushes and 5108 flushes); of the 53 cards also the sixteen
// that hold the joker and three of 2 to 5 (published 204 and 7804).
constexpr long long kPublished52[kQvHighClasses]
    = { 1302540, 1098240, 123552, 54912, 10200, 5112, 3744, 624, 36, 0 };
constexpr long long kPublished53[kQvHighClasses]
    = { 1418964, 1215024, 138600, 63360, 20532, 7824, 4368, 828, 184, 1 };

bool FiveCards(int workers, long deck)
{
    const TClock::time_point start = TClock::now();
    const std::vector<TFivePart> parts
        = RunParallel<TFivePart>(workers, [deck, workers](int w, TFivePart& part) { FiveWork(w, workers, deck, part); });
    TFivePart total;
    for (const TFivePart& part : parts) {
        for (long c = 0; c < kQvHighClasses; ++c)
            total.counts[c] += part.counts[c];
        if (part.mismatches && !total.mismatches)
            std::copy(part.first, part.first + 5, total.first);
        total.mismatches += part.mismatches;
    }
    long long hands = 0;
    bool published = true;
    const long long* expected = deck == kDeckStandardCards ? kPublished52 : kPublished53;
    std::printf("five-card hands of %ld cards (%.2f s):\n", deck, Seconds(start));
    for (long c = 0; c < kQvHighClasses; ++c) {
        hands += total.counts[c];
        published = published && total.counts[c] == expected[c];
        std::printf("  %-16s %9lld (published, adjusted: %lld)\n", kClassNames[c], total.counts[c], expected[c]);
    }
    std::printf("  hands %lld, differences from the reference %lld\n", hands, total.mismatches);
    if (total.mismatches)
        std::printf("  first difference: %s\n", xQvCardText(total.first, 5).c_str());
    return total.mismatches == 0 && published;
}

bool SevenCards(int workers)
{
    const TClock::time_point start = TClock::now();
    std::atomic<long> nextPair { 0 };
    const std::vector<TQvHouseWayTally> parts = RunParallel<TQvHouseWayTally>(
        workers, [&nextPair](int, TQvHouseWayTally& tally) { SevenWork(nextPair, tally); });
    TQvHouseWayTally total;
    for (const TQvHouseWayTally& part : parts)
        total.Add(part);
    const double seconds = Seconds(start);
    std::printf("seven-card hands of 53 cards through the house way (%.1f s on %d workers, %.0f splits/s):\n",
        seconds, workers, static_cast<double>(total.hands) / seconds);
    std::printf("  hands %llu, failures %llu\n", static_cast<unsigned long long>(total.hands),
        static_cast<unsigned long long>(total.failures));
    std::printf("  rule splits replaced: %llu naming no two cards, %llu fouling\n",
        static_cast<unsigned long long>(total.ruleSpoilt), static_cast<unsigned long long>(total.ruleFouls));
    std::printf("  replaced by kind: none %llu, straight %llu, flush %llu, straight and flush %llu\n",
        static_cast<unsigned long long>(total.fallbacksByKind[0]),
        static_cast<unsigned long long>(total.fallbacksByKind[1]),
        static_cast<unsigned long long>(total.fallbacksByKind[2]),
        static_cast<unsigned long long>(total.fallbacksByKind[3]));
    if (total.ruleSpoilt || total.ruleFouls)
        std::printf("  first replaced: %s\n", xQvCardText(total.firstFallback, 7).c_str());
    if (total.failures)
        std::printf("  first failure: %s\n", xQvCardText(total.firstFailure, 7).c_str());
    return total.failures == 0 && total.hands == 154143080ULL;
}

} // namespace

int main(int argc, char** argv)
{
    const int workers = std::clamp(argc > 1 ? std::atoi(argv[1]) : 8, 1, 52);
    const bool fiveOnly = argc > 2 && std::strcmp(argv[2], "five") == 0;
    bool ok = FiveCards(workers, kDeckStandardCards);
    ok = FiveCards(workers, kQvDeckCards) && ok;
    if (!fiveOnly)
        ok = SevenCards(workers) && ok;
    return ok ? 0 : 1;
}
