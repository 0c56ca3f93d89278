#pragma once
// Test support of every game's loop rules: the table games' loop
// (common/game/xTableGameLoop.h) run under a game's rules on a probe client
// table of the framework's test game and a link double, and what the player
// and the host see when each part of a running game fails. A fixture that
// uses it has the communication library started (the probe joins a table of
// its own in this process).

#include <cstdint>
#include <string>
#include <vector>

#include "common/game/xTableGameLoop.h"
#include "common/testing/CTestGame.h"
#include "corekitcomm/CCommRemoteClient.h"

// A client table of the test game whose pass answers `passResult` while its
// start-up runs (it never ends here: no server table measures its clock),
// and whose server-message box only notes what it was asked to show.
class CLoopProbeClient : public CTestGameClient {
public:
    CLoopProbeClient();
    // Joins its table in this process, for real money when given; 1.
    long Start(long realMoney = 0);
    // Each pass moves the fake clock on by clockStepMs.
    long AnimHandler() override;
    long ShowServerMsg(const char* title, const char* text, long icon) override;

    long passResult = 1;
    uint32_t clockStepMs = 0;
    // "title|text|icon" of every box asked for; also noted in `boxLog` when
    // given (it outlives a client that an entry deletes).
    std::vector<std::string> boxes;
    std::vector<std::string>* boxLog = nullptr;
};

// A user-process link that is never connected: its pass answers `alive`,
// and it holds output until it has had `passesToFlush` passes.
class CLoopProbeLink : public CCommRemoteClient {
public:
    long NonBlockedHandler() override;
    long IsFlushed() override { return passes >= passesToFlush ? 1 : 0; }

    long alive = 1;
    long passesToFlush = 0;
    long passes = 0;
};

// What a game's loop does when a part of the running game fails.
struct TTableGameLoopOutcome {
    // Play for fun, the local server table's pass fails: the host's result
    // (no box).
    long serverFailed;
    // Play for fun, the client table's pass fails: the result, and the box's
    // text (null: no box).
    long clientFailed;
    const char* clientFailedBox;
    // Real money, the link to the user process is lost, or the table
    // behind a link that stays falls silent: the result after the box with
    // this text.
    long linkLost;
    const char* linkLostBox;
};

// Runs the loop under `rules` for each failure and expects `outcome`.
void xExpectTableGameLoop(const TTableGameLoopRules& rules, const TTableGameLoopOutcome& outcome);
