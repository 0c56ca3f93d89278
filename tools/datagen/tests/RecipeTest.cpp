// Reading recipes: the outputs they name and what they refuse.
#include <gtest/gtest.h>

#include "Recipe.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"

using namespace datagen;

namespace {

// The fixture adds nothing to its base. The path and colour tests use suite names of their own
// because googletest does not allow TEST and TEST_F to share one.
class RecipeTest : public CGlobalsTest { };

} // namespace

TEST_F(RecipeTest, EachTopLevelChunkIsOneOutput)
{
    // The text mixes what the reader must cope with: a comment on its own line and one after an
    // item, a quoted value with a space, and a blank line between chunks.
    WriteTestText("r.pic", "; a recipe\n"
                           "{ = pics/a.bmp\n    Size = 4, 2\n    Svg = \"a b.svg\", 0, 0, 4, 2, \"x=1\" ; drawing\n}\n"
                           "\n{ = sounds/b.wav\n    Length = 0.1, 1\n}\n");
    std::vector<TRecipeOutput> outputs;
    std::string error;
    ASSERT_TRUE(LoadRecipe("r.pic", outputs, error)) << error;
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].name, "pics/a.bmp");
    ASSERT_EQ(outputs[0].items.size(), 2u);
    // The lookup ignores case, while the messages below still show the keyword as the recipe wrote
    // it.
    const TRecipeItem* svg = outputs[0].Find("svg");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->values, (std::vector<std::string>{"a b.svg", "0", "0", "4", "2", "x=1"}));
    long v = 0;
    // Value indices start at zero but messages count from one: index 0 is reported as value 1 and
    // index 9 as value 10. A value that is present but not numeric gets a different message from a
    // missing one.
    EXPECT_FALSE(svg->Integer(0, v, error));
    EXPECT_EQ(error, "Svg: value 1 (\"a b.svg\") is not a number");
    EXPECT_FALSE(svg->Integer(9, v, error));
    EXPECT_EQ(error, "Svg: value 10 is missing");
    EXPECT_EQ(outputs[1].name, "sounds/b.wav");
}

TEST_F(RecipeTest, UnsafeOrRepeatedOutputsAreRefused)
{
    // Each recipe breaks one rule and must fail with its exact message, which starts with the
    // recipe's file name. An empty chunk is enough for the path and duplicate cases, as the
    // output's name alone causes the refusal.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"{ = /etc/a.bmp\n}\n", "bad.pic: the output \"/etc/a.bmp\" is not a relative path inside the working folder"},
        {"{ = pics/../../a.bmp\n}\n",
         "bad.pic: the output \"pics/../../a.bmp\" is not a relative path inside the working folder"},
        {"{ = a.bmp\n}\n{ = a.bmp\n}\n", "bad.pic: the output \"a.bmp\" comes twice"},
        {"Size = 1, 1\n", "bad.pic: \"Size\" stands outside an output chunk"},
        {"{ = a.bmp\n    { = inner\n    }\n}\n", "bad.pic: a.bmp: chunks do not nest in a recipe"},
        {"; nothing\n", "bad.pic: no output chunk"},
    };
    for (const auto& c : cases) {
        WriteTestText("bad.pic", c.text);
        std::vector<TRecipeOutput> outputs;
        std::string error;
        EXPECT_FALSE(LoadRecipe("bad.pic", outputs, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(RecipePathTest, OnlyPathsBelowAFolderAreSafe)
{
    // A parent step is refused even where the path would stay inside, as in a/../b. Empty parts, a
    // trailing slash, backslashes and control characters such as the tab are refused too.
    const struct {
        const char* path;
        bool safe;
    } cases[] = {{"pics/a.bmp", true}, {"a.bmp", true}, {"", false}, {"/a.bmp", false}, {"../a.bmp", false},
                 {"a/../b", false}, {"a//b", false}, {"a\\b", false}, {"a/", false}, {"a\tb", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(RecipeColourTest, ChannelsAreWholeNumbersUpTo255)
{
    // The second argument of ReadColour is the index of the first channel. From 0 it reads 0, 255,
    // 0; from 1 it reads 255, 0, 256 and stops at the last.
    const TRecipeItem item{"Key", {"0", "255", "0", "256"}};
    TColour c;
    std::string error;
    EXPECT_TRUE(ReadColour(item, 0, c, error));
    EXPECT_EQ(c, (TColour{0, 255, 0}));
    EXPECT_FALSE(ReadColour(item, 1, c, error));
    EXPECT_EQ(error, "Key: colour channel 256 is outside 0..255");
    // A fraction is refused rather than rounded, with a message that differs from the one for text
    // that is no number at all.
    const TRecipeItem fraction{"Matte", {"1", "2", "1.5"}};
    EXPECT_FALSE(ReadColour(fraction, 0, c, error));
    EXPECT_EQ(error, "Matte: value 3 (\"1.5\") is not a whole number");
}
