#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The real-money client table's watch on a table that falls silent. The
// link to the user process may stay open while the table process behind it
// hangs; then nothing the player does is ever answered. A table that owes
// the player an answer to a play (xAwaitTableAnswer), or that runs a round
// game he sits in, and says nothing on any of its nodes for kTableSilentMs
// is taken for lost: the client table's pass fails with the reason in the
// current error, and the game leaves as over a lost link (its
// lost-connection box). Play for fun has its table in the same process,
// whose own pass fails instead; it is not watched.

class CClientTableBase;

// The longest a real-money table says nothing while it owes the player an
// answer to a play, or while it runs a round game he sits in: a table
// speaks at least at the end of every step of a round, and the longest step
// of any game is a bet or decision time of 60 s with the server's 10 s of
// grace behind it.
inline constexpr unsigned long kTableSilentMs = 90000;

// A game without rounds calls it when it has sent a play that its table
// must answer (a spin, a deal or draw, a keno ticket): until the table next
// speaks, its silence counts. A round game needs none. 1.
long xAwaitTableAnswer(CClientTableBase& table);
// 1 once the table was taken for lost (and for the rest of its life).
long xTableSilent(const CClientTableBase& table);

// The client table's own calls: the watch starts at its set-up for real
// money and ends with it; the nodes' receive callbacks note each word of the
// table; each pass checks (0 with the reason once the table is lost).
void xWatchTableNodes(CClientTableBase& table);
void xForgetTableWatch(const CClientTableBase* table);
void xNoteTableSpoke(const CClientTableBase* table);
long xCheckTableSilence(CClientTableBase& table);

COMMON_PUBLIC_END
