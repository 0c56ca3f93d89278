// The keno client's readers of the server's messages: a seat's record read
// whole, with its amounts on cents, and every item a table could not have
// sent refused with its text; the round's draw found, missing, or refused.
#include <gtest/gtest.h>

#include <string>

#include "common/table/xTableItems.h"
#include "common/testing/CurrentError.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"
#include "xKenoClientMessages.h"

namespace {

// A valid record for seat 2 that the tests alter one item at a time. Two amounts have a third
// decimal to show the rounding, and the correct numbers are out of ascending order to show that
// their order is kept.
const char* const kRecord = "{ = PlayerData, QkPlayerChange, 41, 2\n"
                            "    QkPlayerCash = 96.254\n"
                            "    QkPlayerNumbersCount = 4\n"
                            "    QkNumbers = { 5, 17, 33, 80}\n"
                            "    QkPlayerNumbersCorrectCount = 2\n"
                            "    QkPlayerNumbersCorrect = { 17, 5}\n"
                            "    QkValueIndex = 1\n"
                            "    QkPlayTimes = 4\n"
                            "    QkHitsArraySize = 2\n"
                            "    QkHitsArray = { 12, 2}\n"
                            "    QkWon = TRUE\n"
                            "    QkBet = 4.0\n"
                            "    QkTotalBet = 5.0\n"
                            "    QkTotalWon = 2.499\n"
                            "    QkSound = 6\n"
                            "}\n";

// Feeds the record through a packet the way the client meets it: first the chunk's head with the
// seat, then the items inside.
class CKenoClientMessagesTest : public CGlobalsTest {
protected:
    // The record's text with `from` replaced by `to`, read.
    long Read(const std::string& from, const std::string& to, TQkSeatRecord* record)
    {
        std::string text = kRecord;
        // An empty `from` leaves the record as it stands.
        if (!from.empty()) {
            const size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        m_packet.Import(text.c_str(), static_cast<long>(text.size()));
        // The packet has to be placed on its first item before the chunk can be entered, and the
        // chunk entered before the seat record's items can be read.
        m_packet.MainChunk();
        m_packet.FirstItem();
        // Starts at a value that is no seat, so the check for 2 fails if the reader leaves it
        // untouched.
        long seat = -1;
        unsigned long id = 0;
        EXPECT_EQ(xRecvEnterPlayerChunk(m_packet, kChunkPlayerData, "QkPlayerChange", &seat, &id), 1);
        EXPECT_EQ(seat, 2);
        return xQkReadSeatRecord(m_packet, record);
    }

    // Shared by all Reads of one test, so the refusal cases go through the same packet one after
    // another; gtest builds a new fixture for each test.
    CKCBL m_packet;
};

TEST_F(CKenoClientMessagesTest, ReadsARecordWhole)
{
    TQkSeatRecord record;
    ASSERT_EQ(Read("", "", &record), 1) << xCurrentErrorText();
    // Amounts go to the nearest cent: 96.254 becomes 96.25, and 2.499 below becomes 2.50, where
    // cutting off would give 2.49.
    EXPECT_DOUBLE_EQ(record.cash, 96.25);
    ASSERT_EQ(record.numbers.GetCount(), 4u);
    EXPECT_EQ(record.numbers.Items()[3], 80u);
    ASSERT_EQ(record.correct.GetCount(), 2u);
    // 17 stays ahead of 5, as sent.
    EXPECT_EQ(record.correct.Items()[0], 17u);
    EXPECT_EQ(record.valueIndex, 1);
    EXPECT_EQ(record.playTimes, 4u);
    EXPECT_EQ(record.hits, (std::vector<uint32_t> { 12, 2 }));
    EXPECT_TRUE(record.won);
    EXPECT_DOUBLE_EQ(record.bet, 4.0);
    EXPECT_DOUBLE_EQ(record.totalBet, 5.0);
    EXPECT_DOUBLE_EQ(record.totalWon, 2.5);
    EXPECT_EQ(record.sound, 6);
}

TEST_F(CKenoClientMessagesTest, HiddenCashStaysUnknown)
{
    TQkSeatRecord record;
    ASSERT_EQ(Read("QkPlayerCash = 96.254", "QkPlayerCash = -1.0", &record), 1);
    // Cash of -1 is accepted although it is negative and comes through exactly, unlike the total
    // won, where a negative amount is refused.
    EXPECT_EQ(record.cash, -1.0);
}

TEST_F(CKenoClientMessagesTest, RefusesWhatNoTableSends)
{
    struct TCase {
        const char* from;
        const char* to;
        const char* text;
    };
    // The rows go just past a limit (11 picks of at most 10, number 81 or 0 on a board of 1 to 80,
    // value index 3 of 0 to 2), repeat a number, claim far more hits entries than the two sent,
    // give an amount that is negative or not a number, or leave an item out. A bad count of picks
    // is reported under the numbers' own name, QKNUMBERS.
    const TCase cases[] = {
        { "QkPlayerNumbersCount = 4", "QkPlayerNumbersCount = 11", "'QKNUMBERS'" },
        { "{ 5, 17, 33, 80}", "{ 5, 17, 33, 81}", "'QKNUMBERS'" },
        { "{ 5, 17, 33, 80}", "{ 5, 17, 17, 80}", "'QKNUMBERS'" },
        { "{ 17, 5}", "{ 0, 5}", "'QKNUMBERSCORRECT'" },
        { "QkValueIndex = 1", "QkValueIndex = 3", "'QKVALUEINDEX'" },
        { "QkHitsArraySize = 2", "QkHitsArraySize = 4000000000", "'QKHITSARRAYSIZE'" },
        { "QkHitsArray = { 12, 2}", "QkHitArray = { 12, 2}", "'QKHITSARRAY'" },
        { "QkTotalWon = 2.499", "QkTotalWon = -2.5", "'QKTOTALWON'" },
        { "QkBet = 4.0", "QkBet = nan", "'QKBET'" },
        { "QkSound = 6", "", "'QKSOUND'" },
        { "QkPlayerCash = 96.254", "", "'QKPLAYERCASH'" },
    };
    for (const TCase& c : cases) {
        TQkSeatRecord record;
        EXPECT_EQ(Read(c.from, c.to, &record), 0) << c.to;
        EXPECT_NE(xCurrentErrorText().find(c.text), std::string::npos) << c.to << ": " << xCurrentErrorText();
        // rfind from position 0 can match only at the very start, so this checks the text's
        // prefix.
        EXPECT_EQ(xCurrentErrorText().rfind("CKenoClient::ProcessIncomingData: Failed to get ", 0), 0u);
    }
}

TEST_F(CKenoClientMessagesTest, TheDraw)
{
    struct TCase {
        const char* text;
        long result;
        bool found;
    };
    // A packet without a draw is no error: it returns 1 with found false. A draw that is there
    // must have 20 different numbers and a round below 1000, so a second 19, round 1000 and a list
    // of three each return 0.
    const TCase cases[] = {
        { "QkWinNumbers = 17, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 80, 19}\n", 1, true },
        { "QkSound = 1\n", 1, false },
        { "QkWinNumbers = 17, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 19}\n", 0, false },
        { "QkWinNumbers = 1000, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 80}\n", 0,
            false },
        { "QkWinNumbers = 3, { 1, 2, 3}\n", 0, false },
    };
    for (const TCase& c : cases) {
        CKCBL packet;
        packet.Import(c.text, static_cast<long>(std::string(c.text).size()));
        // Starts as the opposite of what is expected, so the reader must set it in each case,
        // refusals included.
        bool found = !c.found;
        unsigned long round = 0;
        CKenoNumbers draw;
        EXPECT_EQ(xQkReadWinNumbers(packet, &found, &round, &draw), c.result) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(round, 17u);
            ASSERT_EQ(draw.GetCount(), 20u);
            // 80 was sent before 19, so finding it at index 18 shows that the numbers stay in the
            // order sent and are not sorted.
            EXPECT_EQ(draw.Items()[18], 80u);
        }
    }
}

} // namespace
