/*
 * Brings a caribbean stud table to a known point for the tests. Start gives it limits, a local
 * jackpot and a fixed deck, and the other helpers send the player's requests and run passes until
 * decisions are open.
 */
#include "TableFixture.h"

#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"

const long kVqTestBetLimits[kVqBetLimits] = { 5, 100, 10, 200 };
const long kVqTestTimeLimits[kVqTimeLimits] = { 20, 40 };

std::vector<long> xVqCards(const std::string& text)
{
    return xCardIds(text);
}

void CVqTableTest::Start(const std::string& cards, const std::function<void(CCaribbeanPokerServerTable&)>& adjust)
{
    server.SetBetLimits(kVqTestBetLimits);
    server.SetTimeLimits(kVqTestTimeLimits);
    server.SetLocalJackpot(1);
    server.SetDeck(new CCheatDeck(xVqCards(cards)));
    // The adjusting function is handed on last, so a test can override what was set above.
    StartTable(adjust);
}

void CVqTableTest::SeatBetAndDeal(std::initializer_list<long> seats, double ante, long bonus)
{
    Seat(seats);
    for (long seat : seats)
        ASSERT_TRUE(Bet(seat, ante, bonus, 1));
    RunToDecisions();
}

bool CVqTableTest::Bet(long seat, double ante, long bonus, long final)
{
    return Request("VqPlayerBet", seat, [&](CCommNode& node) {
        return node.NewItem("Ante", KDOUBLE, ante, KEND) && node.NewItem("Bonus", KLONG, bonus, KEND)
            && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

void CVqTableTest::RunToDecisions()
{
    RunUntil([this] {
        // The state alone is not enough, since the table can still be pausing in it.
        return server.roundState == kRoundGame && server.gameState == kVqStateDecisions && !server.sleeping;
    });
}
