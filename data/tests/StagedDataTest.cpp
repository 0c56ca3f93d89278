// The staged data: every output of every recipe under data/ and every file
// that a resource script under data/ names exists in the working folder and
// loads through the framework's own readers (the picture types, the sound
// kit) with the size, colour key and length it was made for.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "Recipe.h"
#include "ScriptFiles.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/base/CFont.h"
#include "corekit/testing/sound/MilesTestKit.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CMilesSample.h"

namespace fs = std::filesystem;
using datagen::TColour;
using datagen::TRecipeItem;
using datagen::TRecipeOutput;

namespace {

// Every file under data/ (the tests' own fixtures aside) with that ending.
std::vector<std::string> DataFiles(const std::string& ending)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(CASINO_DATA_DIR)) {
        const std::string rel = fs::relative(entry.path(), CASINO_DATA_DIR).string();
        // The ending must include its dot and match in case, as extension() gives it. The rfind
        // from position 0 is a starts-with test.
        if (entry.is_regular_file() && entry.path().extension() == ending && rel.rfind("tests/", 0) != 0)
            found.push_back(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of checks and messages the
    // same from run to run.
    std::sort(found.begin(), found.end());
    return found;
}

// A recipe that does not load fails the test but does not stop the others from being read, so one
// run shows all the broken recipes.
std::vector<TRecipeOutput> Outputs(const std::string& ending)
{
    std::vector<TRecipeOutput> all;
    for (const std::string& recipe : DataFiles(ending)) {
        std::vector<TRecipeOutput> outputs;
        std::string error;
        EXPECT_TRUE(datagen::LoadRecipe(recipe, outputs, error)) << error;
        all.insert(all.end(), outputs.begin(), outputs.end());
    }
    return all;
}

// What Play heard, in steps of 10 ms. A leadMs still at -1 means that no block rose above the
// threshold, which the callers report as silence.
struct TSoundMeasure {
    long playedMs = 0; // until the kit reports the sample ended
    double peak = 0; // 0..1 of full scale
    long leadMs = -1; // first 10 ms block above -40 dBFS
};

// Holds the picture readers, the sound device and the working folder that the checks rely on. The
// Check functions return a reason rather than asserting, with an empty string for success, so that
// CheckScript can gather the problems of a whole script and a test can compare them with expected
// text.
class StagedDataTest : public CMilesTest {
protected:
    void SetUp() override
    {
        CMilesTest::SetUp();
        // The two picture types are only held here, not called; they live from before the first
        // picture load until TearDown.
        m_bmp = std::make_unique<CBMPPic>();
        m_jpg = std::make_unique<CJPGPic>();
        glb->minFrameTime = 20;
        m_music = std::make_unique<CMilesMusic>(nullptr);
        // These assertions end SetUp early, and GoogleTest then skips the test body, so no check
        // runs without a device or in the wrong folder.
        ASSERT_EQ(CMiles::m_bWaveDeviceOK, 1);
        Hold();
        // Paths in scripts are relative to the working folder, as the
        // programs see them.
        ASSERT_EQ(chdir(CASINO_STAGE_DIR), 0);
    }
    void TearDown() override
    {
        // Released by hand because members would otherwise live until the fixture is destroyed,
        // which is after the base class has torn down.
        m_music.reset();
        m_jpg.reset();
        m_bmp.reset();
        CMilesTest::TearDown();
    }

    // "" when the picture loads and fits the use; else the reason.
    std::string CheckPicture(const std::string& path, long minWidth, long minHeight, CBitmap& bitmap)
    {
        // The error text is read right after the failed load, before another call can replace it.
        // On success the caller's bitmap holds the picture for further checks.
        if (!bitmap.Load(path.c_str(), 0))
            return path + ": does not load: " + glb->error.GetError(nullptr);
        // A larger picture passes, since the uses only need their pieces to fit; a caller that
        // wants an exact size compares it itself.
        if (static_cast<long>(bitmap.width) < minWidth || static_cast<long>(bitmap.height) < minHeight)
            return path + ": " + std::to_string(bitmap.width) + " x " + std::to_string(bitmap.height)
                + " is smaller than the " + std::to_string(minWidth) + " x " + std::to_string(minHeight) + " its uses cut";
        return "";
    }

    // Renders the started sound in 10 ms blocks until it ends or limitMs is reached. At the limit
    // the sound may still be playing, so a caller that cares must ask IsPlaying afterwards.
    TSoundMeasure Play(CMiles& sound, long limitMs)
    {
        TSoundMeasure m;
        // -40 dB as an amplitude is 10 to the power -2, or 0.01 of full scale.
        const double quiet = std::pow(10.0, -40 / 20.0);
        for (long t = 0; t < limitMs; t += 10) {
            const std::vector<int16_t> out = Render(10);
            double peak = 0;
            for (int16_t s : out)
                peak = std::max(peak, std::fabs(s / 32768.0));
            m.peak = std::max(m.peak, peak);
            // Keeps the start of the first loud block: a sound that rises in its third block gets
            // 20.
            if (m.leadMs < 0 && peak > quiet)
                m.leadMs = t;
            // The block just rendered counts in full, so the length is rounded up to the block in
            // which the end was noticed.
            m.playedMs = t + 10;
            if (!sound.IsPlaying())
                break;
        }
        return m;
    }

    std::string CheckSound(const std::string& path)
    {
        CMilesSample sample(path.c_str(), nullptr);
        if (!sample.SampleOK())
            return path + ": the sound kit does not load it";
        if (!sample.Start(0, 0))
            return path + ": the sound kit does not start it";
        // The limit bounds the run and is not a demand on the file: a sound that goes on past 20
        // seconds passes if anything in them was heard.
        const TSoundMeasure m = Play(sample, 20000);
        if (m.leadMs < 0)
            return path + ": plays silence";
        return "";
    }

    // Judges the first three seconds only, by their RMS level, so a piece with a long silent
    // opening would be reported as silent.
    std::string CheckMusic(const std::string& path)
    {
        if (!m_music->Load(path.c_str()) || !m_music->Start(0, 0))
            return path + ": the sound kit does not play it";
        const std::vector<int16_t> out = Render(3000);
        // m_music is shared by all the music checks, so it is stopped before the result is judged
        // and no return path after this leaves it playing.
        m_music->Stop();
        if (msstest::Rms(out.data(), out.size()) < 0.01)
            return path + ": plays silence";
        return "";
    }

    std::string CheckFile(const std::string& written, const TFileUse& use)
    {
        // The file layer takes either separator, as scripts written for
        // Windows use '\'.
        std::string path = written;
        std::replace(path.begin(), path.end(), '\\', '/');
        // Tested after the separators are unified, so that a backslash path is judged by the same
        // folder steps as the one that gets loaded. The message quotes the path as written, for
        // finding it in the script.
        if (!datagen::IsSafeRelativePath(path))
            return written + ": not a relative path inside the working folder";
        switch (use.kind) {
        case EFileKind::Picture: {
            CBitmap bitmap;
            return CheckPicture(path, use.minWidth, use.minHeight, bitmap);
        }
        case EFileKind::Sound:
            return CheckSound(path);
        case EFileKind::Music:
            return CheckMusic(path);
        case EFileKind::Font: {
            CFont font;
            return font.Load(path.c_str(), 0) ? "" : path + ": does not load: " + glb->error.GetError(nullptr);
        }
        // The collector makes no record of this kind; the case is there to complete the switch.
        case EFileKind::Other:
            break;
        }
        return "";
    }

    // Problems with every file the script names.
    std::vector<std::string> CheckScript(const std::string& scriptPath)
    {
        std::vector<std::string> problems;
        CKCBL script;
        // A script that cannot be read gives this one problem, as there are no entries to check.
        if (!script.Load(scriptPath.c_str())) {
            problems.push_back(scriptPath + ": not a VIVU text");
            return problems;
        }
        std::map<std::string, TFileUse> files;
        // The collector's own problems come first in the list, followed by those of the files in
        // path order, not script order.
        CollectScriptFiles(script, files, problems);
        for (const auto& [path, use] : files) {
            const std::string why = CheckFile(path, use);
            // Taking the first use is valid because a record is only made together with a use. A
            // file with several uses is reported once, under the first.
            if (!why.empty())
                problems.push_back(why + " (" + use.uses.front() + ")");
        }
        return problems;
    }

    std::unique_ptr<CBMPPic> m_bmp;
    std::unique_ptr<CJPGPic> m_jpg;
    std::unique_ptr<CMilesMusic> m_music;
};

// Starts each line with a break, so the list sits below the script name in a failure message; an
// empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += "\n  " + l;
    return all;
}

// False means either that the output has no such item or that its colour cannot be read; the error
// text is dropped.
bool Colour(const TRecipeOutput& out, const char* keyword, TColour& colour)
{
    const TRecipeItem* item = out.Find(keyword);
    std::string error;
    return item && datagen::ReadColour(*item, 0, colour, error);
}

} // namespace

TEST_F(StagedDataTest, EveryPictureIsStagedWithItsSizeAndItsKeyColour)
{
    const std::vector<TRecipeOutput> outputs = Outputs(".pic");
    // Without a lower bound, a wrong data folder would give an empty list and the loop would pass
    // without checking a thing.
    ASSERT_GE(outputs.size(), 20u);
    for (const TRecipeOutput& out : outputs) {
        SCOPED_TRACE(out.name);
        const TRecipeItem* size = out.Find("Size");
        ASSERT_NE(size, nullptr);
        long w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(size->Integer(0, w, error) && size->Integer(1, h, error)) << error;
        CBitmap bitmap;
        const std::string why = CheckPicture(out.name, w, h, bitmap);
        ASSERT_EQ(why, "");
        // CheckPicture has only shown that the picture is not too small; these two make the size
        // exact.
        EXPECT_EQ(static_cast<long>(bitmap.width), w);
        EXPECT_EQ(static_cast<long>(bitmap.height), h);
        // An 8-bit map holds a few numbers, not a drawing.
        if (const TRecipeItem* format = out.Find("Format"); format && format->Text(0) == "map8") {
            EXPECT_EQ(bitmap.depth, 8);
            continue;
        }

        TColour key;
        const bool keyed = Colour(out, "Key", key);
        const TRGBA keyPixel(key.r, key.g, key.b, 0);
        // Without Cells the whole picture is one piece, and only its pixel at 0, 0 is tested as a
        // corner.
        long cellW = w, cellH = h;
        if (const TRecipeItem* cells = out.Find("Cells")) {
            ASSERT_TRUE(cells->Integer(0, cellW, error) && cells->Integer(1, cellH, error)) << error;
        }
        std::set<uint32_t> colours;
        long drawn = 0;
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x) {
                TRGBA c(0, 0, 0, 0);
                bitmap.GetPixel(x, y, &c);
                // The alpha is cleared to match keyPixel, so that the comparison rests on the
                // three colour channels alone.
                c.a = 0;
                // Each piece must have the key colour in its top left pixel. In a 64 x 48 picture
                // with 16 x 16 cells that makes twelve corners.
                if (keyed && x % cellW == 0 && y % cellH == 0) {
                    EXPECT_EQ(c, keyPixel) << "the corner of the piece at " << x << ", " << y << " keys the piece";
                }
                if (keyed && c == keyPixel)
                    continue;
                ++drawn;
                colours.insert((static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b);
            }
        // More than a twentieth of the pixels must differ from the key: for 48 x 12 that is 576 /
        // 20 = 28, so at least 29. Without a key all pixels count as drawn and this holds by
        // itself.
        EXPECT_GT(drawn, w * h / 20) << "almost nothing is drawn";
        // Pictures below 1024 pixels are excused, as a small icon can do with few colours.
        if (w * h >= 32 * 32) {
            EXPECT_GE(colours.size(), 12u) << "a flat picture: the drawing did not render";
        }
    }
}

TEST_F(StagedDataTest, EverySoundPlaysForItsLengthFromItsFirstMoment)
{
    const std::vector<TRecipeOutput> outputs = Outputs(".snd");
    ASSERT_GE(outputs.size(), 20u);
    for (const TRecipeOutput& out : outputs) {
        SCOPED_TRACE(out.name);
        const TRecipeItem* length = out.Find("Length");
        ASSERT_NE(length, nullptr);
        double low = 0, high = 0;
        std::string error;
        // Length gives the shortest and the longest allowed playing time, in seconds.
        ASSERT_TRUE(length->Number(0, low, error) && length->Number(1, high, error)) << error;
        CMilesSample sample(out.name.c_str(), nullptr);
        ASSERT_EQ(sample.SampleOK(), 1) << "the sound kit does not load it";
        ASSERT_EQ(sample.Start(0, 0), 1);
        // The extra half second lets a sound that is too long be caught still playing. With a
        // longest time of 1.5 s, Play gives up at 2000 ms.
        const TSoundMeasure m = Play(sample, static_cast<long>(high * 1000) + 500);
        EXPECT_FALSE(sample.IsPlaying()) << "plays longer than " << high << " s";
        // Both bounds allow one block of slack, since playedMs moves in steps of 10: a Length of
        // 0.5, 1.5 accepts 490 to 1510.
        EXPECT_GE(m.playedMs, static_cast<long>(low * 1000) - 10);
        EXPECT_LE(m.playedMs, static_cast<long>(high * 1000) + 10);
        // -8 dB is about 0.4 of full scale, to be reached by at least one sample.
        EXPECT_GE(m.peak, std::pow(10.0, -8 / 20.0)) << "too quiet";
        EXPECT_GE(m.leadMs, 0) << "plays silence";
        // A value of 60 means that six quiet blocks came before the first loud one.
        EXPECT_LE(m.leadMs, 60) << "starts late";
    }
}

TEST_F(StagedDataTest, TheMusicPlaysThroughTheSynthesizer)
{
    const std::vector<TRecipeOutput> outputs = Outputs(".mus");
    ASSERT_GE(outputs.size(), 1u);
    for (const TRecipeOutput& out : outputs) {
        SCOPED_TRACE(out.name);
        EXPECT_EQ(CheckMusic(out.name), "");
    }
}

TEST_F(StagedDataTest, EveryFileThatAScriptNamesLoadsWithTheSizeItsUsesNeed)
{
    // The scripts of the working folder, and a script of ours that names
    // generated data the way the programs' scripts do.
    // The framework's test script names pictures that its tests draw
    // themselves; nothing of the working folder uses it.
    std::vector<std::string> scripts = DataFiles(".xrs");
    std::erase_if(scripts, [](const std::string& s) { return s.ends_with("/guitest.xrs"); });
    // A game's part of the panel script is checked as the staged script
    // the build merges it into.
    for (std::string& script : scripts)
        if (fs::path(script).parent_path().filename() == "panelparts")
            script = std::string(CASINO_STAGE_DIR) + "/xrs/" + fs::path(script).filename().string();
    // DataFiles leaves out everything below tests/, so this script has to be added by name.
    scripts.push_back(std::string(CASINO_DATA_DIR) + "/tests/data/xrs/assets.xrs");
    for (const std::string& script : scripts) {
        // The framework's test script names pictures that its tests draw
        // themselves in their own folders; nothing of the stage holds them.
        if (fs::path(script).filename() == "guitest.xrs")
            continue;
        const std::vector<std::string> problems = CheckScript(script);
        // Not fatal, so the problems of one script do not hide those of the next.
        EXPECT_TRUE(problems.empty()) << script << ":" << Join(problems);
    }
}

TEST_F(StagedDataTest, AMissingFileAndAPieceOutsideItsPictureAreReported)
{
    const std::vector<std::string> problems = CheckScript(std::string(CASINO_DATA_DIR) + "/tests/data/xrs/broken.xrs");
    // The first two miss by a known amount: 73 columns cut from 72, and 60 from 48. The path that
    // leaves the folder is refused before any load is tried.
    const std::vector<std::string> expected = {
        "pics/cards/back_red.bmp: 72 x 100 is smaller than the 73 x 100 its uses cut (Bitmaps: tooWide)",
        "pics/gui/close.bmp: 48 x 12 is smaller than the 60 x 12 its uses cut (Animations: tooManyFrames)",
        "pics/gui/nothere.bmp: does not load: BMP - Unable to open \"pics/gui/nothere.bmp\" (Bitmaps sheet: missingN)",
        "sounds/ui/nothere.wav: the sound kit does not load it (Strings: IDS_MISSING_SOUND)",
        "../outside.bmp: not a relative path inside the working folder (Bitmaps: escape)",
    };
    for (const std::string& e : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), e), problems.end()) << "missing: " << e << Join(problems);
    // Together with the search above, the equal count shows that nothing beyond the expected
    // problems was reported, without fixing their order.
    EXPECT_EQ(problems.size(), expected.size()) << Join(problems);
}
