#pragma once
// The pre-registration page of the player's profile (window 250): nick, birth
// date (year edit, month and day boxes), gender, whether the age is shown,
// and a free text, kept in the local play-money account of c2user.db (see
// KPersonalInfo_Base).

#include "KPersonalInfo_Base.h"

// Window 250 and its controls.
constexpr long kProfileWindow = 250;
constexpr long kProfileNick = 251;
constexpr long kProfileBirthYear = 252;
constexpr long kProfileBirthMonth = 253;
constexpr long kProfileBirthDay = 254;
constexpr long kProfileGender = 255;
constexpr long kProfileMale = 256;
constexpr long kProfileFemale = 257;
constexpr long kProfileShowAge = 259;
constexpr long kProfileText = 291;

class KPersonalInfo_1 : public KPersonalInfo_Base {
public:
    KPersonalInfo_1() = default;
    ~KPersonalInfo_1() override;

    // The page stays as it is when the main window enables or disables the
    // pages.
    long Enable(long) override { return 1; }
    // Makes window 250; 0 with the current error when it cannot be made.
    long CreateGUI() override;
    long Refresh() override;
    // The controls into the account; with the age box ticked the age is
    // counted from the birth date on today's date.
    long Save() override;

private:
    bool m_windowMade = false;
};

// The birth date of the record, "YYYYMMDD", from the year typed and the
// month and day chosen; values outside 0-9999, 0-12 and 0-31 count as 0 so
// that the date keeps its eight digits.
void FormatBirthDate(char* birthDate, size_t size, long year, long month, long day);
