/*
 * Allocates, clears and fills one seat's record. Init has to succeed before Reset has slots to
 * zero. Both number setters share one helper that checks the given set before it writes, so a set
 * refused for its size or a repeat leaves the old one as it was.
 */
#include "CKenoPlayer.h"

#include "GameTables.h"
#include "corekit/xErrorf.h"

long CKenoPlayer::Init(long index)
{
    seat = index;
    if (!numbers.Alloc(kQkMaxPicks))
        return xErrorf("CKenoPlayer::Init: Initialization of client player numbers failed.");
    if (!correctNumbers.Alloc(kQkMaxPicks))
        return xErrorf("CKenoPlayer::Init: Initialization of client player correct numbers failed.");
    return 1;
}

long CKenoPlayer::Exit()
{
    if (!numbers.Free())
        return xErrorf("CKenoPlayer::Exit: Unable to exit keno numbers.");
    if (!correctNumbers.Free())
        return xErrorf("CKenoPlayer::Exit: Unable to exit correct keno numbers.");
    // The slots are freed by now, so Clear on the numbers returns 0, which Reset ignores. The seat
    // index is kept.
    Reset();
    return 1;
}

void CKenoPlayer::Reset()
{
    numbers.Clear();
    hits.Clear();
    presentationReady = 1;
    bet = 0;
    totalBet = 0;
    totalWon = 0;
    won = 0;
    valueIndex = 0;
    playTimes = 0;
}

namespace {

long SetChecked(CKenoNumbers& into, const CKenoNumbers& from, const char* tooMany, const char* notUnique)
{
    if (from.GetCount() > kQkMaxPicks)
        return xErrorf("%s", tooMany);
    if (!from.IsUnique())
        return xErrorf("%s", notUnique);
    // After Exit the capacity is 0, and a set given then gets its ten slots anew.
    if (into.GetCapacity() < kQkMaxPicks && !into.Alloc(kQkMaxPicks))
        return xErrorf("%s", tooMany);
    return into.CopyFrom(from);
}

} // namespace

long CKenoPlayer::SetNumbers(const CKenoNumbers& given)
{
    return SetChecked(numbers, given, "CKenoClient::SetNumbers: Too many numbers.",
        "CKenoClient::SetNumbers: Not unique numbers.");
}

long CKenoPlayer::SetCorrectNumbers(const CKenoNumbers& given)
{
    return SetChecked(correctNumbers, given, "CKenoClient::SetCorrectNumbers: Too many numbers.",
        "CKenoClient::SetCorrectNumbers: Not unique numbers.");
}

long CKenoPlayer::ClearCorrectNumbers()
{
    // An empty set passes both checks, and CopyFrom then zeroes every slot.
    return SetCorrectNumbers(CKenoNumbers());
}
