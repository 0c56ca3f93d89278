// The windows of the scripts under data/xrs: a group box places its radio
// buttons relative to its own corner, so each radio button's rectangle as
// written must lie inside the group's size; one written in window
// coordinates lands off the group and may fall out of the window.
#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/testing/TestGlobals.h"

namespace fs = std::filesystem;

namespace {

struct TRect {
    long x = 0, y = 0, w = 0, h = 0;
};

bool Is(const char* a, const char* b)
{
    return a && strcasecmp(a, b) == 0;
}

// The rectangle of the chunk's "Create" (its text first, then x, y, w, h).
bool CreateRect(CKCBL& script, TRect& r)
{
    if (!script.FindItem("Create"))
        return false;
    return script.GetLong(1, &r.x) && script.GetLong(2, &r.y) && script.GetLong(3, &r.w) && script.GetLong(4, &r.h);
}

// Every radio button of every group box of the chunk and the chunks inside
// it that lies outside its group, as "group/radio: why".
void CheckGroups(CKCBL& script, const std::string& where, std::vector<std::string>& problems, long& radios)
{
    for (long more = script.FirstItem(); more; more = script.NextItem(0)) {
        if (script.IsComment() || script.ItemType() != 2)
            continue;
        const bool group = Is(script.GetString(0), "Groupbox");
        const std::string name = where + "/" + (script.GetString(1) ? script.GetString(1) : "?");
        script.EnterChunk();
        if (!group) {
            CheckGroups(script, name, problems, radios);
            script.ExitChunk();
            continue;
        }
        TRect g;
        if (!CreateRect(script, g))
            problems.push_back(name + ": no size");
        for (long item = script.FirstItem(); item; item = script.NextItem(0)) {
            if (script.IsComment() || script.ItemType() != 2 || !Is(script.GetString(0), "Radio"))
                continue;
            const std::string radio = name + "/" + (script.GetString(1) ? script.GetString(1) : "?");
            script.EnterChunk();
            TRect r;
            ++radios;
            if (!CreateRect(script, r))
                problems.push_back(radio + ": no size");
            else if (r.x < 0 || r.y < 0 || r.x + r.w > g.w || r.y + r.h > g.h)
                problems.push_back(radio + ": " + std::to_string(r.x) + ", " + std::to_string(r.y) + " size "
                                   + std::to_string(r.w) + " x " + std::to_string(r.h) + " is not inside the group's "
                                   + std::to_string(g.w) + " x " + std::to_string(g.h));
            script.ExitChunk();
        }
        script.ExitChunk();
    }
}

std::vector<std::string> Problems(const std::string& path, long* checked = nullptr)
{
    CKCBL script;
    long radios = 0;
    std::vector<std::string> problems;
    if (!script.Load(path.c_str())) {
        problems.push_back("does not load");
        return problems;
    }
    script.MainChunk();
    CheckGroups(script, fs::path(path).filename().string(), problems, radios);
    if (checked)
        *checked = radios;
    return problems;
}

class DialogLayoutTest : public CGlobalsTest {};

} // namespace

TEST_F(DialogLayoutTest, EveryRadioButtonLiesInsideItsGroupBox)
{
    std::vector<std::string> scripts;
    for (const auto& entry : fs::directory_iterator(std::string(CASINO_DATA_DIR) + "/xrs"))
        if (entry.path().extension() == ".xrs")
            scripts.push_back(entry.path().string());
    // The panel scripts the build merges from a game's part.
    for (const auto& entry : fs::directory_iterator(std::string(CASINO_DATA_DIR) + "/panelparts"))
        if (entry.path().extension() == ".xrs")
            scripts.push_back(std::string(CASINO_STAGE_DIR) + "/xrs/" + entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    long total = 0;
    for (const std::string& path : scripts) {
        long radios = 0;
        std::string text;
        for (const std::string& p : Problems(path, &radios))
            text += "\n  " + p;
        EXPECT_TRUE(text.empty()) << path << text;
        total += radios;
    }
    // The table options of both games: 3 + 3 + 2 and 3 + 2 + 2 choices.
    EXPECT_GE(total, 15);
}

TEST_F(DialogLayoutTest, ARadioButtonWrittenInWindowCoordinatesIsFound)
{
    const std::string text = "; script\n{ = Window, IDW_W\n    Create = \"W\", 0, 0, 300, 300, 0\n"
                             "    { = Groupbox, IDC_G\n        Create = \"G\", 20, 110, 280, 90, 0\n"
                             "        { = Radio, IDC_IN\n            Create = \"In\", 10, 20, 250, 18, 16, 0, 0\n        }\n"
                             "        { = Radio, IDC_OUT\n            Create = \"Out\", 30, 130, 250, 18, 16, 0, 0\n        }\n"
                             "    }\n}\n";
    const std::string path = "layout.xrs";
    {
        CKCBL script;
        ASSERT_EQ(script.Import(text.c_str(), 0), 1);
        ASSERT_EQ(script.Save(path.c_str()), 1);
    }
    const std::vector<std::string> expected = {
        "layout.xrs/IDW_W/IDC_G/IDC_OUT: 30, 130 size 250 x 18 is not inside the group's 280 x 90"};
    EXPECT_EQ(Problems(path), expected);
}
