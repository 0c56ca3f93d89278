#pragma once
// The install tracker: reports the steps of an install job ("1" started,
// "2" cancelled, "3" finished) to the tracking web server the installer
// script names (STR_HTTPTRACKER_SERVER, the host; STR_HTTPTRACKER_SITE, the
// path), with the player's e-mail address and the campaign id of cam.cas.
//
// The request is HTTP/1.1 with a Host header; every value of its query is
// percent-encoded, so that an address holding '&' or '=' cannot split it.

#include <string>

constexpr const char* kCampaignFile = "cam.cas";

class InstallTracker {
public:
    // Reads the campaign id of cam.cas (its first line; one that begins
    // with a blank counts as empty).
    InstallTracker();

    // The e-mail address, "Unknown" when none is known.
    const char* GetEMail() const { return m_email.empty() ? "Unknown" : m_email.c_str(); }
    void SetEMail(const char* email) { m_email = email ? email : ""; }
    // The campaign id, "Unknown" when there is none.
    const char* GetCampaignId() const { return m_campaign.empty() ? "Unknown" : m_campaign.c_str(); }

    // The request's bytes for the step.
    std::string BuildRequest(const char* step, const char* server, const char* site) const;

    // Percent-encoding: letters, digits, '-', '.', '_' and '~' stay.
    static std::string Encode(const char* text);

private:
    std::string m_email;
    std::string m_campaign;
};
