// The poker reel machine's player of the crash campaign: the first machine,
// credits inserted when they run low, one coin bet, the first spin and the
// second (no reel held), so that a round's stake is one coin.
#include <memory>

#include "CMLSlotClient.h"
#include "CMLSlotDisplay.h"
#include "CMLSlotScreen.h"
#include "CMLSlotServer.h"
#include "CrashMachine.h"

namespace {

// Used both to open the table and to work out its bet code, so the two can't drift apart.
constexpr long kTableId = 7407;

// Round walks the machine through spinState 0, 1 and back to 0, waiting for the right button to
// light before each press. It reads credits straight from the server object but judges the display
// by the client, since the counters and the paytable must settle too.
class CLumenSlotCrash : public TCrashTable<CMLSlotServer, CMLSlotClient> {
public:
    CLumenSlotCrash()
        : TCrashTable(kTableId)
    {
    }

    bool Open(unsigned long player, const char* name) override
    {
        return OpenTables(player, name,
                   [](CMLSlotServer& table) {
                       table.SetResFileName(kQ7LimitsScript);
                       table.SetBetLimits(kTestCoinValues);
                       table.SetCoinIndex(0);
                   })
            && client->HasWindow() && Run([&] { return client->playerIdsReceived && !client->tableHidden; })
            && client->SetWantToAllocSlot(kSeat + 1)
            && Run([&] { return client->GetOwnSeat() == kSeat && Own().cash > 0; });
    }

    // The bet passed in is ignored: the stake is always the first test coin value.
    bool Round(double, const std::function<void(double)>& staked) override
    {
        // Credits are bought only when none is left. The wait is for the server's count to rise,
        // not for the client's display.
        if (server.credits[kSeat] < 1) {
            const long before = server.credits[kSeat];
            if (!client->Press(kQ7CtlInsert) || !Run([&] { return server.credits[kSeat] > before; }))
                return false;
        }
        if (!Run([&] { return Idle(); }))
            return false;
        // Reported after the machine is idle and before the coin is bet, so a failed insert leaves
        // no stake in the journal.
        staked(kTestCoinValues[0]);
        if (!client->Press(kQ7CtlBetOne) || !Run([&] { return client->IsButtonEnabled(kQ7CtlSpin) == 1; }))
            return false;
        client->Press(kQ7CtlSpin);
        if (!Run([&] {
                xCrashPlayOn(*client);
                // State 1 with the reels at rest and the button lit means the first spin is over
                // and the second is due.
                return Own().spinState == 1 && !Own().IsSpinning() && client->IsButtonEnabled(kQ7CtlSpin);
            }))
            return false;
        client->Press(kQ7CtlSpin);
        // No latch is needed here: spinState was 1 before the press, so Idle can't hold until the
        // second spin has brought it back to 0.
        return Run([&] {
            xCrashPlayOn(*client);
            return Idle();
        });
    }

private:
    static constexpr long kSeat = 1;

    CMLSlotClientPlayer& Own() { return *client->Player(kSeat); }
    bool Idle()
    {
        // The counter may be null, and Idle is then false. A counter still flashing or counting
        // also holds the next round back.
        MLSLOTCOUNTER* credits = client->Screen()->Large().Counter(CMLSlotDisplay::kCredits);
        return Own().spinState == 0 && !Own().IsSpinning() && !client->Paytable(kSeat)->IsShown() && credits
            && !credits->IsFlashing() && !credits->IsCounting() && client->IsButtonEnabled(kQ7CtlBetOne)
            && !client->maxRoundBox;
    }
};

} // namespace

const TCrashGame& xCrashGame()
{
    // Play needs a list to pick from, so there is a single dummy bet of 0, which Round never
    // reads.
    static const TCrashGame game { [] { return std::make_unique<CLumenSlotCrash>(); },
        [] { return xCrashMachineBetCode<CMLSlotServer>(kTableId); }, { 1 }, { 0 }, true };
    return game;
}
