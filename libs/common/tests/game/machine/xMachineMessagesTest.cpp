// The machine games' request reader on packets of a small message table:
// the first message present is read whole, in table order; what is missing
// or damaged is told apart.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/game/machine/xMachineMessages.h"
#include "corekit/CKCBL.h"

namespace {

// A message's place in this table is the number a request reports: mi is 0, spin 1 and out 2. The
// order also decides between several messages in one packet, and the order of the item names is
// the order of the values read.
const TMachineMessage kMessages[] = {
    { "mi", 2, { "mi_credits", "mi_choice" } },
    { "spin", 3, { "spin_bet", "spin_credits", "spin_pull" } },
    { "out", 1, { "out_credits" } },
};

// What one packet must give. Message, seat and missing item are -1 and the player 0 where there is
// nothing to report; values lists just the items read before a missing one.
struct TCase {
    const char* name;
    const char* packet;
    EMachineRead read;
    long message;
    long seat;
    unsigned long player;
    std::vector<long> values;
    long missing;
};

// A chunk's head carries the player before the seat, so "spin, 41, 2" is player 41 on seat 2. With
// spin_credits absent, the bet of 3 is still read and item 1 is reported missing, although
// spin_pull follows. A head that ends after 41 gives the message number but neither player nor
// seat.
const TCase kCases[] = {
    { "a spin", "{ = PrivatePlayerData, spin, 41, 2\n  spin_bet = 3\n  spin_credits = 37\n  spin_pull = 1\n}\n",
        EMachineRead::Found, 1, 2, 41, { 3, 37, 1 }, -1 },
    { "a money insert after a spin is read first",
        "{ = PrivatePlayerData, spin, 41, 2\n  spin_bet = 3\n  spin_credits = 37\n  spin_pull = 1\n}\n"
        "{ = PrivatePlayerData, mi, 41, 2\n  mi_credits = 40\n  mi_choice = 1\n}\n",
        EMachineRead::Found, 0, 2, 41, { 40, 1 }, -1 },
    { "items in another order", "{ = PrivatePlayerData, out, 7, 0\n  other = 1\n  out_credits = 50\n}\n",
        EMachineRead::Found, 2, 0, 7, { 50 }, -1 },
    { "a seat and player as written", "{ = PrivatePlayerData, out, 4294967295, 9\n  out_credits = -3\n}\n",
        EMachineRead::Found, 2, 9, 4294967295UL, { -3 }, -1 },
    { "a public chunk is no request", "{ = PlayerData, spin, 41, 2\n  spin_bet = 3\n}\n", EMachineRead::None, -1, -1, 0,
        {}, -1 },
    { "an unknown message", "{ = PrivatePlayerData, deal, 41, 2\n  bet = 3\n}\n", EMachineRead::None, -1, -1, 0, {},
        -1 },
    { "a missing item", "{ = PrivatePlayerData, spin, 41, 1\n  spin_bet = 3\n  spin_pull = 0\n}\n",
        EMachineRead::MissingItem, 1, 1, 41, { 3 }, 1 },
    { "an item that is no number", "{ = PrivatePlayerData, mi, 41, 1\n  mi_credits = many\n  mi_choice = 1\n}\n",
        EMachineRead::MissingItem, 0, 1, 41, {}, 0 },
    { "flags read as 1 and 0",
        "{ = PrivatePlayerData, spin, 41, 2\n  spin_bet = 3\n  spin_credits = FALSE\n  spin_pull = TRUE\n}\n",
        EMachineRead::Found, 1, 2, 41, { 3, 0, 1 }, -1 },
    { "a word that is no flag", "{ = PrivatePlayerData, out, 41, 1\n  out_credits = maybe\n}\n",
        EMachineRead::MissingItem, 2, 1, 41, {}, 0 },
    { "a head without its seat", "{ = PrivatePlayerData, mi, 41\n  mi_credits = 4\n  mi_choice = 1\n}\n",
        EMachineRead::Corrupt, 0, -1, 0, {}, -1 },
};

} // namespace

TEST(xMachineMessagesTest, RequestsReadAsTheirTableSays)
{
    for (const TCase& row : kCases) {
        SCOPED_TRACE(row.name);
        CKCBL packet;
        ASSERT_EQ(packet.Import(row.packet, 0), 1);
        // Made anew for each row, so a field the reader leaves alone cannot show the row before.
        TMachineRequest request;
        EXPECT_EQ(xReadMachineRequest(packet, kMessages, static_cast<long>(std::size(kMessages)), &request), row.read);
        EXPECT_EQ(request.message, row.message);
        EXPECT_EQ(request.seat, row.seat);
        EXPECT_EQ(request.playerId, row.player);
        EXPECT_EQ(request.missingItem, row.missing);
        // Compared up to the length of the row's own list; what stands in the slots after a
        // missing item is left open.
        for (size_t i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(request.values[i], row.values[i]) << i;
    }
}

TEST(xMachineMessagesTest, NamesTurnUpperCaseAndAreCutToTheirBuffer)
{
    // Eight bytes hold seven characters and the closing zero, so the name ends after VZDATA_.
    char name[8];
    xUpperName("vzdata_mi_credits", name, sizeof(name));
    EXPECT_STREQ(name, "VZDATA_");
    char whole[32];
    xUpperName("x3q_brc_bet", whole, sizeof(whole));
    EXPECT_STREQ(whole, "X3Q_BRC_BET");
}
