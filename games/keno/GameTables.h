#pragma once
// Keno's constants: the table, its seats and messages, the stakes, play
// lengths and pay table of its limits, the booking codes and the sounds.

constexpr const char* kQkTableType = "MQK";
constexpr long kQkSeats = 5;

// The board: 80 numbers, 20 drawn a round; a player picks 2 to 10.
constexpr unsigned long kQkNumbers = 80;
constexpr unsigned long kQkDrawn = 20;
constexpr unsigned long kQkMinPicks = 2;
constexpr unsigned long kQkMaxPicks = 10;

// Three stake values, three play lengths, three round speeds; the pay
// table holds one amount for each (value, picks 1 to 10, hits 1 to 10).
constexpr long kQkValues = 3;
constexpr long kQkPlayLengths = 3;
constexpr long kQkSpeeds = 3;
constexpr long kQkPayTableSize = kQkValues * 100;

// How long a player is given to read a drawn board before the next draw
// sweeps it away, at the quickest tables too (ms); a draw is shown in 32
// paced steps (a sweep of at most 11, a pause, 20 numbers), each on the
// first frame of 20 ms after its time.
constexpr unsigned long kQkReadResultMs = 3000;
constexpr unsigned long kQkPresentationSteps = 32;
constexpr unsigned long kQkFrameMs = 20;

// Round numbers run 0 to 999 and begin again.
constexpr unsigned long kQkRoundNumbers = 1000;

// Cash-log codes of a play's stake, of a round's win and of the refund of
// the rounds a leaving player had paid for and not played.
constexpr long kQkCodeBet = 190;
constexpr long kQkCodeWin = 191;
constexpr long kQkCodeRefund = 192;

// Sounds carried with a seat record.
constexpr long kQkSoundNone = -1;
constexpr long kQkSoundPicks = 1;
constexpr long kQkSoundValue = 2;
constexpr long kQkSoundPlay = 3;
constexpr long kQkSoundHits = 5;
constexpr long kQkSoundWon = 6;

// Server table states.
constexpr long kQkStateArm = 1;
constexpr long kQkStateRequests = 2;
constexpr long kQkStateDeal = 3;

// Table options: access (114) and round speed (118).
constexpr long kQkOptionAccess = 114;
constexpr long kQkOptionSpeed = 118;

// The largest pay table amount the clients' text carries (17 bits of
// halves).
constexpr double kQkMaxPayAmount = 65535.5;

// The table's own stakes and pay table (xrs/qk_limits.xrs holds the same):
// a round pays its stake times the multiple of its picks and hits, for each
// stake value alike. Every pick count returns between 90 % and 95 %.
constexpr double kQkDefaultValues[kQkValues] = { 0.5, 1, 2 };
constexpr unsigned long kQkDefaultPlayTimes[kQkPlayLengths] = { 1, 5, 10 };
constexpr unsigned long kQkDefaultRoundSpeeds[kQkSpeeds] = { 30, 20, 10 };
constexpr unsigned long kQkDefaultValueIndex = 1;
// By picks (0 to 10), then hits (0 to 10).
constexpr long kQkPayMultiples[kQkMaxPicks + 1][kQkMaxPicks + 1] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 0 picks
    { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // 1 pick
    { 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0 }, // 2 picks
    { 0, 0, 2, 46, 0, 0, 0, 0, 0, 0, 0 }, // 3 picks
    { 0, 0, 1, 5, 160, 0, 0, 0, 0, 0, 0 }, // 4 picks
    { 0, 0, 0, 2, 20, 800, 0, 0, 0, 0, 0 }, // 5 picks
    { 0, 0, 0, 1, 7, 120, 1800, 0, 0, 0, 0 }, // 6 picks
    { 0, 0, 0, 1, 3, 20, 380, 6000, 0, 0, 0 }, // 7 picks
    { 0, 0, 0, 0, 0, 12, 120, 1900, 25000, 0, 0 }, // 8 picks
    { 0, 0, 0, 0, 1, 5, 45, 400, 4000, 25000, 0 }, // 9 picks
    { 0, 0, 0, 0, 0, 2, 26, 170, 1400, 8000, 25000 }, // 10 picks
};

// The limits script of play for fun.
constexpr const char* kQkLimitsScript = "xrs/qk_limits.xrs";
// The options window of a table the player opens.
constexpr const char* kQkOptionsScript = "xrs/qk_options.xrs";
constexpr long kQkDefaultOptionsTimeOut = 30000; // ms
constexpr long kQkMaxTimeOuts = 3;

// The pay table's entry for value index v, p picks and h hits (p, h 1 to 10).
constexpr long xQkPayIndex(long v, long p, long h)
{
    return h + p * 10 + v * 100 - 11;
}
