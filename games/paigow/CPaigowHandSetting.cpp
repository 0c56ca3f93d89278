/*
 * Tracks a player's split as cards move between places, with -1 for an empty place and any value
 * from 0 up for a card. Start must run before Act, because the zeroed member arrays would
 * otherwise read as card 0 on each place. Act then moves one card per action between the choosing
 * and low places, with m_dealt remembering where each card came from. Done builds the seven-card
 * order in a local array and copies it to m_hand only once the split passes.
 */
#include "CPaigowHandSetting.h"

#include "xPaigowHand.h"

void CPaigowHandSetting::Start(const long* dealt)
{
    for (long i = 0; i < kQvHandCards; ++i) {
        m_dealt[i] = dealt[i];
        m_places[i] = dealt[i];
        m_hand[i] = -1;
    }
    m_places[kQvChoosePlaces] = -1;
    m_places[kQvChoosePlaces + 1] = -1;
    m_deadHand = false;
}

long CPaigowHandSetting::PlaceCard(long place) const
{
    return place >= 0 && place < kQvSettingPlaces ? m_places[place] : -1;
}

bool CPaigowHandSetting::DoneEnabled() const
{
    return m_places[kQvChoosePlaces] >= 0 && m_places[kQvChoosePlaces + 1] >= 0;
}

CPaigowHandSetting::EResult CPaigowHandSetting::Act(long action)
{
    if (action == kQvActionHouseWay) {
        m_deadHand = false;
        return EResult::HouseWay;
    }
    if (action == kQvActionDone) {
        // This check is repeated here, so a Done code sent while a low place is empty changes
        // nothing.
        if (!DoneEnabled())
            return EResult::Nothing;
        long hand[kQvHandCards] = {};
        long n = 0;
        // The low cards come first: with dealt cards 2 and 5 on the low places, the order is 2, 5,
        // 0, 1, 3, 4, 6.
        for (long place : { kQvChoosePlaces, kQvChoosePlaces + 1 })
            hand[n++] = m_places[place];
        for (long place = 0; place < kQvChoosePlaces; ++place)
            if (m_places[place] >= 0 && n < kQvHandCards)
                hand[n++] = m_places[place];
        // The count is tested first, so IsValidSplit sees only a full hand. On failure the places
        // stay as they are and the player can rearrange them.
        if (n != kQvHandCards || !IsValidSplit(hand)) {
            m_deadHand = true;
            return EResult::DeadHand;
        }
        for (long i = 0; i < kQvHandCards; ++i)
            m_hand[i] = hand[i];
        m_deadHand = false;
        return EResult::Done;
    }
    if (action == kQvActionLowFirst || action == kQvActionLowFirst + 1) {
        // A low card goes back to the choosing place of its own index.
        const long low = kQvChoosePlaces + action - kQvActionLowFirst;
        const long card = m_places[low];
        if (card < 0)
            return EResult::Nothing;
        for (long place = 0; place < kQvChoosePlaces; ++place) {
            // The dealt order finds the card's home index, which must also be empty now.
            if (m_dealt[place] == card && m_places[place] < 0) {
                m_places[place] = card;
                m_places[low] = -1;
                return EResult::Moved;
            }
        }
        return EResult::Nothing;
    }
    if (action >= kQvActionChooseFirst && action <= kQvActionLast) {
        const long place = action - kQvActionChooseFirst;
        const long card = m_places[place];
        if (card < 0)
            return EResult::Nothing;
        // With both low places taken the loop moves nothing, and control falls through to Nothing.
        for (long low : { kQvChoosePlaces, kQvChoosePlaces + 1 }) {
            if (m_places[low] < 0) {
                m_places[low] = card;
                m_places[place] = -1;
                return EResult::Moved;
            }
        }
    }
    return EResult::Nothing;
}
