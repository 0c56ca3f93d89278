// The blackjack player of the crash campaign: a seat, a bet, every decision
// a stand and every insurance declined, so that a round's stake is its bet.
#include <memory>

#include "CBlackJackClientTable.h"
#include "CBlackJackServerTable.h"
#include "CrashPlayers.h"
#include "CrashTable.h"

namespace {

// The conditions handed to Run do not merely look: in Round they also press the buttons that bring
// the hand to its end.
class CBlackJackCrash : public TCrashTable<CBlackJackServerTable, CBlackJackClientTable> {
public:
    CBlackJackCrash()
        : TCrashTable(1013)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
        static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
        // Each step waits for the one before, and the chain stops at the first that fails. The
        // seat is asked for counting from 1, so kSeat 2 goes out as 3, while IsOwnSeat takes kSeat
        // itself.
        return OpenTables(player, name,
                   [](CBlackJackServerTable& table) {
                       table.SetBetLimits(kBetLimits);
                       table.SetTimeLimits(kTimeLimits);
                   })
            && Run([&] { return client->allocState == kAllocOfferSeats; }) && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->IsOwnSeat(kSeat) && BetsOpen(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        client->currentChip = kCrashChip;
        // The bet is laid chip by chip, so it must be a multiple of kCrashChip for the stake to
        // equal the bet told to staked.
        for (double placed = 0; placed < bet; placed += kCrashChip)
            client->ChipClick(kSeat, 1);
        // Told before the bet is finished: a kill in between leaves a round without a booking,
        // which xMatchSettlements allows, and not a booking without a round.
        staked(bet);
        client->FinishBet();
        // To the round's end: every decision a stand, every insurance
        // declined; then the next round's bets.
        bool played = false;
        return Run([&] {
            if (client->gameState == QJDECIDE && client->hitStandShown && !client->animating)
                client->OnControl(kQjWindowActions, kQjButtonStand);
            if (client->insuranceShown && !client->insuranceAnswered[kSeat])
                client->OnControl(kQjWindowInsurance + kSeat, kQjButtonInsuranceNo);
            xCrashPlayOn(*client);
            // Stays set once the table has left the betting state; without it the open bets of
            // before the deal could pass for the next round's.
            played |= client->clientState != kClientStateCheckBets;
            return played && BetsOpen();
        });
    }

private:
    static constexpr long kSeat = 2;
    bool BetsOpen() const
    {
        return client->clientState == kClientStateCheckBets && !client->animating && !client->maxRoundBox
            && client->IsAllowedToBet();
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    static const TCrashGame game { [] { return std::make_unique<CBlackJackCrash>(); },
        [] { return static_cast<int32_t>(kQjCodeBet); }, { 1 }, xCrashTableBets() };
    return game;
}
