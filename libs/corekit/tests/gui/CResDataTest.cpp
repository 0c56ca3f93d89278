// Resource scripts: the file forms, each section, the built-ins, flag
// expressions, every lookup and its miss, the error texts, sections that
// stop at a bad item while the others load, and refused paths.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corekit/CLzss.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CFont.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/testing/GuiScriptFiles.h"
#include "corekit/testing/GuiTestSupport.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/win/CBMPPic.h"

namespace {

// A "PRES" file of a script text; packedDelta and sizeDelta damage the two
// lengths of the header.
TBytes Pres(const std::string& text, long packedDelta = 0, long sizeDelta = 0)
{
    CLzss lzss;
    unsigned long length = static_cast<unsigned long>(text.size());
    // The length goes in as the size of the text and comes back as the packed size. The text's own
    // size is therefore read again from the string for the second header field. The returned
    // buffer is the caller's to free.
    char* packed = lzss.CompressBuffer(text.data(), &length);
    TBytes file = { 'P', 'R', 'E', 'S' };
    // Writes the lowest byte first, so 0x01020304 becomes 04 03 02 01. With the four letters and
    // two such numbers the header is twelve bytes long, which is why the damaged case below starts
    // at index 12.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(static_cast<long>(length) + packedDelta));
    put32(static_cast<uint32_t>(static_cast<long>(text.size()) + sizeDelta));
    file.insert(file.end(), packed, packed + length);
    xFreeMem(packed, __FILE__, __LINE__);
    return file;
}

// Gives a script's document back as text, so two loads can be compared as strings. The size is
// asked for first; the extra byte leaves room for a terminator and is cut off again at the end.
std::string Exported(CResData& script)
{
    long size = 0;
    script.ExportSize(&size);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    script.Export(text.data(), size + 1, nullptr, 0);
    text.resize(static_cast<size_t>(size));
    return text;
}

} // namespace

class CResDataTest : public CGuiScriptTest {
protected:
    void TearDown() override
    {
        // Freeing a script changes the window manager's defaults and the dialogs made from it, so
        // it has to happen before the base class takes down what it set up.
        m_script.reset();
        CGuiScriptTest::TearDown();
    }
    // Loads a script text written to a file.
    long LoadText(const std::string& text)
    {
        WriteTestText("t.xrs", text);
        // Each call starts with a fresh object, and the assignment frees the previous script
        // before the new file is loaded. Tests that call this in a loop thus see nothing left over
        // from the case before.
        m_script = std::make_unique<CResData>();
        return m_script->Load("t.xrs");
    }
    std::unique_ptr<CResData> m_script;
};

TEST_F(CResDataTest, FileFormsAndTheirErrors)
{
    // A text counts as a script by the word in its first comment, in capitals or not. The twelve x
    // further down have neither that word nor the PRES letters and are refused as no res file.
    const std::string script = "; SCRIPT in capitals\n{ = Strings\n    A = 5, \"five\"\n}\n";
    struct TCase {
        const char* name;
        TBytes bytes;
        long result;
        const char* error;
    };
    const TCase cases[] = {
        { "text in capitals", TBytes(script.begin(), script.end()), 1, "" },
        { "a packed script", Pres(script), 1, "" },
        { "twelve bytes of nothing", TBytes(12, 'x'), 0, "CResData::Load: The file specified is not a valid res file." },
        { "packed length one too small", Pres(script, -1), 0,
            "CResData::Load: (PRES RES) Unable to read file, the packed filesize is not correct." },
        { "unpacked length wrong", Pres(script, 0, 3), 0, "CResData::Load: (PRES RES) Unable to unpack data." },
        { "unpacked length beyond the stream", Pres(script, 0, 100000), 0, "not possible" },
        { "packed data damaged", [&] {
             TBytes b = Pres(script);
             // Zeroes just the packed data and leaves the header intact, so the load gets past the
             // length checks and fails in unpacking.
             for (size_t i = 12; i < b.size(); ++i)
                 b[i] = 0;
             return b;
         }(),
            0, "Unable to unpack data" },
        { "binary text", TBytes { ';', ' ', 's', 'c', 'r', 'i', 'p', 't', '\n', 'A', '=', 1, 2, '\n' }, 0,
            "CResData::Load: (ASCII RES) Unable to load kcbl packet data." },
    };
    for (const TCase& c : cases) {
        WriteTestFile("f.xrs", c.bytes);
        CResData loaded;
        EXPECT_EQ(loaded.Load("f.xrs"), c.result) << c.name;
        if (c.result) {
            EXPECT_STREQ(loaded.GetResString(5), "five") << c.name;
        } else {
            EXPECT_NE(Error().find(c.error), std::string::npos) << c.name << ": " << Error();
        }
    }
    CResData missing;
    EXPECT_EQ(missing.Load("nothing.xrs"), 0);
    EXPECT_EQ(Error(), "CResData::Load: Res file do not exist.");
}

TEST_F(CResDataTest, TextAndPackedFormsLoadToTheSameDocument)
{
    CResData text;
    ASSERT_EQ(text.Load(kGuiTestScript), 1) << Error();
    const std::string source = ReadTestText(kGuiTestScript);
    WriteTestFile("packed.xrs", Pres(source));
    CResData packed;
    ASSERT_EQ(packed.Load("packed.xrs"), 1) << Error();
    // Both objects are loaded from the same text, so equal exports show that unpacking changes
    // nothing in the document. The lookups after it cover what loading moved out of the document:
    // names, strings and bitmaps.
    EXPECT_EQ(Exported(text), Exported(packed));
    for (long id : { 100L, 200L, 1002L })
        EXPECT_STREQ(text.GetResName(id), packed.GetResName(id));
    EXPECT_STREQ(packed.GetResString(1001), "Welcome to the table. Place your bets!");
    EXPECT_NE(packed.GetBm("DealLit"), nullptr);
}

TEST_F(CResDataTest, EverySectionOfTheTestScriptLoads)
{
    CResData s;
    ASSERT_EQ(s.Load(kGuiTestScript), 1) << Error();
    // Defines, the built-ins first.
    EXPECT_STREQ(s.GetResName(0), "IDS_NONE");
    // GetResId finds names in any case, but GetResString by name wants the exact spelling and
    // otherwise returns the caller's fallback pointer itself.
    long id = 0;
    EXPECT_EQ(s.GetResId("xcntrl_close", &id), 1);
    EXPECT_EQ(id, 1002);
    EXPECT_EQ(s.GetResId("idw_table", &id), 1);
    EXPECT_EQ(id, 100);
    // Strings by id, with a fallback, and by name (case counts).
    char fallback[] = "none";
    EXPECT_STREQ(s.GetResString(1002), "Deal");
    EXPECT_EQ(s.GetResString(1999, fallback), fallback);
    EXPECT_STREQ(s.GetResString("IDS_DEAL", fallback), "Deal");
    EXPECT_EQ(s.GetResString("ids_deal", fallback), fallback);
    // Values, signed.
    EXPECT_EQ(s.GetResValue(2000), 500);
    EXPECT_EQ(s.GetResValue(2002), -500);
    // Fonts, bitmaps whole, cut and from a sheet, animations.
    EXPECT_NE(s.GetFont("heading"), nullptr);
    CBitmap* logo = s.GetBm("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width, 96u);
    EXPECT_EQ(s.GetBm("felt")->width, 32u);
    EXPECT_EQ(s.GetBm("DealOff")->width, 110u);
    EXPECT_EQ(s.GetBm("DealOff")->height, 34u);
    EXPECT_EQ(s.GetBm("AllButtons")->width, 440u);
    // Animations: frames cut from the strip, the script's delay.
    s.MainChunk();
    s.FirstItem();
    EXPECT_EQ(s.FindItem("{", "Window", "IDW_TABLE"), 1);
    s.EnterChunk();
    ASSERT_EQ(s.FindItem("{", "Static", "IDC_CHIP"), 1);
    s.EnterChunk();
    ASSERT_EQ(s.FindItem("AnimBitmap"), 1);
    TCntrlAnim* turn = s.GetAnim(0);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->frames.GetNumNodes(), 8);
    EXPECT_EQ(turn->delay, 80);
    // Colours: named, built-in, numeric.
    TRGBA c;
    EXPECT_EQ(s.GetCol("GOLD", &c, 0), 1);
    EXPECT_EQ(c, TRGBA(250, 214, 110, 0));
    EXPECT_EQ(s.GetCol("white", &c, 0), 1);
    EXPECT_EQ(c, TRGBA(255, 255, 255, 0));
    // The last argument picks one of the colours listed under the name, counted from 0, so 7 is
    // the eighth and last of a scheme.
    EXPECT_EQ(s.GetCol("ButtonUp", &c, 7), 1);
    EXPECT_EQ(c, TRGBA(1, 1, 1, 0));
    // The window manager's defaults.
    EXPECT_EQ(m_manager->m_defaultFont, s.GetFont("Text"));
    TCntrlColor* up = m_manager->m_defaultButton[0];
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->color[2], TRGBA(34, 96, 62, 0));
    ASSERT_NE(m_manager->StaticGroup()[0], nullptr);
    EXPECT_EQ(m_manager->StaticGroup()[0]->color[2], TRGBA(12, 44, 28, 0));
}

TEST_F(CResDataTest, TheListSectionsLeaveTheDocument)
{
    CResData s;
    ASSERT_EQ(s.Load(kGuiTestScript), 1);
    // Loading takes these sections out of the document once their contents are stored, so code
    // that walks the document later cannot find them there; it has to use the lookups. Fonts,
    // Defaults, Data and Window stay. The position is reset before each search so that it covers
    // the whole main chunk.
    for (const char* gone : { "Defines", "Strings", "Values", "Palette", "Bitmaps", "Animations", "Colors" }) {
        s.MainChunk();
        s.FirstItem();
        EXPECT_EQ(s.FindSubChunk(gone), 0) << gone;
    }
    for (const char* kept : { "Fonts", "Defaults", "Data", "Window" }) {
        s.MainChunk();
        s.FirstItem();
        EXPECT_EQ(s.FindSubChunk(kept), 1) << kept;
    }
    // Entering the data chunk moves the script's position, and ExitDataChunk belongs to it as the
    // closing call. GetItem takes pairs of type and address and needs KEND to know where they
    // stop.
    ASSERT_EQ(s.EnterDataChunk(), 1);
    long players = 0;
    EXPECT_EQ(s.GetItem("MaxPlayers", KLONG, &players, KEND), 1);
    EXPECT_EQ(players, 5);
    EXPECT_EQ(s.ExitDataChunk(), 1);
}

TEST_F(CResDataTest, FlagExpressions)
{
    struct TCase {
        const char* text;
        long result;
        long bits;
    };
    // Names match whole and in any case, with blanks around the bar allowed: XWIN_TITLEBAR is 1
    // and XWIN_CLOSE is 4, together 5. A leading 0 ends the expression, so "0|XWIN_CLOSE" gives 0.
    // A shortened or lengthened name is an error, while empty parts are not.
    const TCase cases[] = {
        { "XWIN_TITLEBAR|XWIN_CLOSE", 1, 5 },
        { "0|XWIN_CLOSE", 1, 0 },
        { "", 1, 0 },
        { "xwin_titlebar | cntrl_extruded", 1, 1 },
        { "XGUI_HIGHLIGHT", 1, 3 },
        { "ANIM_PINGPONG", 1, 4 },
        { "XWIN_TITLEBAR|FOO", 0, 0 },
        { "XWIN_TITLE", 0, 0 },
        { "XWIN_TITLEBARS", 0, 0 },
        { "|||", 1, 0 },
    };
    for (const TCase& c : cases) {
        // Starts at -1 so that the check sees the function write the result. On an unknown flag it
        // has to be 0, without the bits of the names before it.
        long bits = -1;
        EXPECT_EQ(CResData::GetData(kGuiFlagNames, kGuiFlagNameCount, c.text, &bits), c.result) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
        if (!c.result) {
            EXPECT_EQ(Error(), "Unknown flag");
        }
    }
    ASSERT_EQ(LoadText("; script\nKeys = XKEY_ENTER, xkey_f5, NULL, XKEY_A|XKEY_B, XKEY_PLUS\n"), 1);
    m_script->MainChunk();
    m_script->FirstItem();
    ASSERT_EQ(m_script->FindItem("Keys"), 1);
    short key = -1;
    EXPECT_EQ(m_script->GetHotkey(0, &key), 1);
    EXPECT_EQ(key, XKEY_ENTER);
    EXPECT_EQ(m_script->GetHotkey(1, &key), 1);
    EXPECT_EQ(key, XKEY_F5);
    // NULL is a valid entry that means no key, so the call succeeds with key 0. The result and not
    // the key tells it from a failure, as with the name at index 4 or the missing value at index
    // 9.
    EXPECT_EQ(m_script->GetHotkey(2, &key), 1);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(m_script->GetHotkey(4, &key), 0);
    EXPECT_EQ(m_script->GetHotkey(9, &key), 0);
}

TEST_F(CResDataTest, ColoursByNameAndByNumbers)
{
    ASSERT_EQ(LoadText("; script\n{ = Colors\n    red = \"10, 20, 30, 40\"\n    Two = \"1 2 3 4\", red\n}\n"
                       "Probe = \" ,7 8 9 10\", \"7 8 9\", \"\", \"7 8 9 300\", Two\n"),
        1)
        << Error();
    TRGBA c;
    // The built-in red comes first; the script's red has no second colour.
    EXPECT_EQ(m_script->GetCol("red", &c, 0), 1);
    // The built-in red hides the script's "10, 20, 30, 40". The same holds where one colour refers
    // to another: the second colour of Two names red and also comes out as 255, 0, 0.
    EXPECT_EQ(c, TRGBA(255, 0, 0, 0));
    EXPECT_EQ(m_script->GetCol("red", &c, 1), 0);
    EXPECT_EQ(Error(), "Unable to find the specified color (\"red\")");
    EXPECT_EQ(m_script->GetCol("Two", &c, 1), 1);
    EXPECT_EQ(c, TRGBA(255, 0, 0, 0));
    m_script->MainChunk();
    m_script->FirstItem();
    ASSERT_EQ(m_script->FindItem("Probe"), 1);
    // Blanks and commas both separate numbers, and leading ones are skipped, so " ,7 8 9 10" is
    // four numbers. Three numbers, an empty text or a number above 255 are refused. Index 4 is not
    // a number text but the name Two, and the last argument then picks its second colour.
    EXPECT_EQ(m_script->GetColor(0, &c, 0), 1);
    EXPECT_EQ(c, TRGBA(7, 8, 9, 10));
    EXPECT_EQ(m_script->GetColor(1, &c, 0), 0);
    EXPECT_EQ(m_script->GetColor(2, &c, 0), 0);
    EXPECT_EQ(m_script->GetColor(3, &c, 0), 0);
    EXPECT_EQ(m_script->GetColor(4, &c, 1), 1);
    EXPECT_EQ(c, TRGBA(255, 0, 0, 0));
    EXPECT_EQ(m_script->GetColor(5, &c, 0), 0);
    // A scheme needs eight colours.
    EXPECT_EQ(m_script->GetCntrlColor(4), nullptr);
}

TEST_F(CResDataTest, LookupsThatMiss)
{
    ASSERT_EQ(LoadText("; script\nNames = nope, 3\n"), 1);
    m_script->MainChunk();
    m_script->FirstItem();
    ASSERT_EQ(m_script->FindItem("Names"), 1);
    char fallback[] = "x";
    struct TCase {
        const char* name;
        bool missed;
    };
    // The lookups run while this table is built, and the loop below just reports them. GetResId
    // and GetCol are given nullptr for their result, so a miss must not write through it.
    // GetFont(7L) asks for the eighth value of a line that has two.
    const TCase cases[] = {
        { "string", m_script->GetResString(77) == nullptr },
        { "string by name", m_script->GetResString("nope", fallback) == fallback },
        { "name", m_script->GetResName(77) == nullptr },
        { "id", m_script->GetResId("nope", nullptr) == 0 },
        { "value", m_script->GetResValue(77) == 0 },
        { "bitmap", m_script->GetBm("nope") == nullptr },
        { "bitmap of a value", m_script->GetBitmap(0) == nullptr },
        { "font", m_script->GetFont("nope") == nullptr },
        { "anim", m_script->GetAnim(0) == nullptr },
        { "colour", m_script->GetCol("nope", nullptr, 0) == 0 },
        { "scheme", m_script->GetCntrlColor(0) == nullptr },
        { "missing value", m_script->GetFont(7L) == nullptr },
    };
    for (const TCase& c : cases)
        EXPECT_TRUE(c.missed) << c.name;
    // The messages, each right after its lookup.
    const struct {
        // Kept as a function so that the lookup runs inside the loop, between clearing the error
        // and reading it. Run while the table is built, the lookups would leave their messages
        // mixed together.
        std::function<void()> look;
        const char* error;
    } messages[] = {
        { [&] { m_script->GetResValue(77); }, "No value associated with this is" },
        { [&] { m_script->GetBm("nope"); }, "Unable to find the \"nope\" bitmap in the res file" },
        { [&] { m_script->GetFont("nope"); }, "The \"nope\" font hasn't been preloaded in the res file" },
        { [&] { m_script->GetAnim(0); }, "Unable to find the \"nope\" anim in the res file" },
        { [&] { m_script->GetCol("nope", nullptr, 0); }, "Unable to find the specified color (\"nope\")" },
    };
    for (const auto& m : messages) {
        glb->error.Clear();
        m.look();
        EXPECT_EQ(Error(), m.error);
    }
}

// A bad item stops its section with the reason recorded; the load still
// succeeds and every other section loads.
TEST_F(CResDataTest, ABrokenSectionRecordsItsErrorAndTheOthersStillLoad)
{
    struct TCase {
        const char* name;
        std::string text;
        const char* error;
    };
    // Each text breaks one section at one item. A define name of 32 characters is already too
    // long, and the piece at 20 of width 16 ends at 36 in a picture 32 wide. The 100000 by 100000
    // piece has to be refused by its bounds as well, before such a picture is made.
    const TCase cases[] = {
        { "define name too long", "{ = Defines\n    " + std::string(32, 'N') + " = 1\n}\n", "Define name to big" },
        { "define without id", "{ = Defines\n    A = x\n}\n", "Unable to get define id for \"A\"" },
        { "string without text", "{ = Strings\n    S = 1\n}\n", "Unable to get id/string for \"S\"" },
        { "value without number", "{ = Values\n    V = 1, many\n}\n", "Unable to get id/value for \"V\"" },
        { "missing picture", "{ = Bitmaps\n    B = pics/none.bmp, 0, 0, -1, -1\n}\n", "section \"Bitmaps\", item \"B\"" },
        { "piece outside", "{ = Bitmaps\n    B = pics/felt.bmp, 20, 20, 16, 16\n}\n", "lies outside" },
        { "huge piece", "{ = Bitmaps\n    B = pics/felt.bmp, 0, 0, 100000, 100000\n}\n", "lies outside" },
        { "bitmap without sizes", "{ = Bitmaps\n    B = pics/felt.bmp, 0, 0\n}\n", "x,y,w,h data fields" },
        { "sheet piece without sizes", "{ = Bitmaps\n    { = pics/felt.bmp\n        P = 1\n    }\n}\n",
            "x,y,w,h data fields" },
        { "missing font", "{ = Fonts\n    F = fonts/none.xbf\n}\n", "section \"Fonts\", item \"F\"" },
        { "animation without frames", "{ = Animations\n    A = pics/chip.bmp, 20, 0, 0, 40, 40\n}\n",
            "frame delay,x,y,w,h,col,row,transFlag" },
        { "animation of no frame", "{ = Animations\n    A = pics/chip.bmp, 20, 0, 0, 400, 40, 1, 1, 0\n}\n",
            "Failed to create the \"A\" animation" },
        { "colour that is none", "{ = Colors\n    C = \"1 2 3\"\n}\n", "section \"Colors\", item \"C\"" },
        { "default font unknown", "{ = Defaults\n    Font = Nope\n}\n", "Unable to get the default font" },
        { "default close bitmaps missing", "{ = Defaults\n    Close = a, b\n}\n",
            "Unable to get the default close bitmaps" },
        { "default scheme missing", "{ = Defaults\n    Button = white, white, white, white\n}\n", "Button color scheme" },
    };
    // Some cases break the Defaults section. The default font must then remain the one that was
    // set before any of these scripts was loaded.
    CFont* before = m_manager->m_defaultFont;
    for (const TCase& c : cases) {
        glb->error.Clear();
        // The broken section stands between two good ones: a string before it and a colour after
        // it. Both have to be there after the load, which returns 1 in spite of the recorded
        // error.
        EXPECT_EQ(LoadText("; script\n{ = Strings\n    OK = 9, \"kept\"\n}\n" + c.text
                      + "{ = Colors\n    late = \"1, 2, 3, 4\"\n}\n"),
            1)
            << c.name;
        EXPECT_NE(Error().find(c.error), std::string::npos) << c.name << ": " << Error();
        ASSERT_NE(m_script->GetResString(9), nullptr) << c.name;
        EXPECT_STREQ(m_script->GetResString(9), "kept") << c.name;
        TRGBA colour;
        // The case that breaks the Colors section itself is left out, because the colour looked up
        // here stands under the same section name.
        if (std::string(c.name).rfind("colour", 0) != 0) {
            EXPECT_EQ(m_script->GetCol("late", &colour, 0), 1) << c.name << ": a later section still loads";
        }
        EXPECT_EQ(m_manager->m_defaultFont, before) << c.name;
    }
}

// A missing picture leaves the later bitmaps of its section unloaded and the
// following sections loaded; loading a second, broken script into the same
// object adds to what the first one loaded.
TEST_F(CResDataTest, AMissingPictureCostsOnlyTheRestOfItsSection)
{
    ASSERT_EQ(LoadText("; script\n{ = Strings\n    A = 1, \"first\"\n}\n"
                       "{ = Bitmaps\n    B1 = pics/felt.bmp, 0, 0, -1, -1\n    B2 = pics/none.bmp, 0, 0, -1, -1\n"
                       "    B3 = pics/felt.bmp, 0, 0, -1, -1\n}\n"
                       "{ = Colors\n    late = \"1, 2, 3, 4\"\n}\n"),
        1);
    EXPECT_NE(Error().find("section \"Bitmaps\", item \"B2\""), std::string::npos) << Error();
    // The bitmaps are loaded in the order of the script. B1 was stored before the bad item and
    // stays usable, and B3 is never reached although its picture exists.
    EXPECT_NE(m_script->GetBm("B1"), nullptr);
    EXPECT_EQ(m_script->GetBm("B3"), nullptr);
    TRGBA colour;
    EXPECT_EQ(m_script->GetCol("late", &colour, 0), 1);
    EXPECT_EQ(colour.r, 1);

    WriteTestText("second.xrs", "; script\n{ = Strings\n    B = 2, \"second\"\n    C = many\n}\n");
    // Load does not empty the object first. The string with id 1 comes from the first script and
    // id 2 from the second, read before its bad item C stopped the section.
    EXPECT_EQ(m_script->Load("second.xrs"), 1);
    EXPECT_STREQ(m_script->GetResString(1), "first") << "the first script's strings stay";
    EXPECT_STREQ(m_script->GetResString(2), "second");
}

TEST_F(CResDataTest, PathsOutsideTheWorkingFolderAreRefusedBeforeAnyFileIsOpened)
{
    // One path of each refused form: from the root, upwards at the start, upwards past the working
    // folder after going into pics, a server share and a drive letter. A path such as
    // "pics/../../x.bmp" has to be followed part by part, since it starts harmlessly.
    const char* paths[] = { "/etc/passwd", "../pics/felt.bmp", "pics/../../x.bmp", "\\\\server\\x.bmp", "C:x.bmp" };
    const char* sections[] = {
        "{ = Palette\n    P = %s\n}\n",
        "{ = Fonts\n    F = %s\n}\n",
        "{ = Bitmaps\n    B = %s, 0, 0, -1, -1\n}\n",
        "{ = Bitmaps\n    { = %s\n        B = 0, 0, 4, 4\n    }\n}\n",
        "{ = Animations\n    A = %s, 20, 0, 0, 4, 4, 1, 1, 0\n}\n",
    };
    // Every section that names a file is combined with every path, five by five, because each kind
    // of section reads its file name in its own place.
    for (const char* section : sections)
        for (const char* path : paths) {
            char text[512];
            std::snprintf(text, sizeof(text), section, path);
            // The item is refused like any bad item: its section stops there
            // and the load goes on.
            glb->error.Clear();
            EXPECT_EQ(LoadText(std::string("; script\n") + text), 1) << text;
            // The message has to speak of the refusal and not of a file that could not be found or
            // read. That is how the test tells that the path was judged before opening.
            EXPECT_NE(Error().find("is refused"), std::string::npos) << text << ": " << Error();
            EXPECT_EQ(m_script->GetBm("B"), nullptr) << text;
        }
}

TEST_F(CResDataTest, FreeingTheScriptTakesItsDefaultsAndDialogsAlong)
{
    auto script = std::make_unique<CResData>();
    ASSERT_EQ(script->Load(kGuiTestScript), 1) << Error();
    ASSERT_NE(m_manager->m_defaultFont, nullptr);
    CDialog dialog;
    ASSERT_EQ(dialog.Create(script.get(), 100, nullptr, 0, nullptr), 1) << Error();
    ASSERT_NE(m_manager->FindEntry(&dialog), nullptr);
    // The dialog is still alive here and was made from this script. Freeing the script has to take
    // it out of the manager and remove its controls, so that nothing in it still points to the
    // script's fonts and bitmaps.
    script.reset();
    // The default goes back to the one the script's replaced.
    EXPECT_EQ(m_manager->m_defaultFont, &m_font.font);
    EXPECT_EQ(m_manager->m_defaultButton[0], m_manager->m_schemes[0]);
    // Without the script's own static schemes, StaticGroup falls back to the button defaults; it
    // returns that very array and not a copy.
    EXPECT_EQ(m_manager->StaticGroup(), m_manager->m_defaultButton);
    EXPECT_EQ(m_manager->FindEntry(&dialog), nullptr);
    EXPECT_EQ(dialog.GetCtrl(202), nullptr);
    EXPECT_EQ(dialog.NumCntrls(), 0);
}

TEST_F(CResDataTest, AWindowDrawsWithItsOwnScriptsDefaultFontWhateverTheCurrentDefaultIs)
{
    // The table's script, then a window's script over it whose default
    // font is the current one; or no default font at all.
    auto table = std::make_unique<CResData>();
    ASSERT_EQ(table->Load(kGuiTestScript), 1) << Error();
    CFont* own = table->GetDefaultFont();
    ASSERT_NE(own, nullptr);
    // Loading the second script makes its font the manager's default. The table script keeps its
    // own font, which GetDefaultFont still returns.
    auto other = std::make_unique<CResData>();
    ASSERT_EQ(other->Load(kGuiTestScript), 1) << Error();
    for (bool none : { false, true }) {
        const char* name = none ? "no default font" : "another script's default font";
        if (none)
            m_manager->m_defaultFont = nullptr;
        else
            ASSERT_EQ(m_manager->m_defaultFont, other->GetDefaultFont());
        // A box made from the table's script: its text without a font of
        // its own draws with the table script's default; one with its own
        // keeps it.
        CDialog dialog;
        ASSERT_EQ(dialog.Create(table.get(), 100, nullptr, 0, nullptr), 1) << Error();
        ASSERT_NE(dialog.GetCtrl(201), nullptr) << name;
        // Control 201 names no font and so takes the default of the script it was made from, not
        // the manager's current one. Control 200 names a font and keeps it in both rounds.
        EXPECT_EQ(dialog.GetCtrl(201)->GetLook().font, own) << name;
        ASSERT_NE(dialog.GetCtrl(200), nullptr) << name;
        EXPECT_NE(dialog.GetCtrl(200)->GetLook().font, own) << name;
        EXPECT_NE(dialog.GetCtrl(200)->GetLook().font, nullptr) << name;
    }
}

TEST_F(CResDataTest, EveryScriptUnderDataLoadsWithTheBuildsFonts)
{
    namespace fs = std::filesystem;
    // Replaces the fonts the fixture put here with a link to the staged ones, because the link
    // cannot be created while the name is taken.
    fs::remove_all("fonts");
    fs::create_directory_symlink(CASINO_STAGE_DIR "/fonts", "fonts");
    // The working folder's scripts (data/xrs/; the data tests check their
    // own fixtures): the programs' scripts load their pictures from the
    // staged folder, the framework's test script takes the pictures its
    // tests draw here.
    fs::create_directories("staged");
    fs::create_directory_symlink(CASINO_STAGE_DIR "/fonts", "staged/fonts");
    fs::create_directory_symlink(CASINO_STAGE_DIR "/pics", "staged/pics");
    const fs::path here = fs::current_path();
    CJPGPic jpeg;
    long scripts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CASINO_DATA_DIR "/xrs")) {
        if (entry.path().extension() != ".xrs")
            continue;
        // The paths inside a script are relative, so the working folder decides which pictures it
        // finds. It is set anew for every script, since the previous one may have needed the other
        // folder. The walk goes on while the folder changes, so CASINO_DATA_DIR must be an
        // absolute path.
        fs::current_path(entry.path().filename() == "guitest.xrs" ? here : here / "staged");
        CResData script;
        EXPECT_EQ(script.Load(entry.path().c_str()), 1) << entry.path() << ": " << Error();
        ++scripts;
    }
    fs::current_path(here);
    // An empty walk would pass without checking anything, so at least two scripts must have been
    // loaded.
    EXPECT_GE(scripts, 2);
}
