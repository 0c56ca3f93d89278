#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/testing/TestFiles.h"

namespace {

class CFVModuleHandlerTest : public CFVersionTest {};

// The model as text: every field the files carry, in list order.
std::string Describe(CFVModuleHandler& h)
{
    std::string out;
    auto module = [&]() {
        out += std::string("module ") + h.CurrModule_GetName() + "|" + h.CurrModule_GetDesc() + "|"
               + h.CurrModule_GetClassName() + "|"
               + (h.CurrModule_GetPackedFileName() ? h.CurrModule_GetPackedFileName() : "(none)") + "|"
               + std::to_string(h.CurrModule_GetPackedFileSize()) + "|" + std::to_string(h.CurrModule_GetPackedFileCRC())
               + "|" + std::to_string(h.CurrModule_GetMode()) + "|" + std::to_string(h.CurrModule_GetForceDownload())
               + "\n";
        for (h.NormalFile_First(); h.NormalFile_Exists(); h.NormalFile_Next()) {
            h.NormalFile_Fetch();
            out += "  file";
            out += h.NormalFile_HaveNormalName() ? std::string(" n=") + h.NormalFile_GetNormalName() : " -";
            out += h.NormalFile_HaveNormalCRC() ? " c=" + std::to_string(h.NormalFile_GetNormalCRC()) : " -";
            out += h.NormalFile_HaveNormalFileSize() ? " s=" + std::to_string(h.NormalFile_GetNormalFileSize()) : " -";
            out += h.NormalFile_HavePackedName() ? std::string(" pn=") + h.NormalFile_GetPackedName() : " -";
            out += h.NormalFile_HavePackedCRC() ? " pc=" + std::to_string(h.NormalFile_GetPackedCRC()) : " -";
            out += h.NormalFile_HavePackedFileSize() ? " ps=" + std::to_string(h.NormalFile_GetPackedFileSize()) : " -";
            out += "\n";
        }
        for (h.IndirectFile_First(); h.IndirectFile_Exists(); h.IndirectFile_Next()) {
            h.IndirectFile_Fetch();
            out += std::string("  ind ") + h.IndirectFile_GetName() + "\n";
        }
    };
    for (h.FirstNormalModule(); h.ExistsNormalModule(); h.NextNormalModule()) {
        h.FetchNormalModule();
        module();
    }
    for (h.FirstIndirectModule(); h.ExistsIndirectModule(); h.NextIndirectModule()) {
        h.FetchIndirectModule();
        module();
    }
    for (h.FirstRestartFile(); h.ExistsRestartFile(); h.NextRestartFile()) {
        h.FetchRestartFile();
        out += std::string("restart ") + h.RestartFile_GetFileName() + "|" + h.RestartFile_GetUnpackName() + "|"
               + std::to_string(h.RestartFile_GetFullRestartFlag()) + "\n";
    }
    for (h.FirstFtpSite(); h.ExistsFtpSite(); h.NextFtpSite()) {
        h.FetchFtpSite();
        out += std::string("ftp ") + h.FtpSite_GetSiteName() + "|" + h.FtpSite_GetLoginName() + "|"
               + h.FtpSite_GetPassword() + "|" + h.FtpSite_GetSubDir() + "\n";
    }
    return out;
}

bool IsEmpty(CFVModuleHandler& h)
{
    h.FirstRestartFile();
    h.FirstFtpSite();
    return h.GetNumModules() == 0 && !h.ExistsRestartFile() && !h.ExistsFtpSite();
}

TEST_F(CFVModuleHandlerTest, ReadsTheShortForm)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.ReadModuleList(ModuleListFixture("build.lst").c_str(), 0), 1) << CurrentError();
    // Without PackedFileName the archive is named after the module, its
    // blanks made underscores; short-form modules record no size or CRC.
    EXPECT_EQ(Describe(h),
              "module Video Poker|Video poker for one player|Game|modules/Video_Poker.zpk|-1|0|1|0\n"
              "  file n=qf.so - - - - -\n"
              "  file n=xrs/qf_main.xrs - - - - -\n"
              "module qj|Blackjack|Game|modules/blackjack.zpk|-1|0|1|1\n"
              "  file n=qj.so - - - - -\n"
              "  file n=pics/qj table.jpg - - - - -\n"
              "  ind shared/cards.bmp\n"
              "module Shared|Files of several games|Shared|modules/Shared.zpk|-1|0|2|0\n"
              "  file n=shared/cards.bmp - - - - -\n"
              "restart casino|casino.new|1\n");
    EXPECT_EQ(h.GetNumModules(), 3);
    EXPECT_EQ(h.GetNumNormalFiles(), 5);
    EXPECT_EQ(h.GetNumIndirectFiles(), 1);
}

// Each list read and written again in its own form gives the same bytes.
TEST_F(CFVModuleHandlerTest, RoundTripsByteForByte)
{
    struct TCase {
        const char* fixture;
        long fullForm;
    } cases[] = {{"full.lst", 1}, {"short.lst", 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        CFVModuleHandler h;
        ASSERT_EQ(h.ReadModuleList(ModuleListFixture(c.fixture).c_str(), c.fullForm), 1) << CurrentError();
        ASSERT_EQ(h.WriteModuleList("out.lst", c.fullForm), 1) << CurrentError();
        EXPECT_EQ(ReadTestText("out.lst"), ReadTestText(ModuleListFixture(c.fixture)));
    }
}

TEST_F(CFVModuleHandlerTest, FullFormKeepsEveryValue)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.ReadModuleList(ModuleListFixture("full.lst").c_str(), 1), 1) << CurrentError();
    const std::string model = Describe(h);
    EXPECT_EQ(model,
              "module qj|Blackjack|Game|modules/qj.zpk|52311|3735928559|1|1\n"
              "  file n=qj.so c=4294967295 s=120000 pn=qj.so.zpk pc=17 ps=50000\n"
              "  file n=pics/qj table.jpg c=0 s=0 pn=pics/qj table.jpg.rpk pc=1 ps=2\n"
              "  file - - - pn=extra.rpk pc=5 ps=6\n"
              "  ind shared/cards.bmp\n"
              "module Video Poker|Video poker|Game|(none)|-1|0|1|0\n"
              "  file n=qf.so - - - - -\n"
              "module Shared|Shared files|Shared|modules/Shared.zpk|10|99|2|0\n"
              "  file n=shared/cards.bmp c=7 s=8 pn=shared/cards.bmp.zpk pc=9 ps=10\n"
              "restart qj.so|qj.so.new|0\n"
              "restart casino|casino.new|1\n"
              "ftp ftp1.example.org|player|secret|casino/\n"
              "ftp ftp2.example.org|guest|\"quoted, value\"|\n");
    // Written and read again, the model is the same.
    ASSERT_EQ(h.WriteModuleList("again.lst", 1), 1) << CurrentError();
    CFVModuleHandler again;
    ASSERT_EQ(again.ReadModuleList("again.lst", 1), 1) << CurrentError();
    EXPECT_EQ(Describe(again), model);
}

TEST_F(CFVModuleHandlerTest, WritesAnEmptySiteChunkAndNoPackedFileWithoutSize)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.AddModule("m", "d", "Game", "modules/m.zpk", 0, 5, 1, 0), 1);
    ASSERT_EQ(h.AddNormalFile("m", 1, "a.so", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
    ASSERT_EQ(h.WriteModuleList("out.lst", 1), 1) << CurrentError();
    const std::string text = ReadTestText("out.lst");
    EXPECT_EQ(text.find("PackedFile"), std::string::npos) << text;
    EXPECT_NE(text.find("{ = FileFtps\n}\n"), std::string::npos) << text;
}

TEST_F(CFVModuleHandlerTest, ListsWithSitesAreReadableByTheirOwnerOnly)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.ReadModuleList(ModuleListFixture("full.lst").c_str(), 1), 1);
    ASSERT_EQ(h.WriteModuleList("sites.lst", 1), 1) << CurrentError();
    struct stat st {};
    ASSERT_EQ(::stat("sites.lst", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists("sites.lst.xtmp"));
}

TEST_F(CFVModuleHandlerTest, AFailedWriteKeepsTheOldFile)
{
    WriteTestText("out.lst", "old content\n");
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory("out.lst.xtmp");
    CFVModuleHandler h;
    ASSERT_EQ(h.ReadModuleList(ModuleListFixture("full.lst").c_str(), 1), 1);
    EXPECT_EQ(h.WriteModuleList("out.lst", 1), 0);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::WriteModuleList: Unable to save vivuPacket to file (filename: out.lst)");
    EXPECT_EQ(ReadTestText("out.lst"), "old content\n");
    EXPECT_TRUE(IsEmpty(h));
}

TEST_F(CFVModuleHandlerTest, RefusesToWriteAListThatDoesNotValidate)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.AddModule("m", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    ASSERT_EQ(h.AddIndirectFile("m", "nowhere.bmp"), 1);
    EXPECT_EQ(h.WriteModuleList("out.lst", 1), 0);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::ValidateNormalModule_CheckIndirectFilesExists: The indirect file "
                              "nowhere.bmp in module m do not exist in any indirect module");
    EXPECT_FALSE(std::filesystem::exists("out.lst"));
    EXPECT_TRUE(IsEmpty(h));
}

// A module chunk with the given body, for the tables below.
std::string Module(const std::string& name, const std::string& body)
{
    return "{ = module, " + name + "\n" + body + "}\n";
}

const std::string kHeader = "Description = d\nClassname = Game\nMode = Normal\nMustDownload = FALSE\n";
const std::string kIndirectHeader = "Description = d\nClassname = Shared\nMode = Indirect\nMustDownload = FALSE\n";

std::string FullFile(const std::string& values)
{
    return "File = " + values + "\n";
}

struct TBadList {
    const char* what;
    std::string text;
    long fullForm;
    std::string error;
};

TEST_F(CFVModuleHandlerTest, RefusesBadListsAndLeavesAnEmptyModel)
{
    const std::string goodFile = "TRUE, a.so, TRUE, 1, TRUE, 2, TRUE, a.so.zpk, TRUE, 3, TRUE, 4";
    const std::string rf = "CFVModuleHandler::ReadModuleList [restartfile]: ";
    const std::string ftp = "CFVModuleHandler::ReadModuleList [FileFtps]: ";
    const std::string mod = "CFVModuleHandler::ReadModuleList [module]: ";
    const std::string file = "CFVModuleHandler::ReadModuleList [adding files:File]: ";
    const TBadList cases[] = {
        {"classname before description",
         Module("m", "Classname = Game\nDescription = d\nMode = Normal\nMustDownload = 0\n"), 0,
         mod + "Unable to find classname (module: m)"},
        {"no description", Module("m", "Classname = Game\nMode = Normal\nMustDownload = 0\n"), 0,
         mod + "Unable to find Description (module: m)"},
        {"description without value", Module("m", "Description\nClassname = Game\nMode = Normal\nMustDownload = 0\n"),
         0, mod + "Unable to read moduledescription"},
        {"mode unknown", Module("m", "Description = d\nClassname = Game\nMode = Both\nMustDownload = 0\n"), 0,
         mod + "Mode for this module is invalid (module: m)"},
        {"mustdownload yes", Module("m", "Description = d\nClassname = Game\nMode = Normal\nMustDownload = yes\n"), 0,
         mod + "MustDownload for this module is invalid (module: m)"},
        {"mustdownload before mode", Module("m", "Description = d\nClassname = Game\nMustDownload = 0\nMode = Normal\n"),
         0, mod + "Unable to find MustDownload (module: m)"},
        {"module without name", "{ = module\n" + kHeader + "}\n", 0, mod + "Unable to read modulename"},
        {"names differ only in case", Module("Keno", kHeader) + Module("KENO", kHeader), 0,
         "CFVModuleHandler::AddModule:Unable to add module, modulename already exists (moduleName:KENO moduleMode:1 "
         "forcedFlag:0)"},
        {"indfile of no indirect module", Module("m", kHeader + "IndFile = x.bmp\n"), 0,
         "CFVModuleHandler::ValidateNormalModule_CheckIndirectFilesExists: The indirect file x.bmp in module m do not "
         "exist in any indirect module"},
        {"indirect file used by no one", Module("m", kHeader) + Module("S", kIndirectHeader + "File = y.bmp\n"), 0,
         "CFVModuleHandler::ValidateIndirectModule_CheckFilesUsed: In indirect module S file y.bmp is not used "
         "indirectly anywhere"},
        {"indfile in an indirect module", Module("S", kIndirectHeader + "IndFile = y.bmp\n"), 0,
         "CFVModuleHandler::ReadModuleList [adding files:IndFile]: A module marked as a indirect module contains "
         "indirect files, and this is not permitted (module: S)"},
        {"full list read in the short form", Module("m", kHeader + FullFile(goodFile) + FullFile(
                                                             "TRUE, b.so, TRUE, 1, TRUE, 2, TRUE, b.so.zpk, TRUE, 3, TRUE, 4")),
         0, "CFVModuleHandler::AddNormalFile:File already exists (>normalname< filename: TRUE modulename: m)"},
        {"short list read in the full form", Module("m", kHeader + "File = a.so\n"), 1,
         file + "NormCRC string is invalid (module: m)"},
        {"negative crc", Module("m", kHeader + FullFile("TRUE, a.so, TRUE, -1, TRUE, 2, TRUE, p, TRUE, 3, TRUE, 4")), 1,
         file + "NormCRC string is invalid (module: m)"},
        {"crc beyond 32 bits",
         Module("m", kHeader + FullFile("TRUE, a.so, TRUE, 1, TRUE, 4294967296, TRUE, p, TRUE, 3, TRUE, 4")), 1,
         file + "NormFileSize string is invalid (module: m)"},
        {"packed crc", Module("m", kHeader + FullFile("TRUE, a.so, TRUE, 1, TRUE, 2, TRUE, p, TRUE, x, TRUE, 4")), 1,
         file + "PackedCRC string is invalid (module: m)"},
        {"packed size", Module("m", kHeader + FullFile("TRUE, a.so, TRUE, 1, TRUE, 2, TRUE, p, TRUE, 3, TRUE, 4x")), 1,
         file + "PackedFileSize string is invalid (module: m)"},
        {"flag not true or false",
         Module("m", kHeader + FullFile("TRUE, a.so, yes, 1, TRUE, 2, TRUE, p, TRUE, 3, TRUE, 4")), 1,
         file + "HaveNormCRC string is invalid (module: m)"},
        {"no name and no packed name",
         Module("m", kHeader + FullFile("FALSE, a.so, TRUE, 1, TRUE, 2, FALSE, p, TRUE, 3, TRUE, 4")), 1,
         "CFVModuleHandler::AddNormalFile:Must specify normalname or packedname (moduleName: m)"},
        {"same packed name twice",
         Module("m", kHeader + FullFile("TRUE, a.so, TRUE, 1, TRUE, 2, TRUE, P.zpk, TRUE, 3, TRUE, 4")
                         + FullFile("TRUE, b.so, TRUE, 1, TRUE, 2, TRUE, p.ZPK, TRUE, 3, TRUE, 4")),
         1, "CFVModuleHandler::AddNormalFile:File already exists (>packedname< filename: p.ZPK modulename: m)"},
        {"packed file crc",
         Module("m", "Description = d\nClassname = Game\nPackedFile = TRUE, m.zpk, TRUE, abc, TRUE, 5\nMode = "
                     "Normal\nMustDownload = 0\n"),
         1, "CFVModuleHandler::ReadModuleList [reading PackedFile]: NormCRC string is invalid (module: m)"},
        {"packed file without name",
         Module("m", "Description = d\nClassname = Game\nPackedFile = TRUE\nMode = Normal\nMustDownload = 0\n"), 1,
         "CFVModuleHandler::ReadModuleList [reading PackedFile]: PackedFileName string is invalid (module: m)"},
        {"restart flag", "restartfile = a, b, maybe\n", 1, rf + "fullrestartflag is invalid (not TRUE or FALSE)"},
        {"restart without unpack name", "restartfile = a\n", 1, rf + "Unable to read unpackfilename"},
        {"ftp without sub folder", "{ = FileFtps\nftp = host, login, password\n}\n", 1,
         ftp + "Unable to read ftp subdir"},
    };
    for (const TBadList& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTestText("bad.lst", c.text);
        CFVModuleHandler h;
        EXPECT_EQ(h.ReadModuleList("bad.lst", c.fullForm), 0);
        EXPECT_EQ(CurrentError(), c.error);
        EXPECT_TRUE(IsEmpty(h));
    }
}

TEST_F(CFVModuleHandlerTest, AcceptsTheLooseSpellingsOfFlags)
{
    WriteTestText("ok.lst", Module("a", "description = d\nCLASSNAME = Game\nmode = normal\nmustdownload = True\n")
                                + Module("b", "Description = d\nClassname = Game\nMode = NORMAL\nMustDownload = 1\n")
                                + "RESTARTFILE = x, y, false\n");
    CFVModuleHandler h;
    ASSERT_EQ(h.ReadModuleList("ok.lst", 0), 1) << CurrentError();
    ASSERT_EQ(h.FindModule("A"), 1);
    EXPECT_EQ(h.CurrModule_GetForceDownload(), 1);
    ASSERT_EQ(h.FindModule("b"), 1);
    EXPECT_EQ(h.CurrModule_GetForceDownload(), 1);
}

TEST_F(CFVModuleHandlerTest, RefusesNamesThatLeaveTheWorkingFolder)
{
    const char* hostile[] = {"../evil.so", "/etc/passwd", "c:\\windows\\x.dll", "a/../../b",
                             "sub\\..\\x",  "\\\\server\\share", "tab\there",       ""};
    // Where a name is read, as a list text with the name in place of NAME.
    const struct {
        const char* where;
        std::string text;
        long fullForm;
    } places[] = {
        {"short file", Module("m", kHeader + "File = \"NAME\"\n"), 0},
        {"normal name",
         Module("m", kHeader + "File = TRUE, \"NAME\", TRUE, 1, TRUE, 2, TRUE, a.zpk, TRUE, 3, TRUE, 4\n"), 1},
        {"packed name",
         Module("m", kHeader + "File = TRUE, a.so, TRUE, 1, TRUE, 2, TRUE, \"NAME\", TRUE, 3, TRUE, 4\n"), 1},
        {"packed file name", Module("m", "Description = d\nClassname = Game\nPackedFileName = \"NAME\"\nMode = "
                                         "Normal\nMustDownload = 0\n"),
         0},
        {"module archive", Module("m", "Description = d\nClassname = Game\nPackedFile = TRUE, \"NAME\", TRUE, 1, TRUE, "
                                       "2\nMode = Normal\nMustDownload = 0\n"),
         1},
        {"indfile", Module("m", kHeader + "IndFile = \"NAME\"\n") + Module("S", kIndirectHeader + "File = \"NAME\"\n"),
         0},
        {"restart file", "restartfile = \"NAME\", b, TRUE\n", 1},
        {"unpack name", "restartfile = a, \"NAME\", TRUE\n", 1},
        {"ftp sub folder", "{ = FileFtps\nftp = host, login, password, \"NAME\"\n}\n", 1},
    };
    for (const auto& place : places) {
        for (const char* name : hostile) {
            // The empty sub folder is the one empty name a list may hold.
            if (std::string(place.where) == "ftp sub folder" && !*name)
                continue;
            SCOPED_TRACE(std::string(place.where) + ": " + name);
            // The name as a quoted VIVU text.
            std::string quoted;
            for (const char* p = name; *p; ++p)
                quoted += *p == '\\' ? std::string("\\\\") : *p == '\t' ? std::string("\\t") : std::string(1, *p);
            std::string text = place.text;
            for (size_t at; (at = text.find("NAME")) != std::string::npos;)
                text.replace(at, 4, quoted);
            WriteTestText("hostile.lst", text);
            CFVModuleHandler h;
            EXPECT_EQ(h.ReadModuleList("hostile.lst", place.fullForm), 0);
            EXPECT_NE(CurrentError().find("is not a safe relative name"), std::string::npos) << CurrentError();
            EXPECT_TRUE(IsEmpty(h));
        }
    }
    // Dots inside a name and "." parts are harmless.
    WriteTestText("fine.lst", Module("m", kHeader + "File = a..b.txt\nFile = ./sub/./c.txt\n"));
    CFVModuleHandler h;
    EXPECT_EQ(h.ReadModuleList("fine.lst", 0), 1) << CurrentError();
}

TEST_F(CFVModuleHandlerTest, MissingFileIsReported)
{
    CFVModuleHandler h;
    EXPECT_EQ(h.ReadModuleList("absent.lst", 1), 0);
    EXPECT_EQ(CurrentError(),
              "CFVModuleHandler::ReadModuleList: Unable to load from file to vivuPacket (filename: absent.lst)");
}

// --- consistency -------------------------------------------------------------------

TEST_F(CFVModuleHandlerTest, ConsistencyReportsDuplicateNames)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.AddModule("a", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    ASSERT_EQ(h.AddModule("b", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    ASSERT_EQ(h.AddModule("S", "d", "Shared", nullptr, -1, 0, 2, 0), 1);
    for (const char* m : {"a", "b", "S"})
        ASSERT_EQ(h.AddNormalFile(m, 1, "Same.so", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
    ASSERT_EQ(h.AddNormalFile("b", 1, "own.so", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
    ASSERT_EQ(h.AddNormalFile("S", 1, "OWN.SO", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
    EXPECT_EQ(h.CheckConsistency(), 0);
    EXPECT_EQ(CurrentError(), "More than one instance of the following files was found:\n"
                              "Same.so\t\t\t(num:3  a b S)\n"
                              "own.so\t\t\t(num:2  b S)\n.");
}

TEST_F(CFVModuleHandlerTest, ConsistencyReportShowsElevenNamesAtMost)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.AddModule("a", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    ASSERT_EQ(h.AddModule("b", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    for (int i = 0; i < 13; ++i) {
        const std::string name = "f" + std::to_string(i);
        ASSERT_EQ(h.AddNormalFile("a", 1, name.c_str(), 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
        ASSERT_EQ(h.AddNormalFile("b", 1, name.c_str(), 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
    }
    EXPECT_EQ(h.CheckConsistency(), 0);
    std::string expected = "More than one instance of the following files was found:\n";
    for (int i = 0; i < 11; ++i)
        expected += "f" + std::to_string(i) + "\t\t\t(num:2  a b)\n";
    EXPECT_EQ(CurrentError(), expected + "More....");
}

TEST_F(CFVModuleHandlerTest, ConsistencyRefusesModuleNamesThatDifferInCaseOnly)
{
    CFVModuleHandler h;
    ASSERT_EQ(h.AddModule("keno", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    ASSERT_EQ(h.AddModule("other", "d", "Game", nullptr, -1, 0, 1, 0), 1);
    EXPECT_EQ(h.CheckConsistency(), 1);
    // A rename can do what AddModule refuses.
    ASSERT_EQ(h.FindModule("other"), 1);
    ASSERT_EQ(h.CurrModule_SetName("KENO"), 1);
    EXPECT_EQ(h.CheckConsistency(), 0);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::CheckConsistency: The module names keno and KENO differ only in "
                              "letter case.");
}

// --- the callback registry -------------------------------------------------------------

TEST_F(CFVModuleHandlerTest, NamesTheFirstMissingCallback)
{
    struct TSlot {
        void (*clear)();
        const char* name;
    } slots[] = {
        {[] { FVersion_SetCallBack_FileExists(nullptr); }, "FileExists"},
        {[] { FVersion_SetCallBack_FileCalcCRC(nullptr); }, "FileCalcCRC"},
        {[] { FVersion_SetCallBack_FileFileSize(nullptr); }, "FileFileSize"},
        {[] { FVersion_SetCallBack_PackFile(nullptr); }, "UnpackFile"},
        {[] { FVersion_SetCallBack_UnpackFile(nullptr); }, "UnpackFile"},
        {[] { FVersion_SetCallBack_EraseFile(nullptr); }, "EraseFile"},
        {[] { FVersion_SetCallBack_Download(nullptr); }, "DownloadFile"},
        {[] { FVersion_SetCallBack_CopyFile(nullptr); }, "CopyFile"},
        {[] { FVersion_SetCallBack_FileShouldBeEncrypted(nullptr); }, "FileShouldBeEncrypted"},
        {[] { FVersion_SetCallBack_CheckStart(nullptr); }, "CheckStart"},
        {[] { FVersion_SetCallBack_CheckProgress(nullptr); }, "CheckProgress"},
        {[] { FVersion_SetCallBack_CheckEnd(nullptr); }, "CheckEnd"},
        {[] { FVersion_SetCallBack_LoadStart(nullptr); }, "LoadStart"},
        {[] { FVersion_SetCallBack_LoadEnd(nullptr); }, "LoadEnd"},
        {[] { FVersion_SetCallBack_SaveStart(nullptr); }, "SaveStart"},
        {[] { FVersion_SetCallBack_SaveEnd(nullptr); }, "SaveEnd"},
        {[] { FVersion_SetCallBack_UnpackStart(nullptr); }, "UnpackStart"},
        {[] { FVersion_SetCallBack_UnpackProgress(nullptr); }, "UnpackProgress"},
        {[] { FVersion_SetCallBack_UnpackEnd(nullptr); }, "UnpackEnd"},
        {[] { FVersion_SetCallBack_AskNewModule(nullptr); }, "AskNewModule"},
        {[] { FVersion_SetCallBack_CheckDownload(nullptr); }, "CheckDownload"},
        {[] { FVersion_SetCallBack_Restart(nullptr); }, "Restart"},
        {[] { FVersion_SetCallBack_DownloadComplete(nullptr); }, "DownloadComplete"},
        {[] { FVersion_SetCallBack_MissingCriticalFiles(nullptr); }, "MissingCriticalFiles"},
        {[] { FVersion_SetCallBack_ModuleAvailable(nullptr); }, "ModuleAvailable"},
    };
    for (const TSlot& slot : slots) {
        SCOPED_TRACE(slot.name);
        FVersion_SetDefaultCallbacks();
        slot.clear();
        const std::string expected =
            std::string("CFVModuleHandler::ReadModuleList: sysFunc_") + slot.name + " callback is not set";
        EXPECT_EQ(CFVModuleHandler::ValidateCallbacks(), 0);
        EXPECT_EQ(CurrentError(), expected);
        // Reading and writing refuse to start; the read leaves the model alone.
        CFVModuleHandler h;
        ASSERT_EQ(h.AddModule("m", "d", "Game", nullptr, -1, 0, 1, 0), 1);
        EXPECT_EQ(h.ReadModuleList(ModuleListFixture("full.lst").c_str(), 1), 0);
        EXPECT_EQ(CurrentError(), expected);
        EXPECT_EQ(h.GetNumModules(), 1);
        EXPECT_EQ(h.WriteModuleList("out.lst", 1), 0);
        EXPECT_FALSE(std::filesystem::exists("out.lst"));
    }
    // The message box is optional.
    FVersion_SetDefaultCallbacks();
    FVersion_SetCallback_MessageBox(nullptr);
    EXPECT_EQ(CFVModuleHandler::ValidateCallbacks(), 1);
}

} // namespace
