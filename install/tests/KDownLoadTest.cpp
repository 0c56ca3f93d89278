// The downloader against loopback FTP sites with TLS (pyftpdlib): the sites
// serve the folder "site" of the test under "casino/" to the user "player".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "KDownLoad.h"
#include "common/testing/InfoTestSupport.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/ansi/xSystem.h"

namespace {

class KDownLoadTest : public CInfoTest {
protected:
    static void Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path folder = std::filesystem::path(name).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Bytes that differ from file to file.
    static std::string Content(size_t size, char seed)
    {
        std::string text(size, 0);
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>(seed + (i * 7 + i / 251) % 61);
        return text;
    }
    // A file the sites serve, and an entry for it.
    SFVersionDownloadItem& Serve(const std::string& packedName, const std::string& text)
    {
        Write(ScratchDir() + "/site/" + packedName, text);
        names.push_back(packedName);
        uint32_t crc = 0;
        EXPECT_EQ(Callback_FileCalcCRC((ScratchDir() + "/site/" + packedName).c_str(), crc), 1);
        SFVersionDownloadItem item;
        item.packedCrc = crc;
        item.packedSize = static_cast<uint32_t>(text.size());
        entries.push_back(item);
        return entries.back();
    }
    void AddSite(long port, const char* subDir = "casino/")
    {
        ASSERT_EQ(
            modules.AddFtpSite(("127.0.0.1:" + std::to_string(port)).c_str(), kFtpLogin, kFtpPassword, subDir), 1);
    }
    // Queues every served file.
    void QueueAll(KDownLoad& download)
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].packedName = names[i].c_str();
            download.AddDownloadItem(&entries[i]);
        }
    }
    // Ticks until the downloader stops or finishes; the fake clock follows
    // the real one.
    static void Run(KDownLoad& download, long maxMs = 60000)
    {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (download.GetState() != KDownLoad::kStopped && download.GetState() != KDownLoad::kDone) {
            download.Ticker();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            FakeClock::Advance(
                static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
            last = now;
            if (now - start > std::chrono::milliseconds(maxMs)) {
                ADD_FAILURE() << "the download did not end, state " << download.GetState();
                return;
            }
        }
    }
    static long Count(CFtpSite& site, const std::string& prefix)
    {
        long n = 0;
        for (const std::string& line : site.Commands())
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    CFVModuleHandler modules;
    std::deque<SFVersionDownloadItem> entries;
    std::deque<std::string> names;
};

} // namespace

TEST_F(KDownLoadTest, ThreeFilesArriveAndCount)
{
    const std::string a = Content(5000, 'a'), b = Content(1, 'b'), c = Content(70000, 'c');
    Serve("modules/a.zpk", a);
    Serve("modules/b.zpk", b);
    Serve("c.zpk", c);
    CFtpSite& site = AddFtpSite();
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    EXPECT_EQ(download.GetState(), KDownLoad::kConnect);
    EXPECT_EQ(download.GetTotalBytes(), 75001u);
    Run(download);
    EXPECT_EQ(download.GetState(), KDownLoad::kDone);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("modules/a.zpk"), a);
    EXPECT_EQ(Read("modules/b.zpk"), b);
    EXPECT_EQ(Read("c.zpk"), c);
    EXPECT_EQ(download.GetTotalBytes(), 75001u);
    EXPECT_EQ(Count(site, "RETR"), 3);
}

TEST_F(KDownLoadTest, FilesAlreadyHereAreCheckedAndOnlyTheWrongOneFetchedAgain)
{
    const std::string good = Content(3000, 'g'), bad = Content(3000, 'h');
    Serve("good.zpk", good);
    Serve("bad.zpk", bad);
    Write("good.zpk", good);
    Write("bad.zpk", Content(3000, 'x'));
    CFtpSite& site = AddFtpSite();
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("bad.zpk"), bad);
    EXPECT_EQ(Count(site, "RETR"), 1);
    EXPECT_EQ(Count(site, "REST"), 0);
}

TEST_F(KDownLoadTest, ACutTransferResumesAtTheLengthThatArrived)
{
    const std::string big = Content(200000, 'r');
    Serve("big.zpk", big);
    TFtpSiteOptions options;
    options.cuts = { { "casino/big.zpk", 65536 } };
    CFtpSite& site = AddFtpSite(nullptr, options);
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("big.zpk"), big);
    EXPECT_EQ(Count(site, "RETR"), 2);
    EXPECT_EQ(Count(site, "REST"), 1);
}

TEST_F(KDownLoadTest, APartLongerThanTheFileIsFetchedAgainFromTheStart)
{
    const std::string text = Content(4000, 'l');
    Serve("long.zpk", text);
    Write("long.zpk", text + "tail");
    CFtpSite& site = AddFtpSite();
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("long.zpk"), text);
    EXPECT_EQ(Count(site, "REST"), 0);
}

TEST_F(KDownLoadTest, AWrongChecksumIsFetchedAgainFromTheNextSite)
{
    const std::string text = Content(9000, 'w');
    Serve("w.zpk", text);
    CFtpSite& broken = AddFtpSite(
        [](const std::string& folder) { std::ofstream(folder + "/w.zpk", std::ios::binary) << Content(9000, 'X'); });
    CFtpSite& good = AddFtpSite();
    AddSite(broken.Port());
    AddSite(good.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("w.zpk"), text);
    EXPECT_EQ(Count(broken, "RETR"), 1);
    EXPECT_EQ(Count(good, "RETR"), 1);
}

TEST_F(KDownLoadTest, AWrongChecksumAtTheOnlySiteEndsAsAWrongChecksum)
{
    Serve("w.zpk", Content(9000, 'w'));
    CFtpSite& broken = AddFtpSite(
        [](const std::string& folder) { std::ofstream(folder + "/w.zpk", std::ios::binary) << Content(9000, 'X'); });
    AddSite(broken.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetState(), KDownLoad::kStopped);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultWrongChecksum);
    EXPECT_FALSE(xFileExists("w.zpk"));
}

TEST_F(KDownLoadTest, ADeadFirstSiteIsLeftForTheNext)
{
    const std::string text = Content(2000, 'd');
    Serve("d.zpk", text);
    CFtpSite& site = AddFtpSite();
    AddSite(DeadPort());
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("d.zpk"), text);
}

TEST_F(KDownLoadTest, WhenEverySiteFailsTheResultIsNoSiteAndTheQueueIsEmpty)
{
    Serve("d.zpk", Content(10, 'd'));
    AddSite(DeadPort());
    AddSite(DeadPort());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetState(), KDownLoad::kStopped);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNoSite);
    EXPECT_EQ(download.HasFile("d.zpk"), 0);
    EXPECT_FALSE(xFileExists("d.zpk"));
}

TEST_F(KDownLoadTest, AFileOfUnknownSizeWithoutCheckIsFetchedWhole)
{
    // The parameter file: no size, no CRC; an old copy is replaced.
    const std::string text = Content(777, 'p');
    Serve("install_param.txt", text);
    entries.back().packedSize = 0;
    entries.back().packedCrc = KDownLoad::kNoCheck;
    Write("install_param.txt", "old");
    CFtpSite& site = AddFtpSite();
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("install_param.txt"), text);
}

TEST_F(KDownLoadTest, EntriesWithoutTheirChecksOrSizeStopTheDownloader)
{
    struct TCase {
        uint32_t crc;
        uint32_t size;
    };
    const TCase cases[] = { { 0, 10 }, { 5, 0 }, { 0, 0 } };
    AddSite(DeadPort());
    for (const TCase& c : cases) {
        SFVersionDownloadItem item;
        item.packedName = "x.zpk";
        item.packedCrc = c.crc;
        item.packedSize = c.size;
        KDownLoad download(&modules);
        EXPECT_EQ(download.AddDownloadItem(&item), 1);
        download.Ticker();
        EXPECT_EQ(download.GetState(), KDownLoad::kStopped);
        EXPECT_EQ(download.GetResult(), KDownLoad::kResultBadEntry);
    }
}

TEST_F(KDownLoadTest, NamesThatLeaveTheFolderAreRefused)
{
    KDownLoad download(&modules);
    for (const char* name : { "../x.zpk", "/etc/passwd", "a/../../x.zpk", "c:x.zpk", "\\x.zpk", "" }) {
        SFVersionDownloadItem item;
        item.packedName = name;
        item.packedCrc = 1;
        item.packedSize = 1;
        EXPECT_EQ(download.AddDownloadItem(&item), 0) << name;
        EXPECT_EQ(download.HasFile(name), 0) << name;
    }
    EXPECT_EQ(download.GetState(), KDownLoad::kStopped);
    ASSERT_EQ(modules.AddModule("evil", "", "", "../evil.zpk", 10, 1, CFVModule::kModeNormal, 0), 1);
    EXPECT_EQ(download.AddDownloadItem("evil"), 0);
}

TEST_F(KDownLoadTest, TheSamePackedNameIsQueuedOnce)
{
    SFVersionDownloadItem item;
    item.packedName = "x.zpk";
    item.packedCrc = 1;
    item.packedSize = 100;
    KDownLoad download(&modules);
    EXPECT_EQ(download.AddDownloadItem(&item), 1);
    EXPECT_EQ(download.AddDownloadItem(&item), 0);
    EXPECT_EQ(download.GetTotalBytes(), 100u);
    EXPECT_EQ(download.HasFile("x.zpk"), 1);
    EXPECT_EQ(download.HasFile("X.zpk"), 0);
}

TEST_F(KDownLoadTest, AModuleIsQueuedFromTheModuleList)
{
    const std::string text = Content(1234, 'm');
    Serve("modules/qj.zpk", text);
    ASSERT_EQ(
        modules.AddModule("qj", "", "", "modules/qj.zpk", 1234, entries.back().packedCrc, CFVModule::kModeNormal, 0),
        1);
    CFtpSite& site = AddFtpSite();
    AddSite(site.Port());
    KDownLoad download(&modules);
    EXPECT_EQ(download.AddDownloadItem("qj"), 1);
    EXPECT_EQ(download.AddDownloadItem("none"), 0);
    Run(download);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_EQ(Read("modules/qj.zpk"), text);
}

TEST_F(KDownLoadTest, TheSpeedFollowsAPacedTransfer)
{
    const std::string text = Content(90000, 's');
    Serve("slow.zpk", text);
    TFtpSiteOptions options;
    options.rate = 40000;
    CFtpSite& site = AddFtpSite(nullptr, options);
    AddSite(site.Port());
    KDownLoad download(&modules);
    QueueAll(download);
    uint64_t speed = 0;
    while (download.GetState() != KDownLoad::kStopped && download.GetState() != KDownLoad::kDone) {
        download.Ticker();
        if (download.GetState() == KDownLoad::kTransfer)
            speed = std::max(speed, download.GetSpeed());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        FakeClock::Advance(5);
    }
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNone) << Error();
    EXPECT_GT(speed, 10000u);
    EXPECT_LT(speed, 160000u);
}

TEST_F(KDownLoadTest, WithoutAModuleListThereIsNoSite)
{
    SFVersionDownloadItem item;
    item.packedName = "x.zpk";
    item.packedCrc = 1;
    item.packedSize = 10;
    KDownLoad download(nullptr);
    EXPECT_EQ(download.AddDownloadItem(&item), 1);
    download.Ticker();
    EXPECT_EQ(download.GetState(), KDownLoad::kStopped);
    EXPECT_EQ(download.GetResult(), KDownLoad::kResultNoSite);
}
