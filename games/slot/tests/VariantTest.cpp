// The three-reel slot's twenty variants as the player meets them: the table
// id picks the variant's scripts, the scripts the build made for it show its
// own coin values (the options' radio buttons and the coin-value signs under
// the machines), and each variant's table, with its window made from its
// own scripts on an off-screen screen, plays a round against its server;
// the panel's chips follow the player's money.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CVZClientTable.h"
#include "CVZServerTable.h"
#include "common/game/machine/CMachineClientMachine.h"
#include "common/game/machine/xMachineLimits.h"
#include "common/table/panel/CPanel.h"
#include "common/testing/TStagedClientTableHarness.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// The variants by the first table id of each: the name their scripts carry.
struct TVariant {
    long tableBase;
    const char* name;
};
const TVariant kVariants[] = {
    { 1080000, "vz" },
    { 1081000, "vz3" },
    { 1082000, "vz4" },
    { 1083000, "vz5" },
    { 1084000, "vz6" },
    { 1085000, "vz7" },
    { 1086000, "vz8" },
    { 1087000, "vz9" },
    { 1088000, "vz10" },
    { 1089000, "vz11" },
    { 2120000, "vz2" },
    { 2121000, "vz12" },
    { 2122000, "vz13" },
    { 2123000, "vz14" },
    { 2124000, "vz15" },
    { 2125000, "vz16" },
    { 2126000, "vz17" },
    { 2127000, "vz18" },
    { 2128000, "vz19" },
    { 2129000, "vz20" },
};

// gtest names a case by this.
void PrintTo(const TVariant& variant, std::ostream* out)
{
    *out << variant.name;
}

const std::string kStage = CASINO_STAGE_DIR;
constexpr double kCash = 1000;
const char* const kSignNames[4] = { "Value_25Cent", "Value_50Cent", "Value_1Dollar", "Value_5Dollar" };

// Cents of a money value of a limits script (whole cents only).
long Cents(double value)
{
    return std::lround(value * 100);
}

// The whole number that `text` is, or -1.
long Number(const std::string& text)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(text);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Cents of a coin as a text reads it: "5 cents a coin", "1 dollar a coin",
// "25¢", "$10"; -1 for any other text.
long CentsOfText(const std::string& text)
{
    for (const char* unit : { " cent a coin", " cents a coin" })
        if (EndsWith(text, unit))
            return Number(text.substr(0, text.size() - std::string(unit).size()));
    for (const char* unit : { " dollar a coin", " dollars a coin" })
        if (EndsWith(text, unit)) {
            const long dollars = Number(text.substr(0, text.size() - std::string(unit).size()));
            return dollars < 0 ? -1 : 100 * dollars;
        }
    if (EndsWith(text, "¢"))
        return Number(text.substr(0, text.size() - std::string("¢").size()));
    if (text.rfind("$", 0) == 0) {
        const long dollars = Number(text.substr(1));
        return dollars < 0 ? -1 : 100 * dollars;
    }
    return -1;
}

// The variant's four coin values in cents, from its limits script.
std::vector<long> CoinCents(const TVariant& variant)
{
    TMachineLimits limits;
    const std::string path = kStage + "/xrs/" + CVZServerTable::GetLimitsFileName(variant.tableBase);
    EXPECT_EQ(xReadMachineLimits(path.c_str(), true, &limits), 1) << path << ": " << xCurrentErrorText();
    std::vector<long> cents;
    for (double value : limits.coinValues)
        cents.push_back(Cents(value));
    return cents;
}

// Where the picture recipe draws each coin-value sign on the signs picture:
// the sign's x by its value in cents, read from the recipe's own lines
// ("    Svg = sign.svg, <x>, 0, 54, 16, "v=<label>"").
std::map<long, long> SignPlaces()
{
    std::ifstream recipe(std::string(CASINO_DATA_DIR) + "/pics/slot/slot.pic");
    std::map<long, long> places;
    std::string line;
    bool inSigns = false;
    const std::string head = "    Svg = sign.svg, ";
    const std::string middle = ", 0, 54, 16, \"v=";
    while (std::getline(recipe, line)) {
        if (line.rfind("{ = ", 0) == 0)
            inSigns = line == "{ = pics/slot/coinvalues.bmp";
        if (!inSigns || line.rfind(head, 0) != 0 || !EndsWith(line, "\""))
            continue;
        const size_t x = head.size();
        const size_t comma = line.find(middle, x);
        if (comma == std::string::npos)
            continue;
        const size_t label = comma + middle.size();
        places[CentsOfText(line.substr(label, line.size() - 1 - label))] = Number(line.substr(x, comma - x));
    }
    return places;
}

// The 54 x 16 sign equals the part of the signs picture from x = at.
bool SamePixels(CBitmap& sign, CBitmap& signs, long at)
{
    if (sign.width != 54 || sign.height != 16)
        return false;
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 54; ++x) {
            TRGBA a;
            TRGBA b;
            if (!sign.GetPixel(x, y, &a) || !signs.GetPixel(at + x, y, &b) || a.r != b.r || a.g != b.g || a.b != b.b)
                return false;
        }
    return true;
}

// The server and the player's table in this process, the table with its
// window from the staged scripts on an off-screen screen.
class CVzVariantTest : public TStagedClientTableHarness<CVZServerTable, CVZClientTable> {
protected:
    CVzVariantTest()
        : TStagedClientTableHarness({ "Vic", kCash, 1080000, 4000, 20 })
    {
    }
    // The server of the variant's table `tableId` with the coin values of
    // its limits script, then the player's table with its window.
    void OpenVariant(long tableId, long coinIndex)
    {
        TMachineLimits limits;
        const std::string path = std::string("xrs/") + CVZServerTable::GetLimitsFileName(tableId);
        ASSERT_EQ(xReadMachineLimits(path.c_str(), true, &limits), 1) << xCurrentErrorText();
        server.SetBetLimits(limits.coinValues);
        server.SetCoinIndex(coinIndex);
        server.SetLocalPlayer(player);
        ASSERT_EQ(server.InitTable(tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        serverStarted = true;
        client = std::make_unique<CVZClientTable>();
        client->SetPlayerId(player);
        client->SetUserName("Vic");
        ASSERT_EQ(client->InitTable(tableId, 0, 0, 0, 0), 1) << xCurrentErrorText();
        client->SetCreateMode(0);
    }
};

} // namespace

using CVzVariantScriptsTest = CGlobalsTest;

TEST_F(CVzVariantScriptsTest, TheTableIdsThousandPicksTheVariantsScripts)
{
    for (const TVariant& variant : kVariants)
        for (long tableId : { variant.tableBase, variant.tableBase + 537, variant.tableBase + 999 }) {
            const std::string name = variant.name;
            EXPECT_EQ(std::string(CVZClientTable::OptionsFileName(tableId)), "./xrs/" + name + "_options.xrs");
            EXPECT_EQ(std::string(CVZClientTable::MainResFileName(tableId)), "./xrs/" + name + "_main.xrs");
            EXPECT_EQ(std::string(CVZServerTable::GetLimitsFileName(tableId)), name + "_limits.xrs");
        }
    for (long tableId : { 1079999L, 1090000L, 2119999L, 2130000L, 0L }) {
        EXPECT_EQ(CVZClientTable::OptionsFileName(tableId), nullptr) << tableId;
        EXPECT_EQ(xCurrentErrorText(), "Error in GetOptionsFileName returning path");
        EXPECT_EQ(CVZClientTable::MainResFileName(tableId), nullptr) << tableId;
        EXPECT_EQ(xCurrentErrorText(), "Error in GetMainResFileName returning path");
    }
}

// Each variant's options offer its four coin values, and its main script's
// coin-value sign of each coin index is the sign the picture recipe drew
// for that value.
TEST_F(CVzVariantTest, EachVariantsScriptsShowItsOwnCoinValues)
{
    const std::map<long, long> places = SignPlaces();
    ASSERT_EQ(places.size(), 15u);
    CBitmap signs;
    ASSERT_EQ(signs.Load("pics/slot/coinvalues.bmp", 0), 1) << xCurrentErrorText();
    for (const TVariant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        const std::vector<long> cents = CoinCents(variant);
        ASSERT_EQ(cents.size(), 4u);

        CResData options;
        ASSERT_EQ(options.Load(CVZClientTable::OptionsFileName(variant.tableBase)), 1) << xCurrentErrorText();
        CDialog window;
        ASSERT_EQ(window.Create(&options, 110, nullptr, 0, nullptr), 1) << xCurrentErrorText();
        for (long i = 0; i < 4; ++i) {
            const char* caption = window.GetTextBuffer(115 + i, 0);
            ASSERT_NE(caption, nullptr) << 115 + i;
            EXPECT_EQ(CentsOfText(caption), cents[static_cast<size_t>(i)]) << caption;
        }
        window.Destroy();

        CResData main;
        ASSERT_EQ(main.Load(CVZClientTable::MainResFileName(variant.tableBase)), 1) << xCurrentErrorText();
        for (long i = 0; i < 4; ++i) {
            CBitmap* sign = main.GetBm(kSignNames[i]);
            ASSERT_NE(sign, nullptr) << kSignNames[i];
            const auto place = places.find(cents[static_cast<size_t>(i)]);
            ASSERT_NE(place, places.end()) << "no sign of " << cents[static_cast<size_t>(i)] << " cents";
            EXPECT_TRUE(SamePixels(*sign, signs, place->second)) << kSignNames[i];
        }
    }
}

// The panel's chips as the player's money at his machine comes and goes
// (chips 1, 5, 25 and 100 dollars, coin 0.25): a chip he cannot cover
// gives way to the next smaller one, below the smallest no chip is current
// and the chips are off; with the money back the chips he can cover are
// on again for him to choose. No step leaves an error about a chip behind
// (a later failure would report it as its reason).
TEST_F(CVzVariantTest, ThePanelsChipsFollowTheMoneyAndLeaveNoErrorBehind)
{
    ASSERT_NO_FATAL_FAILURE(OpenVariant(1080011, 0));
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    glb->error.Clear();
    ASSERT_EQ(client->Press(kCtlTakeMachine), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == 1 && client->GetVirtualMoney(1) > 0; }));
    EXPECT_EQ(xCurrentErrorText(), "No error") << "taking the machine";
    CDialog* chips = client->panel->GetDialog(CPanel::kChipDlg);
    ASSERT_NE(chips, nullptr);
    const struct {
        const char* name;
        long chip; // made current before the money changes; 0 keeps it
        double money;
        long current; // the current chip afterwards: 5 and 0 are none
        long enabled; // how many chips, from the smallest, are on
    } steps[] = {
        { "the hundred with 150 dollars", 4, 150, 4, 4 },
        { "the hundred with 30 dollars gives way to the twenty-five", 4, 30, 3, 3 },
        { "the twenty-five with 7 dollars gives way to the five", 3, 7, 2, 2 },
        { "below the smallest chip: none, and the chips off", 0, 0.50, 5, 0 },
        { "the money back: the chips he covers on, none chosen", 0, 150, 0, 4 },
        { "and again", 0, 6, 0, 2 },
        { "a chip chosen again", 2, 6, 2, 2 },
    };
    for (const auto& step : steps) {
        glb->error.Clear();
        if (step.chip)
            client->SetCurrentChip(step.chip);
        ASSERT_EQ(client->SetVirtualMoney(1, step.money), 1);
        EXPECT_EQ(client->UpdateChipButtons(), 1) << step.name;
        EXPECT_EQ(xCurrentErrorText(), "No error") << step.name;
        EXPECT_EQ(client->GetCurrentChip(), step.current) << step.name;
        long enabled = 0;
        for (long k = 0; k < 4; ++k) {
            CControlBase* button = chips->GetCtrl(CPanel::kFirstChip + k);
            ASSERT_NE(button, nullptr);
            enabled += button->GetState() != XGUI_DISABLED;
        }
        EXPECT_EQ(enabled, step.enabled) << step.name;
    }
}

// Every variant's table: its window from its own scripts, a machine taken,
// a $100 chip in, three coins bet on three stars (5000 coins), cashed out;
// the money moves by the variant's first coin value.
class CVzVariantRoundTest : public CVzVariantTest, public ::testing::WithParamInterface<TVariant> { };

TEST_P(CVzVariantRoundTest, TheVariantsTablePlaysARound)
{
    const TVariant& variant = GetParam();
    const double coin = CoinCents(variant)[0] / 100.0;
    ASSERT_NO_FATAL_FAILURE(OpenVariant(variant.tableBase + 11, 0));
    // Three stars: stop 21 on every reel.
    server.SetStopDraw([](long, long) { return 21L; });
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlTakeMachine) == 1; }));
    EXPECT_NEAR(client->GetCoinValueInDollars(), coin, 1e-6);
    ASSERT_EQ(client->Press(kCtlTakeMachine), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == 1 && client->GetVirtualMoney(1) > 0; }));
    CMachineClientMachine& own = *client->Machine(1);

    client->SetCurrentChip(4);
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlInsertMoney) == 1; }));
    ASSERT_EQ(client->Press(kCtlInsertMoney), 1) << xCurrentErrorText();
    const long credits = std::lround(100 / coin);
    EXPECT_EQ(own.GetCredits(), credits);
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlBetMax) == 1; }));
    ASSERT_EQ(client->Press(kCtlBetMax), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->GetSpinsSeen() == 1; })) << xCurrentErrorText();
    EXPECT_EQ(own.GetWinId(), 9);
    EXPECT_EQ(own.GetCredits(), credits - 3 + 5000);
    ASSERT_TRUE(RunUntil([&] { return client->IsMachineButtonEnabled(kCtlCashOut) == 1; }));
    ASSERT_EQ(client->Press(kCtlCashOut), 1) << xCurrentErrorText();
    ASSERT_TRUE(RunUntil([&] { return client->GetOwnMachine() == -1; })) << xCurrentErrorText();
    EXPECT_NEAR(xTestUserCash(player), kCash + (5000 - 3) * coin, 0.005);
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, CVzVariantRoundTest, ::testing::ValuesIn(kVariants),
    [](const ::testing::TestParamInfo<TVariant>& info) { return std::string(info.param.name); });
