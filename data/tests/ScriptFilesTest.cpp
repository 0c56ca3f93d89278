// Which files a script names and what its uses need of each.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScriptFiles.h"
#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Feeds script text straight to the collector, so the cases need no files on disk: the pictures
// and sounds they name are never opened.
class ScriptFilesTest : public CGlobalsTest {
protected:
    // A failed import is noted as a failure but does not stop the collection. Clearing m_problems
    // first lets a test call this in a loop and see just the latest script's problems.
    std::map<std::string, TFileUse> Collect(const std::string& text)
    {
        CKCBL script;
        EXPECT_EQ(script.Import(text.c_str(), 0), 1);
        std::map<std::string, TFileUse> files;
        m_problems.clear();
        CollectScriptFiles(script, files, m_problems);
        return files;
    }
    std::vector<std::string> m_problems;
};

} // namespace

TEST_F(ScriptFilesTest, PiecesAndFramesSetTheSizeAPictureNeeds)
{
    struct TCase {
        const char* name;
        const char* script;
        const char* file;
        long width, height;
    };
    // In the sheet, q reaches furthest both ways: 36 + 12 = 48 and 4 + 10 = 14. Ten frames at four
    // a row fill three rows, hence 64 x 48, while three frames in a row meant for eight need only
    // 3 * 16 = 48 across. The whole picture and the palette set no size and stay at the default 1
    // x 1.
    const TCase cases[] = {
        {"the largest piece of a sheet", "{ = Bitmaps\n { = a.bmp\n  p = 0, 0, 12, 12\n  q = 36, 4, 12, 10\n }\n}\n",
         "a.bmp", 48, 14},
        {"a whole picture", "{ = Bitmaps\n b = b.bmp, 0, 0, -1, -1\n}\n", "b.bmp", 1, 1},
        {"a piece of a picture", "{ = Bitmaps\n c = c.jpg, 10, 20, 30, 40\n}\n", "c.jpg", 40, 60},
        {"ten frames four a row", "{ = Animations\n d = d.bmp, 80, 0, 0, 16, 16, 10, 4, 1\n}\n", "d.bmp", 64, 48},
        {"fewer frames than a row", "{ = Animations\n e = e.bmp, 80, 0, 0, 16, 8, 3, 8, 1\n}\n", "e.bmp", 48, 8},
        {"a palette picture", "{ = Palette\n pal = f.bmp\n}\n", "f.bmp", 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto files = Collect(c.script);
        // This has to be fatal, because at() below throws for a path that was not collected.
        ASSERT_EQ(files.count(c.file), 1u);
        const TFileUse& use = files.at(c.file);
        EXPECT_EQ(use.kind, EFileKind::Picture);
        EXPECT_EQ(use.minWidth, c.width);
        EXPECT_EQ(use.minHeight, c.height);
        EXPECT_TRUE(m_problems.empty());
    }
}

TEST_F(ScriptFilesTest, FilesNamedAnywhereAreFoundByTheirEnding)
{
    // Covers an ending in capitals, a file that is not the first value of its entry, and one in a
    // nested chunk. The quoted sentence and readme.txt must be left out, which the size comparison
    // below proves.
    const auto files = Collect("{ = Fonts\n main = fonts/sans12.xbf\n}\n"
                               "{ = Strings\n S1 = 10750, sounds/Click.WAV\n S2 = 10700, music/lobby.mid\n"
                               " S3 = 10001, \"Not a file.wav here\"\n S4 = 10002, readme.txt\n}\n"
                               "{ = Data\n LC_SFX = sounds/loop.wav, 0, 1\n { = Deep\n  song = music/x.mp3\n }\n}\n");
    const std::map<std::string, EFileKind> expected = {
        {"fonts/sans12.xbf", EFileKind::Font}, {"sounds/Click.WAV", EFileKind::Sound},
        {"music/lobby.mid", EFileKind::Music}, {"sounds/loop.wav", EFileKind::Sound},
        {"music/x.mp3", EFileKind::Music}};
    ASSERT_EQ(files.size(), expected.size());
    for (const auto& [path, kind] : expected) {
        ASSERT_EQ(files.count(path), 1u) << path;
        EXPECT_EQ(files.at(path).kind, kind) << path;
    }
    EXPECT_EQ(files.at("sounds/loop.wav").uses.front(), "Data: LC_SFX");
}

TEST_F(ScriptFilesTest, EntriesWithoutTheirNumbersAreProblems)
{
    // Each entry stops short of a value its section reads: the bitmap and the piece have no width
    // and height, the animation ends before its frame count. Problems come in script order, so the
    // lists can be compared whole.
    Collect("{ = Bitmaps\n a = a.bmp, 0, 0\n { = s.bmp\n  p = 1, 2\n }\n}\n"
            "{ = Animations\n b = b.bmp, 80, 0, 0, 16, 16\n}\n");
    const std::vector<std::string> expected = {"a.bmp: the bitmap a lacks x, y, w, h",
                                               "s.bmp: the piece p lacks x, y, w, h",
                                               "b.bmp: the animation b lacks its frame numbers"};
    EXPECT_EQ(m_problems, expected);
}
