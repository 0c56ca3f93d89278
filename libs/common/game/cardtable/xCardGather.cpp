/*
 * Plays the flights of cards leaving the table. A caller clones the card, gives the clone's move
 * its start and end with one of the two setters, then calls the wait function frame by frame until
 * it answers 1.
 */
#include "common/game/cardtable/xCardGather.h"

#include "feltview/C3DMove.h"
#include "feltview/CCardTable.h"
#include "feltview/CObject.h"

namespace {

// A card lies flat on the felt face up.
constexpr double kFaceUp = -90;

} // namespace

long xWaitCardMoves(CCardTable& cards, const std::function<void()>& eachFrame)
{
    // The order matters: eachFrame also runs on the frame that ends the last move, before the
    // polygons go.
    cards.Handler();
    if (eachFrame)
        eachFrame();
    if (cards.IsAnyPolyAnim())
        return 0;
    cards.RemoveAllPolygons();
    return 1;
}

std::unique_ptr<CObject> xCloneFlyingCard(const CObject* card)
{
    if (!card)
        return nullptr;
    auto flying = std::make_unique<CObject>();
    // When Clone fails, the unique_ptr frees the half-made copy on return.
    if (!flying->Clone(card))
        return nullptr;
    return flying;
}

void xSetCardSlide(C3DMove& m, double x, double y, double z, double rotZ, double tx, double tz, double toRotZ,
    double lift, double turn)
{
    m.SetX(x, 0, tx, 0);
    // Start and end height are the same, so only lift can change it on the way.
    m.SetY(y, 0, y, lift);
    m.SetZ(z, 0, tz, 0);
    m.SetRotX(kFaceUp, 0, kFaceUp, 0);
    m.SetRotY(0, 0, 0, turn);
    m.SetRotZ(rotZ, 0, toRotZ, 0);
}

void xSetCardDiscard(C3DMove& m, double x, double y, double z, double rotZ, const double* discard)
{
    m.SetX(x, 0, discard[0], 0);
    m.SetY(y, 0, discard[1], 0);
    m.SetZ(z, 0, discard[2], 0);
    m.SetRotX(kFaceUp, 0, discard[3], 0);
    m.SetRotY(0, 0, discard[4], 0);
    m.SetRotZ(rotZ, 0, discard[5], 0);
}
