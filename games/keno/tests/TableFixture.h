#pragma once
// The keno server table on the scripted database with the table's own
// limits (one second between draws), the local player seated, his requests
// and the draws run to.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "CKenoServer.h"
#include "common/testing/TGameTableHarness.h"

class CKenoTableFixture : public TGameTableHarness<CKenoServer> {
protected:
    CKenoTableFixture()
        : TGameTableHarness(kQkTableType, 7610)
    {
    }

    // The table set up, the local player seated at `seat`, the table in its
    // game state.
    void Open(long seat);
    void TakeSeat(long seat);
    void LeaveSeat(long seat);

    bool SendPicks(long seat, std::initializer_list<uint32_t> picks);
    bool SendValue(long seat, unsigned long index);
    bool SendPlay(long seat, long index);
    bool SendReady(long seat);
    bool SendPlayersTo(long seat, bool includeMe);
    bool SendShow(long seat, bool show);
    // Passes until the table took what was sent.
    void Pass(int passes = 3);
    // Passes until the next draw is dealt.
    void RunToDraw();

    // The table node's lines that hold `text`, since the last call (the
    // others are dropped).
    std::vector<std::string> LinesWith(const char* text);
    // The local player's cash in the file database.
    double Cash() const;
};

// The value of `item` in a line of the scripted client ("QkBet 4.000000").
std::string xItemOf(const std::string& line, const char* item);
