#pragma once
// The blackjack server table of the tests: the shared game table fixture
// with a fixed deal, and helpers that play the client's part.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CBlackJackServerTable.h"
#include "common/testing/TGameTableHarness.h"

constexpr long kQjTestTableId = 1007;

// Card ids from their values: "A", "2" ... "9", "T", "J", "Q", "K"; other
// characters are skipped. A value met again in the text takes the next suit,
// so that a fixed deck deals it again (it deals each id once a cycle).
std::vector<long> xQjCards(const std::string& text);

class CQjTableTest : public TGameTableHarness<CBlackJackServerTable> {
protected:
    CQjTableTest() : TGameTableHarness(kQjTableType, kQjTestTableId) {}

    // Sets the table up (after `adjust`, when given) dealing `cards` in
    // order, again and again, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CBlackJackServerTable&)>& adjust = {});
    // Seats, bets (final) on each, and runs to the first decision or the end
    // of the round's start: until the deal's pause is over.
    void SeatBetAndDeal(std::initializer_list<long> seats, double bet);

    bool Bet(long seat, double amount, long final);
    bool Action(long seat, long action) { return SendAction("QjPlayerAction", seat, action); }
    // Sends the action, lets the table take it and runs to the next decision
    // (or the next round).
    void Play(long seat, long action);
    bool Insure(long seat, long answer);

    // Until the table waits for the current seat's action (table state 3,
    // no pause running, a hand that may still play) or the round is over
    // (back at the bets).
    void RunToDecision();
};
