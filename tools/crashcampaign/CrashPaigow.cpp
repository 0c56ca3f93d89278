// The pai gow player of the crash campaign: a seat, a bet on its circle,
// and the house way for every hand, so that a round's stake is its bet.
#include <memory>

#include "CPaigowClientTable.h"
#include "CPaigowServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

// Open seats the player and waits for betting to open; Round places the chips, reports the stake,
// ends the betting and answers the hand until betting opens again. BetsOpen is the common end of
// both, so each round begins where the last one stopped.
class CPaigowCrash : public TCrashTable<CPaigowServerTable, CPaigowClientTable> {
public:
    CPaigowCrash()
        : TCrashTable(4016)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        // Static, so that the lambda below can use them without a capture.
        static const long kLimits[kQvBetLimits] = { 5, 200, 10, 500, 25, 1000 };
        static const long kTimes[kQvTimeLimits] = { 30, 30 };
        return OpenTables(player, name,
                   [](CPaigowServerTable& table) {
                       table.SetBetLimits(kLimits);
                       table.SetTimeLimits(kTimes);
                       table.SetMaxTimeOuts(kQvMaxTimeOuts);
                   })
            && Run([&] { return client->joinAllowed && client->playerIdsReceived && client->timeDiffDone == 1; })
            && client->SetWantToAllocSlot(kSeat + 1) && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->SetCurrentChip(kCrashChip);
        // One press and release for each chip, until the chips reach the bet. The area number is
        // the seat plus one, as for the slot: seat 2 is area 3.
        for (double placed = 0; placed < bet; placed += kCrashChip)
            if (!client->PressBetArea(kSeat + 1, 1) || !client->PressBetArea(kSeat + 1, 0))
                return false;
        // The chips lie on the client's layout by now, but the stake is journalled before
        // FinishBet ends the betting.
        staked(bet);
        client->FinishBet();
        bool played = false;
        return Run([&] {
            // Checked on every pass of the wait, so the hand is answered whenever the choice comes
            // up.
            if (client->animating == kQvAnimChoose)
                client->Choose(kQvActionHouseWay);
            xCrashPlayOn(*client);
            // Betting counts as over once the client has left the bet state or the choice has been
            // shown. Without this latch the wait could end in the same betting phase it started
            // from.
            played |= client->betFinished == 0 && client->clientState != kClientStateCheckBets;
            played |= client->animating == kQvAnimChoose;
            return played && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 2;
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && client->IsAllowedToBet() && !client->betFinished
            && !client->animating && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    // Built on the first call and kept for the whole process, so the reference main holds stays
    // valid. The bets run from 5 to 95 in steps of 5.
    static const TCrashGame game { [] { return std::make_unique<CPaigowCrash>(); },
        [] { return static_cast<int32_t>(kQvCodeBet); }, { 1 }, xCrashTableBets() };
    return game;
}
