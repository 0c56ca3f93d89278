// The caribbean stud player of the crash campaign: a seat, an ante, always
// the call, so that a round's stake is its ante or three (a fold the table
// makes for him takes the ante alone).
#include <memory>

#include "CCaribbeanPokerClientTable.h"
#include "CCaribbeanPokerServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

class CCaribbeanCrash : public TCrashTable<CCaribbeanPokerServerTable, CCaribbeanPokerClientTable> {
public:
    CCaribbeanCrash()
        : TCrashTable(1015)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        static const long kLimits[kVqBetLimits] = { 5, 100, 10, 200 };
        static const long kTimes[kVqTimeLimits] = { 20, 40 };
        return OpenTables(player, name,
                   [](CCaribbeanPokerServerTable& table) {
                       table.SetBetLimits(kLimits);
                       table.SetTimeLimits(kTimes);
                   })
            && Run([&] { return client->joinButtons == 1; }) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->currentChip = kCrashChip;
        // The seat's ante, a press and a release a chip.
        for (double placed = 0; placed < bet; placed += kCrashChip) {
            client->PressBetArea(kSeat + 1, 1);
            client->PressBetArea(0, 0);
        }
        staked(bet);
        client->FinishBet();
        bool played = false;
        return Run([&] {
            if (client->gameState == VQDECIDE && client->buttonsEnabled && !client->animating)
                client->OnGuiEvent(2, kVqCtrlCall);
            xCrashPlayOn(*client);
            played |= client->roundRunning != 0;
            return played && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 2;
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->roundRunning && !client->animating && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] { return std::make_unique<CCaribbeanCrash>(); },
        [] { return static_cast<int32_t>(kVqCodeBet); }, { 1, 3 }, xCrashTableBets() };
    return game;
}
