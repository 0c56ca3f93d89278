// The craps player of the crash campaign: the only seat, so the shooter,
// with a bet on the field, which every roll settles, so that a roll's stake
// is its bet.
#include <algorithm>
#include <memory>

#include "CCrapsClientTable.h"
#include "CCrapsServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

// The field's code on the layout.
constexpr long kFieldCode = 33;

class CCrapsCrash : public TCrashTable<CCrapsServerTable, CCrapsClientTable> {
public:
    CCrapsCrash()
        : TCrashTable(1019)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        return OpenTables(player, name,
                   [](CCrapsServerTable& table) {
                       // Every level: minimum 1, maximum 500, odds up to three times.
                       static const long kLevel[kJzLimits]
                           = { 1, 500, 1, 3, 500, 500, 500, 1, 100, 100, 100, 100, 100, 100, 100, 100, 100 };
                       static const long kTimes[kJzTimeLimits] = { 20, 20, 20 };
                       long limits[kJzBetLimits] = {};
                       for (long level = 0; level < kJzBetLimits / kJzLimits; ++level)
                           std::copy(kLevel, kLevel + kJzLimits, limits + level * kJzLimits);
                       table.SetBetLimits(limits);
                       table.SetTimeLimits(kTimes);
                       table.ChooseBetLevel(0);
                       table.SetBetTimeout(kTimes[0]);
                   })
            && Run([&] { return client->joinButtons == 1; }) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->OwnSeat() == kSeat && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->currentChip = kCrashChip;
        for (double placed = 0; placed < bet; placed += kCrashChip) {
            client->PressArea(kFieldCode, 1);
            client->PressArea(kFieldCode, 0);
        }
        staked(bet);
        client->FinishBet();
        bool thrown = false;
        return Run([&] {
            // The shooter answers as soon as he is asked.
            if (client->shooterAsked)
                client->AnswerShooter(1);
            if (client->styleAsked)
                client->ChooseStyle(1);
            xCrashPlayOn(*client);
            thrown |= client->animating == kJzAnimThrow;
            return thrown && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 1;
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] { return std::make_unique<CCrapsCrash>(); },
        [] { return static_cast<int32_t>(kJzCodeBet); }, { 1 }, xCrashTableBets() };
    return game;
}
