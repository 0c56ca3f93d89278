// The mini baccarat player of the crash campaign: a seat and a bet on the
// banker, a new shoe cut in the middle, so that a round's stake is its bet.
#include <memory>

#include "CMiniBaccaratClientTable.h"
#include "CMiniBaccaratServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

// The banker's spot on the click map.
constexpr long kMapBanker = 2;

class CMiniBaccaratCrash : public TCrashTable<CMiniBaccaratServerTable, CMiniBaccaratClientTable> {
public:
    CMiniBaccaratCrash()
        : TCrashTable(4015)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        // One bet level for all three: 5-500 on player and banker, tie 1-100.
        static const long kLimits[kZqtBetLimits] = { 5, 500, 5, 500, 5, 500, 5, 1, 100, 5, 500, 5, 500, 5, 500, 5, 1,
            100, 5, 500, 5, 500, 5, 500, 5, 1, 100 };
        static const long kTimes[kZqtTimeLimits] = { 20, 20, 20 };
        return OpenTables(player, name,
                   [](CMiniBaccaratServerTable& table) {
                       table.SetBetLimits(kLimits);
                       table.SetTimeLimits(kTimes);
                   })
            && Run([&] { return client->joinButtons == 1; }) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->IsOwnSeat(kSeat) && (client->cutMode || BetsOpen()); })
            && Run([&] { return Cut() && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->SetCurrentChip(kCrashChip);
        for (double placed = 0; placed < bet; placed += kCrashChip)
            if (!client->PressSpot(kMapBanker, 1) || !client->PressSpot(kMapBanker, 0))
                return false;
        staked(bet);
        client->FinishBet();
        bool played = false;
        return Run([&] {
            xCrashPlayOn(*client);
            played |= client->betFinished == 0 || client->cutMode;
            return played && Cut() && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 2;
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating && !client->maxRoundBox && !client->cutMode;
    }
    // A new shoe's cut card dropped in the middle of the decks, when asked.
    bool Cut()
    {
        if (client->cutMode) {
            const long middle = (client->cutLine.x1 + client->cutLine.x2) / 2;
            client->TrackCutCard(middle, 1, 1);
            client->TrackCutCard(middle, 1, 0);
        }
        return true;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] { return std::make_unique<CMiniBaccaratCrash>(); },
        [] { return static_cast<int32_t>(kZqtCodeBet); }, { 1 }, xCrashTableBets() };
    return game;
}
