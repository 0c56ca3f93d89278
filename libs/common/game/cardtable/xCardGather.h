#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The card games clear a hand card by card: each step waits for the last
// move's end, takes the pile's top card away at once and lets a copy of it
// fly, onto the card below it or, the last one, to the discard place. What
// the pile looks like once the card is gone is each game's own drawing.

#include <functional>
#include <memory>

class C3DMove;
class CCardTable;
class CObject;

// One frame of the card table's moves: 1 once none moves any more (their
// polygons are then cleared), 0 while one still moves. eachFrame, when set,
// draws over the frame before the answer (a mask over the discard place).
long xWaitCardMoves(CCardTable& cards, const std::function<void()>& eachFrame = {});

// A copy of card to fly in its place; null without a card or when the copy
// fails (the step then goes on without a flight).
std::unique_ptr<CObject> xCloneFlyingCard(const CObject* card);

// The card lying face up at (x, y, z) turned rotZ slides onto (tx, y, tz)
// turned toRotZ; lift and turn bend its height and its flip on the way (0, 0:
// it slides flat, as within one hand).
void xSetCardSlide(C3DMove& move, double x, double y, double z, double rotZ, double tx, double tz, double toRotZ,
    double lift = 0, double turn = 0);

// The card lying face up at (x, y, z) turned rotZ goes to the discard place:
// discard holds its x, y, z and its turns about x, y and z.
void xSetCardDiscard(C3DMove& move, double x, double y, double z, double rotZ, const double* discard);

COMMON_PUBLIC_END
