/*
 * Checks three things about CShowRoom: which small picture a seat code selects, which button state
 * and icon a table gets, and which setup calls are accepted. The first two go through static
 * functions fed from case tables, so no room object is built. The setup tests build a room of
 * their own and depend on the order of calls, because sizes come before the room choice and the
 * seat positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CShowRoom.h"

namespace {

struct TPictureCase {
    const char* name;
    long code;
    long male;
    long female;
    long other;
    bool shown;
    CShowRoom::ERow row;
    long index;
};

class CShowRoomPictureTest : public ::testing::TestWithParam<TPictureCase> {};

TEST_P(CShowRoomPictureTest, SeatCodeChoosesTheSmallPicture)
{
    const TPictureCase& c = GetParam();
    CShowRoom::ERow row = CShowRoom::ERow::Male;
    // No shown case expects -1, so an index the call leaves unwritten fails the comparison below.
    long index = -1;
    ASSERT_EQ(CShowRoom::SmallPicture(c.code, c.male, c.female, c.other, &row, &index), c.shown);
    // Row and index are compared only when a picture is shown. In the other cases the Male and 0
    // of the table are just fillers.
    if (c.shown) {
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(index, c.index);
    }
}

using R = CShowRoom::ERow;
// The low byte of a code selects the gender and the rest, divided by 256, the picture. 258 is 2 +
// 256 * 1, so female picture 1. With only one female picture it falls to the Other row, and index
// 50 with three Other pictures ends at the last one, 2.
INSTANTIATE_TEST_SUITE_P(Codes, CShowRoomPictureTest,
    ::testing::Values(TPictureCase { "Empty", 0, 4, 4, 4, false, R::Male, 0 },
                      TPictureCase { "Negative", -5, 4, 4, 4, false, R::Male, 0 },
                      TPictureCase { "FirstMale", 1, 4, 4, 4, true, R::Male, 0 },
                      TPictureCase { "FemaleOne", 258, 4, 2, 4, true, R::Female, 1 },
                      TPictureCase { "FemaleBeyondHerRow", 258, 4, 1, 4, true, R::Other, 0 },
                      TPictureCase { "MaleFarBeyondTakesTheLastOther", 1 + 256 * 50, 4, 4, 3, true, R::Other, 2 },
                      TPictureCase { "NoOtherPictures", 1 + 256 * 9, 4, 4, 0, false, R::Male, 0 },
                      TPictureCase { "ThirdGenderIsTheExtra", 3, 4, 4, 4, true, R::Extra, 0 },
                      TPictureCase { "ThirdGenderWithAnIndexShowsNothing", 259, 4, 4, 4, false, R::Male, 0 }),
    [](const ::testing::TestParamInfo<TPictureCase>& info) { return info.param.name; });

struct TLookCase {
    const char* name;
    long state;
    long access;
    bool enabled;
    const char* icon;
};

class CShowRoomLookTest : public ::testing::TestWithParam<TLookCase> {};

TEST_P(CShowRoomLookTest, TableStateAndAccessChooseButtonAndIcon)
{
    TTableInfo table;
    table.state = GetParam().state;
    table.options[1] = GetParam().access;
    const TTableLook look = CShowRoom::Look(table);
    EXPECT_EQ(look.enabled, GetParam().enabled);
    // "NULL" is a text here, not a null pointer, and is compared character by character.
    EXPECT_STREQ(look.icon, GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Tables, CShowRoomLookTest,
    ::testing::Values(TLookCase { "Free", kTableFree, kAccessOpen, true, "NULL" },
                      TLookCase { "Starting", kTableStarting, kAccessOpen, false, "startingIconBm" },
                      TLookCase { "RunningOpen", kTableRunning, kAccessOpen, true, "NULL" },
                      TLookCase { "RunningReserved", kTableRunning, kAccessReserved, true, "reservedIconBm" },
                      TLookCase { "RunningPrivate", kTableRunning, kAccessPrivate, false, "privateIconBm" },
                      TLookCase { "NotYetReported", kTableUnknown, kAccessOpen, false, "NULL" }),
    [](const ::testing::TestParamInfo<TLookCase>& info) { return info.param.name; });

TEST(CShowRoomSetupTest, TablesWithoutRecordsStandInAsNotYetReported)
{
    CShowRoom room;
    ASSERT_EQ(room.SetSizes(18, 6, 5), 1);
    // With 6 tables to a room, room 2 starts at table (2 - 1) * 6 + 1 = 7.
    ASSERT_EQ(room.SetRoom(2), 1);
    const std::vector<TTableInfo> tables = room.RoomTables();
    ASSERT_EQ(tables.size(), 6u);
    EXPECT_EQ(tables[0].number, 7);
    for (const TTableInfo& table : tables) {
        EXPECT_EQ(table.state, kTableUnknown);
        EXPECT_FALSE(CShowRoom::Look(table).enabled);
        EXPECT_STREQ(CShowRoom::Look(table).icon, "NULL");
    }
}

TEST(CShowRoomSetupTest, SeatPositionsNeedTheSeats)
{
    CShowRoom room;
    EXPECT_EQ(room.SetSeatCoords({ 1, 2 }), 0);
    ASSERT_EQ(room.SetSizes(18, 6, 2), 1);
    EXPECT_EQ(room.SetSeatCoords({ 1, 2 }), 0) << "two seats need four values";
    EXPECT_EQ(room.SetSeatCoords({ 1, 2, 3, 4 }), 1);
    // 18 tables cannot be split evenly into rooms of 7, and the call is refused.
    EXPECT_EQ(room.SetSizes(18, 7, 2), 0);
}

}
