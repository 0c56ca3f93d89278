/*
 * Turns raw packets into text views, reads admissions, server addresses and ping answers out of
 * them, and steps the link that carries them. xConnectPollAnswer runs one pass of the link and
 * copies out one answer, which the parse functions can then take apart without touching the link.
 * The parsers write their results once the checks have passed, so a rejected address leaves host
 * and port as they were. xConnectCloseLink ends the link's life and leaves the caller's pointer
 * empty.
 */
#include "common/core/xConnectAnswers.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"
#include "corekitcomm/CCommRemoteClient.h"

namespace {

// Passes spent on sending what waits when a link is closed.
constexpr long kFlushPasses = 1000;

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Folds just the ASCII letters by hand, so the result does not depend on the locale.
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view xConnectAnswerText(const void* data, long length)
{
    if (!data || length <= 0)
        return {};
    const char* bytes = static_cast<const char*>(data);
    return std::string_view(bytes, strnlen(bytes, static_cast<size_t>(length)));
}

long xConnectServerAddress(std::string_view host, long port)
{
    if (host.empty() || host.size() > kConnectHostMax || port < 1 || port > 65535)
        return 0;
    for (char c : host)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return 0;
    return 1;
}

long xConnectParseAdmission(std::string_view text, std::string& refusal)
{
    if (text.substr(0, 3) == "Yes")
        return 1;
    refusal.assign(text.substr(0, kConnectRefusalMax));
    return 0;
}

long xConnectParseUserProcess(std::string_view text, std::string& host, long& port)
{
    return xConnectParseServerAddress(text, "UserProcess", host, port);
}

long xConnectParseServerAddress(std::string_view text, std::string_view word, std::string& host, long& port)
{
    if (word.empty() || text.substr(0, word.size()) != word)
        return 0;
    // With "UserProcess=host1:4000" the '=' is at 11 and the ':' at 17, so the host is the 5
    // characters from 12 on and the port is 4000. Searching from the end lets further text, even
    // with another '=', stand between the word and the address.
    const size_t equals = text.rfind('=');
    const size_t colon = text.rfind(':');
    if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals)
        return 0;
    if (text.size() - equals - 1 < 2 || text.size() - colon - 1 < 1)
        return 0;
    const std::string_view name = text.substr(equals + 1, colon - equals - 1);
    const std::string_view digits = text.substr(colon + 1);
    // Five digits reach 99999 at most, so the sum below cannot overflow; xConnectServerAddress
    // then turns down what lies above 65535.
    if (digits.size() > 5)
        return 0;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    if (!xConnectServerAddress(name, value))
        return 0;
    host.assign(name);
    port = value;
    return 1;
}

long xConnectParsePing(std::string_view text)
{
    return text.substr(0, 8) == "PingPong" ? 1 : 0;
}

long xConnectTrustedHost(std::string_view host, std::string_view casinoHost, std::string_view trusted)
{
    if (host.empty())
        return 0;
    if (SameText(host, casinoHost))
        return 1;
    while (!trusted.empty()) {
        const size_t end = trusted.find_first_of(",;");
        // Behind the last separator end is npos and substr takes the whole rest. Empty names, as
        // in "a;;b", are skipped.
        const std::string_view name = Trim(trusted.substr(0, end));
        if (!name.empty() && SameText(host, name))
            return 1;
        if (end == std::string_view::npos)
            break;
        trusted.remove_prefix(end + 1);
    }
    return 0;
}

long xConnectLinkState(CCommRemoteClient& link)
{
    if (link.IsConnected())
        return 1;
    // The connect handler runs just while the link is not yet connected, so calling this
    // repeatedly is what moves the connection forward.
    return link.NonBlockedConnectHandler() ? 2 : 0;
}

bool xConnectPollAnswer(CCommRemoteClient& link, std::string& text)
{
    if (!link.NonBlockedHandler())
        return false;
    void* data = nullptr;
    long length = 0;
    if (!link.RecvRawData(&data, &length))
        return false;
    const std::string_view answer = xConnectAnswerText(data, length);
    // The view is shorter than the packet exactly when a zero byte was found inside it. This is
    // measured before the cut to kConnectAnswerMax, so a long but terminated text still counts as
    // complete.
    const bool complete = answer.size() < static_cast<size_t>(length);
    text.assign(answer.substr(0, kConnectAnswerMax));
    // The answer is a view into this packet, so the packet may be freed only after the text has
    // been copied.
    xFreeMem(data, __FILE__, __LINE__);
    return complete;
}

long xConnectSendText(CCommRemoteClient& link, const char* text)
{
    return link.SendRawData(text, static_cast<long>(std::strlen(text) + 1));
}

void xConnectCloseLink(std::unique_ptr<CCommRemoteClient>& link)
{
    if (!link)
        return;
    // The number of passes is bounded, so a peer that takes no more data cannot hold up the
    // closing for ever.
    for (long pass = 0; pass < kFlushPasses && !link->IsFlushed(); ++pass) {
        const long alive = link->NonBlockedHandler();
        void* data = nullptr;
        long length = 0;
        while (link->RecvRawData(&data, &length))
            xFreeMem(data, __FILE__, __LINE__);
        // Tested after the receive loop, so packets that came in on a failing pass are still
        // freed.
        if (!alive)
            break;
    }
    link->Disconnect();
    link.reset();
}
