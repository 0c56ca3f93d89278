#pragma once
// The identity data a real-money casino may ask for: a kind chosen from a
// list (0: none chosen), the player's first and second name and a validity
// date "YYYYMMDD" that must not lie before today (empty, or all zeros, when
// the document has no date). The login and the member information form
// carry it; RunIdVer asks the player for it in window 3400 of the process
// script when it is not complete yet.
//
// On the wire the order is: long kind, text date, text first name, text
// second name.

class CResData;
struct TDate;

struct TIdVer {
    static constexpr unsigned long kMaxName = 30;
    static constexpr unsigned long kMaxDate = 8;

    TIdVer() = default;
    TIdVer(const TIdVer&) = default;
    TIdVer& operator=(const TIdVer&) = default;
    virtual ~TIdVer() = default;

    long GetKind() const { return kind; }
    const char* GetFirstName() const { return firstName; }
    const char* GetSecondName() const { return secondName; }
    const char* GetDate() const { return date; }
    void SetKind(long value) { kind = value; }
    // At most 30 characters of a name and 8 of the date, always ended; a
    // null text leaves the field as it is.
    void SetFirstName(const char* text);
    void SetSecondName(const char* text);
    void SetDate(const char* text);

    // 1 when a kind and a first name are given and the date is either not
    // given at all (all zero) or a full date not before today.
    long IsComplete() const;
    // The same against a given today (the tests' clock).
    long IsCompleteOn(const TDate& today) const;

    long kind = 0;
    char firstName[kMaxName + 1] = {};
    char secondName[kMaxName + 1] = {};
    char date[kMaxDate + 1] = {};
};

// Results of RunIdVer.
constexpr unsigned long kIdVerNotNeeded = 1;
constexpr unsigned long kIdVerComplete = 2;
constexpr unsigned long kIdVerConfirmed = 3;
constexpr unsigned long kIdVerCancelled = 0;

constexpr long kIdVerWindow = 3400;
constexpr long kIdVerKind = 3401;
constexpr long kIdVerFirstName = 3402;
constexpr long kIdVerSecondName = 3403;
constexpr long kIdVerYear = 3404;
constexpr long kIdVerMonth = 3405;
constexpr long kIdVerDay = 3406;
// Years offered from the current one on.
constexpr long kIdVerYears = 29;

// Shows window 3400 of the script when the record is not complete: 1 when
// the script has no such window or it cannot be built, 2 when the record is
// complete (nothing shown), 3 when the player confirmed (the record then
// holds the entries), 0 when the player cancelled.
unsigned long RunIdVer(CResData* script, TIdVer& record);
