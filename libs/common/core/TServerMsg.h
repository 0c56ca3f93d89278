#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The server message record. The host program creates and owns it, fills it
// from the server's messages and lends it to a game for as long as the game
// runs; the game's client table keeps a pointer to it, shows a pending
// message and writes back the pending and leave flags. The game never creates
// or frees it.

#include <cstdint>

// Actions of a message: what the game does when the message's box closes.
constexpr uint8_t kServerMsgLeaveTable = 2; // leave the table
constexpr uint8_t kServerMsgLeaveCasino = 3; // leave the table and raise the leave flag

constexpr int kServerMsgTextSize = 1000;
constexpr uint8_t kServerMsgIconCount = 10; // icons 0 to 9 of the message box's strip

struct TServerMsg {
    uint8_t action;
    uint8_t icon;
    char title[kServerMsgTextSize];
    char text[kServerMsgTextSize];
    // 1 while a message waits to be shown; the client table sets 0 once it
    // shows it.
    int32_t pending;
    // Set to 1 by the client table for action 3; the host ends as soon as it
    // sees it.
    int32_t leave;
};

// Host and games are built apart: the layout is part of their contract.
static_assert(sizeof(TServerMsg) == 2012, "TServerMsg layout");

COMMON_PUBLIC_END
