#pragma once
// The 17 limits of a craps table and the check of a seat's bet table against
// them and against the rules of the last roll. The server table checks every
// table it receives; the client table checks a bet before it sends it. The
// check never fails: it answers valid or invalid, leaves the first message
// for the player and, when asked to fix, corrects every bet it refuses.
//
// Amounts are tenths (GameTables.h); the limits travel as doubles in money
// units. Beside its limits, every position's bet is kept small enough that
// the bet and its largest win travel in a table text.

#include "GameTables.h"

class CCrapsLimits {
public:
    // Every limit at its default.
    CCrapsLimits();

    // Checks bets against oldBets (the table as it stood when the dice last
    // rolled), the money that may cover them (tenths), the come-out flag, the
    // point and the sum of the last roll. 1 valid, 0 invalid with the first
    // message recorded; *total gets the table's sum (after fixing, when
    // fixing). With fix the refused bets are corrected in bets; a final table
    // that the money does not cover keeps only its "Passline" and come points.
    long CheckBets(TJzTenths* bets, const TJzTenths* oldBets, TJzTenths money, long comeOut, long point, long sum,
        TJzTenths* total, long final, long fix);
    long CheckAndFixBets(TJzTenths* bets, const TJzTenths* oldBets, TJzTenths money, long comeOut, long point, long sum,
        TJzTenths* total, long final)
    {
        return CheckBets(bets, oldBets, money, comeOut, point, sum, total, final, 1);
    }
    // The same on tables of doubles (money units); a value that is no amount
    // on the tenth counts as a negative bet.
    long CheckBets(double* bets, const double* oldBets, double money, long comeOut, long point, long sum, double* total,
        long final, long fix);

    // The 17 values in their travelling order (money units).
    void GetLimits(double* limits) const;
    // 1, or 0 when a value is no amount on the tenth (nothing changes then).
    long SetLimits(const double* limits);
    TJzTenths Limit(long index) const { return m_tenths[index]; }

    // The largest bet the limits (and the table text) let the position hold.
    TJzTenths MaxStake(long position) const;
    // 1 when every position's largest bet and largest win travel in a table
    // text; else 0 with the first position that does not and its largest win.
    long CheckTravel(long* position, TJzTenths* largest) const;

    const char* GetMessage() const { return m_message; }
    bool HasMessage() const { return m_recorded; }

private:
    // The largest bet the limits alone let the position hold.
    TJzTenths LimitStake(long position) const;

    enum class EFix { Remove, Restore, OldCome };
    struct TVerdict {
        bool invalid = false;
        EFix fix = EFix::Remove;
    };
    // The rule of a position for the bet B (tenths, not below 0).
    TVerdict Rule(long position, const TJzTenths* bets, const TJzTenths* oldBets, long comeOut, long point, long sum);
    TVerdict ComePointRule(long position, const TJzTenths* bets, const TJzTenths* oldBets, long sum) const;
    TVerdict DontComePointRule(long position, const TJzTenths* bets, const TJzTenths* oldBets, long sum) const;
    // A rule's answer that refuses the bet, corrected by fix.
    static TVerdict Refused(EFix fix);
    // B above the bound: invalid and removed, the message recorded.
    TVerdict AtMost(TJzTenths bet, TJzTenths bound, const char* text, long number = 0);
    // Records the message when it is the first of the check.
    void Record(const char* format, ...) __attribute__((format(printf, 2, 3)));

    char m_message[301];
    bool m_recorded;
    double m_limits[kJzLimits];
    TJzTenths m_tenths[kJzLimits];
};
