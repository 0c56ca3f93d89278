/*
 * Drives a keno server table through a scripted client: it starts the table with fixed limits,
 * seats the local player, sends his requests and steps the server until a draw is dealt. Open has
 * to come first, as the other helpers use the table and client it sets up. A Send helper reports
 * only how the request went; Pass or RunToDraw then lets the server act on it. What the table sent
 * back is read as text lines through LinesWith and picked apart with xItemOf.
 */
#include "TableFixture.h"

#include "common/table/CPlayerConnection.h"
#include "xKenoLimits.h"
#include "xKenoPayTable.h"

void CKenoTableFixture::Open(long seat)
{
    StartTable([](CKenoServer& table) {
        TQkLimits limits;
        // All three speeds are one second, so the pace of the draws is the same whichever speed
        // index the table uses.
        const unsigned long speeds[kQkSpeeds] = { 1, 1, 1 };
        std::copy(speeds, speeds + kQkSpeeds, limits.roundSpeeds);
        std::copy(kQkDefaultValues, kQkDefaultValues + kQkValues, limits.values);
        limits.valueDefaultIndex = kQkDefaultValueIndex;
        std::copy(kQkDefaultPlayTimes, kQkDefaultPlayTimes + kQkPlayLengths, limits.playTimes);
        xQkDefaultPayTable(limits.payTable);
        xQkApplyLimits(table, limits);
    });
    ASSERT_TRUE(client.RequestTimeDiff(local));
    ASSERT_TRUE(xRunPasses(server, 1));
    TakeSeat(seat);
}

// A failed ASSERT ends only this helper, not the test that called it; a test that must stop there
// wraps the call in ASSERT_NO_FATAL_FAILURE.
void CKenoTableFixture::TakeSeat(long seat)
{
    ASSERT_TRUE(client.SlotRequest(kChunkAllocateSlot, local, seat));
    ASSERT_TRUE(xRunPasses(server, 1));
    ASSERT_EQ(server.playerConnection[seat]->playerId, local);
    RunUntil([this] { return server.roundState == kRoundGame; }, 50);
    // The result is thrown away on purpose: it drops the lines of the seating, so a test's first
    // LinesWith sees only what follows.
    Table();
}

void CKenoTableFixture::LeaveSeat(long seat)
{
    ASSERT_TRUE(client.SlotRequest(kChunkDeAllocateSlot, local, seat));
    ASSERT_TRUE(xRunPasses(server, 1));
    ASSERT_EQ(server.playerConnection[seat]->playerId, 0u);
}

bool CKenoTableFixture::SendPicks(long seat, std::initializer_list<uint32_t> picks)
{
    const std::vector<uint32_t> numbers(picks);
    return Request("QkPlayerNumbers", seat, [&](CCommNode& node) {
        const auto count = static_cast<unsigned long>(numbers.size());
        // An empty list sends a count of 0 and no array item.
        return node.NewItem("QkPlayerNumbersCount", KULONG, count, KEND)
            && (numbers.empty()
                || node.NewItem("QkNumbers", KULONGARRAY, static_cast<long>(count), numbers.data(), KEND))
            && node.NewItem("QkSound", KLONG, kQkSoundPicks, KEND);
    });
}

bool CKenoTableFixture::SendValue(long seat, unsigned long index)
{
    return Request("QkValueIndexChange", seat, [&](CCommNode& node) {
        return node.NewItem("QkValueIndex", KULONG, index, KEND) && node.NewItem("QkSound", KLONG, kQkSoundValue, KEND);
    });
}

bool CKenoTableFixture::SendPlay(long seat, long index)
{
    return Request("QkPlay", seat, [&](CCommNode& node) {
        return node.NewItem("QkPlayIndex", KLONG, index, KEND) && node.NewItem("QkSound", KLONG, kQkSoundPlay, KEND);
    });
}

bool CKenoTableFixture::SendReady(long seat)
{
    return Request("QkPresentationReady", seat, [](CCommNode&) { return true; });
}

bool CKenoTableFixture::SendPlayersTo(long seat, bool includeMe)
{
    return Request("QkPlayersTo", seat,
        [&](CCommNode& node) { return node.NewItem("QkIncludeMe", KBOOL, includeMe, KEND) != 0; });
}

bool CKenoTableFixture::SendShow(long seat, bool show)
{
    return Request(
        "QkHideShowPlayer", seat, [&](CCommNode& node) { return node.NewItem("QkShow", KBOOL, show, KEND) != 0; });
}

void CKenoTableFixture::Pass(int passes)
{
    ASSERT_TRUE(xRunPasses(server, passes));
}

void CKenoTableFixture::RunToDraw()
{
    const unsigned long round = server.roundNumber;
    // The test is for a changed number, not a higher one, so a round count that starts over also
    // ends the run.
    RunUntil([this, round] { return server.roundNumber != round; }, 100);
}

// Each call uses up all waiting lines, so a second call with another text finds nothing from the
// same passes.
std::vector<std::string> CKenoTableFixture::LinesWith(const char* text)
{
    std::vector<std::string> lines;
    for (const std::string& line : Table())
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

double CKenoTableFixture::Cash() const
{
    return xTestUserCash(local);
}

std::string xItemOf(const std::string& line, const char* item)
{
    // The blank keeps a longer name from matching: "QkBet" does not stop at "QkBetX 5".
    const std::string head = std::string(item) + " ";
    const size_t at = line.find(head);
    if (at == std::string::npos)
        return "<none>";
    const size_t start = at + head.size();
    // An array value runs to its closing brace.
    const size_t end = line[start] == '{' ? line.find('}', start) + 1 : line.find_first_of(";}", start);
    return line.substr(start, end - start);
}
