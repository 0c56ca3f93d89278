// The order in which a machine's cards turn: one after the other a delay
// apart, held and hidden cards skipped, a deal that comes while cards turn
// waiting for them, the views of the neighbours, a replay that shows its
// cards at once, and the flip-back at the end of a hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CQFCards.h"
#include "corekit/testing/TestGlobals.h"

namespace {

constexpr unsigned long kDelay = 100;
constexpr long kKeep[5] = { -1, -1, -1, -1, -1 };
constexpr long kHand[5] = { 9, 48, 14, 29, 47 };

// Records what the cards ask of their picture and owner, in order. A turn
// runs two frames.
class CQfCardsTest : public CGlobalsTest, public CQFCardPicture, public CQFCardsOwner {
protected:
    void SetCard(long card, long id) override { log.push_back("card" + std::to_string(card) + "=" + std::to_string(id)); }
    void StartTurn(long card, long set, long turn) override
    {
        log.push_back((turn ? "up" : "down") + std::to_string(card) + "/" + std::to_string(set));
        frames = 2;
    }
    void DrawTurned(long card, long, long turn) override
    {
        log.push_back((turn ? "shown-up" : "shown-down") + std::to_string(card));
    }
    long IsAnyTurning() override { return frames > 0; }
    void Frame() override { --frames; }
    void ClearView() override { }
    long IsReplaying() override { return replaying; }
    void CardTurnSound() override { ++sounds; }
    void CardsTurned() override { log.push_back("turned"); }

    // Passes of the owner's loop, the clock moving 10 ms each, until the
    // cards stop turning (at most `limit`).
    void Run(long limit = 200)
    {
        for (long i = 0; i < limit; ++i) {
            FakeClock::Advance(10);
            xUpdateObjTimers();
            cards->Handler();
            if (!cards->IsTurning() && frames == 0)
                return;
        }
    }
    void Make(long defaultTurn, long view = kQfViewMiddle)
    {
        cards = std::make_unique<CQFCards>(this, this, defaultTurn, kDelay);
        cards->SetView(view);
    }
    std::string Log()
    {
        std::string out;
        for (const std::string& line : log)
            out += (out.empty() ? "" : " ") + line;
        log.clear();
        return out;
    }

    std::unique_ptr<CQFCards> cards;
    std::vector<std::string> log;
    long frames = 0;
    long replaying = 0;
    long sounds = 0;
};

TEST_F(CQfCardsTest, FaceDownAtRestTheFirstDealOnlyArmsAndTheDealtCardsTurnUpOneByOne)
{
    Make(0);
    cards->Deal(kKeep, 0, 0);
    EXPECT_EQ(cards->IsArmed(), 1);
    EXPECT_EQ(cards->IsTurning(), 0);
    Run();
    EXPECT_EQ(Log(), "");
    cards->Deal(kHand, 1, 1);
    EXPECT_EQ(Log(), "card0=9 card1=48 card2=14 card3=29 card4=47");
    // One card a delay: the passes (10 ms each) at which each turn starts.
    std::vector<long> starts;
    for (long pass = 1; pass <= 60 && starts.size() < 5; ++pass) {
        FakeClock::Advance(10);
        xUpdateObjTimers();
        cards->Handler();
        if (!log.empty())
            starts.push_back(pass);
        log.clear();
    }
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_GE(starts[0] * 10, static_cast<long>(kDelay));
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ((starts[i] - starts[i - 1]) * 10, static_cast<long>(kDelay)) << i;
    Run();
    EXPECT_EQ(Log(), "turned");
    EXPECT_EQ(sounds, 5);
}

TEST_F(CQfCardsTest, FaceUpAtRestADealTurnsDownFirstAndTheDealtCardsWaitForIt)
{
    Make(1);
    EXPECT_EQ(cards->GetTurn(), 1);
    cards->Deal(kKeep, 0, 0);
    FakeClock::Advance(kDelay);
    xUpdateObjTimers();
    cards->Deal(kHand, 1, 1); // the server's cards arrive while the first turns
    Run();
    EXPECT_EQ(Log(), "down0/1 down1/1 down2/1 down3/1 down4/1 card0=9 card1=48 card2=14 card3=29 card4=47 up0/1 "
                     "up1/1 up2/1 up3/1 up4/1 turned");
}

TEST_F(CQfCardsTest, HeldCardsStayBothWhenTheOthersTurnDownAndWhenTheNewOnesTurnUp)
{
    Make(0);
    cards->Deal(kKeep, 0, 0);
    cards->Deal(kHand, 1, 1);
    Run();
    Log();
    const long holds[5] = { 1, 0, 0, 0, 1 };
    cards->SetHolds(holds);
    cards->Deal(kKeep, 0, 0);
    Run();
    const long drawn[5] = { -1, 3, 4, 5, -1 };
    cards->Deal(drawn, 1, 1);
    Run();
    EXPECT_EQ(Log(), "down1/1 down2/1 down3/1 card1=3 card2=4 card3=5 up1/1 up2/1 up3/1 turned");
}

TEST_F(CQfCardsTest, NeighboursTurnOnlyTheCardsInViewAndAMachineOutOfViewStillReports)
{
    struct TCase {
        long view;
        const char* turns;
    };
    const TCase cases[] = {
        { kQfViewLeft, "up3/0 up4/0 turned" },
        { kQfViewRight, "up0/2 up1/2 up2/2 turned" },
        { kQfViewNone, "turned" },
    };
    for (const TCase& c : cases) {
        Make(1, c.view);
        const long same[5] = { -1, -1, -1, -1, -1 };
        cards->Deal(same, 1, 1);
        Run();
        EXPECT_EQ(Log(), c.turns) << c.view;
    }
}

TEST_F(CQfCardsTest, AReplayedFirstDealShowsItsCardsAtOnceThoughNoDealWasArmed)
{
    Make(0);
    replaying = 1;
    cards->Deal(kHand, 1, 1);
    EXPECT_EQ(Log(), "card0=9 card1=48 card2=14 card3=29 card4=47 shown-up0 shown-up1 shown-up2 shown-up3 shown-up4 "
                     "turned");
    EXPECT_EQ(cards->IsTurning(), 0);
    Run();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(sounds, 0);
}

TEST_F(CQfCardsTest, AHandRestoredWhileHoldingDrawsOnThoughItsFirstDealWasNeverArmed)
{
    // Face down at rest: the replay shows the first hand face up at once,
    // without the turn-down that arms a deal.
    Make(0);
    replaying = 1;
    cards->Deal(kHand, 1, 1);
    replaying = 0;
    Log();
    const long holds[5] = { 1, 1, 0, 0, 0 };
    cards->SetHolds(holds);
    // The draw's turn-down only arms; the server's cards then turn up past
    // the held ones, and the machine hears of it.
    cards->Deal(kKeep, 0, 0);
    Run();
    EXPECT_EQ(Log(), "");
    const long drawn[5] = { -1, -1, 7, 8, 10 };
    cards->Deal(drawn, 1, 1);
    Run();
    EXPECT_EQ(Log(), "card2=7 card3=8 card4=10 up2/1 up3/1 up4/1 turned");
    EXPECT_EQ(cards->IsTurning(), 0);
}

TEST_F(CQfCardsTest, AHandDealtWhileTheLastOneTurnsDownIsShownAfterIt)
{
    Make(0);
    cards->Deal(kKeep, 0, 0);
    cards->Deal(kHand, 1, 1);
    Run();
    Log();
    // The player leaves (the hand turns down) and the next one deals at
    // once: the turn-down of his deal and then his cards wait for it.
    cards->FinishTurn();
    cards->Deal(kKeep, 0, 0);
    const long next[5] = { 0, 13, 26, 39, 12 };
    cards->Deal(next, 1, 1);
    Run();
    EXPECT_EQ(Log(), "down0/1 down1/1 down2/1 down3/1 down4/1 card0=0 card1=13 card2=26 card3=39 card4=12 up0/1 up1/1 "
                     "up2/1 up3/1 up4/1 turned");
    EXPECT_EQ(cards->IsTurning(), 0);
}

TEST_F(CQfCardsTest, AFinishedHandTurnsDownAndRestsUnarmed)
{
    Make(0);
    cards->Deal(kKeep, 0, 0);
    cards->Deal(kHand, 1, 1);
    Run();
    Log();
    const long holds[5] = { 1, 1, 0, 0, 0 };
    cards->SetHolds(holds);
    cards->FinishTurn();
    EXPECT_EQ(cards->IsHeld(0), 0) << "the holds go with the hand";
    Run();
    EXPECT_EQ(Log(), "down0/1 down1/1 down2/1 down3/1 down4/1");
    EXPECT_EQ(cards->IsArmed(), 0);
    EXPECT_EQ(cards->GetTurn(), 0);
    // The next hand's first deal only arms again.
    cards->Deal(kKeep, 0, 0);
    Run();
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(cards->IsArmed(), 1);
}

} // namespace
