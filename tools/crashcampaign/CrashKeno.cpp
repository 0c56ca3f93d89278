// The keno player of the crash campaign: the same five numbers all along and
// one round a play at one of the table's three values, so that a play's
// stake is its value. The stake is taken when the play is bought, the win
// paid when the round is drawn.
#include <algorithm>
#include <memory>

#include "CKenoClient.h"
#include "CKenoServer.h"
#include "CrashPlayers.h"
#include "CrashTable.h"
#include "common/table/CPlayerConnection.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

namespace {

// Open sets up the table, the seat and the five numbers, and each Round then only picks a value
// and buys one play. Both end on Idle, so a round starts with the previous one fully shown and
// cleared away.
class CKenoCrash : public TCrashTable<CKenoServer, CKenoClient> {
public:
    CKenoCrash()
        : TCrashTable(7630)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        if (!OpenTables(player, name, [](CKenoServer& table) {
                TQkLimits limits;
                // Every speed gets the last of the default round speeds, so the pace is the same
                // whichever speed index is in use.
                for (unsigned long& speed : limits.roundSpeeds)
                    speed = kQkDefaultRoundSpeeds[kQkSpeeds - 1];
                std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
                limits.valueDefaultIndex = kQkDefaultValueIndex;
                std::copy(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths, limits.playTimes);
                xQkDefaultPayTable(limits.payTable);
                xQkApplyLimits(table, limits);
            }))
            return false;
        if (!Run([&] { return client->playerIdsReceived && client->replayEnded; })
            || !client->SetWantToAllocSlot(kSeat + 1)
            || !Run([&] { return client->OwnSeat() == kSeat && client->specReceived; }))
            return false;
        for (long number : { 4, 18, 27, 51, 66 })
            if (!client->ToggleNumber(number))
                return false;
        // The numbers are toggled on the client, so the wait looks at the server's seat: the first
        // play must not be bought before all five have arrived there.
        return Run([&] { return server.seats[kSeat].numbers.GetCount() == 5 && Idle(); });
    }

    bool Round(double bet, const std::function<void(double)>& staked) override
    {
        // The bet must equal one of the default values exactly. A value that isn't found gives
        // kQkValues as index, and the round fails before any stake is reported.
        const long index
            = static_cast<long>(std::find(kQkDefaultValues, kQkDefaultValues + kQkValues, bet) - kQkDefaultValues);
        if (index >= kQkValues || !client->SetValueIndex(index))
            return false;
        // Reported before SetPlayIndex buys the play, so that the journal holds the stake before
        // the table can take it.
        staked(bet);
        if (!client->SetPlayIndex(0))
            return false;
        // Idle still holds just after the purchase. The latch makes the wait see the seat playing
        // first, or it could end before the draw.
        bool playing = false;
        return Run([&] {
            xCrashPlayOn(*client);
            playing |= client->records[kSeat].IsPlaying();
            return playing && Idle();
        });
    }

private:
    static constexpr long kSeat = 2;
    bool Idle() const
    {
        const CKenoPlayer& own = client->records[kSeat];
        return !own.IsPlaying() && client->ownShown && own.correctNumbers.GetCount() == 0
            && client->presentation.State() == CKenoPresentation::kIdle && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    // The bets are the table's own values, so the lookup in Round finds whichever one Play picks.
    static const TCrashGame game { [] { return std::make_unique<CKenoCrash>(); },
        [] { return static_cast<int32_t>(kQkCodeBet); }, { 1 },
        std::vector<double>(kQkDefaultValues, kQkDefaultValues + kQkValues), true };
    return game;
}
