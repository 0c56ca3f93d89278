#pragma once
// The common part of the installer's pre-registration pages: one record of
// the local play-money account "quorvel" in c2user.db, read when a page
// becomes current (Refresh) and written when the player leaves it (Save).
// Without c2user.db, Save creates the database with that user, the page's
// data, the install's own password (common/core/xLocalAccount.h) and 5000
// of play money, so that the casino's first start finds the account. The
// database file is made readable by its owner only.
//
// Database failures leave their texts in the current error and the page
// goes on; both operations give 1.

#include <cstddef>
#include <memory>

#include "KWizardPage.h"

struct c2dbUser;
struct TDate;

class KPersonalInfo_Base : public KWizardPage {
public:
    KPersonalInfo_Base();
    ~KPersonalInfo_Base() override;

    long CreateGUI() override { return 1; }
    long Refresh() override;
    long Save() override;

    // The record the page edits (owned by the page, zeroed when made).
    c2dbUser& Record() { return *m_record; }

protected:
    // The text of control id into a record field of size bytes, cut to at
    // most size - 1 characters and ended; no such control: empty.
    void TakeText(long id, char* field, size_t size);
    // A record field (not necessarily ended within size) into control id,
    // cut to the control's buffer.
    void ShowText(long id, const char* field, size_t size);

private:
    std::unique_ptr<c2dbUser> m_record;
};

// The play money of a new local account.
constexpr double kPreregisterCash = 5000.0;

// The age in whole years on the day given of someone born on the birth date
// ("YYYYMMDD"): the years between, less one while this year's birthday has
// not come. 0 for a birth date that does not begin with eight digits, whose
// year, month or day is 0 (left empty), whose month or day is out of range,
// or that lies after the day.
long AgeOnDate(const char* birthDate, const TDate& today);
