#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The requests of the machine games (three-reel and four-reel slots, video
// poker and the machines that follow them): each is a "PrivatePlayerData"
// chunk on the table node whose head holds the message name, the sender's
// player id and his seat (the machine), with a few whole-number items
// inside. A game describes its requests in a table and reads a received
// packet with one call; the table that owns the node decides what the
// request may do.
//
// A packet may hold several requests: the first message of the table that
// the packet holds is the one read, whatever follows it.

class CKCBL;

// Items of one request; every item is a 32-bit whole number on the wire, or a
// flag (TRUE or FALSE), which reads as 1 or 0.
constexpr long kMachineMaxItems = 4;

struct TMachineMessage {
    const char* name; // the chunk's message name, e.g. "vzprv_spin"
    long itemCount;
    const char* items[kMachineMaxItems]; // item names in wire order
};

enum class EMachineRead {
    None, // no message of the table in the packet
    Found, // read whole: message, seat, player and every value
    Corrupt, // a chunk of the table whose head does not read
    MissingItem, // a chunk without one of its items (missingItem)
    Unclosed, // a chunk that could not be left
};

struct TMachineRequest {
    long message = -1; // index in the table
    long seat = -1; // as written: unchecked
    unsigned long playerId = 0; // as written: unchecked
    long values[kMachineMaxItems] = {};
    long missingItem = -1;
};

// Searches the packet, from its first item for each message in table order,
// for the first message present and reads it. The packet's position is left
// at its main chunk.
EMachineRead xReadMachineRequest(CKCBL& packet, const TMachineMessage* messages, long count, TMachineRequest* out);

// The name in upper case (as the error texts name messages and items) in a
// buffer of `size` bytes, cut to fit.
void xUpperName(const char* name, char* out, long size);

COMMON_PUBLIC_END
