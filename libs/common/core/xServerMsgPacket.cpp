/*
 * Recognises raw pings and server messages, and takes a message packet apart into action, icon,
 * title and text. The packet holds "Msg", an action byte, an icon byte, the title, a 0x01 byte and
 * the text. xReadServerMsg does not test for the "Msg" prefix itself; xIsServerMsg does that.
 * xPutServerMsgText then cuts the strings to the record's fixed fields.
 */
#include "common/core/xServerMsgPacket.h"

#include <algorithm>
#include <cstring>

#include "common/core/TServerMsg.h"

const char kRawPing[kRawPingLength] = {'P', 'i', 'n', 'g', '\0'};

namespace {

constexpr size_t kTitleOffset = 5;
// Title bytes looked at before the text is taken to begin.
constexpr size_t kMaxTitleBytes = 1000;
constexpr size_t kMaxFieldChars = kServerMsgTextSize - 1;
const char* const kUnreadableText = "Unable to extract server msg";
constexpr uint8_t kTitleEnd = 0x01;

void CopyField(char (&field)[kServerMsgTextSize], const std::string& text)
{
    // Counts up to the first zero byte and at most 999 characters, which leaves room for the
    // terminator in the field.
    const size_t length = std::min(std::strlen(text.c_str()), kMaxFieldChars);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace

long xIsRawPing(const uint8_t* data, size_t length)
{
    return data && length == static_cast<size_t>(kRawPingLength) && std::memcmp(data, kRawPing, kRawPingLength) == 0
        ? 1
        : 0;
}

long xIsServerMsg(const uint8_t* data, size_t length)
{
    return data && length >= 3 && std::memcmp(data, "Msg", 3) == 0 ? 1 : 0;
}

TServerMsgText xReadServerMsg(const uint8_t* data, size_t length)
{
    TServerMsgText message;
    // With no data the length of 0 keeps the reads below from touching the pointer, and the result
    // carries the unreadable text.
    if (!data)
        length = 0;
    message.action = length > 3 ? data[3] : 0;
    // The icon travels plus one; a 0 wraps to 255 and, like every value
    // beyond the strip, shows icon 0.
    const uint8_t icon = static_cast<uint8_t>((length > 4 ? data[4] : 0) - 1);
    message.icon = icon < kServerMsgIconCount ? icon : 0;

    size_t scanned = 0;
    while (scanned < kMaxTitleBytes && kTitleOffset + scanned < length && data[kTitleOffset + scanned] != kTitleEnd)
        ++scanned;
    const size_t titleEnd = kTitleOffset + scanned;
    if (length > kTitleOffset)
        message.title.assign(reinterpret_cast<const char*>(data) + kTitleOffset,
            reinterpret_cast<const char*>(data) + std::min(titleEnd, length));
    // Cuts the title at a zero byte inside it. The text's start is not affected, since it is
    // worked out from the scanned bytes.
    message.title = message.title.substr(0, std::strlen(message.title.c_str()));

    // For "Msg", 2, 1, "Hi", 0x01, "Bye" the length is 11, titleEnd is 7 and the text starts at 8.
    // A packet that ends right behind the separator gives textStart equal to length, which is an
    // empty text and not an unreadable one.
    size_t textStart;
    if (titleEnd < length && data[titleEnd] == kTitleEnd)
        textStart = titleEnd + 1;
    else if (scanned == kMaxTitleBytes)
        textStart = titleEnd; // no separator within the title's bytes
    else
        textStart = length + 1; // the data ended inside the title
    if (textStart > length) {
        message.text = kUnreadableText;
    } else {
        const char* text = reinterpret_cast<const char*>(data) + textStart;
        const size_t available = length - textStart;
        const void* terminator = std::memchr(text, '\0', available);
        // The text need not be terminated in the packet; without a zero byte it runs to the
        // packet's end.
        message.text.assign(text, terminator ? static_cast<const char*>(terminator) - text : available);
    }
    return message;
}

// Leaves pending and leave alone, so raising pending to get the message shown is up to the caller.
void xPutServerMsgText(TServerMsg& record, const TServerMsgText& message)
{
    record.action = message.action;
    record.icon = message.icon;
    CopyField(record.title, message.title);
    CopyField(record.text, message.text);
}
