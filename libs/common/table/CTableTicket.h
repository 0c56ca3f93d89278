#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Tickets that let a player's link speak for him at a table. The user process
// issues one when it grants "JoinTable" or "CreateTable"; the player's
// client hands it to the server table with its "RequestTimeDiff" (item
// "Ticket", xTableItems.h), and the table binds the player to a link of
// another process only with a valid ticket for that player and that table,
// and only once: a ticket that bound a link is spent, so that nobody who
// learns it can take the seat when the player's link is gone. The link of
// the table's own process (play for fun) needs none.
//
// Ticket text: "<expiry>:<nonce>:<mac>", the expiry in seconds since
// 1970-01-01 UTC in decimal without leading zeros, the nonce 16 lower-case
// hexadecimal digits (a random number of the issuer that makes every ticket
// a new one), the mac 64 lower-case hexadecimal digits: HMAC-SHA-256 under
// the shared key of the player id (32 bits), the table id (32 bits), the
// expiry (64 bits) and the nonce (64 bits), each big-endian. Only that exact
// text is the ticket: upper-case digits, leading zeros or anything around
// it are refused, so that one ticket has one spelling.
//
// The key is a setting that the user process and the table processes share:
// a key file of hexadecimal digits (at least kMinKeyBytes bytes' worth),
// read with LoadKeyFile. It is never written into a log or an error text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CTableTicket {
public:
    static constexpr size_t kMinKeyBytes = 16;
    static constexpr size_t kMaxKeyBytes = 256;
    // No ticket text is longer.
    static constexpr size_t kMaxTicketLength = 20 + 1 + 16 + 1 + 64;
    // Spent tickets kept at once (each until its expiry); a ticket that
    // would be one more is refused.
    static constexpr size_t kMaxSpent = 4096;
    // How long a ticket of the user process holds (seconds).
    static constexpr uint64_t kValidSeconds = 300;

    CTableTicket() = default;
    // The key is wiped.
    ~CTableTicket();
    CTableTicket(const CTableTicket&) = delete;
    CTableTicket& operator=(const CTableTicket&) = delete;

    // 0 with the current error when the key is shorter than kMinKeyBytes or
    // longer than kMaxKeyBytes (the key held before stays).
    long SetKey(const uint8_t* key, size_t length);
    // The key from a file of hexadecimal digits (blanks and line ends
    // around them are ignored); 0 with the current error when the file
    // cannot be read or holds no key.
    long LoadKeyFile(const char* path);
    bool HasKey() const { return !m_key.empty(); }

    // A ticket for the player at the table, valid until expiry (seconds since
    // 1970-01-01 UTC), with a random nonce (or the one given); 0 with the
    // current error without a key.
    long Issue(unsigned long playerId, long tableId, uint64_t expiry, std::string* ticket) const;
    long Issue(unsigned long playerId, long tableId, uint64_t expiry, uint64_t nonce, std::string* ticket) const;
    // 1 when the ticket was issued under this key for this player and table
    // and has not expired at now; else 0 with the reason in the current error.
    long Verify(unsigned long playerId, long tableId, const char* ticket, uint64_t now) const;
    // Verify, and the ticket is spent: 0 with the reason in the current error
    // when it was spent before (or kMaxSpent unexpired tickets are spent).
    long Redeem(unsigned long playerId, long tableId, const char* ticket, uint64_t now);
    size_t SpentCount() const { return m_spent.size(); }

    // Seconds since 1970-01-01 UTC.
    static uint64_t Now();

private:
    bool Mac(unsigned long playerId, long tableId, uint64_t expiry, uint64_t nonce, uint8_t out[32]) const;

    std::vector<uint8_t> m_key;
    // Spent tickets (their mac text) and their expiry.
    std::map<std::string, uint64_t> m_spent;
};

COMMON_PUBLIC_END
