/*
 * Checks the life of a single seat: empty when built, then taken, reserved, taken back and freed,
 * along with the length limit of its user name. Most rules sit in a table of cases that give the
 * seat's two ids before a call, the call itself, and the result, error text and ids expected after
 * it. One loop runs each case on a new seat whose other fields are set beforehand, so that a
 * refusal can be told from a success. Error texts come from the shared glb->error, which the loop
 * clears before each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/table/CPlayerConnection.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Turns a null text into an empty string, because building a std::string from a null pointer is
// undefined.
std::string ErrorText()
{
    long code = 0;
    const char* text = glb->error.GetError(&code);
    return text ? text : "";
}

// A seat as the case starts it.
struct TSeatState {
    unsigned long playerId;
    unsigned long reservedFor;
};

enum class EOp { Allocate, Reserve };

// A case with result 0 must give an error text, since the loop then compares it with a
// std::string; successful cases leave it null.
struct TCase {
    const char* what;
    TSeatState before;
    EOp op;
    unsigned long id;
    long result;
    const char* error; // expected text when result is 0
    unsigned long playerAfter;
    unsigned long reservedAfter;
};

// A seat with only playerId set is held, and Allocate refuses it even to its holder: {7, 0} asked
// by 7 gives 0. With both ids at 5 it is reserved, and Allocate by 5 gives 2 instead of 1 and
// clears reservedFor.
const TCase kCases[] = {
    {"free seat taken", {0, 0}, EOp::Allocate, 7, 1, nullptr, 7, 0},
    {"held seat refused to another", {5, 0}, EOp::Allocate, 7, 0,
     "CPlayerConnection::AllocateConnection: Seat reserved for another player", 5, 0},
    {"held seat refused to its own player", {7, 0}, EOp::Allocate, 7, 0,
     "CPlayerConnection::AllocateConnection: Seat reserved for another player", 7, 0},
    {"reserved seat refused to another", {5, 5}, EOp::Allocate, 7, 0,
     "CPlayerConnection::AllocateConnection: Seat reserved for another player", 5, 5},
    {"reserved seat taken back", {5, 5}, EOp::Allocate, 5, 2, nullptr, 5, 0},
    {"own seat reserved", {5, 0}, EOp::Reserve, 5, 1, nullptr, 5, 5},
    {"another's seat not reserved", {5, 0}, EOp::Reserve, 7, 0,
     "CPlayerConnections::ReserveConnection: User hasn't got this seat", 5, 0},
    {"free seat not reserved for a player", {0, 0}, EOp::Reserve, 7, 0,
     "CPlayerConnections::ReserveConnection: User hasn't got this seat", 0, 0},
    {"reserved seat not reserved twice", {5, 5}, EOp::Reserve, 5, 0,
     "CPlayerConnections::ReserveConnection: Seat was already reserved", 5, 5},
};

} // namespace

class CPlayerConnectionTest : public CGlobalsTest {};

TEST_F(CPlayerConnectionTest, ConstructedSeatIsEmpty)
{
    CPlayerConnection seat(3);
    EXPECT_EQ(seat.slot, 3);
    EXPECT_EQ(seat.playerId, 0u);
    EXPECT_EQ(seat.reservedFor, 0u);
    EXPECT_EQ(seat.playing + seat.betFlag + seat.timeOuts + seat.secondSeat + seat.reserveCountdown, 0);
    EXPECT_STREQ(seat.userName, "");
    EXPECT_EQ(seat.SlotStatus(), 0u);
}

TEST_F(CPlayerConnectionTest, Cases)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.what);
        glb->error.Clear();
        CPlayerConnection seat(1);
        seat.playerId = c.before.playerId;
        seat.reservedFor = c.before.reservedFor;
        seat.playing = 1;
        seat.betFlag = 1;
        seat.timeOuts = 3;
        seat.secondSeat = 1;
        seat.reserveCountdown = 9;
        // The countdown of 40 differs from the 9 set above, so the checks can tell whether the
        // reservation stored its own value.
        const long result = c.op == EOp::Allocate ? seat.AllocateConnection(c.id) : seat.ReserveConnection(c.id, 40);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seat.playerId, c.playerAfter);
        EXPECT_EQ(seat.reservedFor, c.reservedAfter);
        if (c.result == 0) {
            EXPECT_EQ(ErrorText(), c.error);
            // A refusal changes nothing.
            EXPECT_EQ(seat.playing, 1);
            EXPECT_EQ(seat.timeOuts, 3);
            EXPECT_EQ(seat.reserveCountdown, 9);
        } else if (c.op == EOp::Allocate) {
            EXPECT_EQ(seat.playing + seat.betFlag + seat.timeOuts + seat.secondSeat + seat.reserveCountdown, 0);
        } else {
            EXPECT_EQ(seat.playing + seat.betFlag + seat.timeOuts, 0);
            // Reserving keeps the second-seat mark, while taking the seat clears it.
            EXPECT_EQ(seat.secondSeat, 1);
            EXPECT_EQ(seat.reserveCountdown, 40);
        }
    }
}

TEST_F(CPlayerConnectionTest, SlotStatusAndFreeing)
{
    CPlayerConnection seat(2);
    ASSERT_EQ(seat.AllocateConnection(1234), 1);
    // The status is 0 for a free seat, 1 for a held one and the player's id for a reserved one;
    // 1234 cannot be mistaken for the plain 1.
    EXPECT_EQ(seat.SlotStatus(), 1u);
    ASSERT_EQ(seat.ReserveConnection(1234, 5), 1);
    EXPECT_EQ(seat.SlotStatus(), 1234u);
    seat.SetUserName("Ann");
    seat.DeallocateConnection();
    EXPECT_EQ(seat.SlotStatus(), 0u);
    EXPECT_EQ(seat.playerId, 0u);
    EXPECT_EQ(seat.reservedFor, 0u);
    EXPECT_EQ(seat.reserveCountdown, 0);
    EXPECT_EQ(seat.slot, 2);
    EXPECT_STREQ(seat.userName, "Ann"); // the name stays
}

TEST_F(CPlayerConnectionTest, UserNameIsCutAtThirtyCharacters)
{
    CPlayerConnection seat(0);
    const std::string longName(45, 'x');
    EXPECT_EQ(seat.SetUserName(longName.c_str()), 1);
    EXPECT_EQ(std::strlen(seat.userName), 30u);
    // A shorter name after the cut one shows that nothing of the old text is left behind.
    EXPECT_EQ(seat.SetUserName("Bo"), 1);
    EXPECT_STREQ(seat.userName, "Bo");
}
