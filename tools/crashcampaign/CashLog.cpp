/*
 * Turns the raw cash log into records, sums what they do to a user's balance, and ties each stake
 * booking to a round from the player's journal. The round checks share one vector:
 * xReadStakedRounds clears and fills it, xMatchSettlements notes the booked stakes in it, and
 * xReadFinishedRounds marks the rounds that ended. xUnfinishedStakeCents gives its sum only after
 * all three have run. The readers stop at the first bad entry and describe it in the reason.
 */
#include "CashLog.h"

#include <cstdlib>
#include <sstream>

namespace {

// A short record is 1 byte of kind, 4 of time, 4 of user, 8 of amount and 4 of code, 21 in all; a
// settlement adds 8 of win and 4 of win code, making 33.
constexpr size_t kShortRecord = 21;
constexpr size_t kSettleRecord = 33;

// Reads the lowest byte first: 10 27 00 00 in hex gives 0x2710, or 10000. Nothing is checked
// against the end here, so the caller must know that the bytes are there.
uint64_t Get(const std::vector<uint8_t>& bytes, size_t at, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<uint64_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

} // namespace

bool xReadCashLog(const std::vector<uint8_t>& bytes, std::vector<TCashRecord>& records, std::string& reason)
{
    records.clear();
    size_t at = 0;
    while (at < bytes.size()) {
        const uint8_t kind = bytes[at];
        // The kind decides the record's length, so after an unknown one the start of the next
        // record cannot be found.
        if (kind > 2) {
            reason = "record " + std::to_string(records.size() + 1) + " at byte " + std::to_string(at) + " is of kind "
                + std::to_string(kind);
            return false;
        }
        const size_t size = kind == 2 ? kSettleRecord : kShortRecord;
        // The loop keeps at below the size, so the subtraction cannot wrap. In a log of 30 bytes
        // that starts with a short record, 9 of at least 21 bytes remain and the second is
        // refused.
        if (bytes.size() - at < size) {
            reason = "record " + std::to_string(records.size() + 1) + " at byte " + std::to_string(at)
                + " is cut short (" + std::to_string(bytes.size() - at) + " of " + std::to_string(size) + " bytes)";
            return false;
        }
        TCashRecord record;
        record.kind = kind;
        record.time = static_cast<uint32_t>(Get(bytes, at + 1, 4));
        record.userId = static_cast<int32_t>(Get(bytes, at + 5, 4));
        record.amountCents = static_cast<int64_t>(Get(bytes, at + 9, 8));
        record.code = static_cast<int32_t>(Get(bytes, at + 17, 4));
        if (kind == 2) {
            record.winCents = static_cast<int64_t>(Get(bytes, at + 21, 8));
            record.winCode = static_cast<int32_t>(Get(bytes, at + 29, 4));
        }
        // A negative amount would turn a booking's direction around in xCashLogChange. For the
        // short kinds winCents is still 0 and passes.
        if (record.amountCents < 0 || record.winCents < 0) {
            reason = "record " + std::to_string(records.size() + 1) + " books a negative amount";
            return false;
        }
        records.push_back(record);
        at += size;
    }
    return true;
}

int64_t xCashLogChange(const std::vector<TCashRecord>& records, int32_t userId)
{
    int64_t change = 0;
    for (const TCashRecord& record : records) {
        if (record.userId != userId)
            continue;
        // A settlement of 500 with a win of 1250 adds 750, while a decrease of 500 takes 500 away.
        switch (record.kind) {
        case 0:
            change += record.amountCents;
            break;
        case 1:
            change -= record.amountCents;
            break;
        default:
            change += record.winCents - record.amountCents;
            break;
        }
    }
    return change;
}

std::string xMatchSettlements(const std::vector<TCashRecord>& records, int32_t userId, int32_t betCode,
    std::vector<TStakedRound>& rounds, const std::vector<int64_t>& multiples)
{
    size_t next = 0;
    size_t settlement = 0;
    for (const TCashRecord& record : records) {
        if (record.userId != userId || record.kind == 0 || record.code != betCode)
            continue;
        ++settlement;
        // Rounds before next are closed. With rounds of 500, 1000 and 500 and the multiple 1, a
        // booking of 1000 takes the second round and passes over the first for good, and a booking
        // of 500 then takes the third. One more booking of 500 finds none left and is reported.
        size_t round = next;
        auto fits = [&](const TStakedRound& staked) {
            for (int64_t times : multiples)
                if (staked.betCents * times == record.amountCents)
                    return true;
            return false;
        };
        // Taking the earliest round that fits leaves the most rounds for later bookings.
        while (round < rounds.size() && !fits(rounds[round]))
            ++round;
        if (round == rounds.size()) {
            std::ostringstream out;
            out << "stake booking " << settlement << " takes a stake of " << record.amountCents
                << " cents that no round left open was staked for (" << rounds.size() - next << " of " << rounds.size()
                << " rounds left): a round settled twice or a booking of no round";
            return out.str();
        }
        rounds[round].bookedCents = record.amountCents;
        next = round + 1;
    }
    return "";
}

bool xReadFinishedRounds(const std::string& text, std::vector<TStakedRound>& rounds, std::string& reason)
{
    size_t start = 0;
    long line = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        ++line;
        const std::string word = text.substr(start, end - start);
        char* rest = nullptr;
        const long long index = std::strtoll(word.c_str(), &rest, 10);
        // An empty line needs its own test, since strtoll would read it as 0 with nothing left
        // over. With 3 rounds the indexes 0 to 2 pass and 3 is refused.
        if (word.empty() || !rest || *rest || index < 0 || static_cast<size_t>(index) >= rounds.size()) {
            reason = "line " + std::to_string(line) + " of the finished rounds is \"" + word + "\"";
            return false;
        }
        rounds[static_cast<size_t>(index)].finished = true;
        start = end + 1;
    }
    return true;
}

int64_t xUnfinishedStakeCents(const std::vector<TStakedRound>& rounds)
{
    int64_t cents = 0;
    // A round without a booking adds 0, so only stakes really taken count.
    for (const TStakedRound& round : rounds)
        if (!round.finished)
            cents += round.bookedCents;
    return cents;
}

bool xReadStakedRounds(const std::string& text, std::vector<TStakedRound>& rounds, std::string& reason)
{
    rounds.clear();
    size_t start = 0;
    long line = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break; // the kill came in the middle of the line
        ++line;
        const std::string word = text.substr(start, end - start);
        char* rest = nullptr;
        const long long cents = std::strtoll(word.c_str(), &rest, 10);
        if (word.empty() || !rest || *rest || cents <= 0) {
            reason = "line " + std::to_string(line) + " of the rounds is \"" + word + "\"";
            return false;
        }
        // The booked stake and the finished mark keep their defaults until the later steps set
        // them.
        rounds.push_back({ cents });
        start = end + 1;
    }
    return true;
}
