/*
 * Runs the build step on a small sample build and checks what it writes: a distribution folder to
 * run from, and an install set of packed files, module archives and a list. Build() reads "build"
 * and fills "site" and "dist", all relative to the current folder. The tests then read the lists
 * back and compare their CRCs and sizes with the bytes on disk. Further tests validate the
 * distribution, scramble chosen files, narrow the distribution with an install list, and spoil the
 * build to see the exact refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionBuild.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/CArchive.h"
#include "corekit/xCrypt.h"

namespace {

class FVersionBuildTest : public CFVersionTest {
protected:
    // Gives 1 on success and 0 on a refusal, with the reason in CurrentError(). The names are
    // relative, so the current folder must be the one that holds "build".
    long Build()
    {
        return FVersion_BuildInstall("build", "site", "dist", "filemap.lst", "srvmap.lst", "modstatus.lst");
    }
};

uint32_t LittleEndian(const TBytes& bytes, size_t at)
{
    // The top byte is cast before its shift because a byte of 0x80 or more, promoted to int, would
    // run into the sign bit. The bytes 10 27 00 00 give 0x2710, or 10000. The caller makes sure
    // that four bytes exist at that place.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

TEST_F(FVersionBuildTest, MakesTheDistributionAndTheInstallSet)
{
    MakeBuildFolder("build", 1);
    ASSERT_EQ(Build(), 1) << CurrentError();

    // Plain copies, and the script as a packed "PRES" script.
    EXPECT_EQ(ReadTestFile("dist/casino.so"), BuildFileContent("casino.so", 1));
    const TBytes script = BuildFileContent("xrs/main.xrs", 1);
    const TBytes pres = ReadTestFile("dist/xrs/main.xrs");
    // Guards the reads below: the header takes 12 bytes, with the mark at 0, the packed length at
    // 4 and the unpacked length at 8.
    ASSERT_GT(pres.size(), 12u);
    EXPECT_EQ(std::string(pres.begin(), pres.begin() + 4), "PRES");
    EXPECT_EQ(LittleEndian(pres, 4), pres.size() - 12);
    EXPECT_EQ(LittleEndian(pres, 8), script.size());
    TBytes unpacked;
    // The LZSS stream starts right behind the header, at byte 12.
    ASSERT_TRUE(Unlzss(TBytes(pres.begin() + 12, pres.end()), unpacked));
    EXPECT_EQ(unpacked, script);

    // Every file packed on its own: LZSS for program files and bitmaps,
    // stored for everything else.
    TBytes expanded;
    ASSERT_TRUE(Unlzss(ReadTestFile("site/casino.so.zpk"), expanded));
    EXPECT_EQ(expanded, BuildFileContent("casino.so", 1));
    expanded.clear();
    ASSERT_TRUE(Unlzss(ReadTestFile("site/shared/cards.bmp.zpk"), expanded));
    EXPECT_EQ(expanded, BuildFileContent("shared/cards.bmp", 1));
    EXPECT_EQ(ReadTestFile("site/pics/qj.jpg.rpk"), BuildFileContent("pics/qj.jpg", 1));
    // The packed script equals the "PRES" form and not the source text, so the conversion comes
    // before the packing and a client receives the same bytes as the distribution.
    EXPECT_EQ(ReadTestFile("site/xrs/main.xrs.rpk"), pres);

    // The install list records the distribution copies and the packed files.
    CFVModuleHandler list;
    ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1) << CurrentError();
    for (const char* module : {"Client", "qj", "vq", "Shared"}) {
        // FindModule chooses the module whose files the loop below walks, so it has to succeed
        // first.
        ASSERT_EQ(list.FindModule(module), 1);
        for (list.NormalFile_First(); list.NormalFile_Exists(); list.NormalFile_Next()) {
            list.NormalFile_Fetch();
            const std::string name = list.NormalFile_GetNormalName();
            SCOPED_TRACE(name);
            const TBytes copy = ReadTestFile("dist/" + name);
            const TBytes packed = ReadTestFile(std::string("site/") + list.NormalFile_GetPackedName());
            // The expected values are worked out from the bytes on disk, so the list is held
            // against the real files and not against fixed numbers.
            EXPECT_EQ(list.NormalFile_GetNormalCRC(), TestCrc32(copy));
            EXPECT_EQ(list.NormalFile_GetNormalFileSize(), copy.size());
            EXPECT_EQ(list.NormalFile_GetPackedCRC(), TestCrc32(packed));
            EXPECT_EQ(list.NormalFile_GetPackedFileSize(), packed.size());
        }
    }
    list.FirstRestartFile();
    ASSERT_EQ(list.FetchRestartFile(), 1);
    // The program's own file carries another name for unpacking, so that an update can be laid
    // beside the copy in use.
    EXPECT_STREQ(list.RestartFile_GetUnpackName(), "casino.so.new");

    // One archive per normal module, with the shared files it names.
    ASSERT_EQ(list.FindModule("qj"), 1);
    const TBytes archive = ReadTestFile("site/modules/qj.zpk");
    EXPECT_EQ(list.CurrModule_GetPackedFileSize(), static_cast<long>(archive.size()));
    EXPECT_EQ(list.CurrModule_GetPackedFileCRC(), TestCrc32(archive));
    CArchive extractor;
    ASSERT_EQ(extractor.ExtractArchive("site/modules/qj.zpk", "extracted", 0), 1) << CurrentError();
    // The bitmap belongs to the module Shared, yet it travels in the archive of qj, which names
    // it. Shared itself gets no archive, as the last check shows.
    for (const char* name : {"qj.so", "pics/qj.jpg", "shared/cards.bmp"})
        EXPECT_EQ(ReadTestFile(std::string("extracted/") + name), ReadTestFile(std::string("dist/") + name)) << name;
    EXPECT_FALSE(std::filesystem::exists("site/modules/Shared.zpk"));

    // The distribution's two lists equal the install list; every normal
    // module is wanted.
    EXPECT_EQ(ReadTestText("dist/filemap.lst"), ReadTestText("site/filemap.lst"));
    EXPECT_EQ(ReadTestText("dist/srvmap.lst"), ReadTestText("site/filemap.lst"));
    EXPECT_EQ(ReadTestText("dist/modstatus.lst"),
              "modstatus = Client, 1\nmodstatus = qj, 1\nmodstatus = vq, 1\n");
}

// Kept at file level because the callbacks are lambdas without captures; the test has to clear it
// before use.
std::vector<std::string> s_available;

TEST_F(FVersionBuildTest, TheDistributionValidatesOffline)
{
    MakeBuildFolder("build", 1);
    ASSERT_EQ(Build(), 1) << CurrentError();
    s_available.clear();
    FVersion_SetCallBack_ModuleAvailable([](const char* name, long available, const char*, CKCBL*) -> long {
        s_available.push_back(std::string(name) + "=" + std::to_string(available));
        return 1;
    });
    FVersion_SetCallBack_MissingCriticalFiles([] { s_available.push_back("missing"); });
    // The checker gets bare file names, so it must run inside the distribution. The reads below
    // are relative to that folder too.
    std::filesystem::current_path("dist");
    const std::string before = ReadTestText("filemap.lst");
    // The two lists are equal after a build, so a pass without downloading has to find each file
    // current. The two zeros switch off the online and the installer mode.
    EXPECT_EQ(FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 0, 0), 1) << CurrentError();
    // An exact match also proves that "missing" was not reported and that Shared is not announced
    // as a module.
    EXPECT_EQ(s_available, (std::vector<std::string>{"Client=1", "qj=1", "vq=1"}));
    EXPECT_EQ(ReadTestText("filemap.lst"), before);
}

long EncryptText(const char* name)
{
    // A 1 asks for scrambling. The test checks both sides: readme.txt is changed, casino.so stays
    // a plain copy.
    return std::string(name).ends_with(".txt") ? 1 : 0;
}

TEST_F(FVersionBuildTest, ScramblesWhatTheHostAsksFor)
{
    MakeBuildFolder("build", 1);
    FVersion_SetCallBack_FileShouldBeEncrypted(EncryptText);
    ASSERT_EQ(Build(), 1) << CurrentError();
    const TBytes source = BuildFileContent("readme.txt", 1);
    TBytes copy = ReadTestFile("dist/readme.txt");
    // The scrambled copy is longer by the 13 letters of the closing mark "XICRYPTEDFILE".
    ASSERT_EQ(copy.size(), source.size() + 13);
    // XOR with the same key byte undoes itself. The loop covers the mark as well, since that is
    // scrambled together with the content.
    for (unsigned char& b : copy)
        b ^= kScrambleKey;
    EXPECT_EQ(TBytes(copy.begin(), copy.begin() + static_cast<long>(source.size())), source);
    EXPECT_EQ(std::string(copy.end() - 13, copy.end()), "XICRYPTEDFILE");
    // The list describes the scrambled copy.
    CFVModuleHandler list;
    ASSERT_EQ(list.ReadModuleList("site/filemap.lst", 1), 1);
    ASSERT_EQ(list.FindModule("Client"), 1);
    ASSERT_EQ(list.FindFile("readme.txt"), 1);
    EXPECT_EQ(list.NormalFile_GetNormalFileSize(), source.size() + 13);
    EXPECT_EQ(list.NormalFile_GetNormalCRC(), TestCrc32(ReadTestFile("dist/readme.txt")));
    EXPECT_EQ(ReadTestFile("dist/casino.so"), BuildFileContent("casino.so", 1));
}

TEST_F(FVersionBuildTest, TheInstallListChoosesTheDistribution)
{
    MakeBuildFolder("build", 1);
    // The build looks for this list in its source folder, and its entries decide what goes into
    // the distribution.
    std::filesystem::copy_file(ModuleListFixture("casino_install.lst"), "build/filemapinstall.lst");
    ASSERT_EQ(Build(), 1) << CurrentError();
    for (const char* gone : {"readme.txt", "pics/qj.jpg", "vq.so"})
        EXPECT_FALSE(std::filesystem::exists(std::string("dist/") + gone)) << gone;
    EXPECT_TRUE(std::filesystem::exists("dist/qj.so"));
    // The install set keeps everything.
    EXPECT_TRUE(std::filesystem::exists("site/vq.so.zpk"));
    // The list leaves out vq, so that module gets no status line at all, not a line with 0.
    EXPECT_EQ(ReadTestText("dist/modstatus.lst"), "modstatus = Client, 1\nmodstatus = qj, 1\n");

    CFVModuleHandler dist;
    ASSERT_EQ(dist.ReadModuleList("dist/srvmap.lst", 1), 1) << CurrentError();
    EXPECT_EQ(dist.GetNumModules(), 3);
    // The build has seven files, and the three checked as gone above leave four.
    EXPECT_EQ(dist.GetNumNormalFiles(), 4);
    ASSERT_EQ(dist.FindModule("qj"), 1);
    // The module's size is that of the full archive in the install set, although the distribution
    // drops the picture of qj.
    EXPECT_EQ(dist.CurrModule_GetPackedFileSize(), static_cast<long>(ReadTestFile("site/modules/qj.zpk").size()));
    ASSERT_EQ(dist.FindFile("qj.so"), 1);
    EXPECT_EQ(dist.NormalFile_GetNormalCRC(), TestCrc32(ReadTestFile("dist/qj.so")));
    // An indirect entry keeps its own spelling and takes the values.
    ASSERT_EQ(dist.FindModule("Shared"), 1);
    // The search uses small letters while the entry is spelled "SHARED", so file names are found
    // without regard to case.
    ASSERT_EQ(dist.FindFile("shared/cards.bmp"), 1);
    EXPECT_STREQ(dist.NormalFile_GetNormalName(), "SHARED/cards.bmp");
    EXPECT_EQ(dist.NormalFile_GetPackedFileSize(), ReadTestFile("site/shared/cards.bmp.zpk").size());
}

TEST_F(FVersionBuildTest, RefusesBadBuilds)
{
    const struct {
        const char* what;
        // Damages one thing in a fresh build folder; the message beside it must then match to the
        // letter.
        void (*spoil)();
        const char* error;
    } cases[] = {
        {"a file in two modules",
         [] {
             std::string list = ReadTestText("build/filemap.lst");
             // The 12 characters of "File = vq.so" are replaced by themselves plus a second line,
             // so module vq now lists QJ.so too. The message names qj.so for qj and vq, which
             // shows that letter case does not hide a duplicate.
             list.replace(list.find("File = vq.so"), 12, "File = vq.so\n    File = QJ.so");
             WriteTestText("build/filemap.lst", list);
         },
         "More than one instance of the following files was found:\nqj.so\t\t\t(num:2  qj vq)\n."},
        {"a missing source", [] { std::filesystem::remove("build/vq.so"); },
         "FVersion_BuildInstall: Cannot find normalFile build/vq.so in module vq on harddisk"},
        {"a script without its header", [] { WriteTestText("build/xrs/main.xrs", "Strings = 1\n"); },
         "FVersion_BuildInstall::LoadResFile: This file is not a valid resfile (not any valid ascii header)."},
        {"a tiny script", [] { WriteTestText("build/xrs/main.xrs", "; script"); },
         "FVersion_BuildInstall::LoadResFile: This file is to small to be a res file."},
        {"an install list with a file the build lacks",
         [] {
             // The list itself is well formed; it is refused because other.so has no entry in the
             // build's filemap.lst.
             WriteTestText("build/filemapinstall.lst",
                           "{ = module, vq\nDescription = d\nClassname = Game\nMode = Normal\nMustDownload = 0\n"
                           "File = other.so\n}\n");
         },
         "FVersion_BuildInstall: Normal file(other.so) in filemapinstall does not exist in filemap."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is made anew for each case, or the damage of the case before would be
        // reported instead.
        std::filesystem::remove_all("build");
        MakeBuildFolder("build", 1);
        c.spoil();
        EXPECT_EQ(Build(), 0);
        EXPECT_EQ(CurrentError(), c.error);
    }
}

} // namespace
