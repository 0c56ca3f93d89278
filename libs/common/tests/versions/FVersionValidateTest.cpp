/*
 * Plays a whole update between a "site" and a "client" folder and checks how the file checker
 * behaves as the host sees it. PublishVersion builds a version and gives the client its server
 * list; Validate runs a pass inside the client folder; Download, in place of a network, copies
 * packed files from the site or misbehaves as s_download tells it. The registered callbacks write
 * to s_events, so a test can compare the order of steps. The checker keeps some state between
 * passes, which FVersion_ResetPassState clears where a test stands for a new program start.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionBuild.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "common/versions/SFVersionDownloadItem.h"
#include "common/versions/SFVersionFtpSite.h"
#include "corekit/CLList.h"
#include "corekit/ansi/xPath.h"

namespace {

// What the host saw, in order.
std::vector<std::string> s_events;
// How the download callback behaves.
enum class EDownload { Copy, Corrupt, Nothing, Abort };
// These settings and the counter sit at file level because the registered callbacks are plain
// functions without captures. RegisterHost puts them back before each test.
EDownload s_download = EDownload::Copy;
// The answer given when the checker asks about a new module: 1 takes it, 0 declines.
long s_wantNew = 1;
long s_downloads = 0;

void Event(const std::string& text)
{
    s_events.push_back(text);
}

// Fetches from the loopback "site": the install folder one level up.
long Download(CLList* items, CLList* sites, long& aborted)
{
    // Counted before anything else, so aborted and failed attempts are included.
    ++s_downloads;
    std::string names;
    // A space follows each name, which is why the expected events end in "ftp.example.org " with a
    // blank.
    for (sites->First(); sites->Exists(); sites->Next())
        names += static_cast<SFVersionFtpSite*>(sites->Get())->siteName + " ";
    Event("download " + std::to_string(items->GetNumNodes()) + " from " + names);
    // The flag tells an abort from a failure. Both return 0, but an abort ends the matter after
    // one call, while a failure is tried again.
    if (s_download == EDownload::Abort) {
        aborted = 1;
        return 0;
    }
    for (items->First(); items->Exists(); items->Next()) {
        const auto* item = static_cast<SFVersionDownloadItem*>(items->Get());
        const std::string packed = item->packedName;
        // Reports success at the end without having written a file, a case the checker can notice
        // only by looking at the disk.
        if (s_download == EDownload::Nothing)
            continue;
        // Packed names may hold a folder, such as "pics/qj.jpg.rpk". For a bare name the parent
        // path is empty, which create_directories does not accept, so "." takes its place.
        std::filesystem::create_directories(std::filesystem::path(packed).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(packed).parent_path());
        if (s_download == EDownload::Corrupt)
            WriteTestText(packed, "damaged on the way");
        else
            std::filesystem::copy_file("../site/" + packed, packed,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // The damaged files are already on disk when the failure is reported.
    return s_download == EDownload::Corrupt ? 0 : 1;
}

class FVersionValidateTest : public CFVersionTest {
protected:
    void SetUp() override
    {
        CFVersionTest::SetUp();
        RegisterHost();
    }

    // The recording host: the defaults, with the steps a host watches logged.
    void RegisterHost()
    {
        // The defaults go in first so that the recording callbacks below replace them; the other
        // way round they could be overwritten.
        FVersion_SetDefaultCallbacks();
        // The checker remembers things from one pass to the next, such as a notice already shown,
        // and a test must not inherit them.
        FVersion_ResetPassState();
        s_events.clear();
        s_download = EDownload::Copy;
        s_wantNew = 1;
        s_downloads = 0;
        FVersion_SetCallBack_Download(Download);
        FVersion_SetCallBack_AskNewModule([](const char* name, const char*, long& wanted) -> long {
            Event(std::string("ask ") + name);
            // The answer travels through wanted. The return value is separate: 1 lets the pass go
            // on, 0 stops it.
            wanted = s_wantNew;
            return 1;
        });
        FVersion_SetCallBack_ModuleAvailable([](const char* name, long available, const char* cls, CKCBL*) -> long {
            Event(std::string("available ") + name + " " + std::to_string(available) + " " + cls);
            return 1;
        });
        FVersion_SetCallBack_MissingCriticalFiles([] { Event("missing critical files"); });
        FVersion_SetCallBack_Restart([](long full) { Event("restart " + std::to_string(full)); });
        FVersion_SetCallBack_DownloadComplete([] { Event("download complete"); });
        FVersion_SetCallBack_UnpackStart([](long files) -> long {
            Event("unpack start " + std::to_string(files));
            return 1;
        });
        FVersion_SetCallBack_UnpackEnd([]() -> long {
            Event("unpack end");
            return 1;
        });
        FVersion_SetCallback_MessageBox([](const char* title, const char*) { Event(std::string("box ") + title); });
    }

    void TearDown() override
    {
        // Leaves no pass state behind for tests that run later in the same process.
        FVersion_ResetPassState();
        CFVersionTest::TearDown();
    }

    // The site: a build of that version made into an install set, with an
    // FTP site named in its list; the client's folder gets its srvmap.lst.
    // Files named in unchanged keep their first version.
    void PublishVersion(int version, const std::vector<std::string>& unchanged = {})
    {
        // Build, site and dist start empty, so nothing of an earlier version remains. The client
        // folder is left alone, which lets a second call act as an update to an existing
        // installation.
        std::filesystem::remove_all("build");
        std::filesystem::remove_all("site");
        std::filesystem::remove_all("dist");
        MakeBuildFolder("build", version);
        // Must happen between making the folder and building, so that the lists record the first
        // version's CRC for these files.
        for (const std::string& name : unchanged)
            WriteTestFile("build/" + name, BuildFileContent(name, 1));
        ASSERT_EQ(FVersion_BuildInstall("build", "site", "dist", "filemap.lst", "srvmap.lst", "modstatus.lst"), 1)
            << CurrentError();
        CFVModuleHandler list;
        ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1);
        // The FTP site is added to the list in memory and saved just to the client; the list in
        // the site folder stays as built.
        ASSERT_EQ(list.AddFtpSite("ftp.example.org", "player", "secret", "casino/"), 1);
        std::filesystem::create_directories("client");
        ASSERT_EQ(list.WriteModuleList("client/srvmap.lst", 1), 1) << CurrentError();
    }

    // Runs the checker in the client's folder.
    long Validate(long online, long installer = 0)
    {
        // The checker gets bare names and Download reaches the site through "../site/", so both
        // depend on this folder being current during the pass.
        std::filesystem::current_path("client");
        const long result = FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", online, installer);
        // The tests name their files from the folder above, so the way back comes before the
        // result is returned.
        std::filesystem::current_path("..");
        return result;
    }

    // The client's installation holds the files of that version (scripts
    // as the distribution of the last version published holds them).
    void ExpectInstalled(const std::vector<std::string>& names, int version)
    {
        // A script is compared with the copy in dist because the build turns it into another form,
        // so its source text would not match. That copy belongs to the version published last.
        for (const std::string& name : names) {
            const TBytes expected =
                name.ends_with(".xrs") ? ReadTestFile("dist/" + name) : BuildFileContent(name, version);
            EXPECT_EQ(ReadTestFile("client/" + name), expected) << name << " v" << version;
        }
    }
};

TEST_F(FVersionValidateTest, OfflinePassReportsTheGamesAndTheMissingCriticalFiles)
{
    PublishVersion(1);
    s_wantNew = 0;
    // A result of 1 says that the pass ran to its end, not that the files are there: this client
    // has none.
    EXPECT_EQ(Validate(0), 1) << CurrentError();
    // The questions come first for both games, then the reports module by module. The notice about
    // critical files follows the report on Client.
    EXPECT_EQ(s_events, (std::vector<std::string>{"ask qj", "ask vq", "available Client 0 Client",
                                                  "missing critical files", "available qj 0 Game",
                                                  "available vq 0 Game"}));
    // The must-download client is wanted without asking; the answers stay.
    EXPECT_EQ(ReadTestText("client/modstatus.lst"), "modstatus = Client, 1\nmodstatus = qj, 0\nmodstatus = vq, 0\n");
    EXPECT_EQ(s_downloads, 0);
}

TEST_F(FVersionValidateTest, OnlinePassFetchesUnpacksAndAsksForTheRestart)
{
    PublishVersion(1);
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // One call fetches the seven files together.
    EXPECT_EQ(s_downloads, 1);
    ExpectInstalled({"xrs/main.xrs", "readme.txt", "qj.so", "pics/qj.jpg", "vq.so", "shared/cards.bmp"}, 1);
    // The running program's file is unpacked beside it, under its unpack name.
    EXPECT_FALSE(std::filesystem::exists("client/casino.so"));
    // The restart file arrives under its unpack name with the final content, ready to be moved
    // into place.
    EXPECT_EQ(ReadTestFile("client/casino.so.new"), ReadTestFile("dist/casino.so"));
    // Packed and temporary files are gone.
    EXPECT_FALSE(std::filesystem::exists("client/qj.so.zpk"));
    EXPECT_FALSE(std::filesystem::exists("client/qj.so.xtmp"));
    const std::vector<std::string> expected = {
        "ask qj", "ask vq", "download 7 from ftp.example.org ", "download complete", "unpack start 7", "unpack end",
        "restart 1",
        // The pass without downloading that follows: the restart file is not
        // looked at again, so its module still lacks it.
        "available Client 0 Client", "missing critical files", "available qj 1 Game", "available vq 1 Game"};
    // The restart is asked for before the modules are reported, and the exact comparison fixes
    // that order.
    EXPECT_EQ(s_events, expected);

    // After the restart the updater put the new file in place: everything is current.
    std::filesystem::rename("client/casino.so.new", "client/casino.so");
    // Stands for the new start of the program after the file was moved.
    FVersion_ResetPassState();
    s_events.clear();
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // The counter was not set back, so 1 here means that the second pass downloaded nothing.
    EXPECT_EQ(s_downloads, 1);
    // No questions this time, since the answers were saved in modstatus.lst. The download and
    // unpack steps are still announced, with 0 files.
    EXPECT_EQ(s_events, (std::vector<std::string>{"download complete", "unpack start 0", "unpack end",
                                                  "available Client 1 Client", "available qj 1 Game",
                                                  "available vq 1 Game"}));
}

TEST_F(FVersionValidateTest, AnUpdateReplacesOnlyWhatChanged)
{
    PublishVersion(1);
    ASSERT_EQ(Validate(1), 1) << CurrentError();
    std::filesystem::rename("client/casino.so.new", "client/casino.so");
    // Taken before the update, because a picture fetched again would have the same bytes and only
    // its time would tell.
    const auto installedTime = std::filesystem::last_write_time("client/pics/qj.jpg");

    // Version 2 changes every file but the picture; the player wanted both games.
    PublishVersion(2, {"pics/qj.jpg"});
    FVersion_ResetPassState();
    s_events.clear();
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // Seven files less the unchanged picture. The download is the first event because the saved
    // answers make questions needless.
    EXPECT_EQ(s_events.at(0), "download 6 from ftp.example.org ");
    ExpectInstalled({"xrs/main.xrs", "readme.txt", "qj.so", "vq.so", "shared/cards.bmp"}, 2);
    EXPECT_EQ(ReadTestFile("client/casino.so.new"), BuildFileContent("casino.so", 2));
    EXPECT_EQ(std::filesystem::last_write_time("client/pics/qj.jpg"), installedTime);
}

TEST_F(FVersionValidateTest, AFileOnDiskWithTheServersCrcIsNotFetched)
{
    PublishVersion(1);
    // The files are there already, but no local list knows them.
    for (const char* name : kBuildFiles) {
        // Even for a name without a folder the parent is "client", so this path is never empty.
        std::filesystem::create_directories(std::filesystem::path(std::string("client/") + name).parent_path());
        std::filesystem::copy_file(std::string("dist/") + name, std::string("client/") + name);
    }
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // Each file's CRC already matches the server list, so there is nothing to fetch although the
    // client had no list of its own.
    EXPECT_EQ(s_downloads, 0);
    // The second pass finds everything: the local list learned the files.
    EXPECT_NE(std::find(s_events.begin(), s_events.end(), "available Client 1 Client"), s_events.end());
    CFVModuleHandler local;
    ASSERT_EQ(local.ReadModuleList("client/filemap.lst", 1), 1) << CurrentError();
    ASSERT_EQ(local.FindModule("qj"), 1);
    ASSERT_EQ(local.FindFile("qj.so"), 1);
    EXPECT_EQ(local.NormalFile_GetNormalCRC(), TestCrc32(ReadTestFile("dist/qj.so")));
    // The entry was made from the file on disk, so it has a name and a CRC but no packed name.
    EXPECT_EQ(local.NormalFile_HavePackedName(), 0);
    ASSERT_EQ(local.FindModule("vq"), 1);
    // The module vq uses the shared bitmap through an indirect entry, and that link has to reach
    // the local list as well.
    local.IndirectFile_First();
    ASSERT_EQ(local.IndirectFile_Fetch(), 1);
    EXPECT_STREQ(local.IndirectFile_GetName(), "shared/cards.bmp");
}

TEST_F(FVersionValidateTest, ChangedDataFilesAreTrustedAndProgramFilesChecked)
{
    PublishVersion(1);
    ASSERT_EQ(Validate(1), 1) << CurrentError();
    std::filesystem::rename("client/casino.so.new", "client/casino.so");
    // A picture changed on disk still counts as current; a program file that
    // changed is fetched again.
    WriteTestText("client/pics/qj.jpg", "edited by the player");
    // Both files now differ from their recorded CRC, and the single download below shows that the
    // difference matters for the program file alone.
    WriteTestText("client/qj.so", "damaged");
    s_events.clear();
    FVersion_ResetPassState();
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    EXPECT_EQ(ReadTestText("client/pics/qj.jpg"), "edited by the player");
    ExpectInstalled({"qj.so"}, 1);
    EXPECT_EQ(s_events.at(0), "download 1 from ftp.example.org ");
    // A deleted file is fetched again too.
    std::filesystem::remove("client/vq.so");
    // The pass state is not reset this time: a file that is gone is noticed without it.
    s_events.clear();
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    ExpectInstalled({"vq.so"}, 1);
    EXPECT_EQ(s_events.at(0), "download 1 from ftp.example.org ");
}

TEST_F(FVersionValidateTest, ACorruptDownloadIsTriedThreeTimesAndTheOldFileStays)
{
    PublishVersion(1);
    ASSERT_EQ(Validate(1), 1) << CurrentError();
    // Kept for the comparison at the end: after a failed update the local list must still describe
    // the first version.
    const std::string oldList = ReadTestText("client/filemap.lst");
    PublishVersion(2);
    s_download = EDownload::Corrupt;
    s_events.clear();
    s_downloads = 0;
    FVersion_ResetPassState();
    // The pass ends as done and the pass without downloading that follows
    // reports the modules whose files are not current unavailable.
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // Three attempts in all. The events below show a message box after the first and the second,
    // and none after the third.
    EXPECT_EQ(s_downloads, 3);
    // Protects the steps to begin() + 5 below, which would leave a shorter list.
    ASSERT_GE(s_events.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(s_events.begin(), s_events.begin() + 5),
        (std::vector<std::string>{"download 7 from ftp.example.org ", "box Error downloading the requested files",
            "download 7 from ftp.example.org ", "box Error downloading the requested files",
            "download 7 from ftp.example.org "}));
    const std::vector<std::string> offline(s_events.begin() + 5, s_events.end());
    // The games are reported as 0 although their old files are whole, because these files do not
    // match the second version in the server list.
    EXPECT_EQ(offline, (std::vector<std::string>{"available Client 0 Client", "missing critical files",
                           "available qj 0 Game", "available vq 0 Game"}));
    ExpectInstalled({"qj.so", "vq.so", "readme.txt"}, 1);
    // With an unchanged list a later pass still sees the first version as installed and can try
    // the update again.
    EXPECT_EQ(ReadTestText("client/filemap.lst"), oldList);
    EXPECT_FALSE(std::filesystem::exists("client/casino.so.new.xtmp"));
}

TEST_F(FVersionValidateTest, AnAbortedDownloadLeavesItsModulesUnavailable)
{
    PublishVersion(1);
    s_download = EDownload::Abort;
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // One call against three for a failed download: an abort is not repeated.
    EXPECT_EQ(s_downloads, 1);
    EXPECT_NE(std::find(s_events.begin(), s_events.end(), "available Client 0 Client"), s_events.end());
    EXPECT_NE(std::find(s_events.begin(), s_events.end(), "missing critical files"), s_events.end());
    EXPECT_NE(std::find(s_events.begin(), s_events.end(), "available qj 0 Game"), s_events.end());
    // The answers of the pass are kept.
    EXPECT_EQ(ReadTestText("client/modstatus.lst"), "modstatus = Client, 1\nmodstatus = qj, 1\nmodstatus = vq, 1\n");
}

TEST_F(FVersionValidateTest, ADownloadThatBringsNothingShowsTheNoticeOnce)
{
    PublishVersion(1);
    s_download = EDownload::Nothing;
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    // The download claimed success but brought no files, which leads to this notice. The second
    // pass below runs without a state reset and so stays silent.
    EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "box Info"), 1);
    EXPECT_NE(std::find(s_events.begin(), s_events.end(), "available qj 0 Game"), s_events.end());
    s_events.clear();
    EXPECT_EQ(Validate(1), 1) << CurrentError();
    EXPECT_EQ(std::count(s_events.begin(), s_events.end(), "box Info"), 0);
}

// The server list of the client, with one file's recorded CRC changed.
void SpoilServerCrc(const char* module, const char* file)
{
    CFVModuleHandler list;
    ASSERT_EQ(list.ReadModuleList("client/srvmap.lst", 1), 1);
    ASSERT_EQ(list.FindModule(module), 1);
    ASSERT_EQ(list.FindFile(file), 1);
    // Flipping one bit is sure to give another CRC. The packed CRC stays right, so the download
    // itself passes and the mismatch appears only after unpacking.
    list.NormalFile_SetNormalCRC(list.NormalFile_GetNormalCRC() ^ 1);
    ASSERT_EQ(list.WriteModuleList("client/srvmap.lst", 1), 1);
}

TEST_F(FVersionValidateTest, AWrongUnpackedCrcKeepsTheOldFile)
{
    // The "%s" is a plain place holder that the loop replaces with the file name before comparing.
    const std::string reasons =
        "Error!\n\nThe downloaded file (%s) will not function properly for one of the following reasons:\n1. Temporary "
        "problem, try again later.\n2. Your hard disc is full.\n3. Your download has been corrupted (i.e. your "
        "downloaded file does not match the original file).\n4. Your hard disc or file system is damaged.";
    const struct {
        const char* module;
        const char* file;
        // The two rows differ by the fifth reason, which names a virus and is given for the
        // program file but not for the picture.
        std::string error;
    } cases[] = {
        {"qj", "pics/qj.jpg", reasons},
        {"qj", "qj.so",
         reasons + "\n5. The downloaded file has been infected by a pre-existing virus on your computer."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case begins with an empty client that first installs version 1, so the old file and
        // list it checks are its own.
        std::filesystem::remove_all("client");
        PublishVersion(1);
        ASSERT_EQ(Validate(1), 1) << CurrentError();
        const std::string oldList = ReadTestText("client/filemap.lst");
        PublishVersion(2);
        SpoilServerCrc(c.module, c.file);
        FVersion_ResetPassState();
        // Unlike a failed download, which ends with 1, a wrong CRC after unpacking makes the pass
        // itself fail.
        EXPECT_EQ(Validate(1), 0);
        std::string expected = c.error;
        expected.replace(expected.find("%s"), 2, c.file);
        EXPECT_EQ(CurrentError(), expected);
        ExpectInstalled({c.file}, 1);
        // The new content was unpacked under a temporary name, which must be gone while the old
        // file stays.
        EXPECT_FALSE(std::filesystem::exists(std::string("client/") + c.file + ".xtmp"));
        EXPECT_EQ(ReadTestText("client/filemap.lst"), oldList);
    }
}

TEST_F(FVersionValidateTest, AVirusMarkerGivesTheVirusNotice)
{
    // The build's qj.so carries a marker (as an infected file would).
    MakeBuildFolder("build", 1);
    // An array and not a pointer to a literal, since the decoding rewrites the text in place.
    char marker[] = "DBTJOP.UFTU.WJSVT.BMQIB.UXP";
    IsSpecificVirus_DecodeString(marker);
    TBytes infected = BuildFileContent("qj.so", 1);
    // The marker goes in at byte 100, so the content must be at least that long. The size less one
    // leaves out the closing zero.
    infected.insert(infected.begin() + 100, marker, marker + sizeof(marker) - 1);
    PublishVersion(1);
    // Written after PublishVersion, which makes the build folder anew and would wipe it out. The
    // second build then carries the marker into the site.
    WriteTestFile("build/qj.so", infected);
    ASSERT_EQ(FVersion_BuildInstall("build", "site", "dist", "filemap.lst", "srvmap.lst", "modstatus.lst"), 1);
    CFVModuleHandler list;
    ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1);
    ASSERT_EQ(list.FindModule("qj"), 1);
    ASSERT_EQ(list.FindFile("qj.so"), 1);
    // The site's list matches the infected file, so without this change the unpacked file would
    // pass its CRC check.
    list.NormalFile_SetNormalCRC(list.NormalFile_GetNormalCRC() ^ 1);
    // Replaces the list from PublishVersion and has no FTP site in it, which does not matter here
    // because Download copies from the folder whatever sites it is given.
    ASSERT_EQ(list.WriteModuleList("client/srvmap.lst", 1), 1);
    EXPECT_EQ(Validate(1), 0);
    EXPECT_EQ(CurrentError(),
              "Warning!\n\nThe downloaded file (qj.so) will not function properly. It appears as though the downloaded "
              "file has been corrupted by the pre-existing Test.Alpha virus on your computer. This computer virus has "
              "not originated from, nor is it related to the Quorvel corporation or its casino software products. "
              "Your computer has previously contracted the virus elsewhere, and we recommend that you use anti-virus "
              "software to remove it.");
    EXPECT_FALSE(std::filesystem::exists("client/qj.so"));
}

TEST_F(FVersionValidateTest, VirusMarkers)
{
    char* name = nullptr;
    WriteTestText("clean.bin", "nothing to see");
    EXPECT_EQ(IsSpecificVirus("clean.bin", name), 0);
    // A file that cannot be found gives the same 0 as one without a marker.
    EXPECT_EQ(IsSpecificVirus("absent.bin", name), 0);
    const struct {
        const char* stored;
        // The encoded form of the marker. It is decoded for the test files and encoded again at
        // the end, which must give back the same text.
        const char* virus;
    } markers[] = {{"DBTJOP.UFTU.WJSVT.BMQIB.POF", "Test.Alpha"},
                   {"DBTJOP.UFTU.WJSVT.BMQIB.UISFF", "Test.Alpha"},
                   {"DBTJOP.UFTU.WJSVT.CSBWP", "Test.Bravo"}};
    for (const auto& m : markers) {
        std::string marker = m.stored;
        IsSpecificVirus_DecodeString(marker.data());
        // At the very end of a file, and in a file shorter than the marker.
        WriteTestText("infected.bin", "some bytes " + marker);
        // The marker ends with the last byte of the file, so a search that stops one step early
        // would miss it.
        ASSERT_EQ(IsSpecificVirus("infected.bin", name), 1) << marker;
        EXPECT_STREQ(name, m.virus);
        // The name belongs to the caller once the function has found a marker, so it is freed and
        // set to null before the next call.
        String_Free(name);
        name = nullptr;
        // One letter short of the marker, which checks that a partial match at the end of a file
        // does not count.
        WriteTestText("short.bin", marker.substr(0, marker.size() - 1));
        EXPECT_EQ(IsSpecificVirus("short.bin", name), 0);
        IsSpecificVirus_EncodeString(marker.data());
        EXPECT_EQ(marker, m.stored);
    }
}

TEST_F(FVersionValidateTest, TheInstallerExaminesOnlyWantedModules)
{
    PublishVersion(1);
    // The saved answers want qj, decline vq and say nothing about Client, so Client is the module
    // left to ask about.
    WriteTestText("client/modstatus.lst", "modstatus = qj, 1\nmodstatus = vq, 0\n");
    EXPECT_EQ(Validate(1, 1), 1) << CurrentError();
    // The must-download client is offered like any module in the installer.
    EXPECT_EQ(s_events.at(0), "ask Client");
    ExpectInstalled({"qj.so", "pics/qj.jpg"}, 1);
    EXPECT_FALSE(std::filesystem::exists("client/vq.so"));
    // Files of indirect modules are the installer's own business.
    EXPECT_FALSE(std::filesystem::exists("client/shared/cards.bmp"));
}

TEST_F(FVersionValidateTest, RefusesToStartWithoutEveryCallback)
{
    PublishVersion(1);
    // A single missing callback is enough to refuse the pass, and this happens before the host
    // sees an event or a list is written.
    FVersion_SetCallBack_CheckEnd(nullptr);
    EXPECT_EQ(Validate(1), 0);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::ReadModuleList: sysFunc_CheckEnd callback is not set");
    EXPECT_TRUE(s_events.empty());
    EXPECT_FALSE(std::filesystem::exists("client/filemap.lst"));
}

TEST_F(FVersionValidateTest, AFailedListWriteFailsThePass)
{
    PublishVersion(1);
    // Lists are saved through a temporary file with this ending. A folder of the same name cannot
    // be opened for writing, so the save fails.
    std::filesystem::create_directories("client/modstatus.lst.xtmp");
    EXPECT_EQ(Validate(0), 0);
    EXPECT_EQ(CurrentError(), "FVersion_ValidateFiles: Unable to save the module status file (modstatus.lst)");
}

TEST_F(FVersionValidateTest, CallbacksThatStopThePass)
{
    const struct {
        const char* what;
        // Replaces one recording callback with one that returns 0, which stops the pass with the
        // message in the same row.
        void (*set)();
        const char* error;
    } cases[] = {
        {"check start", [] { FVersion_SetCallBack_CheckStart([](long, long, long) -> long { return 0; }); },
         "sysFunc_CheckStart function failed"},
        {"check progress", [] { FVersion_SetCallBack_CheckProgress([]() -> long { return 0; }); },
         "sysFunc_CheckProgress function failed"},
        {"check download", [] { FVersion_SetCallBack_CheckDownload([](CKCBL*) -> long { return 0; }); },
         "sysFunc_CheckDownload function returned error"},
        {"ask new module",
         [] { FVersion_SetCallBack_AskNewModule([](const char*, const char*, long&) -> long { return 0; }); },
         "FVersion_Validate_SetWantedFlag function returned error"},
        {"unpack progress", [] { FVersion_SetCallBack_UnpackProgress([](const char*) -> long { return 0; }); },
         "sysFunc_UnpackProgress function failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the callback that the case before replaced; otherwise its failure would come
        // first again.
        RegisterHost();
        // Removes the saved answers as well, so that the question about new modules is asked in
        // the case that needs it.
        std::filesystem::remove_all("client");
        PublishVersion(1);
        // Set after publishing, so that it is met by the checker's pass and cannot disturb the
        // build.
        c.set();
        EXPECT_EQ(Validate(1), 0);
        EXPECT_EQ(CurrentError(), c.error);
    }
}

} // namespace
