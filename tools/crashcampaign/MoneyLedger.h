#pragma once
// The check of a crash campaign on the real-money road: the rounds a
// scripted player staked, as his journal tells them, against the bookings of
// the casino's cash log, one round to one stretch of the log. A player plays
// one round after another, and a round's bet goes out only once the round
// before it is over (settled at its table, stored for a restore, or gone
// with its table), so the bookings of round i all lie between the log's size
// when round i was staked and its size when round i + 1 was. Nothing is
// matched by its amount alone: a round booked twice, a finished round never
// booked, a win that is no pay of the game and a stake neither played out
// nor given back each fail by the round they belong to.
//
// The journal, a line each, written by the player as he goes:
//   S <stake in cents> <cash log size in bytes>   a round staked: the line is
//                                                 written before the bet goes
//   D                                             the last round's second step
//                                                 asked (a draw, a second spin);
//                                                 an offer after it undoes it
//   R                                             the last round's result seen
//   O <table id> <stake in cents>                 a stored round offered at login
//   F                                             the restored round's result seen
//   X                                             the restore refused
//   L                                             a new client logged in
// A last line that a kill cut short is no line.

#include <cstdint>
#include <string>
#include <vector>

#include "CashLog.h"

// One round as the journal tells it.
struct TMoneyRound {
    int64_t stakeCents = 0;
    // The cash log's size in bytes when it was staked.
    uint64_t logOffset = 0;
    // The player saw its result, at its table or restored.
    bool finished = false;
    // It was offered for a restore (how often), and the restore was refused.
    int offered = 0;
    bool refused = false;
    // The player asked for its second step (a play of two steps).
    bool secondStep = false;
};

// The journal read into rounds; false with the reason when a whole line is
// not one of the forms, or tells of a round where none was staked.
bool xReadMoneyJournal(const std::string& text, std::vector<TMoneyRound>& rounds, std::string& reason);

// How a game books a round: its stake (the scripted player's), the wins it
// may pay for it, and whether the stake is booked at the play and a win
// credited apart (a deal before its draw, a keno ticket) or both in one
// settlement.
struct TMoneyGame {
    int64_t stakeCents = 0;
    std::vector<int64_t> winCents;
    bool stakeFirst = false;
    // Its play ends only at the player's second step (a deal's draw, a
    // second spin), which the table never takes by itself; else the table
    // plays it out alone (a keno ticket's draws).
    bool playerEndsPlay = false;
};

// What a check found, in figures.
struct TMoneyFigures {
    long rounds = 0;
    long finished = 0;
    // Rounds with their stake booked (a settlement, or a stake taken).
    long booked = 0;
    long offered = 0;
    // Stakes given back (a credit equal to the stake of a round whose
    // result was never seen, or whose restore was refused).
    long refunded = 0;
    // Interrupted rounds of a stake-first game whose stake stayed booked
    // with no win and no refund while the player never saw their outcome,
    // though the table may have played them out to a loss (it drew alone,
    // or the player had asked the second step, or a restore had): told
    // apart, with their cents, because the log alone cannot tell such a loss
    // from a forfeit. A play the table could not end by itself that kept
    // its stake is a fault.
    long unseen = 0;
    int64_t unseenCents = 0;
    // Cents booked more than once, and stakes kept that should have gone
    // back.
    int64_t doubledCents = 0;
    int64_t lostCents = 0;
};

// Every fault found, one a line, each naming its round (from 0); empty when
// every round is booked exactly as it may be.
std::vector<std::string> xCheckMoneyRounds(const std::vector<TCashRecord>& records,
    const std::vector<uint64_t>& recordOffsets, int32_t userId, const TMoneyGame& game,
    const std::vector<TMoneyRound>& rounds, TMoneyFigures& figures);

// The byte offset in the cash log of each record xReadCashLog read.
std::vector<uint64_t> xCashLogOffsets(const std::vector<TCashRecord>& records);
