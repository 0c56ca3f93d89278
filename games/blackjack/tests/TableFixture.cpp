/*
 * Deals known cards to a blackjack table and plays the client's part against it. Card text becomes
 * ids for a cheat deck, requests are sent as a seat would send them, and the table then runs until
 * a named point of the round. Start has to come first, as it gives the table its limits and shoe.
 */
#include "TableFixture.h"


#include "common/table/CPlayerConnection.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"

std::vector<long> xQjCards(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    std::vector<long> ids;
    int seen[13] = {};
    for (char c : text) {
        const size_t value = kValues.find(c);
        if (value == std::string::npos)
            continue;
        // The id is suit times 13 plus value: in "88" the first eight is 7 and the second 20. A
        // fifth eight is 7 again.
        ids.push_back(static_cast<long>(seen[value]++ % 4 * 13 + value));
    }
    return ids;
}

void CQjTableTest::Start(const std::string& cards, const std::function<void(CBlackJackServerTable&)>& adjust)
{
    static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
    static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
    server.SetBetLimits(kBetLimits);
    server.SetTimeLimits(kTimeLimits);
    server.SetShoe(new CCheatDeck(xQjCards(cards)));
    StartTable(adjust);
}

void CQjTableTest::SeatBetAndDeal(std::initializer_list<long> seats, double bet)
{
    Seat(seats);
    for (long seat : seats)
        ASSERT_TRUE(Bet(seat, bet, 1));
    RunUntil([this] { return server.roundState == kRoundGame && server.gameState != kQjStateDeal && !server.sleeping; });
}

bool CQjTableTest::Bet(long seat, double amount, long final)
{
    return Request("QjPlayerBet", seat, [&](CCommNode& node) {
        return node.NewItem("Bet", KDOUBLE, amount, KEND) && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

void CQjTableTest::Play(long seat, long action)
{
    ASSERT_TRUE(Action(seat, action));
    // The table must take the action first; otherwise the decision just answered would still look
    // open and RunToDecision would stop at once.
    ASSERT_TRUE(xRunPasses(server, 1));
    RunToDecision();
}

bool CQjTableTest::Insure(long seat, long answer)
{
    return Request(
        "QjInsurance", seat, [&](CCommNode& node) { return node.NewItem("Insurance", KLONG, answer, KEND) != 0; });
}

void CQjTableTest::RunToDecision()
{
    RunUntil([this] {
        // IsInRound comes before the seat is used as an index, since the current seat may be none.
        // A hand whose low count is over 21 has no decision left.
        const bool deciding = server.roundState == kRoundGame && server.gameState == kQjStateAction
            && !server.sleeping && server.IsInRound(server.currentSeat)
            && server.players[server.currentSeat]->Current().Low() <= kQjBlackjack;
        return deciding || server.roundState == kRoundBets;
    });
}

