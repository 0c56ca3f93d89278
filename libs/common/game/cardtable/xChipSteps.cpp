/*
 * Picks the chip a click removes from a bet: 75.5 counts as 75 and gives 25, 7 gives 1.
 */
#include "xChipSteps.h"

#include <cmath>
#include <initializer_list>

long xChipToRemove(double bet)
{
    // Written as a negated comparison so that a NaN bet also gives 0.
    if (!(bet >= 1.0))
        return 0;
    const double whole = std::trunc(bet);
    for (long chip : { 500L, 100L, 25L, 5L })
        if (whole >= static_cast<double>(chip) && std::fmod(whole, static_cast<double>(chip)) == 0.0)
            return chip;
    return 1;
}
