#pragma once
// Another player's video poker hand as the table's clients receive it: the
// deal, the hold and the draw of a machine written straight onto a table's
// node, as the server sends them for a player the test does not run (or as
// a broken or hostile peer could send them). Each is 1 when sent.

class CTableBase;

struct TQfOtherHand {
    long seat = 0;
    unsigned long playerId = 0;
};

long xSendQfDealFirst(
    CTableBase& table, const TQfOtherHand& hand, long bet, long credits, long winId, const long* cards);
long xSendQfHold(CTableBase& table, const TQfOtherHand& hand, long flags);
long xSendQfDealFinal(CTableBase& table, const TQfOtherHand& hand, long credits, long winId, long won,
    double moneyOutside, const long* cards);
