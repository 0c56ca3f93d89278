#pragma once
// The pirate slot's return worked out exactly from its odds (nothing of the
// game's code): the chance of each win id from the widths of the draw
// ranges, the bonus chain as a Markov chain over the reels' three flags, the
// chance of each bonus id from its ranges, and from them the return per coin
// bet for one to four coins at a coin value, for the tests and the benchmark
// to hold the machine against.

struct TZw2Exact {
    double bonusRate = 0; // bonuses per spin
    double returnPerCoin = 0;
};

// The chance of a win id 100 to 123 (0 for the unused ids).
double xZw2ExactChance(long winId);
// coins 1 to 4, the coin value pricing the mega jackpot of three J at four
// coins (5000 or 4000 coins' worth, whichever is more).
TZw2Exact xZw2ExactReturn(long coins, double coinValue);
// The coins that return is worked out from: of a win id 100 to 123 and of a
// bonus id 1 to 4, for 1 to 4 coins bet (0 for the rest; three J at four
// coins pay the mega jackpot, not coins).
long xZw2ExactPay(long winId, long coins);
long xZw2ExactBonusCoins(long bonusId, long coins);
