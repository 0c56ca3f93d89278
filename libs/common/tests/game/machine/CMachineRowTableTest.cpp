// The row table that every machine game's client stands on, with a minimal
// table of its own: the box every few rounds held while the own machine
// plays and asked for once it rests; the coin value at the index the
// game's setup packet names, none for an index of no value, the packet's
// four values taken only when all are good; each machine's sample set panned and made quieter by its
// game's rule for its distance from the view.
#include <gtest/gtest.h>

#include <string>

#include "common/game/machine/CMachineRowTable.h"
#include "common/testing/CScriptedTableClient.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/win/CSampleContainer.h"

namespace {

class CTtRowTable : public CMachineRowTable {
public:
    explicit CTtRowTable(const TMachineRowSpec& row)
        : CMachineRowTable(row)
    {
    }

    long ClientInit() override { return 1; }
    long ClientExit() override { return 1; }
    long UpdatePlayerIcons() override { return 1; }
    long GameHandler() override { return 1; }
    long RecvGameSpecData() override { return 1; }
    long HandleDeallocate(long, unsigned long) override { return 1; }
    long HandleAllocate(long, unsigned long, long) override { return 1; }
    long HandleReconnectEnd() override { return 1; }
    long EnableSlotAllocButtons() override { return 1; }
    long DisableSlotAllocButtons() override { return 1; }
    long ShowTableGUI(long) override { return 1; }
    const char* GetTableType() override { return "MTT"; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long) override { return 1; }
    long ZeroTable() override { return 1; }

    float Coin(long index)
    {
        m_coinIndex = index;
        return CoinValue("CTtRowTable: no coin.");
    }
    void Place(long view) { PlaceSoundSets(view); }
    long ReadSpec(CKCBL& packet, ECoinValues need)
    {
        return ReadCoinSpec(packet, { "Coin", "Values", need, "no index", "no values" });
    }
    float Value(long index) const { return m_coinValues[index]; }
    CSampleContainer& Set(long seat) { return *m_samples[static_cast<size_t>(seat)]; }
    long Sets() const { return static_cast<long>(m_samples.size()); }

    long playing = 0;
    long asked = 0;

protected:
    long IsOwnPlayUnderWay() override
    {
        ++asked;
        return playing;
    }
};

class CMachineRowTableTest : public CGlobalsTest { };

TEST_F(CMachineRowTableTest, TheBoxEveryFewRoundsWaitsForTheOwnMachinesPlay)
{
    CTtRowTable table({ 8, { 64, 0 } });
    table.playing = 1;
    EXPECT_EQ(table.ShowMaxRoundMsg(), 1);
    EXPECT_EQ(table.IsMaxRoundMsgWaiting(), 1);
    EXPECT_EQ(table.maxRoundBox, nullptr);
    // Still playing: still waiting, still no box.
    EXPECT_EQ(table.ShowMaxRoundMsg(), 1);
    EXPECT_EQ(table.IsMaxRoundMsgWaiting(), 1);
    EXPECT_EQ(table.maxRoundBox, nullptr);
    // At rest the wait ends and the base's box is asked for (without a
    // window it cannot be made, which the base reports).
    table.playing = 0;
    glb->error.Clear();
    table.ShowMaxRoundMsg();
    EXPECT_EQ(table.IsMaxRoundMsgWaiting(), 0);
    EXPECT_EQ(table.asked, 3);
}

TEST_F(CMachineRowTableTest, TheCoinValueIsTheGameSpecsValueAtItsIndexAndNoneOutsideThem)
{
    CTtRowTable table({ 8, { 64, 0 } });
    const struct {
        long index;
        float value;
        bool error;
    } cases[] = { { 0, 0.25f, false }, { 1, 0.5f, false }, { 3, 5.0f, false }, { -1, 0.0f, true }, { 4, 0.0f, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        glb->error.Clear();
        EXPECT_EQ(table.Coin(c.index), c.value);
        EXPECT_EQ(xCurrentErrorText().find("CTtRowTable: no coin.") != std::string::npos, c.error);
    }
}

TEST_F(CMachineRowTableTest, TheGameSpecNamesTheCoinValueAndOnlyGoodValuesAreTaken)
{
    using E = CMachineRowTable::ECoinValues;
    const struct {
        const char* name;
        const char* items;
        E need;
        long result;
        const char* error;
        long index; // the coin index after it
        float second; // the second coin value after it (0.5 before)
    } cases[] = {
        { "index and values", "Coin = 2\nValues = { 1.0, 2.0, 3.0, 4.0}\n", E::Required, 1, "", 2, 2.0f },
        { "values missing where required", "Coin = 2\n", E::Required, 0, "no values", 0, 0.5f },
        { "values missing where optional", "Coin = 2\n", E::Optional, 1, "", 2, 0.5f },
        { "a value of 0", "Coin = 1\nValues = { 1.0, 0.0, 3.0, 4.0}\n", E::Required, 1, "", 1, 0.5f },
        { "a negative value", "Coin = 1\nValues = { 1.0, 2.0, -3.0, 4.0}\n", E::Optional, 1, "", 1, 0.5f },
        { "an index of no value", "Coin = 7\nValues = { 1.0, 2.0, 3.0, 4.0}\n", E::Required, 1, "", -1, 2.0f },
        { "index missing", "Values = { 1.0, 2.0, 3.0, 4.0}\n", E::Optional, 0, "no index", 0, 0.5f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTtRowTable table({ 8, { 64, 0 } });
        const std::string text = c.items;
        CKCBL packet;
        ASSERT_EQ(packet.Import(text.c_str(), static_cast<long>(text.size())), 1);
        packet.MainChunk();
        glb->error.Clear();
        EXPECT_EQ(table.ReadSpec(packet, c.need), c.result);
        EXPECT_NE(xCurrentErrorText().find(c.error), std::string::npos) << xCurrentErrorText();
        EXPECT_EQ(table.GetCoinIndex(), c.index);
        EXPECT_EQ(table.Value(1), c.second);
    }
}

TEST_F(CMachineRowTableTest, EachMachineSoundsFromItsPlaceByItsGamesRule)
{
    const struct {
        TMachineRowSpec row;
        long view;
        short pans[4];
        long volumes[4];
    } cases[] = {
        // The slots: panned by 64 a machine, every machine at full volume.
        { { 8, { 64, 0 } }, 1, { -64, 0, 64, 128 }, { -1, -1, -1, -1 } },
        // The poker reels: 96 a seat, and 96 quieter a seat away.
        { { 11, { 96, 96 } }, 2, { -192, -96, 0, 96 }, { 63, 159, 255, 159 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.samples);
        CTtRowTable table(c.row);
        ASSERT_EQ(table.ClientInitSound(), 1);
        ASSERT_EQ(table.Sets(), 4);
        const long before = table.Set(0).GetVolume();
        table.Place(c.view);
        for (long seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(table.Set(seat).GetPan(), c.pans[seat]) << seat;
            EXPECT_EQ(table.Set(seat).GetVolume(), c.volumes[seat] < 0 ? before : c.volumes[seat]) << seat;
        }
    }
}

} // namespace
