#pragma once
// The install tracker: reports the steps of an install job ("1" started,
// "2" cancelled, "3" finished) to the tracking web server the installer
// script names (STR_HTTPTRACKER_SERVER, the host; STR_HTTPTRACKER_SITE, the
// path), with the e-mail address of the local play-money account and the
// campaign id of cam.cas.
//
// Nothing is sent unless the player agreed to it: the answer to the
// installer's question is kept in the player's settings store, and only a
// "yes" there lets a report go. The address is https unless the script
// names plain http itself; the request is HTTP/1.1 with a Host header, and
// every value of its query is percent-encoded, so that an address holding
// '&' or '=' cannot split it.

#include <string>

constexpr const char* kCampaignFile = "cam.cas";
constexpr const char* kTrackerDebugFile = "tracedebug.htm";
constexpr const char* kTrackerConsentKey = "Software\\Dez\\Install";
constexpr const char* kTrackerConsentValue = "TrackerConsent";

enum class ETrackerConsent { NotAsked, Yes, No };

class InstallTracker {
public:
    // Reads the e-mail address of the local account of c2user.db and the
    // campaign id of cam.cas (its first line; one that begins with a blank
    // counts as empty). What cannot be read stays unknown.
    InstallTracker();

    // The e-mail address, "Unknown" when none is known.
    const char* GetEMail() const { return m_email.empty() ? "Unknown" : m_email.c_str(); }
    void SetEMail(const char* email) { m_email = email ? email : ""; }
    // The campaign id, "Unknown" when there is none.
    const char* GetCampaignId() const { return m_campaign.empty() ? "Unknown" : m_campaign.c_str(); }

    // The address of the report of the step.
    std::string BuildUrl(const char* step, const char* server, const char* site) const;
    // Sends the report of the step when the player agreed: 1 when the
    // server answered, 0 when nothing was sent or the report failed (the
    // job goes on either way). With debug, the answer is kept in
    // tracedebug.htm. The command is not part of the request.
    long Send(const char* step, long debug, const char* command, const char* server, const char* site);

    static ETrackerConsent GetConsent();
    static long SetConsent(bool yes);

    // Percent-encoding: letters, digits, '-', '.', '_' and '~' stay.
    static std::string Encode(const char* text);

private:
    std::string m_email;
    std::string m_campaign;
};
