/*
 * Tests how the campaign step decides whether to ask for a code and what it writes to the campaign
 * file. Without the marker file it writes blanks and opens no window; with the marker it asks
 * unless a usable code is stored. The tests set up both files by hand, drive the window through
 * its static callback and compare the file byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CCampaign.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/xGuiFlags.h"
#include "xClientStartup.h"
#include "xClientSystem.h"

namespace {

// Binary mode and the iterators keep zero bytes, which the padded codes contain. A file that
// cannot be opened gives an empty string.
std::string Contents(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CCampaignTest : public CClientTest {};

TEST_F(CCampaignTest, WithoutTheMarkerABlankCodeIsWrittenWithoutAsking)
{
    CCampaign campaign;
    ASSERT_EQ(campaign.Run(ClientScript(), {}), 1);
    EXPECT_EQ(Contents(kCampaignFile), std::string(100, ' '));
    EXPECT_EQ(campaign.GetWindow(), nullptr);
    char code[kCampaignBufferSize];
    ASSERT_EQ(ReadCampaignFile(code), 1);
    // The string made from code stops at the first zero byte, so this also proves that the buffer
    // is ended after 99 of the 100 stored blanks.
    EXPECT_EQ(std::string(code), std::string(99, ' ')) << "the login sends 99 blanks";
}

TEST_F(CCampaignTest, AStoredCodeIsKeptWithoutAsking)
{
    ASSERT_EQ(WriteCampaignFile("SPRING24"), 1);
    // With the marker in place only the stored code can keep the window from opening.
    std::ofstream(kCampaignMarkerFile) << "x";
    CCampaign campaign;
    ASSERT_EQ(campaign.Run(ClientScript(), {}), 1);
    std::string expected = "SPRING24";
    // The 8 characters of the code are followed by 92 zero bytes.
    expected.resize(100, '\0');
    EXPECT_EQ(Contents(kCampaignFile), expected);
}

TEST_F(CCampaignTest, AnUnwritableCampaignFileIsReported)
{
    // A folder where the file should be: no write can succeed, even as the superuser.
    std::filesystem::create_directory(kCampaignFile);
    CCampaign campaign;
    EXPECT_EQ(campaign.Run(ClientScript(), {}), 0);
    EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("cam.cas"), std::string::npos);
}

TEST_F(CCampaignTest, TheEnteredCodeIsStoredWithZeroBytesBehindIt)
{
    struct TCase {
        const char* typed;
        std::string stored;
    };
    std::string spring = "SPRING24";
    spring.resize(100, '\0');
    const TCase cases[] = {{"SPRING24", spring}, {"", std::string(100, '\0')}};
    std::ofstream(kCampaignMarkerFile) << "x";
    for (const TCase& c : cases) {
        // The code stored by the case before would count as present, and Open would then not ask.
        std::filesystem::remove(kCampaignFile);
        CCampaign campaign;
        long clicks = 0;
        ASSERT_EQ(campaign.Open(ClientScript(), [&clicks] { ++clicks; }), CCampaign::kAsking);
        ASSERT_NE(campaign.GetWindow(), nullptr);
        // Writes straight into the edit's buffer in place of typing.
        std::strcpy(campaign.GetWindow()->GetTextBuffer(kCampaignEdit, 0), c.typed);
        CCampaign::WinCallback(kGuiReleased, kCampaignWindow, kCampaignOk, 0, &campaign);
        EXPECT_EQ(clicks, 1);
        campaign.Pass(ClientScript());
        campaign.Pass(ClientScript());
        EXPECT_EQ(campaign.GetState(), CCampaign::kStored);
        EXPECT_EQ(campaign.Close(), 1);
        EXPECT_EQ(Contents(kCampaignFile), c.stored) << c.typed;
    }
    // An empty code counts as missing: the next start asks again.
    CCampaign again;
    EXPECT_EQ(again.Open(ClientScript(), {}), CCampaign::kAsking);
    CCampaign::WinCallback(kGuiReleased, kCampaignWindow, kCampaignCancel, 0, &again);
    // Close returns 0 after a cancel and 1 after a stored code.
    EXPECT_EQ(again.Close(), 0);
}

TEST_F(CCampaignTest, AFirstByteLineBreakCountsAsMissing)
{
    // The text behind the line break shows that the first byte alone makes the code count as
    // missing.
    std::ofstream(kCampaignFile) << "\nCODE";
    std::ofstream(kCampaignMarkerFile) << "x";
    CCampaign campaign;
    EXPECT_EQ(campaign.Open(ClientScript(), {}), CCampaign::kAsking);
    EXPECT_EQ(campaign.Close(), 0);
}

} // namespace
