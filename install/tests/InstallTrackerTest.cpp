// The tracker's request bytes: the query's values percent-encoded, HTTP/1.1
// with the Host header, and the campaign id of cam.cas.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "InstallTracker.h"
#include "corekit/testing/TestGlobals.h"

namespace {

class InstallTrackerTest : public CGlobalsTest { };

struct TEncodeCase {
    const char* text;
    const char* encoded;
};

TEST_F(InstallTrackerTest, QueryValuesArePercentEncoded)
{
    const TEncodeCase cases[] = {
        { "ann@example.org", "ann%40example.org" },
        { "a&b=c d", "a%26b%3Dc%20d" },
        { "Az09-._~", "Az09-._~" },
        { "\xC3\xA9", "%C3%A9" },
        { "", "" },
    };
    for (const TEncodeCase& c : cases)
        EXPECT_EQ(InstallTracker::Encode(c.text), c.encoded) << c.text;
}

TEST_F(InstallTrackerTest, TheRequestIsHttp11WithItsHostAndAnEncodedQuery)
{
    std::ofstream(kCampaignFile) << "spring24\r\nsecond line\r\n";
    InstallTracker tracker;
    tracker.SetEMail("ann&bob=1@example.org");
    EXPECT_EQ(tracker.BuildRequest("3", "track.example", "/install/step"),
        "GET /install/step?email=ann%26bob%3D1%40example.org&id=3&campid=spring24 HTTP/1.1\r\n"
        "Host: track.example\r\nConnection: close\r\n\r\n");
}

TEST_F(InstallTrackerTest, WithoutAddressOrCampaignBothAreUnknown)
{
    InstallTracker tracker;
    EXPECT_STREQ(tracker.GetEMail(), "Unknown");
    EXPECT_STREQ(tracker.GetCampaignId(), "Unknown");
    EXPECT_EQ(tracker.BuildRequest("1", "h", "/t"),
        "GET /t?email=Unknown&id=1&campid=Unknown HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
}

TEST_F(InstallTrackerTest, ACampaignThatBeginsWithABlankIsUnknown)
{
    std::ofstream(kCampaignFile) << std::string(100, ' ');
    InstallTracker tracker;
    EXPECT_STREQ(tracker.GetCampaignId(), "Unknown");
}

} // namespace
