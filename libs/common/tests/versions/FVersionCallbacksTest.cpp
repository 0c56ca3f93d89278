/*
 * Tests the registry of host callbacks and the default functions that can fill it. The main pair
 * packs a file into another folder and unpacks it again, choosing the method by file extension and
 * handing the resulting name back through a pointer passed by reference. That pointer means
 * something on the way in as well: it must be null for packing, while for unpacking it may name
 * the wanted file. Refusals are checked for their message and for leaving the pointer and existing
 * files alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/FVersionTestSupport.h"
#include "common/versions/FVersionCallbacks.h"
#include "corekit/ansi/xPath.h"
#include "corekit/testing/TestFiles.h"

namespace {

class FVersionCallbacksTest : public CFVersionTest {};

// A file content that packs well and still has some variety.
TBytes Sample(size_t size)
{
    TBytes bytes(size);
    // The pattern works in blocks of 97 bytes: 50 letters from A to G, then 47 mixed bytes. So i =
    // 10 gives 'A' + 3, a 'D', and i = 51 gives 1581 & 0xFF, which is 45.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i % 97) < 50 ? 'A' + (i % 7) : (i * 31) & 0xFF);
    return bytes;
}

// Owns a name handed out by the pack and unpack functions and frees it even when an ASSERT leaves
// the test early. It starts as null because packing refuses a name that is already set.
struct TFreeText {
    char* text = nullptr;
    ~TFreeText() { String_Free(text); }
};

TEST_F(FVersionCallbacksTest, PacksByExtension)
{
    std::filesystem::create_directories("src/bin");
    const TBytes program = Sample(20000);
    WriteTestFile("src/bin/game.exe", program);
    WriteTestFile("src/intro.jpg", Sample(3000));
    WriteTestFile("src/readme", Sample(100));
    const struct {
        // The name goes in relative to "src" and comes back relative to "out", with its folder
        // kept and the new ending added behind the old one.
        const char* file;
        const char* packed;
        bool lzss;
    } cases[] = {
        {"bin/game.exe", "bin/game.exe.zpk", true},
        {"intro.jpg", "intro.jpg.rpk", false},
        {"readme", "readme.rpk", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TFreeText packed;
        ASSERT_EQ(Callback_PackFile("src", "out", c.file, packed.text), 1) << CurrentError();
        ASSERT_NE(packed.text, nullptr);
        EXPECT_STREQ(packed.text, c.packed);
        const TBytes source = ReadTestFile(std::string("src/") + c.file);
        const TBytes stored = ReadTestFile(std::string("out/") + c.packed);
        if (c.lzss) {
            TBytes expanded;
            ASSERT_TRUE(Unlzss(stored, expanded));
            EXPECT_EQ(expanded, source);
            // Equal content after expanding would also hold for a stream that saved nothing, so
            // the size is checked as well.
            EXPECT_LT(stored.size(), source.size());
        } else {
            EXPECT_EQ(stored, source);
        }
    }
}

TEST_F(FVersionCallbacksTest, PackRefusals)
{
    // A dot with nothing behind it is an error, while "readme" without a dot is packed in the test
    // above.
    WriteTestFile("name.", Sample(10));
    const struct {
        const char* file;
        bool presetName;
        const char* error;
    } cases[] = {
        {"name.", false, "Callback_PackFile: Unable to find file extension (name.)"},
        {"../up.dll", false, "Callback_PackFile: File name \"../up.dll\" is not a safe relative name"},
        {"x.dll", true, "Callback_PackFile: The packed name must come in empty (file: x.dll)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Stands for a name the caller already holds. After the refusal the pointer must still
        // lead here, neither replaced nor cleared.
        char preset[] = "preset";
        char* packed = c.presetName ? preset : nullptr;
        EXPECT_EQ(Callback_PackFile(".", "out", c.file, packed), 0);
        EXPECT_EQ(CurrentError(), c.error);
        EXPECT_EQ(packed, c.presetName ? preset : nullptr);
    }
}

TEST_F(FVersionCallbacksTest, UnpacksUnderTheWantedOrTheCutName)
{
    const TBytes program = Sample(50000);
    WriteTestFile("game.dll", program);
    TFreeText packed;
    ASSERT_EQ(Callback_PackFile(".", ".", "game.dll", packed.text), 1) << CurrentError();
    std::filesystem::remove("game.dll");

    TFreeText plain;
    // With a null name the result is cut from the packed one: "game.dll.zpk" loses its last ending
    // and becomes "game.dll".
    ASSERT_EQ(Callback_UnpackFile(".", "target", "game.dll.zpk", plain.text), 1) << CurrentError();
    EXPECT_STREQ(plain.text, "game.dll");
    EXPECT_EQ(ReadTestFile("target/game.dll"), program);

    char wanted[] = "game.dl_";
    // A name passed in chooses the file to write. On success the pointer is replaced by a new
    // string, which the caller then has to free.
    char* name = wanted;
    ASSERT_EQ(Callback_UnpackFile(".", "target", "game.dll.zpk", name), 1) << CurrentError();
    TFreeText result{name};
    EXPECT_NE(name, wanted);
    EXPECT_STREQ(name, "game.dl_");
    EXPECT_EQ(ReadTestFile("target/game.dl_"), program);

    WriteTestText("intro.jpg.rpk", "picture");
    TFreeText copied;
    ASSERT_EQ(Callback_UnpackFile(".", "target", "intro.jpg.rpk", copied.text), 1) << CurrentError();
    EXPECT_EQ(ReadTestText("target/intro.jpg"), "picture");
}

TEST_F(FVersionCallbacksTest, AFailedUnpackKeepsTheOldFile)
{
    WriteTestText("target.dll", "the installed file");
    // The stream ends before its end token.
    WriteTestFile("target.dll.zpk", {0xA0, 0x50});
    // Null again, so the unpacked name would be target.dll, the file already there. The failure
    // must leave that file, the null pointer and no temporary file behind.
    char* name = nullptr;
    EXPECT_EQ(Callback_UnpackFile(".", ".", "target.dll.zpk", name), 0);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(ReadTestText("target.dll"), "the installed file");
    EXPECT_FALSE(std::filesystem::exists("target.dll.xtmp"));

    WriteTestText("other.txt.bin", "x");
    EXPECT_EQ(Callback_UnpackFile(".", ".", "other.txt.bin", name), 0);
    EXPECT_EQ(CurrentError(), "Callback_UnpackFile: Invalid file extension");
    EXPECT_EQ(Callback_UnpackFile(".", ".", "/etc/passwd.rpk", name), 0);
    EXPECT_EQ(CurrentError(), "Callback_UnpackFile: Packed name \"/etc/passwd.rpk\" is not a safe relative name");
    // The packed name is fine here; the refusal comes from the wanted name, which is checked
    // separately.
    char hostile[] = "../outside.dll";
    name = hostile;
    EXPECT_EQ(Callback_UnpackFile(".", ".", "target.dll.zpk", name), 0);
    EXPECT_EQ(CurrentError(), "Callback_UnpackFile: Unpacked name \"../outside.dll\" is not a safe relative name");
}

std::vector<std::string> s_boxes;

TEST_F(FVersionCallbacksTest, RegistryAndMessageBox)
{
    s_boxes.clear();
    // Without a registered message box the call does nothing; the exact comparison below would
    // show a stray entry.
    FVersion_ShowMessageBox("t", "nobody listens");
    FVersion_SetCallback_MessageBox([](const char* title, const char* text) {
        s_boxes.push_back(std::string(title) + ":" + text);
    });
    FVersion_ShowMessageBox("Info", "hello");
    EXPECT_EQ(s_boxes, std::vector<std::string>{"Info:hello"});
    // Registering the defaults leaves the message box in place.
    FVersion_SetDefaultCallbacks();
    // Only the message box is at stake here: setting the defaults keeps it, clearing the registry
    // removes it.
    EXPECT_NE(FVersion_Callbacks().messageBox, nullptr);
    FVersion_SetCallBack_FileExists(nullptr);
    EXPECT_EQ(FVersion_Callbacks().fileExists, nullptr);
    FVersion_ClearCallbacks();
    EXPECT_EQ(FVersion_Callbacks().messageBox, nullptr);
}

TEST_F(FVersionCallbacksTest, Defaults)
{
    long wanted = 0;
    // The default answers yes for a new module: it returns 1 for success and sets wanted to 1.
    EXPECT_EQ(CallBack_AskNewModule("m", "d", wanted), 1);
    EXPECT_EQ(wanted, 1);
    EXPECT_EQ(Callback_FileShouldBeEncrypted("x.dll"), 0);
    WriteTestText("f.txt", "12345");
    EXPECT_EQ(Callback_FileExists("f.txt"), 1);
    EXPECT_EQ(Callback_FileExists("missing.txt"), 0);
    uint32_t size = 0;
    EXPECT_EQ(Callback_FileFileSize("f.txt", size), 1);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(Callback_EraseFile("f.txt"), 1);
    EXPECT_FALSE(std::filesystem::exists("f.txt"));
    // Extensions are given without their dot, and capitals count the same.
    EXPECT_EQ(FVersion_IsCodeExtension("DLL"), 1);
    EXPECT_EQ(FVersion_IsCodeExtension("so"), 1);
    EXPECT_EQ(FVersion_IsCodeExtension("xrs"), 0);
}

} // namespace
