#pragma once
// What a crash campaign reads back after its kills: the file database's cash
// log (offline.log) as records, and the checks that no money was lost or
// booked twice: the balance against the start plus every booking, and each
// settlement against the round the player staked it in.

#include <cstdint>
#include <string>
#include <vector>

// One record of the cash log: an increase (0), a decrease (1) or a
// settlement (2, the stake taken and the win paid in one booking). Amounts
// in cents.
struct TCashRecord {
    uint8_t kind = 0;
    uint32_t time = 0;
    int32_t userId = 0;
    int64_t amountCents = 0;
    int32_t code = 0;
    int64_t winCents = 0;
    int32_t winCode = 0;
};

// The log's bytes as records; false with the reason when a record is cut
// short or of no known kind (a damaged log), the records before it kept.
bool xReadCashLog(const std::vector<uint8_t>& bytes, std::vector<TCashRecord>& records, std::string& reason);

// The balance change the records make for the user, in cents.
int64_t xCashLogChange(const std::vector<TCashRecord>& records, int32_t userId);

// One round as the player staked it: the bet he placed, in cents; the stake
// booked for it (0 when none was); whether the player saw it to its end.
struct TStakedRound {
    int64_t betCents;
    int64_t bookedCents = 0;
    bool finished = false;
};

// Every stake booking of the user (a settlement or a decrease under the
// game's bet code: a game books the stake with its win, or takes it first
// and pays the win apart) must take the stake of one round the player
// placed, in the order he placed them: its
// stake is that round's bet times one of `multiples` (a blackjack hand
// stands at its bet, a caribbean call adds twice the ante). A round may end
// without a settlement (the kill took it before the booking), never with
// two. Empty when every booking belongs to a round settled once; else the
// first that does not, described. Each round's booked stake is noted.
std::string xMatchSettlements(const std::vector<TCashRecord>& records, int32_t userId, int32_t betCode,
    std::vector<TStakedRound>& rounds, const std::vector<int64_t>& multiples);

// The rounds the player saw to their end ("<round index from 0>" a line)
// marked finished; a last line cut short is none. False with the reason when
// a whole line is no round of them.
bool xReadFinishedRounds(const std::string& text, std::vector<TStakedRound>& rounds, std::string& reason);

// The stakes booked for rounds the player never saw to their end, in cents:
// in a game that takes the stake before the outcome (a deal before its draw,
// a ticket before its draw), the stakes a kill forfeited.
int64_t xUnfinishedStakeCents(const std::vector<TStakedRound>& rounds);

// The journal of the rounds the player staked ("<bet in cents>" a line) as
// rounds; a last line cut short by a kill is no round. False with the
// reason when a whole line is no amount.
bool xReadStakedRounds(const std::string& text, std::vector<TStakedRound>& rounds, std::string& reason);
