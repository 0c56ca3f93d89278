#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The main loop at rest. A loop that only waits for the player (a screen's
// own loop, not one that works between its passes) lets its next pass rest
// with xSetXHandlerMayRest. That pass, when the last passes showed nothing,
// delivered no message and saw no work noted, and input can wake it, waits
// for input up to the next object timer, the pass's maximum wait
// (xSetXHandlerMaxWaitTime) or 100 ms, whichever comes first, instead of
// sleeping out its frame.

#include <cstddef>
#include <cstdint>

// For the next pass only.
void xSetXHandlerMayRest();
// Work the loop cannot see (a packet queued or taken in this process): the
// passes after it keep their frame.
void xNoteLoopWork();
// A hold (an open socket, whose data cannot end the wait) keeps every pass
// to its frame until it is let go with delta -1.
void xHoldLoopRest(long delta);
// How often work was noted (read by tests and probes).
uint32_t xLoopWorkNoted();

// An open descriptor (a socket) whose data must end a rest: the rest waits
// for it beside the display's input, and data that ends a wait is noted as
// work. Where the display's wait cannot watch descriptors, the loop keeps
// to its frame while one is watched, as under a hold. Each watch is let go
// by one unwatch, before the descriptor is closed.
void xWatchLoopDescriptor(int fd);
void xUnwatchLoopDescriptor(int fd);
// A socket whose connection is under way is made (or refused) by becoming
// writable, not readable: while it connects it is watched for that too.
// A connected socket can nearly always be written, so the owner lets go of
// this as soon as it sees the connection made.
void xWatchLoopDescriptorConnecting(int fd, bool connecting);
// How many descriptors are watched.
size_t xLoopDescriptorCount();
// Whether a watched descriptor may have data (or have hung up) now: false
// only when a look at every watched descriptor, taken at most a moment ago
// and not yet asked about this one, found it idle. A reader that asks
// before each read of each of its links so looks once a pass for all of
// them, and an idle link costs it no read. Unwatched descriptors may
// always have data.
bool xLoopDescriptorMayRead(int fd);

// The screens count each frame that puts anything on the display; the loop
// rests only while the count stands still.
void xNoteFrameShown();
uint32_t xFramesShown();

// Milliseconds from now until an object timer subscription that ends a rest
// (CTimer::EndsRest) next counts (0 when one is due or waits to join the
// pass), -1 when there is none.
long xObjTimersNextDue();

COREKIT_PUBLIC_END
