#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The return of a simulated game: the sum and the sum of squares of the
// return of each round (coins won per coin bet), with their mean and the
// mean's standard error. The machine games' simulations keep one, and
// craps one a bet (the net result per stake of each decision).

#include <cmath>

struct TReturnSums {
    long rounds = 0;
    double sum = 0;
    double squares = 0;

    void Add(double value)
    {
        ++rounds;
        sum += value;
        squares += value * value;
    }
    double Mean() const { return rounds ? sum / static_cast<double>(rounds) : 0.0; }
    double StandardError() const
    {
        if (rounds < 2)
            return 0;
        const double n = static_cast<double>(rounds);
        const double mean = sum / n;
        const double variance = (squares - n * mean * mean) / (n - 1);
        return std::sqrt(variance > 0 ? variance / n : 0.0);
    }
};

COMMON_PUBLIC_END
