#pragma once
// The pre-registration page of the player's name and address (window 270):
// eleven edits and the country box, kept in the local play-money account of
// c2user.db (see KPersonalInfo_Base). The country box lists the countries of
// the installer script's "CountryList" chunk; the record keeps the chosen
// country's code.

#include <string>
#include <vector>

#include "KPersonalInfo_Base.h"

// Window 270 and its controls.
constexpr long kConfidentialWindow = 270;
constexpr long kConfidentialFirstEdit = 271;
constexpr long kConfidentialCountry = 280;

class KPersonalInfo_Confidential : public KPersonalInfo_Base {
public:
    KPersonalInfo_Confidential() = default;
    ~KPersonalInfo_Confidential() override;

    // Makes window 270 and fills the country box; 0 with the current error
    // when the window or the country list cannot be made.
    long CreateGUI() override;
    // The account as c2user.db holds it, into the edits and the country box.
    long Refresh() override;
    // The edits and the chosen country into the account. No country chosen
    // keeps an empty code.
    long Save() override;

private:
    void EmptyCountries();

    // The texts of the country box's entries (the box points into them).
    std::vector<std::string> m_countryNames;
    bool m_windowMade = false;
};
