/*
 * Turns the player's journal into rounds, then holds the cash log's bookings against them. The
 * journal gives each round the log size at its staking, xCashLogOffsets gives each booking its
 * byte place, and xCheckMoneyRounds joins the two by position before it judges any amount. Both
 * sides must therefore speak of the same log, read from its first byte. Faults are collected as
 * text while the figures add up the cents behind them.
 */
#include "MoneyLedger.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Record sizes in bytes: a kind, a time, a user, an amount and a code make 1 + 4 + 4 + 8 + 4 = 21;
// a settlement adds a win of 8 and its code of 4, which makes 33.
constexpr uint64_t kShortRecord = 21;
constexpr uint64_t kSettleRecord = 33;

// The whole word has to be a decimal number: "12x" leaves "x" unread and fails, and an empty word
// fails too. `value` is written even then, so it counts only when true is returned.
bool Number(const std::string& word, long long& value)
{
    char* rest = nullptr;
    value = std::strtoll(word.c_str(), &rest, 10);
    return !word.empty() && rest && !*rest;
}

bool Contains(const std::vector<int64_t>& values, int64_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

std::string Round(size_t index)
{
    return "round " + std::to_string(index);
}

} // namespace

// Goes through the text line by line; an S line opens a round, and R, D, O, F and X change the
// newest one. An empty text gives true and no rounds. On false, `reason` names the line, counted
// from 1, and `rounds` holds what was read before it.
bool xReadMoneyJournal(const std::string& text, std::vector<TMoneyRound>& rounds, std::string& reason)
{
    rounds.clear();
    size_t start = 0;
    long line = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // the kill came in the middle of the line
        ++line;
        std::istringstream in(text.substr(start, end - start));
        start = end + 1;
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        // Returns false itself, so that a caller can set the reason and leave in one statement.
        const auto fail = [&](const char* why) {
            reason = "line " + std::to_string(line) + " of the journal " + why;
            return false;
        };
        if (words.empty())
            return fail("is empty");
        const std::string& kind = words[0];
        long long a = 0;
        long long b = 0;
        if (kind == "L" && words.size() == 1)
            continue;
        if (kind == "S" && words.size() == 3) {
            // A stake must be above zero, but offset 0 is valid: the first round may be staked on
            // an empty log.
            if (!Number(words[1], a) || !Number(words[2], b) || a <= 0 || b < 0)
                return fail("stakes no amount at no place of the log");
            TMoneyRound round;
            round.stakeCents = a;
            round.logOffset = static_cast<uint64_t>(b);
            // Equal offsets pass, since a round the kill took before its booking leaves the log at
            // the same size for the next one.
            if (!rounds.empty() && round.logOffset < rounds.back().logOffset)
                return fail("stakes a round at a place of the log before the last round's");
            rounds.push_back(round);
            continue;
        }
        if (kind != "R" && kind != "D" && kind != "O" && kind != "F" && kind != "X")
            return fail("is of no known kind");
        // The lines below all act on the last round, so one must exist before back() is called.
        if (rounds.empty())
            return fail("tells of a round where none was staked");
        TMoneyRound& last = rounds.back();
        if (kind == "R" && words.size() == 1) {
            last.finished = true;
        } else if (kind == "D" && words.size() == 1) {
            last.secondStep = true;
        } else if (kind == "O" && words.size() == 3 && Number(words[1], a) && Number(words[2], b)) {
            // A round offered once its result was seen would be played twice.
            if (last.finished)
                return fail("offers a round whose result was seen");
            // Only the stake ties the offer to the round; the table id in `a` has to be a number
            // but is not compared.
            if (b != last.stakeCents)
                return fail("offers the round with a stake that is not its own");
            ++last.offered;
            // The restore goes on from the play as it was stored: a second
            // step asked before it never reached that table.
            last.secondStep = false;
        } else if (kind == "F" && words.size() == 1 && last.offered) {
            last.finished = true;
        } else if (kind == "X" && words.size() == 1 && last.offered) {
            last.refused = true;
        } else {
            // Also reached by an F or an X with no offer before it, and by a known letter with the
            // wrong number of words.
            return fail("is of no known form");
        }
    }
    return true;
}

// Adds up the sizes of the records before each one: kinds 1, 2, 1 lie at 0, 21 and 54. This holds
// only if `records` starts at the log's first record and leaves none out.
std::vector<uint64_t> xCashLogOffsets(const std::vector<TCashRecord>& records)
{
    std::vector<uint64_t> offsets;
    uint64_t at = 0;
    for (const TCashRecord& record : records) {
        offsets.push_back(at);
        at += record.kind == 2 ? kSettleRecord : kShortRecord;
    }
    return offsets;
}

std::vector<std::string> xCheckMoneyRounds(const std::vector<TCashRecord>& records,
    const std::vector<uint64_t>& recordOffsets, int32_t userId, const TMoneyGame& game,
    const std::vector<TMoneyRound>& rounds, TMoneyFigures& figures)
{
    std::vector<std::string> faults;
    // Cleared here, so the figures of an earlier check do not add up with these.
    figures = TMoneyFigures();
    figures.rounds = static_cast<long>(rounds.size());
    // The records of each round's stretch, by kind.
    struct TStretch {
        std::vector<const TCashRecord*> kinds[3];
    };
    // First pass: each booking is put into the stretch of one round, by kind. The second pass then
    // judges each round on its own stretch alone.
    std::vector<TStretch> stretches(rounds.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const TCashRecord& record = records[i];
        // Another player's booking is a fault by itself and is kept out of the stretches, so it
        // cannot pass for one of this player's rounds.
        if (record.userId != userId) {
            faults.push_back(
                "booking " + std::to_string(i) + " is of another player (" + std::to_string(record.userId) + ")");
            continue;
        }
        const uint64_t at = i < recordOffsets.size() ? recordOffsets[i] : 0;
        // The last round staked at or before the record's place.
        size_t round = rounds.size();
        // Searching from the end settles equal offsets. With rounds staked at 0, 33 and 33, a
        // booking at 33 goes to round 2: had round 1 been booked, the log would have grown before
        // round 2 was staked.
        for (size_t r = rounds.size(); r-- > 0;)
            if (rounds[r].logOffset <= at) {
                round = r;
                break;
            }
        if (round == rounds.size()) {
            faults.push_back("booking " + std::to_string(i) + " comes before any round was staked");
            continue;
        }
        // The kind is used as an index, so it must be 0 (a credit), 1 (a stake) or 2 (a
        // settlement).
        stretches[round].kinds[record.kind].push_back(&record);
    }

    for (size_t r = 0; r < rounds.size(); ++r) {
        const TMoneyRound& round = rounds[r];
        const auto& settled = stretches[r].kinds[2];
        const auto& staked = stretches[r].kinds[1];
        const auto& credited = stretches[r].kinds[0];
        figures.finished += round.finished ? 1 : 0;
        figures.offered += round.offered ? 1 : 0;
        if (round.stakeCents != game.stakeCents)
            faults.push_back(Round(r) + " was staked at " + std::to_string(round.stakeCents) + " cents, not the game's "
                + std::to_string(game.stakeCents));
        // A game that settles whole may have one settlement a round and nothing else; the
        // `continue` at the end of this block keeps such rounds from the stake-first rules below.
        if (!game.stakeFirst) {
            if (!staked.empty() || !credited.empty()) {
                faults.push_back(
                    Round(r) + " has a stake or a credit booked apart in a game that settles a round whole");
                for (const TCashRecord* record : staked)
                    figures.doubledCents += record->amountCents;
                for (const TCashRecord* record : credited)
                    figures.doubledCents += record->amountCents;
            }
            if (settled.size() > 1) {
                faults.push_back(Round(r) + " is booked " + std::to_string(settled.size()) + " times");
                // The first settlement is taken as the rightful one. Three of 500 cents add 1000
                // to the doubled cents; stakes are counted, not wins.
                for (size_t extra = 1; extra < settled.size(); ++extra)
                    figures.doubledCents += settled[extra]->amountCents;
            }
            // Only a round whose result was seen must be booked; an interrupted one may have been
            // killed before its settlement.
            if (round.finished && settled.empty()) {
                faults.push_back(Round(r) + " was played to its result but never booked");
                figures.lostCents += round.stakeCents;
            }
            if (!settled.empty()) {
                ++figures.booked;
                const TCashRecord& first = *settled[0];
                if (first.amountCents != round.stakeCents)
                    faults.push_back(Round(r) + " takes a stake of " + std::to_string(first.amountCents)
                        + " cents for a bet of " + std::to_string(round.stakeCents));
                // A lost round settles with a win of 0, so `winCents` must list 0 for a game that
                // can lose.
                if (!Contains(game.winCents, first.winCents))
                    faults.push_back(
                        Round(r) + " pays " + std::to_string(first.winCents) + " cents, which no outcome of it pays");
            }
            continue;
        }
        // A stake taken at the play, and a win (or the stake given back)
        // credited apart.
        if (!settled.empty()) {
            faults.push_back(Round(r) + " is settled whole in a game that takes its stake at the play");
            for (const TCashRecord* record : settled)
                figures.doubledCents += record->amountCents;
        }
        if (staked.size() > 1) {
            faults.push_back(Round(r) + " takes its stake " + std::to_string(staked.size()) + " times");
            for (size_t extra = 1; extra < staked.size(); ++extra)
                figures.doubledCents += staked[extra]->amountCents;
        }
        if (credited.size() > 1) {
            faults.push_back(Round(r) + " is credited " + std::to_string(credited.size()) + " times");
            for (size_t extra = 1; extra < credited.size(); ++extra)
                figures.doubledCents += credited[extra]->amountCents;
        }
        // The loop above has counted every credit but the first, so the first is added here: two
        // credits of 1000 without a stake make 2000.
        if (!credited.empty() && staked.empty()) {
            faults.push_back(Round(r) + " is credited without a stake taken");
            figures.doubledCents += credited[0]->amountCents;
        }
        if (round.finished && staked.empty())
            faults.push_back(Round(r) + " was played to its result but its stake was never taken");
        // With no stake booked nothing can be refunded, lost or left unseen, so the round ends
        // here; if its result was seen, that has just been reported.
        if (staked.empty())
            continue;
        ++figures.booked;
        if (staked[0]->amountCents != round.stakeCents)
            faults.push_back(Round(r) + " takes a stake of " + std::to_string(staked[0]->amountCents)
                + " cents for a bet of " + std::to_string(round.stakeCents));
        // One credit closes the play, as a pay or as the stake given back. A credit of 500 on a
        // stake of 500 is accepted even when `winCents` does not list 500.
        if (!credited.empty()) {
            const int64_t credit = credited[0]->amountCents;
            const bool refund = credit == round.stakeCents;
            if (!refund && !Contains(game.winCents, credit))
                faults.push_back(Round(r) + " credits " + std::to_string(credit)
                    + " cents, neither its stake nor a pay of its outcome");
            // A pay of the stake's own size reads as a refund; either way
            // the play is settled.
            if (refund && !round.finished)
                ++figures.refunded;
            continue;
        }
        // From here the stake is booked and no credit came. A refused restore is tested first
        // because it owes the stake back whatever else the journal tells. A finished round that
        // was not refused matches none of the branches: it is a plain loss.
        if (round.refused) {
            faults.push_back(Round(r) + " was refused its restore and its stake was never given back");
            figures.lostCents += round.stakeCents;
        } else if (!round.finished && game.playerEndsPlay && !round.secondStep) {
            // No table could have ended it (its second step was never asked,
            // or not since its last restore), and nothing is left stored:
            // the stake is gone with the play.
            faults.push_back(Round(r) + " kept its stake though its second step was never asked"
                + (round.offered ? std::string(" since its last restore") : std::string()));
            figures.lostCents += round.stakeCents;
        } else if (!round.finished) {
            // No fault is raised here, as the play may have run to a loss that the player did not
            // see; the cents are only reported apart.
            ++figures.unseen;
            figures.unseenCents += round.stakeCents;
        }
    }
    return faults;
}
