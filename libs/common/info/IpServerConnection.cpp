/*
 * Turns the script texts of one info server into stored copies and numbers at construction, so the
 * getters only hand back members. A null text becomes an empty string or 0.
 */
#include "common/info/IpServerConnection.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <strings.h>

IpServerConnection::IpServerConnection(const char* host, const char* casinoName, const char* port,
                                       const char* proxyFlag, const char* proxyHost, const char* proxyCryptFlag,
                                       const char* proxyPort)
    : m_host(host ? host : ""), m_casinoName(casinoName ? casinoName : ""), m_port(ParseNumber(port)),
      m_proxyFlag(ParseFlag(proxyFlag)), m_proxyHost(proxyHost ? proxyHost : ""),
      m_proxyCryptFlag(ParseFlag(proxyCryptFlag)), m_proxyPort(ParseNumber(proxyPort))
{
}

IpServerConnection::~IpServerConnection() = default;

long IpServerConnection::ParseNumber(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    // from_chars takes a minus sign but no plus, so the plus of "+80" is skipped here.
    if (*text == '+')
        ++text;
    int32_t value = 0;
    const char* end = text;
    while (*end)
        ++end;
    // Reading stops at the first non-digit, so "80x" gives 80; "4294967296" does not fit int32_t
    // and gives 0.
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() ? value : 0;
}

int IpServerConnection::ParseFlag(const char* text)
{
    return text && (strcasecmp(text, "TRUE") == 0 || std::strcmp(text, "1") == 0) ? 1 : 0;
}
