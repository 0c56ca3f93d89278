/*
 * Checks the byte layout of CCmdString in both directions: records are built and compared with
 * literal bytes, and literal bytes are read back into TChatRecord values. A string is a run of
 * tagged records that a zero tag may close, while texts carry a zero terminator of their own, so
 * what a zero byte means depends on its place. Other tests fill the buffer to its limit and feed
 * in damaged records. CurrentError is read straight after the call that failed, before another
 * failure can replace its text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/chat/CCmdString.h"
#include "common/testing/TableTestSupport.h"

namespace {

class CCmdStringTest : public CGlobalsTest { };

using TBytes = std::vector<uint8_t>;

// Reads through GetData, which leaves the content alone, whereas GetCmdString would append the end
// tag.
TBytes Used(const CCmdString& string)
{
    return TBytes(string.GetData(), string.GetData() + string.GetCmdStringSize());
}

// The bytes of a literal, zero bytes inside it included.
template <size_t N> TBytes B(const char (&text)[N])
{
    // N counts the terminator the compiler adds, so "a-2b" has N = 5 and gives 4 bytes; a zero
    // written out at the end stays.
    return TBytes(text, text + N - 1);
}

template <size_t N> std::string S(const char (&text)[N])
{
    // The length is passed because construction from a bare pointer would stop at the first zero:
    // S("\x10\0\0\0") has 4 bytes, not 1.
    return std::string(text, N - 1);
}

TEST_F(CCmdStringTest, RecordsAreBuiltByteForByte)
{
    CCmdString string;
    // Four different bytes make the order visible: the highest goes first, as 01 02 03 04.
    const uint32_t sender = 0x01020304;
    ASSERT_EQ(string.AddCommand(kCmdSender, &sender), 1);
    ASSERT_EQ(string.AddCommand(kCmdText, "hi"), 1);
    EXPECT_EQ(Used(string), B("\x10\x01\x02\x03\x04\x11hi\0"));
    const uint8_t kind = 7;
    ASSERT_EQ(string.AddCommand(kCmdLine, &kind), 1);
    ASSERT_EQ(string.AddCommand(kCmdUserAdd, "Al\x03" "DE"), 1);
    ASSERT_EQ(string.AddCommand(kCmdUserRemove, "Bo"), 1);
    // A null list writes the bare tag 0x82; a list with text gets a terminator as well.
    ASSERT_EQ(string.AddCommand(kCmdUserList, nullptr), 1);
    ASSERT_EQ(string.AddCommand(kCmdUserList, "x\x02"), 1);
    EXPECT_EQ(Used(string), B("\x10\x01\x02\x03\x04\x11hi\0\x80\x07\x84" "Al\x03" "DE\0\x85" "Bo\0\x82\x82x\x02\0"));
    // The last byte is zero, but it terminates a text and is not the end tag.
    EXPECT_EQ(string.IsEnded(), 0);
}

TEST_F(CCmdStringTest, TheEndTagIsAppendedOnce)
{
    CCmdString string;
    EXPECT_EQ(string.AddTextCmd(1, "n=%d", 5), 4);
    const uint8_t* data = string.GetCmdString();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(string.GetCmdString(), data);
    // The first zero ends "n=5", the second is the end tag, present once despite two GetCmdString
    // calls.
    EXPECT_EQ(Used(string), B("\x80\x01n=5\0\0"));
    CCmdString ended;
    ASSERT_EQ(ended.AddCommand(kCmdEnd, nullptr), 1);
    EXPECT_EQ(ended.IsEnded(), 1);
    ended.GetCmdString();
    EXPECT_EQ(ended.GetCmdStringSize(), 1);
}

TEST_F(CCmdStringTest, AddStringAppendsWithoutTerminator)
{
    CCmdString string;
    ASSERT_EQ(string.AddString("%s-%d", "a", 2), 1);
    ASSERT_EQ(string.AddString("%s", "b"), 1);
    EXPECT_EQ(Used(string), B("a-2b"));
}

TEST_F(CCmdStringTest, RoomEndsBelowTheBufferSize)
{
    CCmdString string;
    const std::string text(CCmdString::kBufferSize - 4, 'x'); // tag + text + terminator = 1022 bytes
    ASSERT_EQ(string.AddCommand(kCmdText, text.c_str()), 1);
    // 1022 bytes are used, and the total must stay below 1024: one more gives 1023, two would give
    // 1024.
    EXPECT_EQ(string.haveSpace(1), 1);
    EXPECT_EQ(string.haveSpace(2), 0);
    // The tag fits, what follows does not: the tag stays.
    EXPECT_EQ(string.AddCommand(kCmdText, "ab"), 0);
    EXPECT_EQ(CurrentError(), "No space left for command data in CCmdString::AddCommand");
    EXPECT_EQ(string.GetCmdStringSize(), 1023);
    // At 1023 bytes not even the tag fits, hence the other message. This check relies on the tag
    // left by the call before.
    EXPECT_EQ(string.AddCommand(kCmdText, "ab"), 0);
    EXPECT_EQ(CurrentError(), "No space left for command in CCmdString::AddCommand");
    EXPECT_EQ(string.GetCmdString(), nullptr);

    CCmdString line;
    // Tag, kind, 1021 characters and terminator make 1024, one too many. Unlike AddCommand,
    // AddTextCmd leaves nothing behind, as the size of 0 below shows.
    const std::string longText(CCmdString::kBufferSize - 3, 'y');
    EXPECT_EQ(line.AddTextCmd(0, "%s", longText.c_str()), 0);
    EXPECT_EQ(CurrentError(), "No space left for command in CCmdString:AddTextCmd");
    EXPECT_EQ(line.AddString("%s", std::string(CCmdString::kBufferSize, 'z').c_str()), 0);
    EXPECT_EQ(CurrentError(), "No space left for command in CCmdString:AddString");
    EXPECT_EQ(line.GetCmdStringSize(), 0);
}

TEST_F(CCmdStringTest, SetCmdStringReplacesTheContent)
{
    CCmdString string;
    ASSERT_EQ(string.AddString("%s", "old text"), 1);
    // The length 4 includes the literal's own terminator, which closes the text "ab".
    ASSERT_EQ(string.SetCmdString("\x84" "ab", 4), 1);
    EXPECT_EQ(Used(string), B("\x84" "ab\0"));
    // SetCmdString accepts the full 1024 bytes, although the adding calls stop below that.
    const TBytes full(CCmdString::kBufferSize, 0x81);
    EXPECT_EQ(string.SetCmdString(full.data(), static_cast<long>(full.size())), 1);
    EXPECT_EQ(string.GetCmdString(), nullptr); // no room for the end tag
    const TBytes tooLong(CCmdString::kBufferSize + 1, 0x81);
    EXPECT_EQ(string.SetCmdString(tooLong.data(), static_cast<long>(tooLong.size())), 0);
    EXPECT_EQ(CurrentError(), "No space left for command in CCmdString:SetCmdString");
    EXPECT_EQ(string.SetCmdString(nullptr, 0), 1);
    EXPECT_EQ(string.GetCmdStringSize(), 0);
}

TEST_F(CCmdStringTest, RecordsAreReadBack)
{
    const TBytes bytes = B("\x80\x00<Al> hi\0\x81\x05\x82" "A\x03x\x02" "B\x02\0\x83\0\x84" "C\0\x85" "D\0\x10\0\0\0\x2a\x11t\0"
                                       "\x7f\0\x84ignored\0");
    std::vector<TChatRecord> records;
    ASSERT_EQ(CCmdString::ReadRecords(bytes.data(), bytes.size(), &records), 1) << CurrentError();
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].tag, kCmdLine);
    EXPECT_EQ(records[0].byte, 0);
    EXPECT_EQ(records[0].text, "<Al> hi");
    EXPECT_EQ(records[1].tag, kCmdNothing);
    EXPECT_EQ(records[1].byte, 5);
    EXPECT_EQ(records[2].text, "A\x03x\x02" "B\x02");
    EXPECT_EQ(records[3].tag, kCmdUserAppend);
    EXPECT_EQ(records[3].text, "");
    EXPECT_EQ(records[4].text, "C");
    EXPECT_EQ(records[5].text, "D");
    // The four bytes 00 00 00 2a are read highest first, which gives 42; the zeros among them do
    // not end the string.
    EXPECT_EQ(records[6].sender, 42u);
    EXPECT_EQ(records[7].tag, kCmdText);
    EXPECT_EQ(records[7].text, "t"); // 0x7f is no tag and passed over; 0x00 ends the string
}

TEST_F(CCmdStringTest, TheEndOfTheBytesEndsAStringWithoutEndTag)
{
    CCmdString string;
    const uint32_t sender = 0;
    string.AddCommand(kCmdSender, &sender);
    string.AddCommand(kCmdText, "/join Lobby");
    std::vector<TChatRecord> records;
    // GetCmdString was not called, so the bytes stop right after the second text's terminator.
    ASSERT_EQ(string.ReadRecords(&records), 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].text, "/join Lobby");
}

TEST_F(CCmdStringTest, DamagedRecordsAreRefusedWithoutReadingPastTheBytes)
{
    struct TCase {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The position in a message is that of the damaged record's tag. In the last case 0x84, "A"
    // and the zero take bytes 0 to 2, so the open record starts at byte 3.
    const TCase cases[] = {
        {"sender cut off", S("\x10\0\0\0"), "the record 0x10 at byte 0 is cut off"},
        {"line without kind", S("\x81\x01\x80"), "the record 0x80 at byte 2 is cut off"},
        {"line without text", S("\x80\x01"), "the text of the record 0x80 at byte 0 has no terminator"},
        {"line text open", S("\x80\x01<Al> hi"), "the text of the record 0x80 at byte 0 has no terminator"},
        {"nothing without byte", S("\x81"), "the record 0x81 at byte 0 is cut off"},
        {"list open", S("\x82" "Al\x02"), "the text of the record 0x82 at byte 0 has no terminator"},
        {"list without end byte", S("\x83" "Al\x02" "Bo\0"),
         "the user list of the record 0x83 at byte 0 lacks its end byte"},
        {"add open", S("\x84" "Al"), "the text of the record 0x84 at byte 0 has no terminator"},
        {"remove open", S("\x84" "A\0\x85" "Bo"), "the text of the record 0x85 at byte 3 has no terminator"},
    };
    for (const TCase& c : cases) {
        // The bytes lie at the very end of their own block: a read past them
        // is caught by the address sanitizer.
        std::vector<uint8_t> exact(c.bytes.begin(), c.bytes.end());
        // The vector starts with one element, so finding it empty proves that a failure clears it.
        // In the last case this also drops the valid first record.
        std::vector<TChatRecord> records(1);
        EXPECT_EQ(CCmdString::ReadRecords(exact.data(), exact.size(), &records), 0) << c.name;
        EXPECT_TRUE(records.empty()) << c.name;
        EXPECT_EQ(CurrentError(), std::string("CCmdString::ReadRecords: ") + c.error) << c.name;
    }
}

} // namespace
