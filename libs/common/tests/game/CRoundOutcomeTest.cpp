// The round's outcome line: the difference of the player's money over the
// round in cents, a round without a bet or not seen starting has none, and
// the texts take the amount in the casino's currency.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "common/game/CRoundOutcome.h"
#include "common/options/CTranslate.h"
#include "common/testing/CurrentError.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/TestGlobals.h"

namespace {

using EKind = CRoundOutcome::EKind;

TEST(CRoundOutcomeTest, TheMoneyOverTheRoundGivesTheLine)
{
    struct TCase {
        const char* name;
        double start;
        bool staked;
        double end;
        EKind kind;
        const char* line;
    };
    const TCase cases[] = {
        { "a win", 1000.0, true, 1074.0, EKind::Won, "You win $74.00" },
        { "a loss", 1000.0, true, 925.0, EKind::Lost, "You lose $75.00" },
        { "a push", 1000.0, true, 1000.0, EKind::Push, "Push: your bets are back" },
        { "a blackjack paid 3 to 2", 962.5, true, 1000.0, EKind::Won, "You win $37.50" },
        { "a loss less than a cent away from a push", 1000.0, true, 999.996, EKind::Push, "Push: your bets are back" },
        { "money in tenths of cents", 100.104, true, 90.1, EKind::Lost, "You lose $10.00" },
        { "no bet", 1000.0, false, 1000.0, EKind::None, "" },
        { "no bet, money changed by the cashier", 1000.0, false, 1500.0, EKind::None, "" },
        { "a broken amount", 1000.0, true, std::numeric_limits<double>::quiet_NaN(), EKind::None, "" },
    };
    CTranslate money;
    for (const TCase& c : cases) {
        CRoundOutcome outcome;
        outcome.RoundStarts(c.start, c.staked);
        EXPECT_EQ(outcome.RoundEnds(c.end), c.kind) << c.name;
        EXPECT_EQ(outcome.GetKind(), c.kind) << c.name;
        EXPECT_EQ(outcome.Text(money, {}), c.line) << c.name;
    }
}

TEST(CRoundOutcomeTest, ARoundsNetAsTheSettlementGaveIt)
{
    const struct {
        double net;
        bool staked;
        EKind kind;
        const char* line;
    } cases[] = {
        { 37.5, true, EKind::Won, "You win $37.50" },
        { -10.0, true, EKind::Lost, "You lose $10.00" },
        { 0.004, true, EKind::Push, "Push: your bets are back" },
        { 25.0, false, EKind::None, "" },
    };
    CTranslate money;
    for (const auto& c : cases) {
        CRoundOutcome outcome;
        // The money at the start does not count: only the net does.
        outcome.RoundStarts(123.45, c.staked);
        EXPECT_EQ(outcome.RoundEndsBy(c.net), c.kind) << c.net;
        EXPECT_EQ(outcome.Text(money, {}), c.line) << c.net;
    }
}

TEST(CRoundOutcomeTest, OnlyARoundSeenFromItsStartHasAnOutcomeAndOnlyOnce)
{
    CTranslate money;
    CRoundOutcome outcome;
    // A player who sat down in the middle of a round.
    EXPECT_EQ(outcome.RoundEnds(500.0), EKind::None);
    outcome.RoundStarts(500.0, true);
    EXPECT_EQ(outcome.RoundEnds(520.0), EKind::Won);
    EXPECT_DOUBLE_EQ(outcome.GetAmount(), 20.0);
    // The same end seen again (a second pass through the round's last
    // phase) is no second outcome.
    EXPECT_EQ(outcome.RoundEnds(520.0), EKind::None);
    // The next deal forgets the last outcome; leaving the seat forgets all.
    outcome.RoundStarts(520.0, true);
    EXPECT_EQ(outcome.GetKind(), EKind::None);
    outcome.Clear();
    EXPECT_EQ(outcome.RoundEnds(400.0), EKind::None);
    EXPECT_EQ(outcome.Text(money, {}), "");
}

TEST(CRoundOutcomeTest, TheTextsAreTheGamesOwnInItsCurrency)
{
    CTranslate money;
    ASSERT_EQ(money.SetCurrency("%s EUR"), 1);
    CRoundOutcome::TTexts texts;
    texts.won = "Gewonnen: %s";
    texts.lost = "%s %d weg"; // a second conversion stays text
    texts.push = "Unentschieden";
    CRoundOutcome outcome;
    outcome.RoundStarts(10.0, true);
    outcome.RoundEnds(12.5);
    EXPECT_EQ(outcome.Text(money, texts), "Gewonnen: 2.50 EUR");
    outcome.RoundStarts(12.5, true);
    outcome.RoundEnds(2.5);
    EXPECT_EQ(outcome.Text(money, texts), "10.00 EUR %d weg");
    outcome.RoundStarts(2.5, true);
    outcome.RoundEnds(2.5);
    EXPECT_EQ(outcome.Text(money, texts), "Unentschieden");
}

using CRoundOutcomeScriptTest = CGlobalsTest;

// A game's script gives the texts it holds; the others stay the defaults.
TEST_F(CRoundOutcomeScriptTest, TheTextsComeFromTheGamesScript)
{
    std::ofstream("outcome.xrs") << "; script\n{ = Strings\n    IDS_WON = 700, \"Gewonnen: %s\"\n"
                                    "    IDS_PUSH = 702, \"Unentschieden\"\n}\n";
    CResData script;
    ASSERT_EQ(script.Load("outcome.xrs"), 1) << CurrentError();
    CRoundOutcome::TTexts texts;
    texts.Read(&script, 700);
    EXPECT_STREQ(texts.won, "Gewonnen: %s");
    EXPECT_STREQ(texts.lost, CRoundOutcome::TTexts().lost) << "no string 701";
    EXPECT_STREQ(texts.push, "Unentschieden");
    CRoundOutcome::TTexts none;
    none.Read(nullptr, 700);
    EXPECT_STREQ(none.won, CRoundOutcome::TTexts().won);
}

} // namespace
