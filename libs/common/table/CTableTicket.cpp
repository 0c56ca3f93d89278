#include "common/table/CTableTicket.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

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
    const std::from_chars_result read = std::from_chars(p, p + 2, value, 16);
    *out = static_cast<uint8_t>(value);
    return read.ec == std::errc() && read.ptr == p + 2;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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
    bool valid = (end - first) % 2 == 0;
    for (size_t at = first; valid && at < end; at += 2) {
        uint8_t byte = 0;
        valid = HexByte(text.data() + at, &byte);
        key.push_back(byte);
    }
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

bool CTableTicket::Mac(unsigned long playerId, long tableId, uint64_t expiry, uint8_t out[32]) const
{
    uint8_t message[16];
    PutBe(message, static_cast<uint32_t>(playerId), 4);
    PutBe(message + 4, static_cast<uint32_t>(tableId), 4);
    PutBe(message + 8, expiry, 8);
    unsigned int length = 0;
    return HMAC(EVP_sha256(), m_key.data(), static_cast<int>(m_key.size()), message, sizeof(message), out, &length)
        && length == kMacBytes;
}

long CTableTicket::Issue(unsigned long playerId, long tableId, uint64_t expiry, std::string* ticket) const
{
    if (!ticket)
        return xErrorf("CTableTicket::Issue: no place for the ticket");
    if (m_key.empty())
        return xErrorf("CTableTicket::Issue: no key");
    uint8_t mac[kMacBytes];
    if (!Mac(playerId, tableId, expiry, mac))
        return xErrorf("CTableTicket::Issue: the HMAC failed");
    char text[kMaxTicketLength + 1];
    int at = std::snprintf(text, sizeof(text), "%llu:", static_cast<unsigned long long>(expiry));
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
    const size_t length = strnlen(ticket, kMaxTicketLength + 1);
    const char* colon = static_cast<const char*>(std::memchr(ticket, ':', length));
    if (length > kMaxTicketLength || !colon || colon == ticket || colon - ticket > 20
        || length - static_cast<size_t>(colon + 1 - ticket) != 2 * kMacBytes)
        return xErrorf("CTableTicket::Verify: the ticket is not one");
    uint64_t expiry = 0;
    for (const char* digit = ticket; digit < colon; ++digit) {
        if (*digit < '0' || *digit > '9' || expiry > (UINT64_MAX - 9) / 10)
            return xErrorf("CTableTicket::Verify: the ticket is not one");
        expiry = expiry * 10 + static_cast<uint64_t>(*digit - '0');
    }
    uint8_t given[kMacBytes];
    for (size_t i = 0; i < kMacBytes; ++i)
        if (!HexByte(colon + 1 + 2 * i, &given[i]))
            return xErrorf("CTableTicket::Verify: the ticket is not one");
    uint8_t expected[kMacBytes];
    if (!Mac(playerId, tableId, expiry, expected))
        return xErrorf("CTableTicket::Verify: the HMAC failed");
    if (CRYPTO_memcmp(given, expected, kMacBytes) != 0)
        return xErrorf("CTableTicket::Verify: the ticket is not for player %lu at table %ld", playerId, tableId);
    if (expiry <= now)
        return xErrorf("CTableTicket::Verify: the ticket expired");
    return 1;
}

uint64_t CTableTicket::Now()
{
    const std::time_t now = std::time(nullptr);
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}
