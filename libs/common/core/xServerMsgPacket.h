#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The raw packets a server puts in front of the player on a link of the
// client or the cashier: "Ping", answered at once, and "Msg", a message.
//
// Raw "Msg" data (after the link's packet header):
//   0  3  "Msg"
//   3  1  action (0 none, 2 leave the table, 3 end the casino on closing)
//   4  1  icon + 1
//   5  n  title, n <= 1000 bytes, ended by a byte 0x01
//   .  .  text, zero-terminated
// Raw "Ping" data: exactly the 5 bytes "Ping" and its terminator; the answer
// is the same 5 bytes.
//
// Everything is read within the data's length: a title without its end
// byte inside the data leaves the text "Unable to extract server msg", and
// a text without its zero byte ends with the data.

#include <cstddef>
#include <cstdint>
#include <string>

struct TServerMsg;

constexpr long kRawPingLength = 5;
extern const char kRawPing[kRawPingLength];

// A message as read, its icon already on the strip (0 to 9).
struct TServerMsgText {
    uint8_t action = 0;
    uint8_t icon = 0;
    std::string title;
    std::string text;
};

// 1 when the data are exactly a raw "Ping".
long xIsRawPing(const uint8_t* data, size_t length);
// 1 when the data begin "Msg".
long xIsServerMsg(const uint8_t* data, size_t length);
// The message of data that begin "Msg" (xIsServerMsg).
TServerMsgText xReadServerMsg(const uint8_t* data, size_t length);
// The message's texts into the record's fields, each cut to its size and
// zero-terminated; action and icon as they are. The flags stay.
void xPutServerMsgText(TServerMsg& record, const TServerMsgText& message);

COMMON_PUBLIC_END
