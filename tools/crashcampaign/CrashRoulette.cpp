// The roulette player of the crash campaign: a seat of an American table and
// a bet straight up on 17, so that a spin's stake is its bet.
#include <memory>

#include "CRouletteClientTable.h"
#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

// Drives one round at a time through the client's own controls: Open waits until the seat is taken
// and bets are open, and Round starts from that state and returns true only when it is reached
// again. Both wait through Run, so a failed frame or a used-up frame limit ends them with false.
class CRouletteCrash : public TCrashTable<CRouletteServerTable, CRouletteClientTable> {
public:
    CRouletteCrash()
        : TCrashTable(CRouletteLayout::Variant(EWqVariant::American).baseTableId + 9)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        static const long kLimits[kWqBetLimits]
            = { 5, 500, 1, 100, 2, 200, 150, 10, 1000, 2, 200, 10, 400, 300, 25, 2500, 5, 400, 25, 1000, 800 };
        static const long kTimes[kWqTimeLimits] = { 20, 20, 20 };
        // The limits and times are handed over in the setup callback because OpenTables runs it
        // before the server table's InitTable.
        return OpenTables(player, name,
                   [](CRouletteServerTable& table) {
                       table.SetBetLimits(kLimits);
                       table.SetBetTimes(kTimes);
                       table.SetLimitLevel(0);
                       table.SetMaxTimeOuts(kWqMaxTimeOuts);
                   })
            && Run([&] { return client->joinButtons == 1; }) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->currentChip = kCrashChip;
        const long position = client->Layout().StraightPosition(17);
        // One press adds one chip, so a bet of 15 presses at 0, 5 and 10; the release after each
        // press makes the next one a new click.
        for (double placed = 0; placed < bet; placed += kCrashChip) {
            client->PressPosition(position, EWqButton::Left);
            client->PressPosition(0, EWqButton::None);
        }
        staked(bet);
        client->FinishBet();
        // Run tests its condition before the first frame, so open bets alone could be those of the
        // round just staked. Only a spin seen on the way makes them the next round's.
        bool played = false;
        return Run([&] {
            xCrashPlayOn(*client);
            played |= client->spinShowing != 0;
            return played && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 1;
    // Serves both as the end of Open and as the end of Round; an open question box counts as not
    // ready, which is why Round answers it in each pass.
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->spinShowing && !client->animating && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] { return std::make_unique<CRouletteCrash>(); },
        [] { return static_cast<int32_t>(CRouletteLayout::Variant(EWqVariant::American).betLogId); }, { 1 },
        xCrashTableBets() };
    return game;
}
