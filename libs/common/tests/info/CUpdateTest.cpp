/*
 * Runs CUpdate's FTP download against test sites and checks the fetched files, the commands each
 * site received and what the recording view was shown. SetUp picks three packed files from a built
 * install set and turns them into the download list; a test then adds sites in the order they
 * should be tried and calls Run. A file is judged by its size and CRC, so tests plant damaged, cut
 * or already complete copies to steer the download. The onPass hook lets a test act while Start is
 * still running. A separate test covers the speed arithmetic without any site.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/info/CUpdate.h"
#include "common/testing/InfoTestSupport.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/SFVersionDownloadItem.h"
#include "common/versions/SFVersionFtpSite.h"
#include "corekit/CLList.h"
#include "corekit/testing/TestFiles.h"
#include "corekitcomm/testing/TestPki.h"

namespace {

namespace fs = std::filesystem;

class CUpdateTest : public CInfoTest {
protected:
    void SetUp() override
    {
        CInfoTest::SetUp();
        // The debug options are static, so a pair left by another test would add a download to
        // this one.
        CUpdate::ResetDebugOptions();
        BuildInstallSet(1);
        // Three packed files of the install set: the client's program, its
        // script and the blackjack program.
        CFVModuleHandler list;
        ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1) << Error();
        for (list.FirstNormalModule(); list.ExistsNormalModule(); list.NextNormalModule()) {
            list.FetchNormalModule();
            for (list.NormalFile_First(); list.NormalFile_Exists(); list.NormalFile_Next()) {
                list.NormalFile_Fetch();
                const std::string name = list.NormalFile_GetNormalName();
                if (name != "casino.so" && name != "xrs/main.xrs" && name != "qj.so")
                    continue;
                // The packed name, CRC and size are stored, since the packed file is what gets
                // downloaded. The three vectors run in parallel: one index means the same file in
                // each.
                names.push_back(list.NormalFile_GetPackedName());
                crcs.push_back(list.NormalFile_GetPackedCRC());
                sizes.push_back(list.NormalFile_GetPackedFileSize());
            }
        }
        // The tests use indices 0 to 2 directly, so a wrong count has to stop here.
        ASSERT_EQ(names.size(), 3u);
        // The items get their final number before their addresses go into itemList. Growing the
        // vector later would move them and leave the list with dangling pointers.
        items.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            items[i].packedName = names[i].c_str();
            items[i].packedCrc = crcs[i];
            items[i].packedSize = sizes[i];
            itemList.InsertLast(&items[i]);
        }
        fs::create_directories("client");
    }

    void TearDown() override
    {
        // The lists hold plain pointers into items and sites, so they are emptied while those
        // members still exist.
        itemList.KillAll();
        siteList.KillAll();
        CUpdate::ResetDebugOptions();
        CInfoTest::TearDown();
    }

    void AddSite(const std::string& name, const std::string& subDir = "casino/",
                 const std::string& password = kFtpPassword)
    {
        // Each site lives in its own allocation, so its address in siteList stays valid when the
        // vector grows.
        sites.push_back(std::make_unique<SFVersionFtpSite>(SFVersionFtpSite {name, kFtpLogin, password, subDir}));
        siteList.InsertLast(sites.back().get());
    }

    // Runs the download in the client's folder.
    long Run(CUpdate& update, long& aborted)
    {
        fs::current_path("client");
        // The result and aborted have to be read together: a cancelled download also returns 1.
        const long result = update.Start(&siteList, &itemList, aborted, nullptr);
        fs::current_path("..");
        return result;
    }

    void ExpectFetched()
    {
        for (const std::string& name : names) {
            EXPECT_EQ(ReadTestFile("client/" + name), ReadTestFile("site/" + name)) << name;
            // A finished file must not leave its .xtmp companion behind.
            EXPECT_FALSE(fs::exists("client/" + name + ".xtmp")) << name;
        }
    }

    static long Count(CFtpSite& site, const std::string& prefix)
    {
        long n = 0;
        // Only the start of a line is compared, so "RETR" counts every fetch and "RETR name" those
        // of one file.
        for (const std::string& line : site.Commands())
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> names;
    std::vector<uint32_t> crcs;
    std::vector<uint32_t> sizes;
    std::vector<SFVersionDownloadItem> items;
    std::vector<std::unique_ptr<SFVersionFtpSite>> sites;
    CLList itemList;
    CLList siteList;
    CRecordingUpdateView view;
};

TEST_F(CUpdateTest, FetchesThreeChangedFilesAndVerifiesThem)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    // One file is there already, in an older version of the same size.
    fs::create_directories("client/xrs");
    // The size is right and the bytes are wrong, so a check by size alone would skip this file and
    // the site would see two fetches instead of three.
    WriteTestText("client/" + names[1], std::string(sizes[1], 'x'));
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    EXPECT_EQ(aborted, 0);
    ExpectFetched();
    // One login serves all three files.
    EXPECT_EQ(Count(site, "USER"), 1);
    EXPECT_EQ(Count(site, "RETR"), 3);
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(view.closed, 1);
    EXPECT_TRUE(view.Saw(CUpdate::kControlSite, site.Address()));
    EXPECT_TRUE(view.Saw(CUpdate::kControlStatus, "Downloaded file casino/" + names[0]));
    // The log: the dialogue with the site, in the window and in ftp.log,
    // never with the password.
    ASSERT_FALSE(view.log.empty());
    const std::string ftpLog = ReadTestText("client/ftp.log");
    for (const std::string& line : view.log) {
        EXPECT_EQ(line.find(kFtpPassword), std::string::npos) << line;
        // Each line shown in the window must also stand in ftp.log as a whole line, hence the
        // added line end.
        EXPECT_NE(ftpLog.find(line + "\n"), std::string::npos) << line;
    }
    EXPECT_EQ(ftpLog.find(kFtpPassword), std::string::npos);
    // The login command itself is logged, with the password masked.
    EXPECT_NE(ftpLog.find("PASS ****"), std::string::npos);
}

TEST_F(CUpdateTest, FilesAlreadyPresentAreNotFetched)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    for (const std::string& name : names) {
        fs::create_directories(fs::path("client/" + name).parent_path());
        fs::copy_file("site/" + name, "client/" + name);
    }
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    EXPECT_EQ(Count(site, "USER"), 1) << "the first site is logged into";
    // Login comes before the files are compared, so a complete set still costs one USER but no
    // RETR.
    EXPECT_EQ(Count(site, "RETR"), 0);
}

TEST_F(CUpdateTest, TheDebugOptionsDownloadsComeFirstAndALoneRemoteNameAddsNone)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    for (const std::string& name : names) {
        fs::create_directories(fs::path("client/" + name).parent_path());
        fs::copy_file("site/" + name, "client/" + name);
    }
    // No local name is waiting yet, so this remote name forms no pair. The local name set next
    // waits for the remote name after it, which makes extra.bin a copy of names[0] and not of
    // names[1]. The mixed case of the option names makes no difference.
    CUpdate::SetDebugOption("downloadfileremote", ("casino/" + names[1]).c_str());
    CUpdate::SetDebugOption("DownloadFileLocal", "extra.bin");
    CUpdate::SetDebugOption("downloadfileremote", ("casino/" + names[0]).c_str());
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    EXPECT_EQ(Count(site, "RETR"), 1) << "only the paired name; the set itself is complete";
    EXPECT_EQ(ReadTestFile("client/extra.bin"), ReadTestFile("site/" + names[0]));
    EXPECT_TRUE(CUpdate::GetDebugOptions().downloadPairs.empty()) << "a pair is fetched once";
}

TEST_F(CUpdateTest, AWrongFileFromTheFirstSiteIsFetchedAgainFromTheNext)
{
    const std::string damaged = names[2];
    CFtpSite& first = AddFtpSite([&](const std::string& folder) {
        // The right size, the wrong bytes.
        WriteTestText(folder + "/" + damaged, std::string(sizes[2], 'z'));
    });
    CFtpSite& second = AddFtpSite();
    AddSite(first.Address());
    AddSite(second.Address());
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    ExpectFetched();
    // The damaged file is fetched in full here, since its size gives nothing away; its CRC then
    // sends it to the second site, which serves that one file only.
    EXPECT_EQ(Count(first, "RETR"), 3);
    EXPECT_EQ(second.Commands().size() > 0, true);
    EXPECT_EQ(Count(second, "RETR"), 1);
    // The client changes into the file's folder, then asks for its last part.
    EXPECT_EQ(Count(second, "RETR " + fs::path(damaged).filename().string()), 1);
}

TEST_F(CUpdateTest, ACutFileIsResumedFromTheNextSite)
{
    TFtpSiteOptions cut;
    // The first site breaks off this file at 1500, which leaves a partial copy for the second site
    // to continue.
    cut.cuts = {{"casino/" + names[0], 1500}};
    CFtpSite& first = AddFtpSite(nullptr, cut);
    CFtpSite& second = AddFtpSite();
    AddSite(first.Address());
    AddSite(second.Address());
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    ExpectFetched();
    bool resumed = false;
    for (const std::string& line : second.Commands())
        resumed = resumed || (line.rfind("REST ", 0) == 0 && line != "REST 0");
    EXPECT_TRUE(resumed);
}

TEST_F(CUpdateTest, AResumedFileThatFailsItsCrcIsFetchedAgainFromItsStart)
{
    // A hostile first site sends garbage and breaks off; the honest second
    // site resumes behind the garbage, the file fails its CRC, and the
    // second site fetches it again from its start.
    const std::string damaged = names[0];
    TFtpSiteOptions cut;
    cut.cuts = {{"casino/" + damaged, 1500}};
    // The garbage has the full size, but only the part before the cut arrives. The second site's
    // bytes are appended to it, so the size comes out right and the CRC does not.
    CFtpSite& hostile = AddFtpSite(
        [&](const std::string& folder) { WriteTestText(folder + "/" + damaged, std::string(sizes[0], 'z')); }, cut);
    CFtpSite& honest = AddFtpSite();
    AddSite(hostile.Address());
    AddSite(honest.Address());
    CUpdate update(&view);
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    ExpectFetched();
    const std::vector<std::string> commands = honest.Commands();
    bool resumed = false;
    bool fromStart = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        resumed = resumed || (commands[i].rfind("REST ", 0) == 0 && commands[i] != "REST 0");
        // Looks for a RETR of the file that comes after a resume and has no non-zero REST directly
        // before it. With REST 1500, RETR f, RETR f, the first RETR is ruled out by the REST and
        // the second sets fromStart. The test for i == 0 keeps commands[i - 1] in range.
        fromStart = fromStart || (resumed && commands[i] == "RETR " + fs::path(damaged).filename().string()
                                     && (i == 0 || commands[i - 1].rfind("REST ", 0) != 0 || commands[i - 1] == "REST 0"));
    }
    EXPECT_TRUE(resumed) << "the second site resumed first";
    EXPECT_TRUE(fromStart) << "and then fetched the file from its start";
    // Two fetches: the resumed one and the full one.
    EXPECT_EQ(Count(honest, "RETR " + fs::path(damaged).filename().string()), 2);
}

TEST_F(CUpdateTest, NoWorkingSiteFailsAndLeavesTheFilesAsTheyWere)
{
    // The certificate comes from a CA other than the one the client expects, so the connection
    // must end before a login is sent.
    const TTestPki stranger = MakeTestPki("someone else's CA");
    TFtpSiteOptions untrusted;
    untrusted.certFile = ScratchDir() + "/stranger-cert.pem";
    untrusted.keyFile = ScratchDir() + "/stranger-key.pem";
    ASSERT_TRUE(CFtpSite::WriteServerFiles(stranger, ScratchDir(), untrusted.certFile, untrusted.keyFile));
    CFtpSite& impostor = AddFtpSite(nullptr, untrusted);
    CFtpSite& good = AddFtpSite();
    // The four sites fail in different ways: no listener, a foreign certificate, a refused login
    // and a name that cannot be a host. The download must get past each one before it gives up.
    AddSite("127.0.0.1:" + std::to_string(DeadPort()));
    AddSite(impostor.Address());
    AddSite(good.Address(), "casino/", "wrong password");
    AddSite("not a host name");
    WriteTestText("client/" + names[0], "the old packed file");
    CUpdate update(&view);
    long aborted = 0;
    const long start = passes;
    EXPECT_EQ(Run(update, aborted), 0);
    EXPECT_EQ(Error(), "Unable to get all the new files. Please try again later");
    EXPECT_TRUE(view.Saw(CUpdate::kControlStatus, "Some files are missing. Try again later."));
    EXPECT_EQ(view.disabled, 1);
    // The failure stays visible for 4 s of passes.
    EXPECT_GE((passes - start) * 20, 4000);
    // The old copy is not touched until a replacement is complete, and a file that was missing
    // stays missing.
    EXPECT_EQ(ReadTestText("client/" + names[0]), "the old packed file");
    EXPECT_FALSE(fs::exists("client/" + names[1]));
    EXPECT_EQ(Count(impostor, "USER"), 0) << "no login over an untrusted link";
    EXPECT_EQ(Count(good, "RETR"), 0);
}

TEST_F(CUpdateTest, CancelSetsAbortedAndSucceeds)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    CUpdate update(&view);
    bool cancelled = false;
    onPass = [&](long) {
        // owner is null until the view is given its CUpdate, and the hook runs on each pass, so
        // the flag limits this to one Cancel.
        if (!cancelled && view.owner) {
            view.owner->Cancel();
            cancelled = true;
        }
    };
    long aborted = 0;
    // Cancelling is not an error: Start returns 1, and aborted alone tells the caller that files
    // may be missing.
    EXPECT_EQ(Run(update, aborted), 1);
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(view.closed, 1);
}

TEST_F(CUpdateTest, UnsafeNamesAreRefusedBeforeAnyPathIsBuilt)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    // From inside client this name would lead to the folder above, which is where the check below
    // looks for a temporary file.
    items[1].packedName = "../outside.zpk";
    CUpdate update(&view);
    long aborted = 0;
    EXPECT_EQ(Run(update, aborted), 0);
    EXPECT_NE(Error().find("is not a safe relative name"), std::string::npos) << Error();
    EXPECT_FALSE(fs::exists("outside.zpk.xtmp"));
    // One bad name stops the whole list: the two good files are not fetched either.
    EXPECT_EQ(Count(site, "RETR"), 0);
}

TEST_F(CUpdateTest, AWindowThatCannotOpenFailsTheDownload)
{
    view.canOpen = false;
    AddSite("127.0.0.1:1");
    CUpdate update(&view);
    long aborted = 0;
    EXPECT_EQ(Run(update, aborted), 0);
    EXPECT_EQ(Error(), "CUpdate::Start: Unable to create dlg");
}

TEST_F(CUpdateTest, TheLogKeepsSixtyFourShortLines)
{
    CFtpSite& site = AddFtpSite();
    AddSite(site.Address());
    CUpdate update(&view);
    bool logged = false;
    onPass = [&](long) {
        // Once, in the first pass with the window open.
        if (logged || !view.owner || view.opened == 0)
            return;
        logged = true;
        // 98 characters is the longest line kept; one of 99 is dropped whole, not shortened.
        CUpdate::LogLine(std::string(99, 'L').c_str(), view.owner);
        CUpdate::LogLine(std::string(98, 'S').c_str(), view.owner);
        for (int i = 0; i < 70; ++i)
            CUpdate::LogLine(("line " + std::to_string(i)).c_str(), view.owner);
    };
    long aborted = 0;
    ASSERT_EQ(Run(update, aborted), 1) << Error();
    EXPECT_EQ(view.log.size(), 64u);
    const std::string ftpLog = ReadTestText("client/ftp.log");
    EXPECT_EQ(ftpLog.find(std::string(99, 'L')), std::string::npos);
    EXPECT_NE(ftpLog.find(std::string(98, 'S') + "\n"), std::string::npos);
    EXPECT_NE(ftpLog.find("line 0\n"), std::string::npos);
    EXPECT_NE(ftpLog.find("line 69\n"), std::string::npos);
}

TEST(CUpdateSpeedTest, TheShownSpeedRisesAtOnceAndFallsByHalfTheDifference)
{
    struct TCase {
        int64_t shown;
        int64_t reported;
        int64_t next;
    };
    // A higher report is taken over at once: 0 and 5000 give 5000. A lower one takes off half the
    // difference, in whole numbers: 3001 and 1000 differ by 2001, half is 1000, which leaves 2001.
    // At 1 and 0 the half is 0, so the shown speed stays at 1.
    const TCase cases[] = {
        {0, 5000, 5000}, {5000, 1000, 3000}, {3000, 1000, 2000}, {3001, 1000, 2001},
        {1000, 1000, 1000}, {1000, 0, 500}, {1, 0, 1}, {0, 0, 0},
        {int64_t(40) << 40, 0, int64_t(20) << 40}, // rates far beyond 32 bits
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CUpdate::NextShownSpeed(c.shown, c.reported), c.next) << c.shown << " " << c.reported;

    // The speed is divided by 1024 and cut to two decimals, not rounded: 1023 / 1024 is 0.999 and
    // shows as 0.99. A negative speed shows as zero. The last entry, 5 * 2^40 / 1024 = 5368709120,
    // needs more than 32 bits even after the division.
    const std::pair<int64_t, const char*> texts[] = {
        {0, "0.00 Kb/s"},          {1023, "0.99 Kb/s"},      {1024, "1.00 Kb/s"},
        {1536, "1.50 Kb/s"},       {-5, "0.00 Kb/s"},        {int64_t(5) << 40, "5368709120.00 Kb/s"},
    };
    for (const auto& [speed, text] : texts)
        EXPECT_EQ(CUpdate::SpeedText(speed), text) << speed;
}

} // namespace
