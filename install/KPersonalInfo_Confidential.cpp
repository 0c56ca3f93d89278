/*
 * Shows and collects the player's personal details and country on a second page over the same kind
 * of account record. One table ties each edit to its record field, and Refresh and Save both walk
 * it, so a new text field needs only a new row. The country is handled apart: the record stores a
 * code while the box lists names, and CCountryList translates in both directions. The box entries
 * point into m_countryNames, which therefore has to outlive them and stay unchanged while they
 * exist.
 */
#include "KPersonalInfo_Confidential.h"

#include <cstddef>
#include <cstring>

#include "InstallerGlobals.h"
#include "common/options/CCountryList.h"
#include "corekit/CErrorBase.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CResData.h"
#include "db/c2dbRecords.h"

namespace {

// The edits of window 270 and the record fields they show, in order.
struct TConfidentialField {
    long id;
    size_t offset;
    size_t size;
};

constexpr TConfidentialField kFields[] = {
    { 271, offsetof(c2dbUser, firstName), sizeof(c2dbUser::firstName) },
    { 272, offsetof(c2dbUser, middleName), sizeof(c2dbUser::middleName) },
    { 273, offsetof(c2dbUser, lastName), sizeof(c2dbUser::lastName) },
    { 274, offsetof(c2dbUser, address1), sizeof(c2dbUser::address1) },
    { 275, offsetof(c2dbUser, address2), sizeof(c2dbUser::address2) },
    { 276, offsetof(c2dbUser, address3), sizeof(c2dbUser::address3) },
    { 277, offsetof(c2dbUser, postalCode), sizeof(c2dbUser::postalCode) },
    { 278, offsetof(c2dbUser, city), sizeof(c2dbUser::city) },
    { 279, offsetof(c2dbUser, state), sizeof(c2dbUser::state) },
    { 281, offsetof(c2dbUser, phone), sizeof(c2dbUser::phone) },
    { 282, offsetof(c2dbUser, email), sizeof(c2dbUser::email) },
};

char* Field(c2dbUser& record, const TConfidentialField& field)
{
    // The offset is counted in bytes from the start of the record, and the result is used as text,
    // so the table may name only character array members.
    return reinterpret_cast<char*>(&record) + field.offset;
}

} // namespace

KPersonalInfo_Confidential::~KPersonalInfo_Confidential()
{
    if (m_windowMade) {
        // The box has to be emptied while the window still exists, since EmptyCountries finds it
        // through GetCtrl.
        EmptyCountries();
        Destroy();
    }
}

void KPersonalInfo_Confidential::EmptyCountries()
{
    // Entries go before the names they point into. The loop also ends when DeleteFirst fails, so
    // it cannot spin on an entry that stays.
    if (auto* box = dynamic_cast<CCombobox*>(GetCtrl(kConfidentialCountry)))
        while (box->GetNumEntries() > 0 && box->DeleteFirst()) { }
    m_countryNames.clear();
}

long KPersonalInfo_Confidential::CreateGUI()
{
    if (m_windowMade)
        return 0;
    if (!g_installScript || !Create(g_installScript, kConfidentialWindow, nullptr, 0, nullptr))
        return xErrorTxt_Func("KPersonalInfo_Confidential::CreateGUI() : Unable to create window\n", nullptr, 0);
    // Set before the country list is loaded, so that the window is still destroyed if loading
    // fails and this method returns early.
    m_windowMade = true;
    if (!CCountryList::LoadFromRes(g_installScript))
        return xErrorTxt_Func("KPersonalInfo_Confidential::CreateGUI() : Unable to load CountryList\n", nullptr, 0);
    auto* box = dynamic_cast<CCombobox*>(GetCtrl(kConfidentialCountry));
    EmptyCountries();
    if (!box)
        return 1;
    // The names are kept first: the box points into them, so the vector
    // must not grow once the entries are added.
    char name[CCountryList::kNameSize];
    // Indexes run from 0 until the first one the list does not know, which ends the loop.
    for (long i = 0; CCountryList::GetCountryName(i, name) == CCountryList::kFound; ++i)
        m_countryNames.emplace_back(name);
    for (std::string& country : m_countryNames)
        box->Add(country.data());
    return 1;
}

long KPersonalInfo_Confidential::Refresh()
{
    Record().id = 0;
    // The base has to fill the record before the loop below copies its fields into the edits.
    KPersonalInfo_Base::Refresh();
    for (const TConfidentialField& field : kFields)
        ShowText(field.id, Field(Record(), field), field.size);
    SetFocus(GetCtrl(kConfidentialFirstEdit));
    auto* box = dynamic_cast<CCombobox*>(GetCtrl(kConfidentialCountry));
    if (!box)
        return 1;
    // The buffer is one byte longer than the field and zeroed, so the code is ended even if it
    // fills the field.
    char code[sizeof(c2dbUser::countryCode) + 1] = {};
    std::memcpy(code, Record().countryCode, sizeof(Record().countryCode));
    char name[CCountryList::kNameSize] = {};
    long position = 0;
    if (CCountryList::GetCountryName(code, name) == CCountryList::kFound)
        for (size_t i = 0; i < m_countryNames.size(); ++i)
            if (m_countryNames[i] == name) {
                // Box positions start at 1 and 0 means no choice, so the name at index 2 is
                // selected as 3. An unknown code or a name not in the list leaves 0, which clears
                // an earlier choice.
                position = static_cast<long>(i) + 1;
                break;
            }
    box->SetSelected(position);
    box->Invalidate();
    box->Validate();
    return 1;
}

long KPersonalInfo_Confidential::Save()
{
    for (const TConfidentialField& field : kFields)
        TakeText(field.id, Field(Record(), field), field.size);
    // No country chosen (or a name the list does not know): no code, rather
    // than a country the player never picked.
    char code[CCountryList::kCodeSize] = {};
    auto* box = dynamic_cast<CCombobox*>(GetCtrl(kConfidentialCountry));
    // The same numbering as in Refresh: position 0 is no country, so no entry is asked for its
    // text.
    CControlBase* chosen = box && box->GetSelected() > 0 ? box->GetSelectedControl() : nullptr;
    // The code is emptied whenever the lookup does not succeed, whatever it may have written
    // there.
    if (!chosen || !chosen->GetText() || CCountryList::GetISOCode(chosen->GetText(), code) != CCountryList::kFound)
        code[0] = '\0';
    std::memset(Record().countryCode, 0, sizeof(Record().countryCode));
    std::strncpy(Record().countryCode, code, sizeof(Record().countryCode) - 1);
    // Comes last because the base writes the record as it stands. The name and password are not
    // touched here, so an update carries those that Refresh read.
    KPersonalInfo_Base::Save();
    return 1;
}
