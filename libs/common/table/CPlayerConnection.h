#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// One seat of a game table, kept by both halves of the table. The games read
// and write the fields directly.
//
// A seat is free when its player id is 0. A reserved seat keeps its player's
// id and also names him in reservedFor: nobody else can take it, and he gets
// it back with AllocateConnection until the countdown runs out.

constexpr int kUserNameLength = 30; // characters of a seat's user name

class CPlayerConnection {
public:
    explicit CPlayerConnection(long seat);

    // Puts the player on the seat: 1 for a free seat, 2 for a seat that was
    // reserved for him (the reservation ends). A seat held by somebody else,
    // and not reserved for this player, is refused (0, current error).
    long AllocateConnection(unsigned long id);
    // Keeps the seat for its own player for `countdown` server passes.
    long ReserveConnection(unsigned long id, long countdown);
    // Frees the seat: every field but the seat index and the name becomes 0.
    void DeallocateConnection();
    // Copies at most 30 characters.
    long SetUserName(const char* name);
    // As sent to the clients: the reserved-for id, else 1 for a held seat,
    // else 0.
    unsigned long SlotStatus() const;

    long slot; // seat index, fixed
    long playing; // the seat's player takes part in rounds
    long betFlag; // the seat has bet in this round
    long timeOuts; // rounds in a row without a bet
    long secondSeat; // taken by a player who already held another seat
    unsigned long reservedFor; // 0 when not reserved
    long reserveCountdown; // server passes left before a reserved seat is freed
    unsigned long playerId; // 0 when free
    char userName[kUserNameLength + 1];
};

COMMON_PUBLIC_END
