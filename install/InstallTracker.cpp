/*
 * Reports installer steps to a web server as HTTP GET requests, once the user has agreed. The
 * constructor gathers the campaign id and the local account's email, and Send puts both into the
 * query of each request. Consent lives in the per-user system store and is read again at every
 * Send, so a changed answer counts from the next step on.
 */
#include "InstallTracker.h"

#include <cstring>
#include <fstream>

#include "common/core/xLocalAccount.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/win/xSystemStore.h"
#include "corekitcomm/xHttpGet.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"
#include "functions.h"

namespace {

constexpr long kConnectMs = 1000;
constexpr long kDebugReceiveMs = 2100;
constexpr size_t kDebugAnswerBytes = 10000;

} // namespace

InstallTracker::InstallTracker()
{
    std::ifstream in(InstallerPath(kCampaignFile), std::ios::binary);
    std::string line;
    if (in && std::getline(in, line)) {
        // The file is opened in binary mode, so a Windows line ending leaves a carriage return to
        // strip.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // An empty first line, or one that starts with a space, leaves the campaign unset.
        if (!line.empty() && line[0] != ' ')
            m_campaign = line;
    }
    if (!xFileExists("c2user.db"))
        return;
    CDBConn db;
    long id = 0;
    long found = 0;
    c2dbUser user {};
    c2dbUser* into = &user;
    // Any failed step leaves the email unset; strnlen keeps the read inside the field even without
    // a terminating zero.
    if (db.Init() && db.GetUserId(kLocalAccountName, &id, &found) && found && db.GetUserInfo(id, &into, nullptr))
        m_email.assign(user.email, strnlen(user.email, sizeof(user.email)));
    db.Exit();
    std::memset(&user, 0, sizeof(user));
}

std::string InstallTracker::Encode(const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, so that bytes above 127 give a valid index into kHex: byte 0xE9 becomes %E9, a
        // space %20.
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string InstallTracker::BuildUrl(const char* step, const char* server, const char* site) const
{
    // https unless the script asks for plain http by name.
    std::string url = server ? server : "";
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        url = "https://" + url;
    // Puts a slash between server and site when the site does not start with one; a null site
    // gives just the slash.
    if (!site || site[0] != '/')
        url += '/';
    url += site ? site : "";
    url += "?email=" + Encode(GetEMail()) + "&id=" + Encode(step) + "&campid=" + Encode(GetCampaignId());
    return url;
}

long InstallTracker::Send(const char* step, long debug, const char*, const char* server, const char* site)
{
    if (GetConsent() != ETrackerConsent::Yes || !server || !*server)
        return 0;
    const std::string url = BuildUrl(step, server, site);
    std::string answer;
    // A debug call passes 1000 + 2100 = 3100 ms and collects the answer; otherwise the answer is
    // dropped.
    const long sent = xHttpGet(url.c_str(), kConnectMs + (debug ? kDebugReceiveMs : 0), nullptr,
        debug ? &answer : nullptr, kDebugAnswerBytes);
    if (sent && debug) {
        // Cuts or zero-pads the answer, so the debug file is always written as 10000 bytes.
        answer.resize(kDebugAnswerBytes, '\0');
        std::ofstream(InstallerPath(kTrackerDebugFile), std::ios::binary | std::ios::trunc)
            .write(answer.data(), static_cast<std::streamsize>(answer.size()));
    }
    return sent;
}

ETrackerConsent InstallTracker::GetConsent()
{
    char answer[8] = {};
    if (!xStoreReadString(EStoreRoot::CurrentUser, kTrackerConsentKey, kTrackerConsentValue, answer, sizeof(answer)))
        return ETrackerConsent::NotAsked;
    if (std::strcmp(answer, "yes") == 0)
        return ETrackerConsent::Yes;
    // Only the exact lowercase words count; other text is treated as not asked yet.
    return std::strcmp(answer, "no") == 0 ? ETrackerConsent::No : ETrackerConsent::NotAsked;
}

long InstallTracker::SetConsent(bool yes)
{
    return xStoreWriteString(EStoreRoot::CurrentUser, kTrackerConsentKey, kTrackerConsentValue, yes ? "yes" : "no");
}
