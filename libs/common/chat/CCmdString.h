#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The binary command string that carries every chat message, in both
// directions, as one raw packet of the chat link: records one after the
// other from the start of a 1024-byte buffer, each a tag byte and what the
// tag says follows, up to the end tag 0x00.
//
//   0x10 sender id: 4 bytes, big-endian (this client always sends 0)  to server
//   0x11 the typed text or server command, zero-terminated            to server
//   0x80 a chat line: its kind byte, then the text, zero-terminated   from server
//   0x81 one byte, nothing to do                                       from server
//   0x82 a user list, zero-terminated: empty the list, then as 0x83   from server
//   0x83 a user list, zero-terminated: append its users                from server
//   0x84 a user entry, zero-terminated: add the user                   from server
//   0x85 a user entry, zero-terminated: remove the user                from server
//   0x00 the end of the string                                         both
//
// A user list is a run of user entries, each followed by the byte 2; a user
// entry is the user's name, optionally followed by the byte 3 and more text.
// A chat text that begins with the byte 3 carries the sender's name up to the
// byte 4; one that begins with '<' carries it up to '>'.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kCmdEnd = 0x00;
constexpr uint8_t kCmdSender = 0x10;
constexpr uint8_t kCmdText = 0x11;
constexpr uint8_t kCmdLine = 0x80;
constexpr uint8_t kCmdNothing = 0x81;
constexpr uint8_t kCmdUserList = 0x82;
constexpr uint8_t kCmdUserAppend = 0x83;
constexpr uint8_t kCmdUserAdd = 0x84;
constexpr uint8_t kCmdUserRemove = 0x85;

// Bytes inside texts: the end of an entry of a user list, the start of an
// entry's further text (and of a line's sender name), the end of a name.
constexpr char kUserEntryEnd = '\x02';
constexpr char kUserInfo = '\x03';
constexpr char kNameStart = '\x03';
constexpr char kNameEnd = '\x04';

// One record as read from a string: the tag; the byte of 0x80 (the line's
// kind) and 0x81; the sender of 0x10; the text of the others (without its
// terminator).
struct TChatRecord {
    uint8_t tag = 0;
    uint8_t byte = 0;
    uint32_t sender = 0;
    std::string text;
};

class CCmdString {
public:
    static constexpr long kBufferSize = 1024;

    CCmdString();

    // Empties the string.
    void Init();
    // 1 when n more bytes fit: n plus the bytes used is below kBufferSize.
    long haveSpace(long n) const;

    // Appends the tag and what follows it: for 0x10 the 32-bit value data
    // points at, in big-endian order; for 0x11, 0x84 and 0x85 the text with
    // its terminator; for 0x80 and 0x81 the byte data points at; for 0x82
    // and 0x83 the text with its terminator when data is not null; for 0x00
    // nothing, and the string counts as ended. When the tag does not fit,
    // nothing is added; when what follows does not fit, the tag stays.
    long AddCommand(uint8_t tag, const void* data);
    // Appends a chat line: 0x80, the kind byte and the formatted text with its
    // terminator. The text's length plus 1, or 0 when it does not fit.
    long AddTextCmd(uint8_t kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Appends the formatted text without terminator.
    long AddString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Replaces the content by length bytes (at most kBufferSize); a length of
    // 0 or less empties the string.
    long SetCmdString(const void* data, long length);
    // The buffer, with the end tag appended once; null when the tag does not
    // fit.
    const uint8_t* GetCmdString();
    long GetCmdStringSize() const { return m_used; }
    // The bytes used, as they stand (no end tag is added).
    const uint8_t* GetData() const { return m_buffer; }
    long IsEnded() const { return m_ended ? 1 : 0; }

    // Reads the records of the used bytes up to the end tag (or the end of the
    // bytes). A record cut off by the end of the bytes, a text without its
    // terminator, or a user list whose last entry lacks the byte 2 makes it
    // fail with the current error and out empty: no byte past length is read.
    // Unknown tags are passed over alone.
    long ReadRecords(std::vector<TChatRecord>* out) const;
    static long ReadRecords(const uint8_t* data, size_t length, std::vector<TChatRecord>* out);

private:
    long Append(const void* data, long length);

    uint8_t m_buffer[kBufferSize];
    bool m_ended = false;
    long m_used = 0;
};

COMMON_PUBLIC_END
