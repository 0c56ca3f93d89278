#pragma once
// The blackjack server table of the tests: set up headless with a fixed
// deal, the file database with the local player, and the scripted client
// ends of that player; helpers that play the client's part.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CBlackJackServerTable.h"
#include "common/testing/ServerTableHarness.h"

constexpr long kQjTestTableId = 1007;

// Card ids from their values: "A", "2" ... "9", "T", "J", "Q", "K"; other
// characters are skipped. A value met again in the text takes the next suit,
// so that a fixed deck deals it again (it deals each id once a cycle).
std::vector<long> xQjCards(const std::string& text);

class CQjTableTest : public CServerTableHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the table up (after `adjust`, when given) dealing `cards` in
    // order, again and again, and opens the client ends.
    void Start(const std::string& cards, const std::function<void(CBlackJackServerTable&)>& adjust = {});
    // The local player asks for the clock and takes the seats.
    void Seat(std::initializer_list<long> seats);
    // Seats, bets (final) on each, and runs to the first decision or the end
    // of the round's start: until the deal's pause is over.
    void SeatBetAndDeal(std::initializer_list<long> seats, double bet);

    bool Bet(long seat, double amount, long final);
    bool Action(long seat, long action);
    // Sends the action, lets the table take it and runs to the next decision
    // (or the next round).
    void Play(long seat, long action);
    bool Insure(long seat, long answer);

    // Passes, the clock moving 100 ms after each, until `until` holds.
    void RunUntil(const std::function<bool()>& until, int limit = 5000);
    // Until the table waits for the current seat's action (table state 3,
    // no pause running, a hand that may still play) or the round is over
    // (back at the bets).
    void RunToDecision();
    void RunToNextRound();

    // What the table node brought since the last call, "{L}" for the local
    // player's id and "ServerTime *" for the server's clock.
    std::vector<std::string> Table();
    std::vector<std::string> Player();
    std::vector<std::string> CashLog();

    static constexpr double kCash = 1000;

    unsigned long local = 0;
    CBlackJackServerTable server;
    CScriptedDB* db = nullptr; // owned by the server table
    CScriptedTableClient client { kQjTableType, kQjTestTableId };
    bool started = false;

private:
    std::vector<std::string> TakeLines(const char* label);
};
