#pragma once
// The roulette server tables of the tests: the shared game table fixture on
// a table of each variant, a wheel that gives the numbers the test names,
// the limits of level 0 of the test's limits, and helpers that play the
// client's part.

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "CRouletteLayout.h"
#include "CRouletteServerTable.h"
#include "common/testing/TGameTableHarness.h"

// The test's limits. Level 0: MinTable 5, MaxTable 500, MinNr 1, MaxNr 100,
// MinExtern 2, MaxEven 200, Max2to1 150; levels 1 and 2 above it. Bet
// times 20, 30 and 40 seconds.
extern const long kWqTestBetLimits[kWqBetLimits];
extern const long kWqTestExtLimits[kWqExtBetLimits];
extern const long kWqTestBetTimes[kWqTimeLimits];

// A table id of the variant (its base id and 9).
long xWqTestTableId(EWqVariant variant);

// A bet table from (position, stake) pairs.
using TWqStakes = std::map<long, double>;
std::vector<double> xWqTable(const TWqStakes& stakes);
// The codec's text of such a table.
std::string xWqTableText(const TWqStakes& stakes);

// The variant of a server table class.
template <class TServer> constexpr EWqVariant kWqVariantOf = EWqVariant::American;
template <> constexpr EWqVariant kWqVariantOf<CEuroserverRouletteServerTable> = EWqVariant::European;
template <> constexpr EWqVariant kWqVariantOf<CFrenchserverRouletteServerTable> = EWqVariant::French;

template <class TServer> class TWqTableTest : public TGameTableHarness<TServer> {
protected:
    using Base = TGameTableHarness<TServer>;
    using TLines = std::vector<std::string>;
    static constexpr EWqVariant kVariant = kWqVariantOf<TServer>;

    TWqTableTest()
        : Base(CRouletteLayout::Variant(kVariant).tableType, xWqTestTableId(kVariant))
    {
    }

    // Sets the table up (after `adjust`) with the test's limits at level 0,
    // spinning `numbers` in order (then 36 again and again).
    void Start(std::initializer_list<long> numbers, const std::function<void(TServer&)>& adjust = {})
    {
        m_numbers.assign(numbers.begin(), numbers.end());
        this->server.SetBetLimits(kWqTestBetLimits);
        this->server.SetBetTimes(kWqTestBetTimes);
        this->server.SetLimitLevel(0);
        // A seat without a bet stays for a few rounds, as in play for fun.
        this->server.SetMaxTimeOuts(kWqMaxTimeOuts);
        this->server.SetWheel([this](long) {
            if (m_numbers.empty())
                return 36L;
            const long number = m_numbers.front();
            m_numbers.pop_front();
            return number;
        });
        this->StartTable(adjust);
    }

    // The whole table as a "WqPlayerBet" of the seat.
    bool BetTable(long seat, const TWqStakes& stakes, long final)
    {
        const std::string text = xWqTableText(stakes);
        return this->Request("WqPlayerBet", seat, [&](CCommNode& node) {
            return node.NewItem("bet", KSTRING, text.c_str(), KEND)
                && node.NewItem("TableLen", KLONG, static_cast<long>(text.size()), KEND)
                && node.NewItem("finalFlag", KLONG, final, KEND);
        });
    }
    // One position as a "WqPlayerBet" of the seat.
    bool BetOne(long seat, long position, double stake)
    {
        return this->Request("WqPlayerBet", seat, [&](CCommNode& node) {
            return node.NewItem("index", KLONG, position, KEND) && node.NewItem("bet", KDOUBLE, stake, KEND);
        });
    }
    // Requests go in, one pass takes them.
    void Take() { ASSERT_TRUE(xRunPasses(this->server, 1)); }
    // Runs until the wheel has spun (the pause after the spin runs).
    void RunToSpin()
    {
        this->RunUntil(
            [this] { return this->server.roundState == kRoundGame && this->server.gameState == kWqStepNextRound; });
    }
    // The seat's bets as (position, stake) pairs.
    TWqStakes Stakes(long seat) const
    {
        TWqStakes stakes;
        for (long p = 0; p < kWqTableEntries; ++p)
            if (this->server.players[seat]->bets[p] != 0)
                stakes[p] = this->server.players[seat]->bets[p];
        return stakes;
    }

private:
    std::deque<long> m_numbers;
};

using CWqAmericanTest = TWqTableTest<CRouletteServerTable>;
using CWqEuropeanTest = TWqTableTest<CEuroserverRouletteServerTable>;
using CWqFrenchTest = TWqTableTest<CFrenchserverRouletteServerTable>;

// The "WqPlayerTableInfo" line of a seat's whole table as the scripted client
// writes it.
std::string xWqTableInfo(long seat, long success, const TWqStakes& stakes);
// The same for one position.
std::string xWqPositionInfo(long seat, long success, long position, double stake);
// A "WqPlayerSpin" chunk's text: the payout and the winning stakes.
std::string xWqSpinChunk(long seat, double payout, const TWqStakes& won);
