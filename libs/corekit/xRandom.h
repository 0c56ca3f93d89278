#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Random numbers and process-unique ids. xRand is the one source of every
// game outcome (cards, dice, wheels, reels) and of database ids, so its
// values come from the operating system's cryptographic generator: they
// cannot be foretold from earlier outcomes or from the time the program
// started, and seeding does not make them repeatable.

#include <cstdint>

// Kept for the callers that seed at start-up; the cryptographic generator
// ignores it. Only the deterministic test source (below) starts from it.
void xSeedRandomizer(long seed);
// One value of the generator, 0 to 32767.
uint32_t xSysRand();
// Four generator values r1..r4, each cut to its low byte:
// r1 + r2 * 256 + r3 * 65536 + r4 * 16777216.
uint32_t xRand32();
// An exactly uniform number from 0 to n - 1; 0 for n = 0 (nothing drawn).
uint32_t xRand(uint32_t n);
// The draws that decide a round's outcome at a table the program serves
// itself (play for fun): xRand's, unless a test has seeded them (below).
uint32_t xOutcomeRand(uint32_t n);

// A process-unique id: first counts up from 1 (from a random start without
// process globals), second is the process id, third is random.
void xGetUID(unsigned long& first, unsigned long& second, unsigned long& third);

// --- tests only ----------------------------------------------------------------
// Replaces the generator behind xSysRand with a deterministic source; null
// restores the cryptographic generator. Never called by the programs.
using TRandSource = uint32_t (*)();
void xSetRandomSource(TRandSource source);
// A deterministic source for tests: a fixed sequence of values 0 to 32767
// that starts again from each xSeedRandomizer.
uint32_t xDeterministicRand();
// Gives the outcome draws (xOutcomeRand) a repeatable sequence of their own,
// started at the seed, apart from every other draw of the process: the
// screens draw at moments the clock decides, so a sequence shared with them
// would not repeat. 0 gives them back to xRand. Never called by the
// programs.
void xSeedOutcomeDraws(uint64_t seed);

COREKIT_PUBLIC_END
