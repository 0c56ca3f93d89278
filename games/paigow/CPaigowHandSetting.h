#pragma once
// The player's own hand setting on the client, without a window: the seven
// dealt cards lie on seven choosing places; a click on a card moves it to
// the first empty of the two low-hand places, a click on a low place puts
// its card back on the choosing place of its own index. Done takes the two
// low cards as the two-card hand and the five left, in place order, as the
// five-card hand, but only when the split does not foul; a split that
// fouls opens the dead-hand box and the player goes on. House way, or the
// time running out, leaves the split to the server's house way.
//
// The actions are the codes of the table's buttons: 1 Done, 2 House way,
// 3 and 4 the low places, 5 to 11 the choosing places 0 to 6.

#include "GameTables.h"

constexpr long kQvActionNone = 0;
constexpr long kQvActionDone = 1;
constexpr long kQvActionHouseWay = 2;
constexpr long kQvActionLowFirst = 3;
constexpr long kQvActionChooseFirst = 5;
constexpr long kQvActionLast = 11;

// Places: 0 to 6 the choosing places, 7 and 8 the low places.
constexpr long kQvChoosePlaces = kQvHandCards;
constexpr long kQvSettingPlaces = kQvChoosePlaces + kQvLowCards;

class CPaigowHandSetting {
public:
    // The outcome of one action.
    enum class EResult {
        Nothing, // no card moved, the setting goes on
        Moved, // a card moved between a choosing and a low place
        DeadHand, // Done on a split that fouls: the dead-hand box opens
        Done, // the player's split is taken
        HouseWay, // the house way sets the hand
    };

    // Lays the dealt cards (seven ids) on the choosing places.
    void Start(const long* dealt);
    // Handles one action code; codes outside 1 to 11 do nothing.
    EResult Act(long action);
    // The card on a place (0 to 8), -1 when it is empty or out of range.
    long PlaceCard(long place) const;
    // Done may be pressed: each low place holds one card.
    bool DoneEnabled() const;
    bool DeadHandShown() const { return m_deadHand; }
    void HideDeadHand() { m_deadHand = false; }
    // The split as Done takes it: the low places, then the choosing places
    // in order; filled only after EResult::Done.
    const long* Hand() const { return m_hand; }

private:
    long m_dealt[kQvHandCards] = {};
    long m_places[kQvSettingPlaces] = {};
    long m_hand[kQvHandCards] = {};
    bool m_deadHand = false;
};
