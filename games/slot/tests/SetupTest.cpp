// The three-reel slot's variants, their limits scripts and the local server
// table of play for fun.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "CVZServerTable.h"
#include "GamePlugin.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/testing/ServerTableHarness.h"
#include "common/testing/TableGameLoopChecks.h"

namespace {

// The working folder's scripts, as the source holds them.
const std::string kDataXrs = std::string(CASINO_TEST_DATA) + "/../../../../data/xrs/";
// Small scripts of the tests' own, among them some that must be refused.
const std::string kTestXrs = std::string(CASINO_TEST_DATA) + "/xrs/";

using CVzSetupTest = CServerTableHarness;

} // namespace

TEST(VzVariantTest, TheTableIdsThousandPicksTheVariant)
{
    struct TCase {
        long tableId;
        const char* limits;
        long bet;
        long win;
    };
    // Ids from both ends of a thousand give the same variant: 1087000 and 1087999 are both vz9.
    // The codes are the bet's and the win's in the cash log.
    const TCase cases[] = {
        { 1080000, "vz_limits.xrs", 250, 251 },
        { 1087000, "vz9_limits.xrs", 86, 87 },
        { 1087999, "vz9_limits.xrs", 86, 87 },
        { 1089500, "vz11_limits.xrs", 112, 113 },
        { 2120001, "vz2_limits.xrs", 252, 253 },
        { 2129999, "vz20_limits.xrs", 132, 133 },
    };
    for (const TCase& row : cases) {
        const TVzVariant* variant = CVZServerTable::Variant(row.tableId);
        ASSERT_NE(variant, nullptr) << row.tableId;
        EXPECT_STREQ(variant->limits, row.limits);
        EXPECT_EQ(variant->betLogId, row.bet);
        EXPECT_EQ(variant->winLogId, row.win);
    }
    // The ids just outside the two ranges: the first works out to 1079000, the thousand below
    // 1080000, and 1090000 and 2130000 follow the last variants. Zero and a negative id have no
    // variant either.
    for (long id : { 1088000L - 1000L * 9, 1090000L, 2130000L, 0L, -1080000L })
        EXPECT_EQ(CVZServerTable::Variant(id), nullptr) << id;
}

TEST_F(CVzSetupTest, EveryVariantsLimitsScriptGivesFourCoinValues)
{
    // Sets drop duplicates, so the sizes checked at the end prove that no two variants share a
    // script or a booking code: 20 names, and 20 * 2 = 40 codes.
    std::set<std::string> names;
    std::set<long> codes;
    for (const TVzVariant& variant : kVzVariants) {
        names.insert(variant.limits);
        codes.insert(variant.betLogId);
        codes.insert(variant.winLogId);
        TMachineLimits limits;
        ASSERT_EQ(xReadMachineLimits((kDataXrs + variant.limits).c_str(), true, &limits), 1) << xCurrentErrorText();
        // A coin value of 0 would leave that choice without a price for a credit.
        for (double value : limits.coinValues)
            EXPECT_GT(value, 0) << variant.limits;
        EXPECT_EQ(limits.optionsTimeOut, 30000);
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(codes.size(), 40u);
}

TEST_F(CVzSetupTest, LimitsScriptsThatAreNoLimitsAreRefused)
{
    TMachineLimits limits;
    // Each refusal returns 0 and names its reason in the error text, which is read before the next
    // call can replace it.
    EXPECT_EQ(xReadMachineLimits((kTestXrs + "no_betlimits.xrs").c_str(), true, &limits), 0);
    EXPECT_NE(xCurrentErrorText().find("BETLIMITS missing"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(xReadMachineLimits((kTestXrs + "odd_coin.xrs").c_str(), true, &limits), 0);
    EXPECT_NE(xCurrentErrorText().find("no coin value"), std::string::npos) << xCurrentErrorText();
    EXPECT_EQ(xReadMachineLimits((kTestXrs + "missing.xrs").c_str(), true, &limits), 0);
    // Without OPTIONSTIMEOUT the options wait 30000 ms.
    ASSERT_EQ(xReadMachineLimits((kTestXrs + "no_timeout.xrs").c_str(), true, &limits), 1);
    // The script without the entry is still accepted, unlike one without its bet limits.
    EXPECT_EQ(limits.optionsTimeOut, 30000);
    EXPECT_DOUBLE_EQ(limits.coinValues[0], 0.05);
}

TEST_F(CVzSetupTest, TheLocalServerReadsItsVariantsScript)
{
    // The local server looks for its script under xrs in the working folder, so the copy has to be
    // there before the server is made. copy_file throws if the target exists, so the folder must
    // not hold that script yet.
    std::filesystem::create_directory("xrs");
    std::filesystem::copy_file(kDataXrs + "vz9_limits.xrs", "xrs/vz9_limits.xrs");
    const unsigned long player = xCreateTestUser("local", 100);
    const TGameFlags flags = xDecodeGameFlags(kGameFlagCreated);
    // Id 1087005 lies in the thousand of vz9, hence the script copied above and the booking code
    // 86 below.
    CVZServerTable* server = xVzCreateLocalServer(player, 1087005, flags);
    ASSERT_NE(server, nullptr) << xCurrentErrorText();
    // vz9: 0.25, 1, 5, 25; the reservation and the drops of a machine table.
    EXPECT_DOUBLE_EQ(server->coinValues[3], 25.0);
    EXPECT_EQ(server->maxTimeOuts, kMachineMaxTimeOuts);
    EXPECT_EQ(server->GetReserveId(), player);
    EXPECT_EQ(server->GetBetLogID(), 86);
    // The caller owns the server: it leaves the table first and is then deleted.
    server->ExitTable();
    delete server;

    // 1090001 is past the last variant of its range, so there is no script name and no server is
    // made; the caller gets null and the reason in the error text.
    EXPECT_EQ(xVzCreateLocalServer(player, 1090001, flags), nullptr);
    EXPECT_EQ(xCurrentErrorText(), "CVZServerTable::GetLimitsFileName(), unable to return limits filename!");
}

TEST_F(CVzSetupTest, TheLoopRulesOfThreeReelSlot)
{
    // The rules are built from the slot's plugin entry, and the expected values are matched by
    // position, so their order must stay that of the checked struct.
    xExpectTableGameLoop(xMachineLoopRules(kVzEntry),
        { kGameResultFailed, kGameResultFailed, nullptr, kGameResultFailed, kMachineLostLinkText });
}
