/*
 * Tests how raw machine facts become the short texts and memory figures of a report. One test
 * feeds MakeMachineInfo made-up facts and compares exact strings; the other asks GetMachineInfo
 * about the running computer, so it can check only the form and bounds of the answer.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "CMachineInfo.h"
#include "corekit/win/xMachineInfo.h"

namespace {

// "<digits>*<digits>*<digits>"
bool IsDisplay(const std::string& text)
{
    int parts = 1;
    bool digit = false;
    for (char c : text) {
        if (c == '*') {
            if (!digit)
                return false;
            // digit starts afresh for each part, so "1920**24" fails at its second star and
            // "1920*1080*" fails at the end.
            ++parts;
            digit = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else {
            return false;
        }
    }
    return parts == 3 && digit;
}

TEST(CMachineInfoTest, FactsBecomeTheFixedWidthReport)
{
    TMachineFacts facts;
    facts.systemName = "Linux";
    facts.systemRelease = "6.1.0-13-amd64-with-a-very-long-release-name";
    facts.videoDriver = "x11";
    facts.audioDriver = "pulseaudio";
    facts.processor = "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz";
    facts.mmx = true;
    facts.simd = true;
    facts.width = 1920;
    facts.height = 1080;
    facts.bitsPerPixel = 24;
    // Memory is reported in whole millions of bytes, rounded down: this gives 16777, where units
    // of 1,048,576 would give 16000, and 999,999 gives 0.
    facts.totalMemory = 16'777'216'000ull;
    facts.freeMemory = 999'999;
    TMachineInfo info;
    MakeMachineInfo(facts, info);
    EXPECT_STREQ(info.system, "Linux 6.1.0-13-amd64-with-a-v");
    EXPECT_STREQ(info.media, "x11/pulseaudio");
    EXPECT_STREQ(info.processor, "Intel(R) Core(TM) i");
    EXPECT_STREQ(info.features, "MMX SIMD ");
    EXPECT_STREQ(info.display, "1920*1080*24");
    EXPECT_EQ(info.totalMemory, 16777u);
    EXPECT_EQ(info.freeMemory, 0u);

    // The same record is filled again, so text left over from the longer first report would show
    // here.
    MakeMachineInfo(TMachineFacts{}, info);
    EXPECT_STREQ(info.system, "Unknown ");
    EXPECT_STREQ(info.media, "x.x");
    EXPECT_STREQ(info.processor, "Unknown");
    EXPECT_STREQ(info.features, " ");
    EXPECT_STREQ(info.display, "0*0*0");
}

TEST(CMachineInfoTest, ThisMachinesReportHasItsFormat)
{
    TMachineInfo info;
    GetMachineInfo(info);
    const std::string system = info.system;
    EXPECT_EQ(system.rfind("Linux ", 0), 0u) << system;
    EXPECT_GT(system.size(), 6u) << "the release follows";
    const std::string media = info.media;
    EXPECT_TRUE(media == "x.x" || (media.find('/') != std::string::npos && media.find(' ') == std::string::npos))
        << media;
    EXPECT_GT(std::string(info.processor).size(), 0u);
    const std::string features = info.features;
    // The space between the two words stays when either is missing, hence " " for none and " SIMD
    // " for SIMD alone.
    EXPECT_TRUE(features == " " || features == "MMX " || features == " SIMD " || features == "MMX SIMD ") << features;
    EXPECT_TRUE(IsDisplay(info.display)) << info.display;
    EXPECT_GT(info.totalMemory, 0u);
    EXPECT_GT(info.freeMemory, 0u);
    EXPECT_LE(info.freeMemory, info.totalMemory);
}

} // namespace
