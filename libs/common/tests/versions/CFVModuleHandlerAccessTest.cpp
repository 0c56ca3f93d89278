/*
 * Checks the handler that keeps a list of modules and their files and gives access to them through
 * iterators. Modules live in two lists, normal (mode 1) and indirect (mode 2), and each module has
 * its own files. First and Next only move an iterator; Fetch makes the entry under it current, and
 * the getters and setters work on the current entry. The Find calls do both at once. A refused
 * call answers 0 or null and leaves its reason in the global error text, which the tests compare
 * in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/CFVNormFile.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/testing/TestFiles.h"

namespace {

// The handler is a member, and gtest makes a new fixture object for each test, so no test sees the
// changes of another. Build is called by the tests themselves because one of them needs an empty
// handler.
class CFVModuleHandlerAccessTest : public CFVersionTest {
protected:
    // Normal modules a and b, indirect module S with one shared file.
    void Build()
    {
        // The last two arguments are the mode and the forced flag. Only a has the flag set, which
        // RemoveModule later checks. Modules without an archive pass a null name and size -1.
        ASSERT_EQ(m_h.AddModule("a", "first", "Game", "modules/a.zpk", 100, 7, 1, 1), 1);
        ASSERT_EQ(m_h.AddModule("b", "second", "Game", nullptr, -1, 0, 1, 0), 1);
        ASSERT_EQ(m_h.AddModule("S", "shared", "Shared", nullptr, -1, 0, 2, 0), 1);
        // The flags before the two names say whether that name is given. The final 14 is the
        // packed size that NormalFile_GetPackedFileSize returns in a later test.
        ASSERT_EQ(m_h.AddNormalFile("a", 1, "a1.so", 1, 11, 1, 12, 1, "a1.so.zpk", 1, 13, 1, 14), 1);
        ASSERT_EQ(m_h.AddNormalFile("a", 1, "a2.xrs", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
        // An entry with only a packed name. FindFile cannot find it, but RemoveNormalFile can.
        ASSERT_EQ(m_h.AddNormalFile("a", 0, nullptr, 0, 0, 0, 0, 1, "only.rpk", 0, 0, 0, 0), 1);
        ASSERT_EQ(m_h.AddNormalFile("S", 1, "cards.bmp", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0), 1);
        ASSERT_EQ(m_h.AddIndirectFile("a", "cards.bmp"), 1);
        // Written in another case than the file in S; the list still passes ValidateModuleList.
        ASSERT_EQ(m_h.AddIndirectFile("b", "Cards.BMP"), 1);
    }

    CFVModuleHandler m_h;
};

TEST_F(CFVModuleHandlerAccessTest, BuildsAndCounts)
{
    Build();
    EXPECT_EQ(m_h.GetNumModules(), 3);
    // Three entries of a and one of S; the two indirect entries of a and b are counted apart.
    EXPECT_EQ(m_h.GetNumNormalFiles(), 4);
    EXPECT_EQ(m_h.GetNumIndirectFiles(), 2);
    EXPECT_EQ(m_h.ValidateModuleList(), 1) << CurrentError();
}

struct TRefusal {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture and get the handler as an
    // argument.
    long (*call)(CFVModuleHandler&);
    const char* error;
};

TEST_F(CFVModuleHandlerAccessTest, RefusesBadBuildingAndLeavesTheModel)
{
    Build();
    // Names are compared without regard to case, so "A" collides with a and "A1.SO" with a1.so.
    // RemoveModule wants name, mode and forced flag to fit together. Indirect files belong to
    // normal modules only, so S is reported as not found although it exists.
    const TRefusal cases[] = {
        {"module exists in another case",
         [](CFVModuleHandler& h) { return h.AddModule("A", "d", "c", nullptr, -1, 0, 2, 1); },
         "CFVModuleHandler::AddModule:Unable to add module, modulename already exists (moduleName:A moduleMode:2 "
         "forcedFlag:1)"},
        {"unknown mode", [](CFVModuleHandler& h) { return h.AddModule("n", "d", "c", nullptr, -1, 0, 3, 0); },
         "CFVModuleHandler::AddModule:Unable to add module, unknown module type (moduleName:n moduleMode:3 "
         "forcedFlag:0)"},
        {"no description", [](CFVModuleHandler& h) { return h.AddModule("n", nullptr, "c", nullptr, -1, 0, 1, 0); },
         "CFVModule::SetModDesc: descIn is NULL"},
        {"remove unknown", [](CFVModuleHandler& h) { return h.RemoveModule("zz", 1, 0); },
         "CFVModuleHandler::RemoveModule:Module not found (moduleName: zz)"},
        {"remove in the other list", [](CFVModuleHandler& h) { return h.RemoveModule("S", 1, 0); },
         "CFVModuleHandler::RemoveModule:Module found is other moduleMode than module wanted (moduleName: S)"},
        {"remove with another flag", [](CFVModuleHandler& h) { return h.RemoveModule("a", 1, 0); },
         "CFVModuleHandler::RemoveModule:ForcedDownload is not correct (moduleName: a)"},
        {"file without names",
         [](CFVModuleHandler& h) { return h.AddNormalFile("a", 0, "x", 0, 0, 0, 0, 0, "y", 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:Must specify normalname or packedname (moduleName: a)"},
        {"file of no module",
         [](CFVModuleHandler& h) { return h.AddNormalFile(nullptr, 1, "x", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:Modulename cannot be NULL"},
        {"name flag without name",
         [](CFVModuleHandler& h) { return h.AddNormalFile("a", 1, nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:haveNormName is specified by normName is invalid"},
        {"packed flag without name",
         [](CFVModuleHandler& h) { return h.AddNormalFile("a", 0, nullptr, 0, 0, 0, 0, 1, nullptr, 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:havePackedName is specified by packedName is invalid"},
        {"file of unknown module",
         [](CFVModuleHandler& h) { return h.AddNormalFile("zz", 0, nullptr, 0, 0, 0, 0, 1, "p.rpk", 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:No module with the name zz was found (filename: p.rpk)"},
        {"same normal name",
         [](CFVModuleHandler& h) { return h.AddNormalFile("a", 1, "A1.SO", 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:File already exists (>normalname< filename: A1.SO modulename: a)"},
        {"same packed name",
         [](CFVModuleHandler& h) { return h.AddNormalFile("a", 1, "new.so", 0, 0, 0, 0, 1, "ONLY.rpk", 0, 0, 0, 0); },
         "CFVModuleHandler::AddNormalFile:File already exists (>packedname< filename: ONLY.rpk modulename: a)"},
        {"remove absent file", [](CFVModuleHandler& h) { return h.RemoveNormalFile("a", 1, "zz.so", 0, nullptr); },
         "CFVModuleHandler::RemoveNormalFile: Unable to find file to remove (module: a, filename:zz.so)"},
        {"remove absent packed file", [](CFVModuleHandler& h) { return h.RemoveNormalFile("a", 0, nullptr, 1, "zz"); },
         "CFVModuleHandler::RemoveNormalFile: Unable to find file to remove (module: a, packed filename:zz)"},
        {"indfile twice", [](CFVModuleHandler& h) { return h.AddIndirectFile("a", "CARDS.bmp"); },
         "CFVModuleHandler::AddIndirectFile:File already exists (modulename: a filename: CARDS.bmp)"},
        {"indfile of an indirect module", [](CFVModuleHandler& h) { return h.AddIndirectFile("S", "x"); },
         "CFVModuleHandler::AddIndirectFile:No module with the name S was found (filename:x)"},
        {"remove absent indfile", [](CFVModuleHandler& h) { return h.RemoveIndirectFile("b", "x"); },
         "CFVModuleHandler::RemoveIndirectFile: Unable to find file to remove (module: b, filename:x)"},
    };
    // The cases share one handler, so a refusal that left something behind would also disturb the
    // cases after it. The counts must stay at 3, 4 and 2 each time.
    for (const TRefusal& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(m_h), 0);
        EXPECT_EQ(CurrentError(), c.error);
        EXPECT_EQ(m_h.GetNumModules(), 3);
        EXPECT_EQ(m_h.GetNumNormalFiles(), 4);
        EXPECT_EQ(m_h.GetNumIndirectFiles(), 2);
    }
}

TEST_F(CFVModuleHandlerAccessTest, RemovesByPackedOrNormalName)
{
    Build();
    // By packed name first when both are given and the entry has one.
    ASSERT_EQ(m_h.RemoveNormalFile("a", 1, "zz", 1, "ONLY.RPK"), 1) << CurrentError();
    // With the packed flag at 0 the normal name decides, here in another case. Together with the
    // removal above, only a1.so is left in a.
    ASSERT_EQ(m_h.RemoveNormalFile("A", 1, "A2.xrs", 0, nullptr), 1) << CurrentError();
    ASSERT_EQ(m_h.FindModule("a"), 1);
    // Only places the iterator; NormalFile_GetNormalName needs the Fetch that follows.
    m_h.NormalFile_First();
    ASSERT_EQ(m_h.NormalFile_Fetch(), 1);
    EXPECT_STREQ(m_h.NormalFile_GetNormalName(), "a1.so");
    m_h.NormalFile_Next();
    EXPECT_EQ(m_h.NormalFile_Exists(), 0);
}

TEST_F(CFVModuleHandlerAccessTest, RemovedModuleIsNeverCurrent)
{
    Build();
    ASSERT_EQ(m_h.FindModule("b"), 1);
    // b is the current module at this moment, so the handler has to let go of it as well as take
    // it out of the list.
    ASSERT_EQ(m_h.RemoveModule("B", 1, 0), 1);
    // With no current module left, the first normal module becomes current.
    EXPECT_STREQ(m_h.CurrModule_GetName(), "a");
    EXPECT_EQ(m_h.GetNumModules(), 2);
}

TEST_F(CFVModuleHandlerAccessTest, FindModuleMovesTheIteratorOfItsList)
{
    Build();
    m_h.FirstNormalModule();
    m_h.NextNormalModule(); // on b
    m_h.FirstIndirectModule();
    // The normal iterator stood on b. The search puts it on a, and the Fetch below proves that by
    // giving a.
    ASSERT_EQ(m_h.FindModule("A"), 1);
    ASSERT_EQ(m_h.FetchNormalModule(), 1);
    EXPECT_STREQ(m_h.CurrModule_GetName(), "a");
    ASSERT_EQ(m_h.FindModule("s"), 1);
    // No Fetch is needed here: FindModule has already made S current.
    EXPECT_STREQ(m_h.CurrModule_GetName(), "S");
    m_h.NextNormalModule(); // the normal iterator stayed on a
    ASSERT_EQ(m_h.FetchNormalModule(), 1);
    EXPECT_STREQ(m_h.CurrModule_GetName(), "b");
    // Not found: the indirect iterator ends past the end, the current module stays.
    EXPECT_EQ(m_h.FindModule("nothing"), 0);
    EXPECT_EQ(m_h.ExistsIndirectModule(), 0);
    // A failed search does not disturb the normal iterator in the same way: it still stands on a
    // module.
    EXPECT_EQ(m_h.ExistsNormalModule(), 1);
    EXPECT_STREQ(m_h.CurrModule_GetName(), "b");
}

TEST_F(CFVModuleHandlerAccessTest, EachModuleKeepsItsFilePosition)
{
    Build();
    ASSERT_EQ(m_h.FindModule("a"), 1);
    m_h.NormalFile_First();
    // The file iterator of a now stands on its second entry, a2.xrs.
    m_h.NormalFile_Next();
    ASSERT_EQ(m_h.FindModule("S"), 1);
    // Moves the iterator of S only. If the modules shared one position, the Fetch after the return
    // to a would give a1.so.
    m_h.NormalFile_First();
    ASSERT_EQ(m_h.FindModule("a"), 1);
    ASSERT_EQ(m_h.NormalFile_Fetch(), 1);
    EXPECT_STREQ(m_h.NormalFile_GetNormalName(), "a2.xrs");
    // Makes the file current, so its packed size can be read without a Fetch.
    ASSERT_EQ(m_h.FindFile("A1.SO"), 1);
    EXPECT_EQ(m_h.NormalFile_GetPackedFileSize(), 14u);
    EXPECT_EQ(m_h.FindFile("only.rpk"), 0); // packed names are not normal names
}

TEST_F(CFVModuleHandlerAccessTest, IndirectFileDeleteMovesTheIterator)
{
    Build();
    ASSERT_EQ(m_h.AddIndirectFile("a", "second.bmp"), 1);
    ASSERT_EQ(m_h.FindModule("a"), 1);
    m_h.IndirectFile_First();
    // Steps from cards.bmp to second.bmp, the last entry of a, so the deletion has no following
    // entry to move to.
    m_h.IndirectFile_Next();
    ASSERT_EQ(m_h.IndirectFile_Fetch(), 1);
    EXPECT_STREQ(m_h.IndirectFile_GetName(), "second.bmp");
    ASSERT_EQ(m_h.IndirectFile_Delete(), 1);
    // The last entry went: the previous one is under the iterator, none is current.
    EXPECT_EQ(m_h.IndirectFile_GetName(), nullptr);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::IndirectFile_GetName:currIndFile is not set");
    // The deletion moved the iterator but left no current entry, so a Fetch is needed before the
    // name can be read again.
    ASSERT_EQ(m_h.IndirectFile_Fetch(), 1);
    EXPECT_STREQ(m_h.IndirectFile_GetName(), "cards.bmp");
}

TEST_F(CFVModuleHandlerAccessTest, AccessorsWithoutCurrentItems)
{
    // Runs without Build, so nothing is current. Each function compares with the failure value of
    // its accessor, null or 0, and the error text shows that the right check refused the call.
    const struct {
        const char* what;
        bool (*call)(CFVModuleHandler&);
        const char* error;
    } cases[] = {
        {"module name", [](CFVModuleHandler& h) { return h.CurrModule_GetName() == nullptr; },
         "CFVModuleHandler::CurrModule_GetName:currModule is not set"},
        {"packed size", [](CFVModuleHandler& h) { return h.CurrModule_SetPackedFileSize(5) == 0; },
         "CFVModuleHandler::CurrModule_SetPackedFileSize:currModule is not set"},
        {"packed crc", [](CFVModuleHandler& h) { return h.CurrModule_GetPackedFileCRC() == 0; },
         "CFVModuleHandler::CurrModule_GetPackedFileCRC:currModule is not set"},
        {"normal name", [](CFVModuleHandler& h) { return h.NormalFile_GetNormalName() == nullptr; },
         "CFVModuleHandler::NormalFile_GetNormalName:currNormFile is not set"},
        {"real file", [](CFVModuleHandler& h) { return h.NormalFile_RealFile_ExistsNormName() == 0; },
         "CFVModuleHandler::NormalFile_RealFile_ExistsNormName:currNormFile is not set"},
        {"ftp site", [](CFVModuleHandler& h) { return h.FtpSite_GetPassword() == nullptr; },
         "CFVModuleHandler::FtpSite_GetPassword:currFtpSite is not set"},
        {"restart file", [](CFVModuleHandler& h) { return h.RestartFile_GetUnpackName() == nullptr; },
         "CFVModuleHandler::RestartFile_GetUnpackName:currRestartFile is not set"},
        {"find file", [](CFVModuleHandler& h) { return h.FindFile("x") == 0; },
         "CFVModuleHandler::FindFile:currModule is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.call(m_h));
        EXPECT_EQ(CurrentError(), c.error);
    }
}

TEST_F(CFVModuleHandlerAccessTest, CurrentModuleSettersAndGetters)
{
    Build();
    ASSERT_EQ(m_h.FindModule("a"), 1);
    EXPECT_EQ(m_h.CurrModule_GetPackedFileSize(), 100);
    // Sizes of 0 and below are passed over without an error: both calls answer 1, yet the size
    // stays 100. The result does not tell whether the value was taken.
    EXPECT_EQ(m_h.CurrModule_SetPackedFileSize(0), 1);
    EXPECT_EQ(m_h.CurrModule_SetPackedFileSize(-5), 1);
    EXPECT_EQ(m_h.CurrModule_GetPackedFileSize(), 100);
    // Longer than the name given in Build, so the setter must not depend on the room the old name
    // took.
    EXPECT_EQ(m_h.CurrModule_SetPackedFileName("modules/a-much-longer-archive-name.zpk"), 1);
    EXPECT_STREQ(m_h.CurrModule_GetPackedFileName(), "modules/a-much-longer-archive-name.zpk");
    EXPECT_EQ(m_h.CurrModule_SetDesc(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CFVModule::SetModDesc: descIn is NULL");
    // The refused null left the old description in place.
    EXPECT_STREQ(m_h.CurrModule_GetDesc(), "first");
    m_h.CurrModule_SetValidState(1);
    EXPECT_EQ(m_h.CurrModule_GetValidState(), 1);
}

// The callback below captures nothing, so its calls are counted in a variable outside the test,
// which has to be set to 0 before use.
long s_existsCalls = 0;

TEST_F(CFVModuleHandlerAccessTest, RealFileAccessorsCallTheCallbacks)
{
    Build();
    WriteTestText("a1.so", "abc");
    ASSERT_EQ(m_h.FindModule("a"), 1);
    ASSERT_EQ(m_h.FindFile("a1.so"), 1);
    // Nothing was set by this test yet, so this answer comes from the file written above.
    EXPECT_EQ(m_h.NormalFile_RealFile_ExistsNormName(), 1);
    uint32_t crc = 0, size = 0;
    ASSERT_EQ(m_h.NormalFile_RealFile_GetNormCRC(crc), 1);
    ASSERT_EQ(m_h.NormalFile_RealFile_GetNormFileSize(size), 1);
    EXPECT_EQ(crc, 0x648CBB73u); // CRC-32/BZIP2 of "abc"
    EXPECT_EQ(size, 3u);
    // The entry has the packed name a1.so.zpk, but no such file was written.
    EXPECT_EQ(m_h.NormalFile_Realfile_ExistsPackedName(), 0);

    s_existsCalls = 0;
    // Set through a free function, so it is not tied to m_h. It knows only the packed name, and
    // the same question that gave 0 above now gives 1 without a file on disk.
    FVersion_SetCallBack_FileExists([](const char* name) -> long {
        ++s_existsCalls;
        return std::string(name) == "a1.so.zpk" ? 1 : 0;
    });
    EXPECT_EQ(m_h.NormalFile_Realfile_ExistsPackedName(), 1);
    EXPECT_EQ(s_existsCalls, 1);
    // With no function set, the accessor answers 0 and names the absent function in the error text
    // instead of calling through null.
    FVersion_SetCallBack_FileExists(nullptr);
    EXPECT_EQ(m_h.NormalFile_RealFile_ExistsNormName(), 0);
    EXPECT_EQ(CurrentError(), "CFVModuleHandler::NormalFile_RealFile_ExistsNormName:sysFunc_FileExists is not set");
}

} // namespace
