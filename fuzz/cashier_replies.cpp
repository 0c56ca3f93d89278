// Fuzz target: one reply of the cashier server as the cashier reads it:
// the VIVU text, entered at its envelope when it has one, through every
// reader of every packet and of the first answer. Whatever is kept stays
// within its record's bounds; nothing crashes. The cashier's boxes are
// counted instead of shown.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CCashierClient.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/ProcessGlobals.h"
#include "xCashierPacket.h"

namespace {

// Uses abort rather than assert, so the checks also hold in builds with NDEBUG and the fuzzer
// records the input that broke one.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The cashier's names the readers look up.
const char* const kScript = "; script\n"
                            "{ = Defines\n    IDW_DEPOSIT = 1100\n    IDW_WITHDRAW = 1101\n    IDE_AMOUNT = 1200\n"
                            "    IDC_LOG = 1300\n    IDC_KIND = 1301\n}\n"
                            "{ = Data\n    TimeoutTime = 20\n    logOverview = IDC_LOG, IDC_KIND\n    { = Scripts\n    }\n}\n";

long s_boxes = 0;

// A reply may key a transfer on any name the script defines: one that names
// a control rather than a window is kept, and no window ever opens on it.
bool DefinedId(long id)
{
    // These are the five ids of Defines in kScript. A name added there must be added here too, or
    // a reply that keys a transfer on it aborts although the reader did right.
    for (long defined : { 1100, 1101, 1200, 1300, 1301 })
        if (id == defined)
            return true;
    return false;
}

// Works for a record type with itemCount, texts, kMaxItems and kMaxText, so cards, wire banks and
// found banks are each held to their own limits. Every entry of texts is measured, whatever
// itemCount says.
template <class TRecord>
void CheckItems(const TRecord& record)
{
    Check(record.itemCount >= 0 && record.itemCount <= TRecord::kMaxItems);
    for (const std::string& text : record.texts)
        Check(text.size() <= TRecord::kMaxText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = xTempFileName("cashier_", ".xrs");
    // Stays false when the write fails, so the next input tries again; after one success the file
    // is reused for the life of the process.
    static bool s_written = false;
    if (size > (1u << 20))
        return 0;
    if (!s_written)
        s_written = xWriteWholeFile(s_path, reinterpret_cast<const uint8_t*>(kScript), std::char_traits<char>::length(kScript));
    // With no script on disk xMakeGlobals is not called at all, yet xDestroyGlobals runs on this
    // path too, so it has to cope with missing globals.
    if (!s_written || !xMakeGlobals()) {
        xDestroyGlobals();
        return 0;
    }
    CCashierClient::SetBox([](const char*, const char*) { ++s_boxes; });
    {
        // The inner block destroys client and reply before xDestroyGlobals, so their destructors
        // still find the globals.
        CCashierClient client;
        Check(client.Init(s_path.c_str(), nullptr, 4711, "C-") == 1);
        const std::string text(reinterpret_cast<const char*>(data), size);
        CKCBL reply;
        reply.Import(text.c_str(), static_cast<long>(text.size()));
        EnterCashierReply(&reply);
        // All ten readers run over the same reply in turn, whatever the packet is, so each one
        // also meets packets meant for another and the read position the one before left.
        client.ReadTextCodes(&reply);
        client.ReadTransferInfo(&reply);
        client.ReadHelpTexts(&reply);
        client.ReadReggedCreditcards(&reply);
        client.ReadReggedWirebanks(&reply);
        client.ReadFoundBanks(&reply);
        client.ReadFoundBankCountries(&reply);
        client.ReadGlobalCollectAccounts(&reply);
        client.ReadGlobalCollectRefNo(&reply);
        client.ReadCashierLog(&reply);

        Check(client.GetCountry().size() <= CCashierClient::kCountryMax);
        Check(client.GetEmail().size() <= CCashierClient::kEmailMax);
        // Infinity would pass the comparison with 0.0, so isfinite is asked as well. The bonus
        // balance below may be negative and only has to be finite.
        Check(std::isfinite(client.GetSecurityLimit()) && client.GetSecurityLimit() >= 0.0);
        Check(std::isfinite(client.GetBonusBalance()));
        for (const auto& transfer : client.GetTransfers()) {
            Check(DefinedId(transfer->windowId));
            Check(transfer->disabledCount >= 0 && transfer->disabledCount <= kCashierDisabledMax);
            for (const std::string* info : {&transfer->amount, &transfer->time, &transfer->charge, &transfer->important})
                Check(info->size() <= 199);
        }
        for (const TCashierHelpText& help : client.GetHelpTexts()) {
            Check(help.window.size() <= 29 && help.ctrlId.size() <= 29);
            for (const std::string& t : help.texts)
                Check(t.size() <= 254);
        }
        for (const TCashierCard& card : client.GetCards()) {
            CheckItems(card);
            Check(card.name.size() <= 30 && card.year.size() <= 4 && card.month.size() <= 2);
        }
        for (const TCashierWireBank& bank : client.GetWireBanks()) {
            CheckItems(bank);
            Check(bank.name.size() <= 30);
        }
        for (const TCashierFoundBank& bank : client.GetFoundBanks()) {
            CheckItems(bank);
            Check(bank.name.size() <= 105);
        }
        for (const TCashierBankCountry& country : client.GetBankCountries())
            Check(country.name.size() <= 70 && country.codeType >= -1 && country.codeType <= 4);
        size_t grouped = 0;
        for (const TCashierGcCountry& country : client.GetGcCountries()) {
            Check(country.name.size() <= 51);
            for (size_t account : country.accounts)
                Check(account < client.GetGcAccounts().size());
            grouped += country.accounts.size();
        }
        // The countries hold indexes into the account list, and their group sizes must add up to
        // its length: with 5 accounts, groups of 2 and 3 pass, while one account left out gives 4
        // and aborts.
        Check(grouped == client.GetGcAccounts().size());
        for (const TCashierGcAccount& account : client.GetGcAccounts())
            Check(account.iso.size() <= 3 && account.bank.size() <= 105 && account.currency.size() <= 3);
        for (const TCashierLogRow& row : client.GetLogRows())
            Check(row.count >= 0 && row.count <= kCashierLogColumns);
        // -1 is allowed beside the real column numbers, so code that indexes by these values has
        // to test for it first.
        for (int place = 0; place < kCashierLogColumns; ++place)
            Check(client.GetLogColumns()[place] >= -1 && client.GetLogColumns()[place] < kCashierLogColumns);
        client.Exit();
    }
    CCashierClient::SetBox(nullptr);
    xDestroyGlobals();
    return 0;
}
