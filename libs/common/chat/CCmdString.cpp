/*
 * Builds a string of tagged binary records in a fixed buffer and reads such strings back. The
 * writing methods measure what they add, ask haveSpace, and then hand the bytes to Append, which
 * moves m_used forward. GetCmdString closes the string with the end tag, and m_ended keeps that
 * tag from being added twice. Reading is separate: ReadRecords walks a span of bytes with its own
 * position, so it serves both the object's buffer and bytes from elsewhere.
 */
#include "common/chat/CCmdString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "corekit/ansi/xByteOrder.h"
#include "corekit/xErrorf.h"

namespace {

// The formatted text of a chat string, cut at the buffer's size (longer texts
// never fit a string anyway).
int FormatText(char (&text)[CCmdString::kBufferSize + 1], const char* format, va_list args)
{
    // vsnprintf returns the length the whole text would have had, not what was written, so a cut
    // text can be told from one that fitted.
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    if (length < 0)
        return -1;
    // A longer text is reported as 1025, a length haveSpace refuses even for an empty string, so
    // the callers never append from a cut text.
    return length > CCmdString::kBufferSize ? CCmdString::kBufferSize + 1 : length;
}

// The length of the zero-terminated text at pos, or -1 when no terminator
// lies within the bytes.
long TextLength(const uint8_t* data, size_t length, size_t pos)
{
    // The caller must have checked that pos is below length; a greater pos would make the unsigned
    // difference wrap to a huge count.
    const void* end = std::memchr(data + pos, 0, length - pos);
    return end ? static_cast<long>(static_cast<const uint8_t*>(end) - (data + pos)) : -1;
}

} // namespace

CCmdString::CCmdString()
{
    Init();
}

void CCmdString::Init()
{
    // Append writes only at m_used, so after this the bytes beyond the used part stay zero.
    std::memset(m_buffer, 0, sizeof(m_buffer));
    m_ended = false;
    m_used = 0;
}

long CCmdString::haveSpace(long n) const
{
    // The comparison is strict: with 1000 bytes used, 23 more fit and 24 do not. A negative n is
    // refused because Append would turn it into a huge size.
    return n >= 0 && n + m_used < kBufferSize ? 1 : 0;
}

long CCmdString::Append(const void* data, long length)
{
    // There is no bounds check here, so every caller has to compare the length with the free space
    // first.
    std::memcpy(m_buffer + m_used, data, static_cast<size_t>(length));
    m_used += length;
    return 1;
}

long CCmdString::AddCommand(uint8_t tag, const void* data)
{
    if (!haveSpace(1))
        return xErrorf("%s", "No space left for command in CCmdString::AddCommand");
    const bool needsData = tag == kCmdSender || tag == kCmdText || tag == kCmdUserAdd || tag == kCmdUserRemove
        || tag == kCmdLine || tag == kCmdNothing;
    if (needsData && !data)
        return xErrorf("CCmdString::AddCommand: the command 0x%02x needs its data", tag);
    Append(&tag, 1);

    long length = 0;
    uint8_t bytes[4];
    const void* from = data;
    switch (tag) {
    case kCmdSender: {
        uint32_t value = 0;
        // Copying byte by byte puts no alignment demand on data. The converted value then goes
        // through bytes, so a sender of 1 is stored as 00 00 00 01.
        std::memcpy(&value, data, sizeof(value));
        value = XULONG_FromProcToStd(value);
        std::memcpy(bytes, &value, sizeof(bytes));
        from = bytes;
        length = 4;
        break;
    }
    case kCmdText:
    case kCmdUserAdd:
    case kCmdUserRemove:
    case kCmdUserList:
    case kCmdUserAppend:
        // The terminator is counted, so an empty text still adds one byte; only a null pointer
        // gives 0 and leaves the tag alone.
        length = data ? static_cast<long>(std::strlen(static_cast<const char*>(data))) + 1 : 0;
        break;
    case kCmdLine:
    case kCmdNothing:
        length = 1;
        break;
    case kCmdEnd:
        m_ended = true;
        break;
    default:
        break;
    }
    if (length == 0)
        return 1;
    if (!haveSpace(length))
        return xErrorf("%s", "No space left for command data in CCmdString::AddCommand");
    return Append(from, length);
}

long CCmdString::AddTextCmd(uint8_t kind, const char* format, ...)
{
    char text[kBufferSize + 1];
    va_list args;
    va_start(args, format);
    const int length = FormatText(text, format, args);
    va_end(args);
    // The 3 stands for the tag, the kind byte and the terminator: "hi" takes 2 + 3 = 5 bytes of
    // the buffer, while the returned value is 3.
    if (length < 0 || !haveSpace(length + 3))
        return xErrorf("%s", "No space left for command in CCmdString:AddTextCmd");
    const uint8_t head[2] = {kCmdLine, kind};
    Append(head, 2);
    Append(text, length + 1);
    return length + 1;
}

long CCmdString::AddString(const char* format, ...)
{
    char text[kBufferSize + 1];
    va_list args;
    va_start(args, format);
    const int length = FormatText(text, format, args);
    va_end(args);
    // As no terminator is written, successive calls join into one text; a record built this way
    // still needs its zero byte from a later append.
    if (length < 0 || !haveSpace(length))
        return xErrorf("%s", "No space left for command in CCmdString:AddString");
    return Append(text, length);
}

long CCmdString::SetCmdString(const void* data, long length)
{
    // Checked before Init, so a refused length leaves the old content in place. Exactly 1024 bytes
    // are accepted, but then haveSpace(1) fails and GetCmdString returns null.
    if (length > kBufferSize)
        return xErrorf("%s", "No space left for command in CCmdString:SetCmdString");
    // This wipes m_buffer before the copy, so data must not point into this object's own buffer.
    // It also clears m_ended, whatever the new bytes contain.
    Init();
    if (length <= 0)
        return 1;
    if (!data)
        return xErrorf("%s", "CCmdString::SetCmdString: no data");
    return Append(data, length);
}

const uint8_t* CCmdString::GetCmdString()
{
    // Repeated calls return the same bytes, since the tag is added only while m_ended is false.
    if (!m_ended) {
        if (!haveSpace(1))
            return nullptr;
        const uint8_t end = kCmdEnd;
        Append(&end, 1);
        m_ended = true;
    }
    return m_buffer;
}

long CCmdString::ReadRecords(std::vector<TChatRecord>* out) const
{
    return ReadRecords(m_buffer, static_cast<size_t>(m_used), out);
}

long CCmdString::ReadRecords(const uint8_t* data, size_t length, std::vector<TChatRecord>* out)
{
    out->clear();
    if (!data)
        return length == 0 ? 1 : xErrorf("%s", "CCmdString::ReadRecords: no data");
    // Records are gathered here and swapped into out only on success, so a failure halfway leaves
    // out empty.
    std::vector<TChatRecord> records;
    size_t pos = 0;
    while (pos < length) {
        const size_t at = pos;
        TChatRecord record;
        record.tag = data[pos++];
        switch (record.tag) {
        case kCmdEnd:
            // Bytes after the end tag are not looked at.
            out->swap(records);
            return 1;
        case kCmdSender: {
            // pos is at most length here, because the tag was read from below length, so the
            // subtraction cannot wrap.
            if (length - pos < 4)
                return xErrorf("CCmdString::ReadRecords: the record 0x%02x at byte %zu is cut off", record.tag, at);
            uint32_t value = 0;
            std::memcpy(&value, data + pos, sizeof(value));
            record.sender = XULONG_FromStdToProc(value);
            pos += 4;
            break;
        }
        case kCmdLine:
        case kCmdNothing:
            if (pos >= length)
                return xErrorf("CCmdString::ReadRecords: the record 0x%02x at byte %zu is cut off", record.tag, at);
            record.byte = data[pos++];
            // 0x81 is complete after its byte, while 0x80 goes on to read a text. For 80 01 68 69
            // 00 the kind is 1, the text is "hi" and pos ends at 5.
            if (record.tag == kCmdNothing)
                break;
            [[fallthrough]];
        case kCmdText:
        case kCmdUserList:
        case kCmdUserAppend:
        case kCmdUserAdd:
        case kCmdUserRemove: {
            const long textLength = pos < length ? TextLength(data, length, pos) : -1;
            if (textLength < 0)
                return xErrorf(
                    "CCmdString::ReadRecords: the text of the record 0x%02x at byte %zu has no terminator", record.tag,
                    at);
            record.text.assign(reinterpret_cast<const char*>(data + pos), static_cast<size_t>(textLength));
            pos += static_cast<size_t>(textLength) + 1;
            const bool isList = record.tag == kCmdUserList || record.tag == kCmdUserAppend;
            // An empty list is valid and needs no end byte.
            if (isList && !record.text.empty() && record.text.back() != kUserEntryEnd)
                return xErrorf(
                    "CCmdString::ReadRecords: the user list of the record 0x%02x at byte %zu lacks its end byte",
                    record.tag, at);
            break;
        }
        default:
            // This continues the while loop and skips the push_back. Only the tag byte is
            // consumed, so whatever follows it is read as further tags.
            continue; // unknown tags are passed over alone
        }
        records.push_back(std::move(record));
    }
    // Running out of bytes between two records counts as success, even without an end tag.
    out->swap(records);
    return 1;
}
