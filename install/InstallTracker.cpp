#include "InstallTracker.h"

#include <fstream>

#include "functions.h"

InstallTracker::InstallTracker()
{
    std::ifstream in(InstallerPath(kCampaignFile), std::ios::binary);
    std::string line;
    if (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != ' ')
            m_campaign = line;
    }
}

std::string InstallTracker::Encode(const char* text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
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

std::string InstallTracker::BuildRequest(const char* step, const char* server, const char* site) const
{
    std::string request = "GET ";
    request += site && *site ? site : "/";
    request += "?email=" + Encode(GetEMail()) + "&id=" + Encode(step) + "&campid=" + Encode(GetCampaignId());
    request += " HTTP/1.1\r\nHost: ";
    request += server ? server : "";
    request += "\r\nConnection: close\r\n\r\n";
    return request;
}
