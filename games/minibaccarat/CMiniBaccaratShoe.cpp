/*
 * Owns the deck of a shoe and counts its draws against the cut position: NewShoe refills, shuffles
 * and makes the shoe valid, while DrawCard ends that validity at the cut yet goes on dealing, so a
 * round can finish.
 */
#include "CMiniBaccaratShoe.h"

#include <new>

#include "GameTables.h"
#include "common/cards/CDeck.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"

CMiniBaccaratShoe::CMiniBaccaratShoe() = default;

CMiniBaccaratShoe::~CMiniBaccaratShoe()
{
    delete deck;
}

void CMiniBaccaratShoe::SetDeck(CDeck* given)
{
    delete deck;
    deck = given;
}

long CMiniBaccaratShoe::Init()
{
    if (!deck) {
        deck = new (std::nothrow) CDeck;
        if (!deck)
            return xErrorf("%s", "CMiniBaccaratShoe::Init: No memory for the shoe");
    }
    valid = 0;
    return deck->Init(kZqtShoeDecks, kZqtDeckCards);
}

long CMiniBaccaratShoe::NewShoe()
{
    if (!Init() || !deck->Shuffle())
        return 0;
    cardsDrawn = 0;
    // At the latest cut, 274, 38 of the 312 cards remain.
    cutPosition = static_cast<long>(xRand(kZqtCutSpread)) + kZqtCutFirst;
    valid = 1;
    return 1;
}

long CMiniBaccaratShoe::DrawCard()
{
    if (!deck)
        return kZqtNoCard;
    ++cardsDrawn;
    if (cardsDrawn == cutPosition)
        valid = 0;
    return deck->GetCard();
}
