// The readers of the cashier server's replies: what the client keeps of
// each part. Every text is cut to its record's size; a part that is
// missing keeps the old list.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CCashierClient.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/gui/CResData.h"
#include "corekit/xKcblText.h"

namespace {

// Copies the parts of a server reply into the client's own lists and fields. A reader finds its
// part by name, enters the chunk, walks the items and leaves the chunk again, so the reply's
// position is shared by the readers and each enter needs its exit on every path. Names of windows
// and controls come as text and are turned into define ids through the resource script. A reader
// returns 1 when its part was taken over and 0 when it was missing or refused. TransferInfo and
// HelpTexts also show a box when missing, while the other parts may be absent without a word.
const char* const kCashierError = "Cashier error";
const char* const kSetupError = "Cashier setup error";
constexpr size_t kTransferTextMax = 199;
constexpr size_t kHelpNameMax = 29;
constexpr size_t kHelpTextMax = 254;
constexpr size_t kPincodeMax = 30;

// The value as text, cut to max characters; empty when it is missing.
std::string Value(CKCBL* list, long index, size_t max = std::string::npos)
{
    // With max 4, "20255" becomes "2025", and a shorter text is taken whole. The default npos
    // means no limit, which is why strlen measures the text in that case.
    const char* text = list->GetString(index);
    if (!text)
        return std::string();
    return std::string(text, max == std::string::npos ? std::strlen(text) : strnlen(text, max));
}

bool SameNoCase(const char* a, const char* b)
{
    // Null on either side counts as no match, so callers may pass a missing string straight in.
    return a && b && xKcblEqualNoCase(a, b);
}

// Enters the part of the reply (searched from the current item, wrapping
// around); false when it is missing.
bool EnterPart(CKCBL* reply, const char* name)
{
    return reply->FindSubChunk(name) && reply->EnterChunk();
}

// A plain item that is no comment.
bool PlainItem(CKCBL* list)
{
    return list->ItemType() == 1 && !list->IsComment();
}

bool ChunkItem(CKCBL* list)
{
    // Type 2 is an item with items of its own; the readers rely on this test before they call
    // EnterChunk.
    return list->ItemType() == 2 && !list->IsComment();
}

// The define id of a name of the resource script, 0 when it is none.
long DefineId(CResData* script, const char* name)
{
    long id = 0;
    // Because 0 means "no such name" to every caller here, a name defined as 0 is treated like an
    // unknown one.
    return script && name && script->GetResId(name, &id) ? id : 0;
}

// The items of a record's chunk (entered): per position the define id of the
// keyword and the first value, at most kMaxItems positions.
template <class TRecord>
void ReadItems(CKCBL* list, CResData* script, TRecord& record)
{
    // Expects the record's chunk to be entered already and leaves the exit to the caller. Items
    // past kMaxItems are not read.
    record.itemCount = 0;
    for (long more = list->FirstItem(); more && record.itemCount < TRecord::kMaxItems; more = list->NextItem(0)) {
        // The position is taken before the item is tested, so a comment or an unknown keyword
        // still uses one up and leaves its slot as it was. A comment followed by one known keyword
        // gives itemCount 2, with only position 1 filled.
        const int position = record.itemCount++;
        if (list->IsComment())
            continue;
        const long id = DefineId(script, list->GetKeyword());
        if (!id)
            continue;
        record.ids[position] = static_cast<int32_t>(id);
        record.texts[position] = Value(list, 0, TRecord::kMaxText);
    }
}

} // namespace

// --- the first answer ---------------------------------------------------------------------

long CCashierClient::ReadTextCodes(CKCBL* reply)
{
    if (!EnterPart(reply, "TextCodes"))
        return 0;
    // Cleared only once the part has been found, since a reply without TextCodes must keep the
    // codes already held.
    ClearTextCodes();
    bool ok = true;
    for (long more = reply->FirstItem(); more && ok; more = reply->NextItem(0)) {
        if (!PlainItem(reply))
            continue;
        TCashierTextCode code;
        code.code = reply->GetKeyword();
        code.text = Value(reply, 0);
        // Runs before the code is stored, because it may rewrite the text or refuse the reply. A
        // refused code is not added and ends the loop; the codes read before it stay.
        ApplySpecialCode(code, ok);
        if (ok)
            AddTextCode(std::move(code));
    }
    // Reached after a refusal too, so the reply is back at its outer level for the next reader.
    reply->ExitChunk();
    return ok ? 1 : 0;
}

// Mirrors the codes the client itself needs into fields of their own; other codes pass through
// untouched. It only ever sets ok to false, so the caller has to start with true.
void CCashierClient::ApplySpecialCode(TCashierTextCode& code, bool& ok)
{
    const char* key = code.code.c_str();
    if (SameNoCase(key, "UserCountry")) {
        char name[CCountryList::kNameSize] = {};
        // The length tests stand before the lookup, so GetCountryName is asked only about codes of
        // 1 to kMaxCode characters.
        if (code.text.empty() || code.text.size() > CCountryList::kMaxCode
            || CCountryList::GetCountryName(code.text.c_str(), name) != CCountryList::kFound) {
            Box(kCashierError, "Unable to retrive user country");
            ok = false;
            return;
        }
        m_country.assign(name, strnlen(name, kCountryMax));
    } else if (std::strcmp(key, "UserEmail") == 0) {
        // This key and BonusBalance must match in exact case, while the other three are compared
        // without regard to it.
        m_email = code.text.substr(0, kEmailMax);
    } else if (std::strcmp(key, "BonusBalance") == 0) {
        double value = 0.0;
        if (!xKcblParseDouble(code.text.c_str(), &value))
            value = 0.0;
        // A balance that cannot be read, is not finite or reaches 1e12 in size becomes 0 and the
        // reply goes on. The range is tested on the double, before it is narrowed to float.
        m_bonusBalance = std::isfinite(value) && std::fabs(value) < 1e12 ? static_cast<float>(value) : 0.0f;
    } else if (SameNoCase(key, "SecCodeAmount")) {
        double value = 0.0;
        // Stricter than the balance: an unreadable, infinite or negative limit refuses the whole
        // part, and the old limit stays.
        if (!xKcblParseDouble(code.text.c_str(), &value) || !std::isfinite(value) || value < 0.0) {
            Box(kCashierError, "Unable to retrive the secure code amount");
            ok = false;
            return;
        }
        // Rounds to two decimals: 49.999 becomes 4999.9, then 5000, then 50.0.
        m_securityLimit = std::round(value * 100.0) / 100.0;
    } else if (SameNoCase(key, "Pincode")) {
        // The cut applies to the server's text alone, so the stored code may be longer than
        // kPincodeMax by the length of the prefix. The changed text is what ReadTextCodes then
        // adds.
        code.text = m_prefix + code.text.substr(0, kPincodeMax);
    }
}

long CCashierClient::ReadTransferInfo(CKCBL* reply)
{
    // Starts the search from the first item, wherever an earlier reader left the reply.
    reply->FirstItem();
    if (!EnterPart(reply, "TransferInfo")) {
        Box(kCashierError, "Corrupt packet - Unable to find the TransferInfo chunk!");
        return 0;
    }
    // m_current and m_saved are reset together with the list, so neither can go on pointing at a
    // transfer that was destroyed with it.
    m_transfers.clear();
    m_current = nullptr;
    m_saved = nullptr;
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!ChunkItem(reply))
            continue;
        const char* name = reply->GetString(0);
        const long windowId = DefineId(m_script.get(), name);
        // A transfer whose window the resource script does not know is passed over without a
        // message.
        if (!windowId)
            continue;
        auto transfer = std::make_unique<TCashierTransfer>();
        transfer->windowId = static_cast<int32_t>(windowId);
        transfer->list = std::make_unique<CKCBL>();
        // Every transfer starts its own ReqTransfer chunk, with the window's name as first value.
        // KEND ends the argument list and must stay last. If the chunk cannot be made, the reader
        // stops and the transfers read so far remain.
        if (!transfer->list->NewChunk(KSTRING, "ReqTransfer", KSTRING, name, KEND)) {
            Box(kCashierError, "Out of memory");
            reply->ExitChunk();
            return 0;
        }
        reply->EnterChunk();
        for (long item = reply->FirstItem(); item; item = reply->NextItem(0)) {
            if (!PlainItem(reply))
                continue;
            const char* keyword = reply->GetKeyword();
            if (SameNoCase(keyword, "Disable")) {
                long count = reply->GetNumStrings();
                if (count >= kCashierDisabledMax) {
                    Box(kCashierError, "A transfer system is trying to disable to many controls!");
                    count = kCashierDisabledMax;
                }
                // Starts again at 0, so a second Disable item replaces the first one's controls
                // instead of adding to them.
                transfer->disabledCount = 0;
                for (long i = 0; i < count; ++i) {
                    const long id = DefineId(m_script.get(), reply->GetString(i));
                    if (!id) {
                        Box(kCashierError, "Unknown control!");
                        continue;
                    }
                    // Filled by its own counter, not by i, so unknown names leave no gaps. Of
                    // three names with the second unknown, disabled holds two ids at 0 and 1 and
                    // disabledCount is 2.
                    transfer->disabled[transfer->disabledCount++] = static_cast<int32_t>(id);
                }
            } else if (std::strcmp(keyword, "1") == 0) {
                transfer->amount = Value(reply, 0, kTransferTextMax);
            } else if (std::strcmp(keyword, "2") == 0) {
                transfer->time = Value(reply, 0, kTransferTextMax);
            } else if (std::strcmp(keyword, "3") == 0) {
                transfer->charge = Value(reply, 0, kTransferTextMax);
            } else if (std::strcmp(keyword, "4") == 0) {
                transfer->important = Value(reply, 0, kTransferTextMax);
            }
        }
        reply->ExitChunk();
        m_transfers.push_back(std::move(transfer));
    }
    reply->ExitChunk();
    return 1;
}

long CCashierClient::ReadHelpTexts(CKCBL* reply)
{
    reply->FirstItem();
    if (!EnterPart(reply, "HelpTexts")) {
        Box(kCashierError, "Corrupt packet - Unable to find the HelpText chunk!");
        return 0;
    }
    // The old texts go only after the part was found and entered.
    m_helpTexts.clear();
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!ChunkItem(reply))
            continue;
        const char* name = reply->GetString(0);
        // The id serves only as a test that the window exists; the record keeps the name as text.
        if (!DefineId(m_script.get(), name))
            continue;
        TCashierHelpText help;
        // Taken before EnterChunk, because inside the chunk GetString reads the inner items and no
        // longer the chunk's own values.
        help.window = Value(reply, 0, kHelpNameMax);
        reply->EnterChunk();
        for (long item = reply->FirstItem(); item; item = reply->NextItem(0)) {
            if (!PlainItem(reply))
                continue;
            // Keywords "1" to "5" select texts[0] to texts[4], so "3" fills texts[2]. The test of
            // the second character keeps out longer keywords such as "12", and an empty keyword
            // already fails the first comparison.
            const char* keyword = reply->GetKeyword();
            if (SameNoCase(keyword, "CtrlID"))
                help.ctrlId = Value(reply, 0, kHelpNameMax);
            else if (keyword[0] >= '1' && keyword[0] <= '5' && keyword[1] == 0)
                help.texts[keyword[0] - '1'] = Value(reply, 0, kHelpTextMax);
        }
        reply->ExitChunk();
        m_helpTexts.push_back(std::move(help));
    }
    reply->ExitChunk();
    return 1;
}

// --- every reply --------------------------------------------------------------------------

long CCashierClient::ReadReggedCreditcards(CKCBL* reply)
{
    if (!EnterPart(reply, "ReggedCreditcards"))
        return 0;
    m_cards.clear();
    // The new list starts with the amount enabled, whatever the old cards had led to.
    m_cardAmountDisabled = 0;
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!ChunkItem(reply))
            continue;
        TCashierCard card;
        card.name = Value(reply, 0, 30);
        long flag = 0;
        // A card without a readable flag is kept, with flag 0.
        card.flag = reply->GetLong(1, &flag) ? static_cast<int32_t>(flag) : 0;
        card.year = Value(reply, 2, 4);
        card.month = Value(reply, 3, 2);
        // The chunk's own values 0 to 3 are read by now; ReadItems goes through the fields inside
        // it.
        reply->EnterChunk();
        ReadItems(reply, m_script.get(), card);
        reply->ExitChunk();
        m_cards.push_back(std::move(card));
    }
    reply->ExitChunk();
    return 1;
}

long CCashierClient::ReadReggedWirebanks(CKCBL* reply)
{
    if (!EnterPart(reply, "ReggedWirebanks"))
        return 0;
    m_wireBanks.clear();
    // Reset with the list, as for the cards. A bank differs from a card here only in having no
    // year and month.
    m_wireBankAmountDisabled = 0;
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!ChunkItem(reply))
            continue;
        TCashierWireBank bank;
        bank.name = Value(reply, 0, 30);
        long flag = 0;
        bank.flag = reply->GetLong(1, &flag) ? static_cast<int32_t>(flag) : 0;
        reply->EnterChunk();
        ReadItems(reply, m_script.get(), bank);
        reply->ExitChunk();
        m_wireBanks.push_back(std::move(bank));
    }
    reply->ExitChunk();
    return 1;
}

long CCashierClient::ReadFoundBanks(CKCBL* reply)
{
    // The answer comes in one of two forms: FoundBanks, a list of named banks with a CodeType, or
    // FoundBank, the fields of a single bank. The list form is tried first, and the single one is
    // looked for only when the list is missing.
    if (EnterPart(reply, "FoundBanks")) {
        m_foundBanks.clear();
        reply->FirstItem();
        long codeType = 0;
        // CodeType is required. The old banks are already gone at this point, so without it the
        // list stays empty and FillBankNames is not called.
        if (!reply->FindItem("CodeType") || !reply->GetLong(0, &codeType)) {
            reply->ExitChunk();
            Box(kCashierError, "Error in FoundBanks-message: CodeType is missing");
            return 0;
        }
        m_foundBankCodeType = static_cast<int32_t>(codeType);
        // FindItem has moved the position, so the walk begins again at the first item. A plain
        // CodeType item is passed over by the chunk test.
        for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
            if (!ChunkItem(reply))
                continue;
            TCashierFoundBank bank;
            bank.name = Value(reply, 0, 105);
            reply->EnterChunk();
            ReadItems(reply, m_script.get(), bank);
            reply->ExitChunk();
            m_foundBanks.push_back(std::move(bank));
        }
        reply->ExitChunk();
        FillBankNames(m_foundBankCodeType);
        return 1;
    }
    // The search for the other part name starts from the first item again.
    reply->FirstItem();
    if (!EnterPart(reply, "FoundBank"))
        return 0;
    m_foundBanks.clear();
    TCashierFoundBank bank;
    // The single bank's fields lie directly in the part, so no further chunk is entered. The
    // result is a list of exactly one bank, whose name is not set here.
    ReadItems(reply, m_script.get(), bank);
    m_foundBanks.push_back(std::move(bank));
    reply->ExitChunk();
    FillWireBankForm();
    return 1;
}

long CCashierClient::ReadFoundBankCountries(CKCBL* reply)
{
    if (!EnterPart(reply, "FoundBankCountries"))
        return 0;
    m_bankCountries.clear();
    m_bankCodeGroupDisabled = 0;
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        long codeType = 0;
        // Only code types -1 to 4 are taken. A country with 5, or with no number at all, is
        // dropped while the rest of the list goes on.
        if (!PlainItem(reply) || !reply->GetLong(1, &codeType) || codeType < -1 || codeType > 4)
            continue;
        TCashierBankCountry country;
        country.name = Value(reply, 0, 70);
        country.codeType = static_cast<int32_t>(codeType);
        m_bankCountries.push_back(std::move(country));
    }
    reply->ExitChunk();
    return 1;
}

long CCashierClient::ReadGlobalCollectAccounts(CKCBL* reply)
{
    if (!EnterPart(reply, "GlobalCollectAccounts"))
        return 0;
    m_gcAccounts.clear();
    // Both lists are emptied together, because the countries hold indexes into m_gcAccounts that
    // mean nothing for a new set of accounts.
    m_gcCountries.clear();
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!PlainItem(reply))
            continue;
        TCashierGcAccount account;
        account.iso = Value(reply, 0, 3);
        account.bank = Value(reply, 1, 105);
        account.city = Value(reply, 2, 35);
        account.account = Value(reply, 3, 30);
        account.specialId = Value(reply, 4, 30);
        account.swift = Value(reply, 5, 25);
        account.currency = Value(reply, 6, 3);
        m_gcAccounts.push_back(std::move(account));
    }
    reply->ExitChunk();
    // The accounts by country, in the order the countries first appear.
    for (size_t i = 0; i < m_gcAccounts.size(); ++i) {
        char name[CCountryList::kNameSize] = {};
        // The iso code stands in as the group's name when the country list does not know it, so no
        // account is left out.
        std::string country = m_gcAccounts[i].iso;
        if (CCountryList::GetCountryName(country.c_str(), name) == CCountryList::kFound)
            country.assign(name, strnlen(name, 51));
        TCashierGcCountry* group = nullptr;
        for (TCashierGcCountry& known : m_gcCountries)
            if (SameNoCase(known.name.c_str(), country.c_str()))
                group = &known;
        // Accounts of DE, FR and DE, in that order, give two groups: the first holds the indexes 0
        // and 2, the second the index 1.
        if (!group) {
            m_gcCountries.push_back(TCashierGcCountry{country.substr(0, 51), {}});
            group = &m_gcCountries.back();
        }
        group->accounts.push_back(i);
    }
    return 1;
}

long CCashierClient::ReadGlobalCollectRefNo(CKCBL* reply)
{
    if (!EnterPart(reply, "GlobalCollectRefNo"))
        return 0;
    long found = 0;
    for (long more = reply->FirstItem(); more && !found; more = reply->NextItem(0)) {
        // The first plain item that has a string wins. If there is none, the old reference number
        // stays and 0 is returned.
        if (!PlainItem(reply) || !reply->GetString(0))
            continue;
        m_gcRefNo = Value(reply, 0);
        found = 1;
    }
    reply->ExitChunk();
    return found;
}

long CCashierClient::ReadCashierLog(CKCBL* reply)
{
    // The column ids must come with the log: without them the rows are not read, and the old log
    // stays.
    if (!reply->FindItem("CashierLogIds"))
        return 0;
    const long count = reply->GetNumStrings();
    for (long i = 0; i < count && i < kCashierLogColumns; ++i)
        m_logIds[i] = static_cast<int32_t>(DefineId(m_script.get(), reply->GetString(i)));
    // Back to the start, as finding CashierLogIds moved the position.
    reply->FirstItem();
    if (!EnterPart(reply, "CashierLog"))
        return 0;
    m_logRows.clear();
    for (long more = reply->FirstItem(); more; more = reply->NextItem(0)) {
        if (!PlainItem(reply))
            continue;
        TCashierLogRow row;
        // Bounds the loop below to the size of texts; further values of a row are dropped.
        row.count = static_cast<int32_t>(std::min<long>(reply->GetNumStrings(), kCashierLogColumns));
        for (int i = 0; i < row.count; ++i)
            row.texts[i] = Value(reply, i);
        m_logRows.push_back(std::move(row));
    }
    reply->ExitChunk();

    // The overview's places: which detail column stands at each.
    CResData* script = m_script.get();
    bool found = script && script->EnterDataChunk();
    if (found) {
        script->FirstItem();
        found = script->FindItem("logOverview");
        for (int place = 0; found && place < kCashierLogColumns; ++place) {
            // Set before the name is looked up, so -1 remains for a place whose name is missing,
            // unknown or not among the columns.
            m_logColumns[place] = -1;
            const long id = DefineId(script, script->GetString(place));
            for (int column = 0; id && column < kCashierLogColumns; ++column)
                if (m_logIds[column] == id) {
                    // With column ids 10, 20 and 30, an overview name of id 30 at place 0 sets
                    // m_logColumns[0] to 2. The break keeps the first matching column.
                    m_logColumns[place] = column;
                    break;
                }
        }
        // Pairs with EnterDataChunk and runs even when logOverview was not found, so the resource
        // script is not left inside its data chunk.
        script->ExitDataChunk();
    }
    if (!found) {
        Box(kSetupError, "Unable to get the log overview indexes");
        return 0;
    }
    // Comes last, after the rows and the overview's places have both been set.
    FillLogList();
    return 1;
}
