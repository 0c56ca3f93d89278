/*
 * Reads the items of three keno client requests from a section the caller has entered, and checks
 * their ranges. Each reader returns 1, or 0 with an error naming the sender's id. The sound is
 * stored before the last range checks, so it may be set even when the request is refused; callers
 * should go by the return value.
 */
#include "xKenoRequests.h"

#include "CKenoNumbers.h"
#include "GameTables.h"
#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

namespace {

long ReadSound(CKCBL& section, unsigned long id, long* sound)
{
    if (!section.GetItem("QkSound", KLONG, sound, KEND))
        return xErrorf("CKenoServer::ProcessIncommingData: Unable to get VIVU item. (data = QKSOUND; lPlayerId = %lu).",
            id);
    return 1;
}

} // namespace

long xQkReadPicks(CKCBL& section, unsigned long id, CKenoNumbers* picks, long* sound)
{
    unsigned long count = 0;
    if (!section.GetItem("QkPlayerNumbersCount", KULONG, &count, KEND))
        return xErrorf("CKenoServer::ProcessIncommingData: Unable to get VIVU item. (data = QKPLAYERNUMBERSCOUNT; "
                       "lPlayerId = %lu).",
            id);
    // The count is checked before anything is made of it.
    if (count > kQkMaxPicks)
        return xErrorf("CKenoServer::ProcessIncommingData: Failed to set keno numbers. (lPlayerId = %lu).", id);
    // Room is made for 10 whatever the count, and a count of 0 needs no QkNumbers item. The
    // numbers are read straight into picks, so after a refusal picks may hold numbers that failed
    // the checks below.
    uint32_t* items = picks->Alloc(kQkMaxPicks) ? picks->SetCount(count) : nullptr;
    if (!items || (count && !section.GetItem("QkNumbers", KULONGARRAY, static_cast<long>(count), items, KEND)))
        return xErrorf(
            "CKenoServer::ProcessIncommingData: Unable to get VIVU item. (data = QKNUMBERS; lPlayerId = %lu).", id);
    if (!ReadSound(section, id, sound))
        return 0;
    // Only numbers of the board are picks: one outside it could never hit.
    for (unsigned long index = 0; index < count; ++index)
        if (items[index] < 1 || items[index] > kQkNumbers)
            return xErrorf("CKenoServer::ProcessIncommingData: Failed to set keno numbers. (lPlayerId = %lu).", id);
    // A number picked twice would count twice for a single drawn number, so the whole list is
    // refused.
    if (!picks->IsUnique())
        return xErrorf("CKenoServer::ProcessIncommingData: Failed to set keno numbers. (lPlayerId = %lu).", id);
    return 1;
}

long xQkReadValueIndex(CKCBL& section, unsigned long id, long* index, long* sound)
{
    // Read unsigned, so the upper bound below is the only range test needed. The caller's index is
    // written only after it passes.
    unsigned long read = 0;
    if (!section.GetItem("QkValueIndex", KULONG, &read, KEND))
        return xErrorf(
            "CKenoServer::ProcessIncommingData: Unable to get VIVU item. (data = QKVALUEINDEX; lPlayerId = %lu).", id);
    if (!ReadSound(section, id, sound))
        return 0;
    if (read >= static_cast<unsigned long>(kQkValues))
        return xErrorf("CKenoServer::ProcessIncommingData: Value index out of range. (lPlayerId = %lu).", id);
    *index = static_cast<long>(read);
    return 1;
}

long xQkReadPlayIndex(CKCBL& section, unsigned long id, long* index, long* sound)
{
    // Read signed, unlike the value index, so both ends of the range are tested; the refused
    // number appears in the error text.
    long read = 0;
    if (!section.GetItem("QkPlayIndex", KLONG, &read, KEND))
        return xErrorf(
            "CKenoServer::ProcessIncommingData: Unable to get VIVU item. (data = QKPLAYINDEX; lPlayerId = %lu).", id);
    if (!ReadSound(section, id, sound))
        return 0;
    if (read < 0 || read >= kQkPlayLengths)
        return xErrorf("CKenoServer::ProcessIncommingData: Play index out of range. (lPlayIndex = %ld, lPlayerId = %lu).",
            read, id);
    *index = read;
    return 1;
}
