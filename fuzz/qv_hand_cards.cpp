// Fuzz target: a pai gow hand read from a packet of arbitrary text, as the
// server reads a returned hand and the client a revealed one, then every
// rule on what was read. A hand that reads holds seven card ids; the rules
// never fail on them, and the house way sets any seven different cards
// validly and refuses anything else unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Play(const long* cards)
{
    for (long i = 0; i < kQvHandCards; ++i)
        Check(xQvIsCard(cards[i]));
    Check(IsSameCards(cards, cards) == 1);
    long high = -1;
    long low = -1;
    const long result = CompareHands(cards, cards, &high, &low);
    Check(result == 1 && high == 0 && low == 0); // a copy goes to the banker
    IsValidSplit(cards);

    long shown[kQvHandCards];
    std::copy(cards, cards + kQvHandCards, shown);
    SetDisplayOrder(shown);
    Check(IsSameCards(shown, cards) == 1);
    Check(std::equal(shown, shown + kQvLowCards, cards));

    long set[kQvHandCards];
    std::copy(cards, cards + kQvHandCards, set);
    if (SetHouseWay(set)) {
        Check(IsValidSplit(set) == 1);
        Check(IsSameCards(set, cards) == 1);
    } else {
        Check(std::equal(set, set + kQvHandCards, cards));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKCBL packet;
    packet.Import(text.c_str(), static_cast<long>(text.size()));
    packet.MainChunk();
    packet.FirstItem();
    // Every hand in turn, as long as hands read.
    for (int hand = 0; hand < 8; ++hand) {
        long cards[kQvHandCards] = {};
        if (!ReadHandCards(&packet, cards))
            break;
        Play(cards);
    }
    return 0;
}
