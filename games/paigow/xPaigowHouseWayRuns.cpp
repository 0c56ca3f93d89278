// The straight-and-flush record of seven cards, which the house way's
// rules for straights and flushes read.
#include <algorithm>

#include "xPaigowHand.h"
#include "xPaigowHouseWay.h"

namespace {

// The analysis of one hand: the sorted ranks s0 ... s6 (the joker 1 and
// last) and what the straight search records.
class CRunAnalysis {
public:
    // Works on a sorted copy, so the caller's ranks keep their dealt order. The joker's rank 1 is
    // below every natural rank, which puts it at s6; the scans rely on that place.
    explicit CRunAnalysis(const long* ranks)
    {
        std::copy(ranks, ranks + kQvHandCards, s);
        SortDescending(kQvHandCards, s);
        joker = s[6] == kQvJokerRank;
    }

    // Puts a rank the run does not use into O1, else into O2 (over what
    // O2 held).
    void Record(long rank)
    {
        if (outside1 == 0)
            outside1 = rank;
        else
            outside2 = rank;
    }
    // Every rank held twice among s_from ... s6, from the top.
    void RecordDoubled(long from)
    {
        // A trio counts as two neighbouring pairs: 9 9 9 records 9 twice, once for each card the
        // run cannot use.
        for (long i = from; i + 1 < kQvHandCards; ++i)
            if (s[i] == s[i + 1] && s[i] != kQvJokerRank)
                Record(s[i]);
    }
    // The lowest rank held twice from s_from on, because later finds replace earlier ones; 0 when
    // no rank is doubled.
    long LastDoubled(long from) const
    {
        long last = 0;
        for (long i = from; i + 1 < kQvHandCards; ++i)
            if (s[i] == s[i + 1] && s[i] != kQvJokerRank)
                last = s[i];
        return last;
    }
    // Whether a rank is among s_from ... s_to.
    bool Among(long rank, long from, long to) const
    {
        for (long i = from; i <= to; ++i)
            if (s[i] == rank)
                return true;
        return false;
    }
    // The lowest of s0 ... s2 from 8 to 13, else the last doubled rank.
    long SixRunOutside() const
    {
        // The ace is left out of the range because it is the low end of the six-card run. With A A
        // 5 4 3 2 and the joker no card is from 8 to 13, so the doubled ace, 14, is the answer.
        for (long i = 2; i >= 0; --i)
            if (s[i] >= 8 && s[i] <= kQvKing)
                return s[i];
        return LastDoubled(0);
    }

    void WithoutJoker();
    void WithJoker();
    void WithJokerScan();

    long s[kQvHandCards] = {};
    bool joker = false;
    bool straight = false;
    bool jokerFills = false;
    // How many of the ranks A, 2, 3, 4 and 5 the naturals hold. With all five, WithJoker sets a
    // top that already counts the joker's place, so AnalyseSevenStraightFlush raises the top only
    // when this is below 4.
    long wheelCount = 0;
    long length = 0;
    long top = 0;
    long outside1 = 0;
    long outside2 = 0;
};

// Handles the ace-low run first, since the ace is sorted as 14 and the scan of neighbours would
// never join it to the 2. Otherwise one pass over the neighbours finds the run and records what
// falls outside it.
void CRunAnalysis::WithoutJoker()
{
    // The position windows suffice because each rank must leave room for the others: with an ace
    // on top, the 5 has at least three ranks below it and so cannot stand after s3.
    const bool wheel = s[0] == kQvAce && Among(2, 4, 6) && Among(3, 3, 5) && Among(4, 2, 4) && Among(5, 1, 3);
    if (wheel) {
        straight = true;
        if (s[1] != 6 && s[2] != 6) {
            length = 5;
            top = 5;
            if (s[1] < 7) {
                RecordDoubled(0);
            } else {
                // With A K 5 5 4 3 2 the outside ranks are 13 and, as s2 is below 7, the doubled
                // 5.
                outside1 = s[1];
                outside2 = s[2] >= 7 ? s[2] : LastDoubled(1);
            }
        } else if (s[1] != 7) {
            length = 6;
            top = 6;
            outside1 = s[1] >= 8 ? s[1] : LastDoubled(0);
        } else {
            length = 7;
            top = 7;
        }
        return;
    }
    // c is the length of the current run. K 9 8 7 6 5 2 breaks after the king, which is recorded,
    // counts 9 to 5 as c = 5 with top 9, then ends the run and records the 2.
    long c = 1;
    bool ended = false;
    for (long i = 0; i < 6; ++i) {
        if (s[i] == s[i + 1]) {
            Record(s[i]);
        } else if (s[i] == s[i + 1] + 1 && !ended) {
            if (++c == 2)
                top = s[i];
        } else if (c < 5) {
            // A break before five cards restarts the count, and the last two cards passed become
            // outside ranks. K Q 9 8 7 6 5 records 13 and 12 here.
            c = 1;
            if (i > 0)
                Record(s[i - 1]);
            Record(s[i]);
        } else {
            ended = true;
            Record(s[i + 1]);
        }
    }
    if (c >= 5) {
        straight = true;
        length = c;
    }
}

// Three cases by the count of ace-low ranks: all five held, four held with the joker as the fifth,
// or fewer, which goes to the general scan. The first two must come first, as the scan knows the
// ace only as 14.
void CRunAnalysis::WithJoker()
{
    wheelCount = Among(2, 3, 5) + Among(3, 2, 5) + Among(4, 1, 4) + Among(5, 1, 3) + (s[0] == kQvAce);
    if (wheelCount == 5) {
        straight = true;
        // The joker is the 7 next to a natural 6, or the 6 below a natural 7; either way all seven
        // cards run.
        if (Among(6, 0, 2) || Among(7, 0, 1)) {
            length = 7;
            top = 7;
        } else {
            length = 6;
            top = 6;
            outside1 = SixRunOutside();
        }
        return;
    }
    if (wheelCount == 4) {
        straight = true;
        jokerFills = true;
        if (Among(6, 0, 2)) {
            if (!Among(7, 0, 1)) {
                length = 6;
                top = 6;
                outside1 = SixRunOutside();
            } else {
                length = 7;
                top = 7;
            }
            return;
        }
        // With an ace, the other cards may hold a higher straight than the ace-low one. A 8 7 5 4
        // 3 and the joker: without the 8, the rest make 7 6 5 4 3, so the top is 7 and the outside
        // ranks are 14 and 8.
        const long leftover = s[0] == kQvAce ? FindStraightLeftover(s) : 0;
        if (leftover > 0) {
            outside1 = kQvAce;
            outside2 = leftover;
            length = 5;
            top = leftover == s[1] ? s[2] : s[1];
            return;
        }
        length = 5;
        top = 5;
        for (long i = 0; i <= 2 && !outside1; ++i)
            if (s[i] >= 7 && s[i] <= kQvKing)
                outside1 = s[i];
        if (outside1) {
            // Searched from the bottom and down to s1, so an ace can be the second outside rank: A
            // A K 5 4 3 and the joker gives 13, then 14.
            for (long i : { 3L, 2L, 1L })
                if (s[i] >= 7 && s[i] != outside1) {
                    outside2 = s[i];
                    break;
                }
            if (!outside2)
                outside2 = LastDoubled(1);
        } else {
            RecordDoubled(0);
        }
        return;
    }
    WithJokerScan();
}

// A run of the six naturals with the joker free to fill one gap.
void CRunAnalysis::WithJokerScan()
{
    // c counts naturals only, so four are enough for a straight. The loop compares s0 to s5 and
    // never reaches the joker at s6.
    long c = 1;
    bool jokerFree = true;
    long gap = 0;
    // 0 while the run goes on. A second gap of one rank behind at least four naturals stores its
    // index, which can only be 3 or 4; the value 1 is no index but marks a stop at a wider gap.
    long end = 0;
    for (long i = 0; i < 5; ++i) {
        if (s[i] == s[i + 1]) {
            Record(s[i]);
        } else if (s[i] == s[i + 1] + 1 && end == 0) {
            if (++c == 2)
                top = s[i];
        } else if (s[i] == s[i + 1] + 2 && jokerFree) {
            jokerFree = false;
            ++c;
            gap = i;
        } else if (s[i] == s[i + 1] + 2) {
            if (c > 3) {
                end = i;
                Record(s[i + 1]);
            } else {
                // The run starts again behind the old gap.
                if (outside1 == 0) {
                    // Both cards down to the old gap drop out. K Q 10 8 7 6 and the joker: the gap
                    // at Q-10 gives way to the one at 10-8, 13 and 12 go outside, and 10 to 6
                    // remains.
                    if (gap > 0) {
                        outside1 = s[gap - 1];
                        outside2 = s[gap];
                    } else {
                        outside1 = s[gap];
                    }
                } else {
                    outside2 = s[gap];
                }
                if (i > 0 && s[i] == s[i - 1] - 1) {
                    // The card before s[i] belongs to the new run as well. K J 10 8 7 6 and the
                    // joker: the king goes outside, J 10 8 count as three with top 11, and the run
                    // ends up six long.
                    c = 3;
                    top = s[i - 1];
                } else {
                    c = 2;
                    top = s[i];
                    gap = i;
                }
            }
        } else if (c < 4) {
            // The gap is too wide for the joker, which becomes free again for the cards below. K Q
            // 8 7 6 5 and the joker records 13 and 12, then counts four from 8 down; the joker
            // later raises the top to 9.
            c = 1;
            jokerFree = true;
            if (i > 0)
                Record(s[i - 1]);
            Record(s[i]);
        } else {
            if (end == 0)
                end = 1;
            Record(s[i + 1]);
        }
    }
    if (c < 4)
        return;
    straight = true;
    jokerFills = !jokerFree;
    if (end == 0) {
        length = c + 1;
        if (top == 0)
            top = s[0];
        if (length == 7)
            jokerFills = false;
    } else if (end == 4) {
        if (s[0] - s[1] == 1 || s[0] - s[1] == 2) {
            if (s[3] != s[4] + 1 || s[2] != s[3] + 1) {
                length = c + 1;
            } else if (s[0] == s[1] + 2) {
                // The joker moves from the upper gap to the lower one: J 9 8 7 6 4 becomes 9 8 7 6
                // 5 4 with the jack outside.
                top = s[1];
                length = 6;
                outside1 = s[0];
            } else {
                // Here too the joker takes the lower gap. 10 9 7 6 5 3 is recorded as 7 6 5 4 3,
                // which frees 10 and 9 as outside ranks.
                top = s[2];
                outside1 = s[0];
                outside2 = s[1];
                length = 5;
            }
        } else if (s[1] == s[2] + 1) {
            length = c + 1;
        } else {
            top = s[2];
            outside1 = s[0];
            outside2 = s[1];
            length = 5;
        }
    } else if (end == 3) {
        if (s[4] == s[5] + 1 && s[0] == s[1] + 1) {
            length = 5;
            // Q J 9 8 6 5 passes, as 9 8 6 5 and the joker make a straight, leaving 12 and 11
            // outside. Q J 10 8 6 5 does not, so the queen-high run stays and 6 and 5 are outside.
            if (IsFiveStraight(s + 2)) {
                top = s[2];
                outside1 = s[0];
                outside2 = s[1];
            } else {
                top = s[0];
                outside1 = s[4];
                outside2 = s[5];
            }
        } else if (s[4] == s[5] + 1) {
            top = s[1];
            length = 6;
            outside1 = s[0];
        } else {
            top = s[1];
            outside1 = s[0];
            outside2 = s[5];
            length = 5;
        }
    } else if (s[0] == s[1] + 1 && s[1] == s[2] + 1 && s[2] == s[3] + 1 && s[3] - s[4] > 2) {
        length = c;
        jokerFills = false;
        outside2 = s[5];
    } else {
        length = c + 1;
    }
}

} // namespace

void AnalyseSevenStraightFlush(const long* ranks, const long* suits, TQvRunRecord* record)
{
    *record = TQvRunRecord();
    CRunAnalysis run(ranks);
    const long joker = run.joker ? 1 : 0;

    long naturals[kQvJokerSuit] = {};
    for (long i = 0; i < kQvHandCards; ++i)
        if (ranks[i] != kQvJokerRank && suits[i] >= 0 && suits[i] < kQvJokerSuit)
            ++naturals[suits[i]];
    long flushSuit = -1;
    long flushCount = 0;
    // The joker lowers the need from five naturals to four. Seven cards cannot satisfy this in two
    // suits, so the last match is the only one.
    for (long suit = 0; suit < kQvJokerSuit; ++suit)
        if (naturals[suit] > 4 - joker) {
            flushSuit = suit;
            flushCount = naturals[suit] + joker;
        }

    if (run.joker)
        run.WithJoker();
    else
        run.WithoutJoker();
    if (run.straight && run.top == 0)
        run.top = run.s[0];
    // A joker that fills no gap stands above the run.
    if (run.straight && run.joker && !run.jokerFills && run.top != kQvAce && run.wheelCount < 4)
        ++run.top;

    long* v = record->values;
    if (run.straight && flushSuit < 0) {
        record->kind = kQvRunStraight;
        v[0] = run.length;
        v[1] = run.top;
        v[2] = run.joker ? (run.jokerFills ? 2 : 1) : 0;
        v[3] = run.outside1;
        v[4] = run.outside2;
    } else if (flushSuit >= 0 && !run.straight) {
        record->kind = kQvRunFlush;
        v[0] = flushCount;
        v[1] = flushSuit;
        v[2] = joker;
    } else if (run.straight) {
        // The mark: a straight flush among any five of the seven cards.
        long mark = joker;
        // Tries the 21 ways to leave out two cards. The joker passes as any suit, and sorting puts
        // it last, as IsFiveStraight needs it.
        long five[kQvHighCards];
        for (long skipA = 0; skipA < kQvHandCards; ++skipA)
            for (long skipB = skipA + 1; skipB < kQvHandCards; ++skipB) {
                long n = 0;
                bool suited = true;
                for (long i = 0; i < kQvHandCards; ++i) {
                    if (i == skipA || i == skipB)
                        continue;
                    if (ranks[i] != kQvJokerRank && suits[i] != flushSuit)
                        suited = false;
                    five[n++] = ranks[i];
                }
                if (!suited)
                    continue;
                SortDescending(kQvHighCards, five);
                // The mark goes from 0 to 2 or from 1 to 3. It is 3 whenever the hand holds the
                // joker, even if the five cards found do not include it.
                if (IsFiveStraight(five))
                    mark = mark == 0 || mark == 2 ? 2 : 3;
            }
        record->kind = kQvRunStraightAndFlush;
        v[0] = flushSuit;
        v[1] = run.top;
        v[2] = mark;
        v[3] = flushCount;
        v[4] = run.length;
        v[5] = run.outside1;
        v[6] = run.length != 5 && run.jokerFills ? 1 : run.outside2;
    }
}
