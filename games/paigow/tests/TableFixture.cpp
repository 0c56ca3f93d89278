/*
 * Builds the pai gow server table that the tests run on and plays the client's part against it.
 * Start gives the table its limits, deck and time-out count before StartTable runs. The request
 * helpers then each send one named message for a seat through Request, whose callback writes the
 * items, and RunToState drives the table on to the state a test wants. Course reads the result
 * back from the table node's lines, filtered by xQvKeep.
 */
#include "TableFixture.h"

#include "PaigowCards.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "xPaigowHand.h"

const long kQvTestBetLimits[kQvBetLimits] = { 5, 200, 10, 500, 25, 1000 };
const long kQvTestTimeLimits[kQvTimeLimits] = { 30, 60 };

void CQvTableTest::Start(const std::string& cards, const std::function<void(CPaigowServerTable&)>& adjust)
{
    server.SetBetLimits(kQvTestBetLimits);
    server.SetTimeLimits(kQvTestTimeLimits);
    server.SetDeck(new CCheatDeck(xQvCards(cards)));
    // As the plug-in sets it: a seat may let rounds pass without a bet.
    server.SetMaxTimeOuts(kQvMaxTimeOuts);
    // This comes last so that adjust meets a table already set up and its changes win over the
    // values above.
    StartTable(adjust);
}

bool CQvTableTest::Bet(long seat, double amount, long final)
{
    return Request("qvPlayerBet", seat, [&](CCommNode& node) {
        return node.NewItem("Bet", KDOUBLE, amount, KEND) && node.NewItem("finalFlag", KLONG, final, KEND);
    });
}

bool CQvTableTest::BankerWish(long seat, long answer)
{
    return Request("qvPlayerBankerWish", seat,
        [&](CCommNode& node) { return node.NewItem("qvPlayerBankerWish", KLONG, answer, KEND) != 0; });
}

bool CQvTableTest::NonBankerOk(long seat)
{
    return Request("qvPlayerNonBankerOK", seat, [](CCommNode&) { return true; });
}

bool CQvTableTest::SetHand(long seat, const std::string& cards)
{
    const std::vector<long> hand = xQvCards(cards);
    return Request("qvCards", seat, [&](CCommNode& node) {
        if (hand.empty())
            return node.NewItem("qvHouseWay", KLONG, 1L, KEND) != 0;
        // The count is checked before WriteHandCards, which gets a bare pointer and no length; a
        // text of six cards makes the callback return false.
        return node.NewItem("qvHouseWay", KLONG, 0L, KEND) && hand.size() == kQvHandCards
            && WriteHandCards(&node, hand.data());
    });
}

void CQvTableTest::RunToState(long state)
{
    RunUntil([this, state] { return server.roundState == kRoundGame && server.gameState == state && !server.sleeping; });
}

std::vector<std::string> CQvTableTest::Course()
{
    return xQvKeep(Table(), { "ChangeGameState", "qvBanker", "PlayerTimeOut", "qvFinished", "qvOutcome" });
}

std::vector<std::string> xQvKeep(const std::vector<std::string>& lines, const std::vector<std::string>& words)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        for (const std::string& word : words)
            if (line.find(word) != std::string::npos) {
                kept.push_back(line);
                // A line that holds two of the words is kept once, and the kept lines stay in
                // their order.
                break;
            }
    return kept;
}
