/*
 * Puts the count between the script's two texts; only exactly 1 can take the singular ending.
 */
#include "common/table/client/xIdleText.h"

std::string xIdleRoundsText(const char* before, long rounds, const char* after, const char* afterOne)
{
    const char* tail = rounds == 1 && afterOne && *afterOne ? afterOne : after;
    return std::string(before ? before : "") + std::to_string(rounds) + (tail ? tail : "");
}
