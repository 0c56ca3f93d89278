#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The outcome of a round for the player at a table, in one line the table
// shows from the round's end until the next deal ("You win $74.00", "You
// lose $25.00", "Push: your bets are back"), so that a round reads at a glance
// and not only in the money. The game tells it the player's money when its
// cards are dealt (bets still counted in) and, once every bet of the round
// went back or to the dealer, either the player's free money (the outcome is
// the difference in cents, whatever the bets were: side bets, folds) or, for
// a game whose money comes only with the next round, the round's net as its
// settlement gave it. A round the player had no bet in has no outcome.

#include <string>

class CDialog;
class CResData;
class CTranslate;

class CRoundOutcome {
public:
    enum class EKind { None, Won, Lost, Push };

    // The texts: the first two hold one "%s" where the amount goes (plain
    // text, never a printf format); the amount is the currency text.
    struct TTexts {
        const char* won = "You win %s";
        const char* lost = "You lose %s";
        const char* push = "Push: your bets are back";
        // The game's own texts: the strings firstId (won), firstId + 1
        // (lost) and firstId + 2 (push) of its script, each where present.
        // The texts stay the script's.
        void Read(CResData* script, long firstId);
    };

    // The deal begins: money is what the player holds with the round's bets
    // counted in; staked whether the player has a bet in this round. Forgets
    // the last outcome.
    void RoundStarts(double money, bool staked);
    // The round is over: the player's free money now. Returns the outcome
    // (None without a bet, or when the round was never seen starting, as
    // for a player who sat down in its middle); a second call returns None.
    EKind RoundEnds(double freeMoney);
    // The same with the round's net: what the player won (above 0) or lost.
    EKind RoundEndsBy(double net);
    // Forgets the round and the outcome (the player left the seat).
    void Clear();

    EKind GetKind() const { return m_kind; }
    // The amount won or lost, in whole cents, never negative.
    double GetAmount() const { return m_amount; }
    // The line of the outcome; empty for None. money writes the amount.
    std::string Text(CTranslate& money, const TTexts& texts) const;
    // The same with the texts of a game's script (the strings firstId to
    // firstId + 2, see TTexts::Read; the defaults without a script).
    std::string Text(CTranslate& money, CResData* script, long firstId) const;

    // Puts the line into a static of a table's window and shows it; an
    // empty line hides the static. Nothing without the window or control.
    static void ShowLine(CDialog* dialog, long control, const std::string& line);

private:
    bool m_running = false;
    bool m_staked = false;
    double m_start = 0.0;
    EKind m_kind = EKind::None;
    double m_amount = 0.0;
};

COMMON_PUBLIC_END
