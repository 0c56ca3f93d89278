/*
 * Fits the shared machine client table to the three-reel slot by giving it a spec, script names
 * and machines. Both file name functions go through Scripts, which maps a table id to its
 * variant's row, so they accept and refuse the same ids. Being static, they can be asked without a
 * table object.
 */
#include "CVZClientTable.h"

#include "CVZClientMachine.h"

#include "GameTables.h"
#include "corekit/xErrorf.h"

namespace {

// Holds pointers to the table and reel specs rather than copies; all of them have static storage,
// so they outlast every table built on them.
const TMachineClientSpec kVzClientSpec = { .table = &kVzTableSpec,
    .reels = &kVzReelSpec,
    .reelCount = kVzReels,
    .maxBet = kVzMaxBet,
    .machineClass = "CVZClientMachine" };

// A variant's row here needs one with the same tableBase in the server's kVzVariants, because
// CVZServerTable::ServerInit refuses an id that has none there.
struct TVzScripts {
    long tableBase;
    const char* options;
    const char* main;
};

// By the table id rounded down to a thousand, as the server's variants.
const TVzScripts kVzScripts[] = {
    { 1080000, "./xrs/vz_options.xrs", "./xrs/vz_main.xrs" },
    { 1081000, "./xrs/vz3_options.xrs", "./xrs/vz3_main.xrs" },
    { 1082000, "./xrs/vz4_options.xrs", "./xrs/vz4_main.xrs" },
    { 1083000, "./xrs/vz5_options.xrs", "./xrs/vz5_main.xrs" },
    { 1084000, "./xrs/vz6_options.xrs", "./xrs/vz6_main.xrs" },
    { 1085000, "./xrs/vz7_options.xrs", "./xrs/vz7_main.xrs" },
    { 1086000, "./xrs/vz8_options.xrs", "./xrs/vz8_main.xrs" },
    { 1087000, "./xrs/vz9_options.xrs", "./xrs/vz9_main.xrs" },
    { 1088000, "./xrs/vz10_options.xrs", "./xrs/vz10_main.xrs" },
    { 1089000, "./xrs/vz11_options.xrs", "./xrs/vz11_main.xrs" },
    { 2120000, "./xrs/vz2_options.xrs", "./xrs/vz2_main.xrs" },
    { 2121000, "./xrs/vz12_options.xrs", "./xrs/vz12_main.xrs" },
    { 2122000, "./xrs/vz13_options.xrs", "./xrs/vz13_main.xrs" },
    { 2123000, "./xrs/vz14_options.xrs", "./xrs/vz14_main.xrs" },
    { 2124000, "./xrs/vz15_options.xrs", "./xrs/vz15_main.xrs" },
    { 2125000, "./xrs/vz16_options.xrs", "./xrs/vz16_main.xrs" },
    { 2126000, "./xrs/vz17_options.xrs", "./xrs/vz17_main.xrs" },
    { 2127000, "./xrs/vz18_options.xrs", "./xrs/vz18_main.xrs" },
    { 2128000, "./xrs/vz19_options.xrs", "./xrs/vz19_main.xrs" },
    { 2129000, "./xrs/vz20_options.xrs", "./xrs/vz20_main.xrs" },
};

const TVzScripts* Scripts(long tableId)
{
    // Integer division drops the last three digits: 1081007 becomes 1081000 and picks the vz3
    // scripts.
    const long base = tableId / 1000 * 1000;
    for (const TVzScripts& scripts : kVzScripts)
        if (scripts.tableBase == base)
            return &scripts;
    // Null means no variant; both callers turn it into an error text and a null name.
    return nullptr;
}

} // namespace

CVZClientTable::CVZClientTable()
    : CMachineClientTable(kVzClientSpec)
{
}

const char* CVZClientTable::OptionsFileName(long tableId)
{
    const TVzScripts* scripts = Scripts(tableId);
    if (!scripts) {
        xErrorf("%s", "Error in GetOptionsFileName returning path");
        return nullptr;
    }
    return scripts->options;
}

const char* CVZClientTable::MainResFileName(long tableId)
{
    const TVzScripts* scripts = Scripts(tableId);
    if (!scripts) {
        xErrorf("%s", "Error in GetMainResFileName returning path");
        return nullptr;
    }
    return scripts->main;
}

std::unique_ptr<CMachineClientMachine> CVZClientTable::NewMachine(long index)
{
    // The machine gets this table as its parent, and the caller owns the machine through the
    // returned pointer.
    return std::make_unique<CVZClientMachine>(this, index);
}
