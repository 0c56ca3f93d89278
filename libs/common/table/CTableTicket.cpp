/*
 * Issues and checks the signed texts that tie a player to a table. Issue and Verify both compute
 * the HMAC through Mac over the same 24 bytes, so the two ends need the same key and exchange
 * nothing but the text. Redeem builds on Verify and adds single use by recording the mac of each
 * accepted ticket in this object's memory; another object knows nothing of it. A key has to be set
 * with SetKey or LoadKeyFile first, because Issue and Verify refuse to work without one.
 */
#include "common/table/CTableTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "corekit/ansi/CFile.h"
#include "corekit/xErrorf.h"

namespace {

constexpr size_t kMacBytes = 32;
// A key file longer than this is not a key file.
constexpr uint32_t kMaxKeyFileSize = 4096;

// Two hexadecimal digits at p; false when they are not.
bool HexByte(const char* p, uint8_t* out)
{
    unsigned value = 0;
    // For an unsigned value from_chars takes no sign, blank or 0x prefix, and it stops at the
    // first character that is no digit. Requiring both characters to be consumed therefore refuses
    // "7g". Either letter case passes here, unlike in LowerHex.
    const std::from_chars_result read = std::from_chars(p, p + 2, value, 16);
    *out = static_cast<uint8_t>(value);
    return read.ec == std::errc() && read.ptr == p + 2;
}

// Lower-case hexadecimal digits at p into bytes (2 digits each); false at
// any other character, so that a ticket has one spelling.
bool LowerHex(const char* p, size_t bytes, uint8_t* out)
{
    for (size_t i = 0; i < 2 * bytes; ++i) {
        const char c = p[i];
        int value = 0;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else
            return false;
        // The first digit of a pair is the high half: "a7" stores a0 and then ors in 7. The plain
        // assignment also clears whatever the output byte held before.
        if (i % 2 == 0)
            out[i / 2] = static_cast<uint8_t>(value << 4);
        else
            out[i / 2] |= static_cast<uint8_t>(value);
    }
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Writes the low bytes of value, most significant first: 0x1234 in 4 bytes becomes 00 00 12 34.
void PutBe(uint8_t* at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

} // namespace

CTableTicket::~CTableTicket()
{
    if (!m_key.empty())
        OPENSSL_cleanse(m_key.data(), m_key.size());
}

long CTableTicket::SetKey(const uint8_t* key, size_t length)
{
    if (!key || length < kMinKeyBytes || length > kMaxKeyBytes)
        return xErrorf("CTableTicket::SetKey: a key of %zu bytes (%zu to %zu are taken)", key ? length : 0,
            kMinKeyBytes, kMaxKeyBytes);
    // Wiped before the assign, which may move to a new buffer and release the old one with the key
    // still in it.
    if (!m_key.empty())
        OPENSSL_cleanse(m_key.data(), m_key.size());
    m_key.assign(key, key + length);
    return 1;
}

long CTableTicket::LoadKeyFile(const char* path)
{
    CFile file;
    uint32_t size = 0;
    if (!path || !file.Open(path, kFileRead) || !file.GetSize(&size))
        return xErrorf("CTableTicket::LoadKeyFile: Unable to read the key file \"%s\"", path ? path : "");
    if (size > kMaxKeyFileSize)
        return xErrorf("CTableTicket::LoadKeyFile: The key file \"%s\" is not a key file (%u bytes)", path, size);
    std::string text(size, '\0');
    if (size > 0 && !file.Read(text.data(), size))
        return xErrorf("CTableTicket::LoadKeyFile: Unable to read the key file \"%s\"", path);
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsBlank(text[first]))
        ++first;
    while (end > first && IsBlank(text[end - 1]))
        --end;
    std::vector<uint8_t> key;
    // An odd number of digits cannot be whole bytes. A file of blanks alone passes this test with
    // no bytes and is then refused by SetKey's minimum length.
    bool valid = (end - first) % 2 == 0;
    for (size_t at = first; valid && at < end; at += 2) {
        uint8_t byte = 0;
        valid = HexByte(text.data() + at, &byte);
        key.push_back(byte);
    }
    // The text and the decoded bytes are both wiped before the result is looked at, so the failure
    // path clears them as well.
    OPENSSL_cleanse(text.data(), text.size());
    long result = valid && SetKey(key.data(), key.size());
    if (!key.empty())
        OPENSSL_cleanse(key.data(), key.size());
    if (!result)
        return xErrorf("CTableTicket::LoadKeyFile: The key file \"%s\" holds no key of %zu to %zu bytes in "
                       "hexadecimal digits",
            path, kMinKeyBytes, kMaxKeyBytes);
    return 1;
}

bool CTableTicket::Mac(unsigned long playerId, long tableId, uint64_t expiry, uint64_t nonce, uint8_t out[32]) const
{
    // Fields of fixed width at offsets 0, 4, 8 and 16, so no digit can slide from one field into
    // its neighbour. The ids are cut to 32 bits, which gives the same bytes whether long has 32 or
    // 64 bits; table -1 becomes ff ff ff ff. Changing this layout invalidates tickets issued under
    // the old one.
    uint8_t message[24];
    PutBe(message, static_cast<uint32_t>(playerId), 4);
    PutBe(message + 4, static_cast<uint32_t>(tableId), 4);
    PutBe(message + 8, expiry, 8);
    PutBe(message + 16, nonce, 8);
    unsigned int length = 0;
    return HMAC(EVP_sha256(), m_key.data(), static_cast<int>(m_key.size()), message, sizeof(message), out, &length)
        && length == kMacBytes;
}

long CTableTicket::Issue(unsigned long playerId, long tableId, uint64_t expiry, std::string* ticket) const
{
    uint8_t random[sizeof(uint64_t)];
    if (RAND_bytes(random, sizeof(random)) != 1)
        return xErrorf("CTableTicket::Issue: no random number for the ticket");
    uint64_t nonce = 0;
    for (uint8_t byte : random)
        nonce = nonce << 8 | byte;
    return Issue(playerId, tableId, expiry, nonce, ticket);
}

long CTableTicket::Issue(unsigned long playerId, long tableId, uint64_t expiry, uint64_t nonce,
    std::string* ticket) const
{
    if (!ticket)
        return xErrorf("CTableTicket::Issue: no place for the ticket");
    if (m_key.empty())
        return xErrorf("CTableTicket::Issue: no key");
    uint8_t mac[kMacBytes];
    if (!Mac(playerId, tableId, expiry, nonce, mac))
        return xErrorf("CTableTicket::Issue: the HMAC failed");
    // The longest text is 20 + 1 + 16 + 1 + 64 = 102 characters plus the terminator, so no
    // snprintf is cut short and at stays the true write position.
    char text[kMaxTicketLength + 1];
    int at = std::snprintf(text, sizeof(text), "%llu:%016llx:", static_cast<unsigned long long>(expiry),
        static_cast<unsigned long long>(nonce));
    for (uint8_t byte : mac)
        at += std::snprintf(text + at, sizeof(text) - static_cast<size_t>(at), "%02x", byte);
    ticket->assign(text);
    return 1;
}

long CTableTicket::Verify(unsigned long playerId, long tableId, const char* ticket, uint64_t now) const
{
    if (m_key.empty())
        return xErrorf("CTableTicket::Verify: this table holds no ticket key");
    if (!ticket || !*ticket)
        return xErrorf("CTableTicket::Verify: no ticket");
    // The scan stops at 103 characters, which already means too long. A 10-digit expiry must give
    // exactly 10 + 1 + 16 + 1 + 64 = 92 characters; that equality is tested before colon[17] is
    // read and keeps the read inside the text.
    const size_t length = strnlen(ticket, kMaxTicketLength + 1);
    const char* colon = static_cast<const char*>(std::memchr(ticket, ':', length));
    // The expiry's digits (no leading zero), then exactly the nonce, a colon
    // and the mac.
    if (length > kMaxTicketLength || !colon || colon == ticket || colon - ticket > 20
        || (ticket[0] == '0' && colon - ticket > 1) || ticket + length != colon + 1 + 16 + 1 + 2 * kMacBytes
        || colon[1 + 16] != ':')
        return xErrorf("CTableTicket::Verify: the ticket is not one");
    uint64_t expiry = 0;
    for (const char* digit = ticket; digit < colon; ++digit) {
        // Keeps expiry * 10 + 9 within 64 bits: 1844674407370955160 may take another digit,
        // 1844674407370955161 may not.
        if (*digit < '0' || *digit > '9' || expiry > (UINT64_MAX - 9) / 10)
            return xErrorf("CTableTicket::Verify: the ticket is not one");
        expiry = expiry * 10 + static_cast<uint64_t>(*digit - '0');
    }
    uint8_t nonceBytes[sizeof(uint64_t)];
    uint8_t given[kMacBytes];
    if (!LowerHex(colon + 1, sizeof(nonceBytes), nonceBytes) || !LowerHex(colon + 1 + 16 + 1, kMacBytes, given))
        return xErrorf("CTableTicket::Verify: the ticket is not one");
    uint64_t nonce = 0;
    for (uint8_t byte : nonceBytes)
        nonce = nonce << 8 | byte;
    uint8_t expected[kMacBytes];
    if (!Mac(playerId, tableId, expiry, nonce, expected))
        return xErrorf("CTableTicket::Verify: the HMAC failed");
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so its duration does not tell
    // how much of a mac was right.
    if (CRYPTO_memcmp(given, expected, kMacBytes) != 0)
        return xErrorf("CTableTicket::Verify: the ticket is not for player %lu at table %ld", playerId, tableId);
    // Looked at after the mac, when the expiry is known to be the issuer's. The limit itself is
    // too late: an expiry of 1000 passes at 999 and fails at 1000. Redeem's clean-up uses the same
    // limit, so for the same now it drops no entry whose ticket could still pass.
    if (expiry <= now)
        return xErrorf("CTableTicket::Verify: the ticket expired");
    return 1;
}

long CTableTicket::Redeem(unsigned long playerId, long tableId, const char* ticket, uint64_t now)
{
    // A spent ticket is forgotten once it has expired: it is refused then
    // for its time alone.
    std::erase_if(m_spent, [now](const auto& spent) { return spent.second <= now; });
    if (!Verify(playerId, tableId, ticket, now))
        return 0;
    // Verify has accepted the exact form, so the last colon stands before the mac, and the digit
    // loop below is sure to meet a colon and cannot overflow.
    const std::string text(ticket);
    const std::string mac = text.substr(text.rfind(':') + 1);
    if (m_spent.count(mac))
        return xErrorf("CTableTicket::Redeem: the ticket for player %lu at table %ld was used before", playerId,
            tableId);
    // Refusing keeps the single-use rule; dropping an unexpired entry to make room would let its
    // ticket pass again.
    if (m_spent.size() >= kMaxSpent)
        return xErrorf("CTableTicket::Redeem: %zu tickets of this table are in use already", m_spent.size());
    uint64_t expiry = 0;
    for (const char* digit = ticket; *digit != ':'; ++digit)
        expiry = expiry * 10 + static_cast<uint64_t>(*digit - '0');
    // Recorded after all checks, so a refused attempt does not spend the ticket.
    m_spent.emplace(mac, expiry);
    return 1;
}

uint64_t CTableTicket::Now()
{
    const std::time_t now = std::time(nullptr);
    // A failed time call returns -1, which the cast alone would turn into a huge number.
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}
