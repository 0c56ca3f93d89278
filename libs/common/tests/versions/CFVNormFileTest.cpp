/*
 * Checks three small record classes: values that can be read or set while a flag is on, a module
 * description that can be copied, and a file entry that keeps its own text. A refused call gives
 * back an empty value or 0 and leaves a message, which the tests read through CurrentError()
 * straight afterwards. The flag test works through a table on one shared object, then turns two
 * flags on and repeats some calls with success.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/CFVIndFile.h"
#include "common/versions/CFVModule.h"
#include "common/versions/CFVNormFile.h"

namespace {

class CFVNormFileTest : public CFVersionTest {};

TEST_F(CFVNormFileTest, ValuesNeedTheirFlag)
{
    // One object serves the whole table, so a refused setter must not turn its flag on: the later
    // rows still count on flags that are 0.
    CFVNormFile file;
    // Each value: a getter and a setter refused while the flag is 0.
    const struct {
        const char* what;
        // Gives true when the call was refused, which is nullptr for a name, 0 for a number and 0
        // as the result of a setter. The lambdas capture nothing and so convert to this plain
        // function pointer.
        bool (*refused)(CFVNormFile&);
        const char* error;
    } cases[] = {
        {"get name", [](CFVNormFile& f) { return f.GetNormName() == nullptr; },
         "CFVNormFile::GetNormName:haveNormName is not TRUE"},
        {"set name", [](CFVNormFile& f) { return f.SetNormName("x") == 0; },
         "CFVNormFile::SetNormName: haveNormName is not TRUE"},
        {"get crc", [](CFVNormFile& f) { return f.GetNormCRC() == 0; },
         "CFVNormFile::GetNormCRC: haveNormCRC is not TRUE"},
        {"set crc", [](CFVNormFile& f) { return f.SetNormCRC(1) == 0; },
         "CFVNormFile::SetNormCRC: Trying to set normal crc on file that dont have normCRCState == TRUE"},
        {"get size", [](CFVNormFile& f) { return f.GetNormFileSize() == 0; },
         "CFVNormFile::GetNormFileSize: haveNormFileSize is not TRUE"},
        {"set size", [](CFVNormFile& f) { return f.SetNormFileSize(1) == 0; },
         "CFVNormFile::SetNormFileSize: Trying to set normal file size on file that dont have normFileSizeState == "
         "TRUE"},
        {"get packed name", [](CFVNormFile& f) { return f.GetPackedName() == nullptr; },
         "CFVNormFile::GetPackedName:havePackedName is not TRUE"},
        {"set packed name", [](CFVNormFile& f) { return f.SetPackedName("x") == 0; },
         "CFVNormFile::SetPackedName: havePackedName is not TRUE"},
        {"get packed crc", [](CFVNormFile& f) { return f.GetPackedCRC() == 0; },
         "CFVNormFile::GetPackedCRC: havePackedCRC is not TRUE"},
        {"set packed crc", [](CFVNormFile& f) { return f.SetPackedCRC(1) == 0; },
         "CFVNormFile::SetPackedCRC: havePackedCRC is not TRUE"},
        {"get packed size", [](CFVNormFile& f) { return f.GetPackedFileSize() == 0; },
         "CFVNormFile::GetPackedFileSize: havePackedFileSize is not TRUE"},
        {"set packed size", [](CFVNormFile& f) { return f.SetPackedFileSize(1) == 0; },
         "CFVNormFile::SetPackedFileSize: Trying to set packed file size on file that dont have packedFileSizeState "
         "== TRUE"},
        {"real crc without name", [](CFVNormFile& f) {
             // Needed just as an output argument; the refusal shows in the return value.
             uint32_t crc = 0;
             return f.RealFile_GetNormCRC(crc) == 0;
         },
         "CFVNormFile::RealFile_GetNormCRC: haveNormName is FALSE"},
        {"real packed crc without name", [](CFVNormFile& f) {
             uint32_t crc = 0;
             return f.RealFile_GetPackedCRC(crc) == 0;
         },
         "CFVNormFile::RealFile_GetPackedCRC: havePackedName is FALSE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.refused(file));
        EXPECT_EQ(CurrentError(), c.error);
    }

    file.SetNormNameState(1);
    file.SetPackedFileSizeState(1);
    // With the flag on, a null name is still refused, and with a message of its own.
    EXPECT_EQ(file.SetNormName(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CFVNormFile::SetNormName: input name is NULL");
    ASSERT_EQ(file.SetNormName("short"), 1);
    // The second name has 30 characters against 5, so storage sized for the first one would be too
    // small.
    ASSERT_EQ(file.SetNormName("a much longer name than before"), 1);
    EXPECT_STREQ(file.GetNormName(), "a much longer name than before");
    // 4000000000 lies above 2147483647, the largest signed 32-bit value, and would come back
    // negative if the size passed through such a type.
    ASSERT_EQ(file.SetPackedFileSize(4000000000u), 1);
    EXPECT_EQ(file.GetPackedFileSize(), 4000000000u);
    // A flag cleared again hides the value.
    file.SetNormNameState(0);
    EXPECT_EQ(file.GetNormName(), nullptr);
}

TEST_F(CFVNormFileTest, ModuleCopiesItsFieldsButNotItsFiles)
{
    CFVModule module;
    EXPECT_EQ(module.GetModName(), nullptr);
    // A module without a packed size answers -1, not 0.
    EXPECT_EQ(module.GetModPackedFileSize(), -1);
    EXPECT_EQ(module.SetModName(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CFVModule::SetModName: name is NULL");
    EXPECT_EQ(module.SetModPackedFileName(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CFVModule::SetModPackedFileName: nameIn is NULL");
    ASSERT_EQ(module.SetModName("Keno"), 1);
    ASSERT_EQ(module.SetModDesc("numbers"), 1);
    ASSERT_EQ(module.SetModClassName("Game"), 1);
    ASSERT_EQ(module.SetModPackedFileName("modules/keno.zpk"), 1);
    // Setting 0 leaves the getter at -1, so zero counts as no size; 2048 below is then kept as
    // given.
    module.SetModPackedFileSize(0);
    EXPECT_EQ(module.GetModPackedFileSize(), -1);
    module.SetModPackedFileSize(2048);
    // This value has its top bit set, which checks that the CRC stays unsigned on its way through
    // the module and its copy.
    module.SetModPackedFileCRC(0xDEADBEEF);
    module.SetModMode(1);
    module.SetModForcedDownload(1);
    module.SetModValidState(1);

    const CFVModule copy(module);
    EXPECT_STREQ(copy.GetModName(), "Keno");
    EXPECT_STREQ(copy.GetModDesc(), "numbers");
    EXPECT_STREQ(copy.GetModClassName(), "Game");
    EXPECT_STREQ(copy.GetModPackedFileName(), "modules/keno.zpk");
    EXPECT_EQ(copy.GetModPackedFileSize(), 2048);
    EXPECT_EQ(copy.GetModPackedFileCRC(), 0xDEADBEEFu);
    EXPECT_EQ(copy.GetModMode(), 1);
    EXPECT_EQ(copy.GetModForcedDownload(), 1);
    EXPECT_EQ(copy.GetModValidState(), 1);
    EXPECT_EQ(copy.GetNumNormFiles(), 0);
    EXPECT_EQ(copy == module, 1);

    CFVModule other;
    other.SetModName("KENO");
    EXPECT_EQ(other == module, 0); // letter case counts
}

TEST_F(CFVNormFileTest, IndFileKeepsACopy)
{
    CFVIndFile indFile;
    EXPECT_EQ(indFile.GetFileName(), nullptr);
    EXPECT_EQ(indFile.SetFileName(nullptr), 0);
    EXPECT_EQ(CurrentError(), "CFVIndFile::SetFileName: fileNameIn is NULL");
    std::string name = "shared/cards.bmp";
    ASSERT_EQ(indFile.SetFileName(name.c_str()), 1);
    // Changes the caller's buffer in place. Had the entry kept the pointer, the getter would now
    // give "Xhared/cards.bmp".
    name[0] = 'X';
    EXPECT_STREQ(indFile.GetFileName(), "shared/cards.bmp");
}

} // namespace
