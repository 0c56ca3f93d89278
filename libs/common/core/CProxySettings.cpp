/*
 * Reads proxy settings from a text of the form "([Key=use,crypt,host,port;...])". FindField
 * locates one field without copying, GetProxyField returns it as an allocated string, and
 * GetProxyNumber converts it. ParseProxyText uses these to fill m_settings for each known key.
 * SetProxyText and SetProxyConfiguration only store the raw text and do not parse it.
 */
#include "common/core/CProxySettings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "corekit/ansi/xMemory.h"

namespace {

// The order matters: KeyName indexes this table by the enum's value, and ParseProxyText uses the
// same index for m_settings.
const char* const kKeyNames[CProxySettings::kKeyCount] = {
    "ServerProxy", "ChatProxy", "UpProxy", "CashierProxy", "CpProxy",
};

// The field's place in the text, or false. Every step stays inside the entry
// block, whatever the text holds.
bool FindField(std::string_view text, std::string_view key, long index, std::string_view* field)
{
    const size_t open = text.find("([");
    if (open == std::string_view::npos)
        return false;
    const size_t close = text.find("])", open + 2);
    if (close == std::string_view::npos)
        return false;
    const std::string_view block = text.substr(open + 2, close - open - 2);
    if (block.size() < 2)
        return false;

    size_t at = 0;
    for (;;) {
        const std::string_view rest = block.substr(at);
        // The key must stand at the start of an entry and be followed by '=', so a name that is
        // only part of a longer key does not match. The size test guarantees that the character
        // after the key exists.
        if (rest.size() > key.size() && rest.substr(0, key.size()) == key && rest[key.size()] == '=')
            break;
        const size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos)
            return false;
        at += semicolon + 1;
    }
    at += key.size() + 1;
    // For "UpProxy=1,0,host,80" index 2 passes two commas and lands on "host". Meeting ';' or the
    // block's end first means the entry has too few fields.
    for (long skipped = 0; skipped < index; ++skipped) {
        const size_t stop = block.find_first_of(",;", at);
        if (stop == std::string_view::npos || block[stop] == ';')
            return false;
        at = stop + 1;
    }
    // The last field has no separator and runs to the block's end. Two commas in a row give an
    // empty field, which still counts as found.
    const size_t end = block.find_first_of(",;", at);
    *field = block.substr(at, (end == std::string_view::npos ? block.size() : end) - at);
    return true;
}

} // namespace

const char* CProxySettings::KeyName(EProxyKey key)
{
    return kKeyNames[static_cast<int>(key)];
}

long CProxySettings::GetProxyField(const char* text, const char* key, long index, char** result)
{
    if (!text || !*text || !key || !result || index < 0)
        return 0;
    std::string_view field;
    if (!FindField(text, key, index, &field))
        return 0;
    // The caller owns the copy and must release it with xFreeMem.
    char* copy = static_cast<char*>(xAllocMem(static_cast<unsigned long>(field.size() + 1), __FILE__, __LINE__));
    if (!copy)
        return 0;
    std::memcpy(copy, field.data(), field.size());
    copy[field.size()] = '\0';
    *result = copy;
    return 1;
}

long CProxySettings::GetProxyNumber(const char* text, const char* key, long index, long* result)
{
    char* field = nullptr;
    if (!result || !GetProxyField(text, key, index, &field))
        return 0;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(field, &end, 10);
    // At least one digit is required, but characters after the number are tolerated: "80x" reads
    // as 80. The 32-bit limits give the same result whatever the size of long.
    const bool read = end != field && errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
    xFreeMem(field, __FILE__, __LINE__);
    if (!read)
        return 0;
    *result = static_cast<long>(value);
    return 1;
}

void CProxySettings::ParseProxyText(const char* text)
{
    if (!text)
        return;
    for (int i = 0; i < kKeyCount; ++i) {
        TProxySetting& setting = m_settings[i];
        const char* key = kKeyNames[i];
        long use = 0;
        // A key that is absent, or whose first field is no number, leaves its setting as it was.
        if (!GetProxyNumber(text, key, 0, &use))
            continue;
        setting.use = use;
        long crypt = 0;
        // From here on a missing field turns the proxy off by setting use back to 0, so that a
        // half-read entry is not used.
        if (!GetProxyNumber(text, key, 1, &crypt)) {
            setting.use = 0;
            continue;
        }
        setting.crypt = crypt;
        char* host = nullptr;
        if (!GetProxyField(text, key, 2, &host)) {
            setting.use = 0;
            setting.crypt = 0;
            continue;
        }
        setting.host = host;
        xFreeMem(host, __FILE__, __LINE__);
        long port = 0;
        if (!GetProxyNumber(text, key, 3, &port)) {
            setting.use = 0;
            setting.crypt = 0;
            // Without a port the host just stored is dropped as well.
            setting.host.reset();
            continue;
        }
        setting.port = port;
    }
}

void CProxySettings::SetProxyText(const char* text)
{
    m_text.assign(text ? text : "");
    if (m_text.size() > kMaxProxyText)
        m_text.resize(kMaxProxyText);
}

void CProxySettings::SetProxyConfiguration(const char* configuration)
{
    // The wrapping supplies the brackets FindField looks for: "UpProxy=1,0" becomes
    // "([UpProxy=1,0])". A null configuration gives "([])", in which no key is found.
    SetProxyText(("([" + std::string(configuration ? configuration : "") + "])").c_str());
}
