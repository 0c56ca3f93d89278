/*
 * Checks a log of packet texts: what it stores, what its erase calls cut out of stored packets,
 * and how it stays within a packet count and a byte limit. Packets are built as CKCBL documents
 * from TPart lists and turned into text by Packet; most expected results are built the same way,
 * so input and result can be compared as plain strings. Store adds a text and Texts reads the
 * whole log back, oldest first. PacketForPlayer is called without a log, as it works on a single
 * text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/table/server/CPacketLog.h"
#include "common/table/xTableItems.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class CPacketLogTest : public CGlobalsTest { };

// One item of a test packet: a plain item, or a per-player chunk holding one
// item of its name.
struct TPart {
    const char* kind; // null for a plain item, else "PlayerData" / "PrivatePlayerData"
    const char* name;
    long value; // the plain item's value, or the chunk's player id
};

// Writes the parts in their order. A part with a kind becomes a chunk of that kind for the player
// in value, holding one item of the part's own name with the fixed value 7, so { P, "Bet", 41 } is
// a Bet chunk of player 41 with Bet = 7 inside. The checks are EXPECT because a fatal ASSERT can't
// be used in a function that returns a value.
std::string Packet(const std::vector<TPart>& parts)
{
    CKCBL doc;
    for (const TPart& part : parts) {
        if (!part.kind) {
            EXPECT_TRUE(doc.NewItem(part.name, KLONG, part.value, KEND));
            continue;
        }
        EXPECT_TRUE(xEnterPlayerChunk(doc, part.kind, part.name, static_cast<unsigned long>(part.value), 0));
        EXPECT_TRUE(doc.NewItem(part.name, KLONG, 7, KEND));
        EXPECT_TRUE(doc.ExitChunk());
    }
    return xPacketText(doc);
}

// A failed ASSERT here leaves only this helper; the test that called it runs on.
void Store(CPacketLog& log, const std::string& text)
{
    ASSERT_EQ(log.Store(text.c_str(), static_cast<long>(text.size())), 1);
}

std::vector<std::string> Texts(const CPacketLog& log)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < log.GetCount(); ++i)
        texts.push_back(log.Get(i));
    return texts;
}

constexpr const char* P = kChunkPlayerData;
constexpr const char* Q = kChunkPrivatePlayerData;

} // namespace

TEST_F(CPacketLogTest, StoresCopiesInOrderAndErases)
{
    CPacketLog log;
    const std::string a = Packet({ { nullptr, "ChangeClientState", 1 } });
    const std::string b = Packet({ { P, "Bet", 41 } });
    Store(log, a);
    Store(log, b);
    EXPECT_EQ(Texts(log), (std::vector<std::string> { a, b }));
    // The byte count is the sum of the text lengths, with no terminators in it.
    EXPECT_EQ(log.GetBytes(), a.size() + b.size());
    // A length shorter than the text keeps only that much.
    ASSERT_EQ(log.Store("abcdef", 3), 1);
    EXPECT_EQ(log.Get(2), "abc");
    log.Erase();
    EXPECT_EQ(log.GetCount(), 0u);
    EXPECT_EQ(log.GetBytes(), 0u);
}

TEST_F(CPacketLogTest, EditsPacketsForAndExceptForAPlayer)
{
    // The packets in before are stored, the edit runs, and after is what must be left. A packet
    // that loses its last item is gone from the log, it doesn't stay behind as an empty text.
    struct TCase {
        const char* what;
        bool except;
        unsigned long player;
        long withPlayer;
        long withPrivate;
        std::vector<std::vector<TPart>> before;
        std::vector<std::vector<TPart>> after;
    };
    // Erasing for a player cuts Hello whatever its value, 41 or 5, and even with both flags 0; the
    // except form leaves it in. In the first except case the packet of Hello and Bet for 42 keeps
    // its Hello, the second keeps Bet for 41, and the third, with nothing but Cards for 43, goes
    // whole: three packets become two.
    const std::vector<TCase> cases = {
        { "Hello goes, other items stay", false, 41, 0, 0,
            { { { nullptr, "Hello", 41 } }, { { nullptr, "Hello", 5 }, { nullptr, "Card", 3 } } },
            { { { nullptr, "Card", 3 } } } },
        { "the player's public chunk goes, another's stays", false, 41, 1, 0,
            { { { P, "Bet", 41 }, { P, "Bet", 42 } }, { { P, "Bet", 41 } } }, { { { P, "Bet", 42 } } } },
        { "private chunks only when asked", false, 41, 1, 0, { { { Q, "Cards", 41 }, { P, "Bet", 41 } } },
            { { { Q, "Cards", 41 } } } },
        { "both kinds", false, 41, 1, 1, { { { Q, "Cards", 41 }, { P, "Bet", 41 }, { nullptr, "Round", 2 } } },
            { { { nullptr, "Round", 2 } } } },
        { "player 0: the broadcasts", false, 0, 1, 1, { { { P, "JackpotSize", 0 } }, { { P, "Spin", 41 } } },
            { { { P, "Spin", 41 } } } },
        { "except: every other player's chunks go, Hello stays", true, 41, 1, 1,
            { { { nullptr, "Hello", 42 }, { P, "Bet", 42 } }, { { P, "Bet", 41 }, { Q, "Cards", 42 } },
                { { Q, "Cards", 43 } } },
            { { { nullptr, "Hello", 42 } }, { { P, "Bet", 41 } } } },
        { "except, public chunks kept", true, 41, 0, 1,
            { { { P, "Bet", 42 }, { Q, "Cards", 42 }, { Q, "Cards", 41 } } },
            { { { P, "Bet", 42 }, { Q, "Cards", 41 } } } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPacketLog log;
        for (const auto& parts : c.before)
            Store(log, Packet(parts));
        if (c.except)
            log.ErasePacketsExceptForPlayer(c.player, c.withPlayer, c.withPrivate);
        else
            log.ErasePacketsForPlayer(c.player, c.withPlayer, c.withPrivate);
        std::vector<std::string> expected;
        // Summed over the edited texts, so the log's byte count has to follow cuts inside a packet
        // as well as packets dropped whole.
        size_t bytes = 0;
        for (const auto& parts : c.after) {
            expected.push_back(Packet(parts));
            bytes += expected.back().size();
        }
        EXPECT_EQ(Texts(log), expected);
        EXPECT_EQ(log.GetBytes(), bytes);
    }
}

TEST_F(CPacketLogTest, PacketsWithAnItemAtTheirTopGo)
{
    CPacketLog log;
    const std::string draw = Packet({ { nullptr, "QkWinNumbers", 1 } });
    // The name is matched without regard to case, and the packet goes with everything in it: the
    // Hello beside the match is not kept, unlike in the edits for a player, which cut single
    // items.
    const std::string drawAndHello = Packet({ { nullptr, "Hello", 1 }, { nullptr, "qkwinnumbers", 2 } });
    // Only the top level counts: a chunk's item of that name is its own.
    const std::string inChunk = Packet({ { P, "QkWinNumbers", 41 } });
    const std::string other = Packet({ { nullptr, "Card", 3 } });
    for (const std::string& text : { draw, other, drawAndHello, inChunk })
        Store(log, text);
    log.ErasePacketsWithItem("QkWinNumbers");
    EXPECT_EQ(Texts(log), (std::vector<std::string> { other, inChunk }));
    EXPECT_EQ(log.GetBytes(), other.size() + inChunk.size());
}

TEST_F(CPacketLogTest, EditDropsUnreadablePacketsAndChunksWithoutAnId)
{
    CPacketLog log;
    // The first text is a chunk that names no player, the second has a quote that is never closed.
    // Store takes both; it is the later edit that drops them, while the readable Card packet comes
    // through unchanged.
    Store(log, "{ = PlayerData, Bet\n    Bet = 7\n}\n");
    Store(log, "Card = \"open\n");
    Store(log, Packet({ { nullptr, "Card", 1 } }));
    log.ErasePacketsForPlayer(41, 1, 0);
    EXPECT_EQ(Texts(log), (std::vector<std::string> { Packet({ { nullptr, "Card", 1 } }) }));
}

TEST_F(CPacketLogTest, StaysBoundedAndKeepsTheRoundStatePackets)
{
    CPacketLog log;
    const std::string state = Packet({ { nullptr, "ChangeClientState", 4 } });
    Store(log, state);
    const std::string hello = Packet({ { nullptr, "Hello", 41 } });
    Store(log, hello);
    // A session of spins at a table that never starts a new round.
    for (long spin = 0; spin < 3000; ++spin)
        Store(log, Packet({ { P, "Spin", 41 }, { nullptr, "Stop", spin } }));
    // 3000 spins have to be more than kMaxPackets, or nothing would need to go and this count
    // would be wrong.
    EXPECT_EQ(log.GetCount(), CPacketLog::kMaxPackets);
    EXPECT_LE(log.GetBytes(), CPacketLog::kMaxBytes);
    // The state packet stays first; the Hello went before any spin; the
    // newest spins are there.
    EXPECT_EQ(log.Get(0), state);
    for (size_t i = 0; i < log.GetCount(); ++i)
        EXPECT_NE(log.Get(i), hello);
    EXPECT_EQ(log.Get(log.GetCount() - 1), Packet({ { P, "Spin", 41 }, { nullptr, "Stop", 2999 } }));
    // The state packet takes one place, so kMaxPackets - 1 spins are left and the oldest has Stop
    // 3000 - (kMaxPackets - 1). With a limit of 1000, say, the spins would run from 2001 to 2999.
    EXPECT_EQ(log.Get(1),
        Packet({ { P, "Spin", 41 }, { nullptr, "Stop", 3000 - static_cast<long>(CPacketLog::kMaxPackets) + 1 } }));

    // Nothing but state packets: the oldest go.
    CPacketLog states;
    for (size_t i = 0; i < CPacketLog::kMaxPackets + 5; ++i)
        Store(states, Packet({ { nullptr, "ChangeGameState", static_cast<long>(i) } }));
    EXPECT_EQ(states.GetCount(), CPacketLog::kMaxPackets);
    // Five more than the limit were stored, numbered from 0, so 0 to 4 went and 5 is now the
    // first.
    EXPECT_EQ(states.Get(0), Packet({ { nullptr, "ChangeGameState", 5 } }));
}

TEST_F(CPacketLogTest, ByteBoundHoldsForLargePackets)
{
    CPacketLog log;
    const std::string big(100 * 1024, 'x');
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(log.Store(big.c_str(), static_cast<long>(big.size())), 1);
    EXPECT_LE(log.GetBytes(), CPacketLog::kMaxBytes);
    // Each text is 102400 bytes. Old ones go only until the rest fits, so as many whole texts stay
    // as the byte limit can hold, rounded down.
    EXPECT_EQ(log.GetCount(), CPacketLog::kMaxBytes / big.size());
}

TEST_F(CPacketLogTest, APlayerSeesOnlyHisOwnPrivateChunks)
{
    struct TCase {
        const char* what;
        std::vector<TPart> before;
        long changed;
        std::vector<TPart> after; // when changed
    };
    // A result of 0 means the packet can go to player 41 as it is; 1 means something was cut and
    // out holds the new text, which is empty when no item is left.
    const std::vector<TCase> cases = {
        { "no private chunk: as it is", { { P, "Cards", 42 }, { nullptr, "Round", 2 } }, 0, {} },
        { "his own private chunk: as it is", { { P, "Cards", 41 }, { Q, "PrivateCards", 41 } }, 0, {} },
        { "another's private chunk goes, public ones stay",
            { { P, "Cards", 42 }, { Q, "PrivateCards", 42 }, { Q, "PrivateCards", 41 } }, 1,
            { { P, "Cards", 42 }, { Q, "PrivateCards", 41 } } },
        { "nothing left", { { Q, "PrivateCards", 42 }, { Q, "PrivateCards", 43 } }, 1, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = Packet(c.before);
        std::string out = "unset";
        EXPECT_EQ(CPacketLog::PacketForPlayer(text.c_str(), static_cast<long>(text.size()), 41, &out), c.changed);
        if (c.changed) {
            EXPECT_EQ(out, c.after.empty() ? std::string() : Packet(c.after));
        }
    }
    // A link that speaks for nobody gets no private chunk at all.
    const std::string mixed = Packet({ { Q, "PrivateCards", 41 }, { nullptr, "Round", 2 } });
    std::string out;
    EXPECT_EQ(CPacketLog::PacketForPlayer(mixed.c_str(), static_cast<long>(mixed.size()), 0, &out), 1);
    EXPECT_EQ(out, Packet({ { nullptr, "Round", 2 } }));
    // A text that can't be parsed gives 0, the same as one that needs no change, even though it
    // names the private kind. The - 1 leaves out the terminator.
    const char junk[] = "PrivatePlayerData {{{ = ";
    EXPECT_EQ(CPacketLog::PacketForPlayer(junk, sizeof(junk) - 1, 41, &out), 0);
}
