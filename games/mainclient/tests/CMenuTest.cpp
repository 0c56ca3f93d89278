/*
 * Drives the lobby menu through its public calls: reading a game list, cutting button pictures,
 * paging and scrolling, the preview, and the sliding games window. A test first loads a list into
 * the fixture's menu and then builds a lobby window from a script text, because the scroll setup
 * works on the loaded menu. Scrolls follow one sequence: Scroll picks the new first game,
 * ScrollStep is polled after clock ticks, and RestoreButtons puts the games back on the buttons.
 * Time comes from a fake clock, so frames advance only when a test moves it and runs the timers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CMenu.h"
#include "ClientTestSupport.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"

namespace {

// Prefix of the list files, up to the slash; picture paths such as pics/lobby/qj.bmp do not use it
// and are opened as they stand.
const std::string kData = std::string(CASINO_TEST_DATA) + "/games/";

std::vector<std::string> Names(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

// The modules of the list in its order, the installed ones marked "+".
std::vector<std::string> Order(const CMenu& menu)
{
    std::vector<std::string> order;
    // The walk ends at the first null that GetGame returns. GetGameCount would not do as the
    // limit, since it counts the installed games alone: 4 in the first test, where this list has 6
    // entries.
    for (long i = 0; const TGameInfo* game = menu.GetGame(i); ++i)
        order.push_back(std::string(game->module) + (game->available ? "+" : ""));
    return order;
}

// A script with a "Data" chunk of these items and the lobby window's game
// buttons 220 to 224, 240 and 241.
const char* kLobbyWindow = R"(
{ = Defines
    IDW_LOBBY = 2000
    IDC_G0 = 220
    IDC_G1 = 221
    IDC_G2 = 222
    IDC_G3 = 223
    IDC_G4 = 224
    IDC_BACK = 240
    IDC_FORWARD = 241
    IDC_PREVIEW = 228
}
{ = Window, IDW_LOBBY
    Create = "Lobby", 0, 0, 800, 600, 0
    { = Button, IDC_G0
        Create = "", 64, 132, 128, 168, XKEY_NONE, CNTRL_HASBITMAP
    }
    { = Button, IDC_G1
        Create = "", 200, 132, 128, 168, XKEY_NONE, CNTRL_HASBITMAP
    }
    { = Button, IDC_G2
        Create = "", 336, 132, 128, 168, XKEY_NONE, CNTRL_HASBITMAP
    }
    { = Button, IDC_G3
        Create = "", 472, 132, 128, 168, XKEY_NONE, CNTRL_HASBITMAP
    }
    { = Button, IDC_G4
        Create = "", 608, 132, 128, 168, XKEY_NONE, CNTRL_HASBITMAP
    }
    { = Button, IDC_BACK
        Create = "<", 20, 188, 36, 56, XKEY_NONE, 0
    }
    { = Button, IDC_FORWARD
        Create = ">", 744, 188, 36, 56, XKEY_NONE, 0
    }
    { = Static, IDC_PREVIEW
        Create = "", 220, 380, 360, 110, CNTRL_HASBITMAP
    }
}
)";

// Owns the menu, the script and the window of one test. The menu is handed raw pointers to the
// other two in Lobby, so their lifetimes have to be managed together here.
class CMenuTest : public CClientTest {
protected:
    void SetUp() override
    {
        CClientTest::SetUp();
        // Makes LoadGames go by the list of installed names. Tests of the other path set the flag
        // to 1 themselves before loading.
        glb->skipValidation = 0;
    }
    void TearDown() override
    {
        // The menu goes first because it was given pointers to the window and the script; the
        // window is destroyed next, and the script it was created from goes last. The base class
        // tears down only after all three are gone.
        m_menu.reset();
        if (m_window)
            m_window->Destroy();
        m_window.reset();
        m_script.reset();
        CClientTest::TearDown();
    }
    // The menu over a file of tests/data/games with those installed names.
    void Load(const char* file, const std::vector<std::string>& names)
    {
        // A new menu for each call, so nothing of an earlier list or scroll carries over. The
        // names are passed by address and a null third argument is enough for a load.
        m_menu = std::make_unique<CMenu>();
        ASSERT_EQ(m_menu->LoadGames((kData + file).c_str(), &names, nullptr), 1) << glb->error.GetError(nullptr);
    }
    // The lobby window of a script whose "Data" chunk holds data, and the
    // windows of more.
    void Lobby(const std::string& data, long visible = 5, const std::string& more = "")
    {
        // The "Data" chunk goes in front of the windows, and the text of more comes last, so it
        // can use ids which the Defines of the lobby script have already set, such as IDC_G0.
        std::string text = "; script\n{ = Data\n" + data + "\n}\n" + kLobbyWindow + more;
        m_script = std::make_unique<CResData>();
        ASSERT_EQ(m_script->Import(text.data()), 1) << glb->error.GetError(nullptr);
        m_window = std::make_unique<CDialog>();
        ASSERT_EQ(m_window->Create(m_script.get(), 2000, nullptr, 0, nullptr), 1) << glb->error.GetError(nullptr);
        // The scroll reads its mode and numbers from this script's "Data" chunk. The default of
        // five visible games matches the five buttons 220 to 224 of the window.
        ASSERT_EQ(m_menu->CreateScroll(visible, m_script.get(), m_window.get(), nullptr, nullptr), 1)
            << glb->error.GetError(nullptr);
        // Brings the buttons and arrows to the current first game, so a test can check their
        // states before any scroll.
        m_menu->UpdateButtons();
    }
    // One tick of the 20 ms clock, after the timer's first pass.
    static void Tick(unsigned long ms = CMenu::kScrollTick)
    {
        // Both calls are needed: advancing the clock alone runs no timer, and a timer pass without
        // it finds no time gone by.
        FakeClock::Advance(ms);
        xUpdateObjTimers();
    }
    long State(long id) { return m_window->GetCtrl(id)->GetState(); }

    std::unique_ptr<CMenu> m_menu;
    std::unique_ptr<CResData> m_script;
    std::unique_ptr<CDialog> m_window;
};

// "Z" is installed but in no entry of the list, so it adds nothing. B and D are in the list but
// not installed: they lose their place by order and follow as d, b, and the count of 4 leaves them
// out.
TEST_F(CMenuTest, InstalledGamesComeFirstByOrderThenTheOthersInReverseFileOrder)
{
    Load("order.txt", Names({ "A", "C", "E", "F", "Z" }));
    EXPECT_EQ(Order(*m_menu), (std::vector<std::string>{ "f+", "c+", "e+", "a+", "d", "b" }));
    EXPECT_EQ(m_menu->GetGameCount(), 4);
    EXPECT_EQ(m_menu->GetIconPreMode(), 1);
}

TEST_F(CMenuTest, LookUpsByGameId)
{
    Load("order.txt", Names({ "A", "C", "E", "F" }));
    EXPECT_STREQ(m_menu->GetGameName(1000), "A");
    EXPECT_STREQ(m_menu->GetShowName(1000), "Game A");
    // A show name standing before "module" is never reached.
    EXPECT_STREQ(m_menu->GetShowName(6000), "F");
    EXPECT_EQ(m_menu->GetShowName(7000), nullptr);
    EXPECT_STREQ(m_menu->GetModule(5000), "e");
    // An uninstalled game has a name but no module to load.
    EXPECT_STREQ(m_menu->GetGameName(2000), "B");
    EXPECT_EQ(m_menu->GetModule(2000), nullptr);
    // Positions count from 0. An unknown id also gives 0, the same answer as for the first game,
    // so the result cannot tell the two apart.
    EXPECT_EQ(m_menu->GetGamePosition(3000), 1);
    EXPECT_EQ(m_menu->GetGamePosition(9000), 0);
    // SelectGame counts from 1, hence the + 1: id 5000 is at position 2 and is chosen as number 3.
    // From then on GetModule(0) and GetResPath answer for the chosen game.
    EXPECT_EQ(m_menu->SelectGame(m_menu->GetGamePosition(5000) + 1), 1);
    EXPECT_STREQ(m_menu->GetModule(0), "e");
    EXPECT_STREQ(m_menu->GetResPath(), "xrs/e_lobby.xrs");
    // 0 and numbers beyond the installed games leave the choice.
    EXPECT_EQ(m_menu->SelectGame(0), 0);
    EXPECT_EQ(m_menu->SelectGame(5), 0);
    EXPECT_STREQ(m_menu->GetModule(0), "e");
}

// With the flag set a null name list is accepted and b and d take their places by order among the
// rest. With the flag cleared the same null list makes the load fail.
TEST_F(CMenuTest, WithoutValidationEveryGameIsInstalled)
{
    glb->skipValidation = 1;
    m_menu = std::make_unique<CMenu>();
    ASSERT_EQ(m_menu->LoadGames((kData + "order.txt").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(Order(*m_menu), (std::vector<std::string>{ "f+", "b+", "c+", "e+", "d+", "a+" }));

    glb->skipValidation = 0;
    CMenu checked;
    EXPECT_EQ(checked.LoadGames((kData + "order.txt").c_str(), nullptr, nullptr), 0);
}

// Without the file check a game whose files are not here (its module not
// installed) is not offered; the others are, and the menu loads.
TEST_F(CMenuTest, WithoutValidationAGameWhoseFilesAreMissingIsNotOffered)
{
    std::ifstream in(kData + "order.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole entry of game b is searched for, not just its picture name, because other entries
    // use qj.bmp as well. The text has to match order.txt to the character; the assertion after
    // the search catches a list that has changed.
    const std::string from = "    module = b\n    name = B\n    id = 2000\n    respath = xrs/b_lobby.xrs\n"
                             "    order = 10\n    mode = 0\n    iconbm = pics/lobby/qj.bmp";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // The match ends with "qj.bmp", so its end less those six characters is where the name begins,
    // and only game b gets the absent picture.
    text.replace(at + from.size() - std::strlen("qj.bmp"), std::strlen("qj.bmp"), "absent.bmp");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before LoadGames opens it.
    std::ofstream("missing.txt") << text;
    glb->skipValidation = 1;
    m_menu = std::make_unique<CMenu>();
    ASSERT_EQ(m_menu->LoadGames("missing.txt", nullptr, nullptr), 1) << glb->error.GetError(nullptr);
    // Compared with the full order f, b, c, e, d, a, game b has dropped behind the others and lost
    // its "+"; the rest keep their order.
    EXPECT_EQ(Order(*m_menu), (std::vector<std::string>{ "f+", "c+", "e+", "d+", "a+", "b" }));
    EXPECT_EQ(m_menu->GetModule(2000), nullptr) << "nothing to load for the missing game";
}

// Checks each of the four button pictures against the strip it was cut from. The parts lie side by
// side, each 128 wide, so picture 2 of the three-part strip at x 64 must equal source column 2 *
// 128 + 64 = 320; with two parts it is column 192.
TEST_F(CMenuTest, ButtonPicturesAreCutIntoTwoOrThreeParts)
{
    Load("order.txt", Names({ "A", "C", "E", "F" }));
    struct TCase {
        long index;
        const char* file;
        long parts;
    };
    const TCase cases[] = { { 0, "pics/lobby/qj.bmp", 2 }, { 1, "pics/lobby/wq.bmp", 3 }, { 2, "pics/lobby/qj.bmp", 2 } };
    for (const TCase& c : cases) {
        const TGameInfo* game = m_menu->GetGame(c.index);
        ASSERT_NE(game, nullptr);
        CBitmap source;
        ASSERT_EQ(source.Load(c.file, 0), 1);
        // The source has to go through the screen's format too, or its colours could differ from
        // the menu's pictures by the conversion alone.
        ASSERT_TRUE(glb->activeScreen->MakeScreenFormat(&source, 1));
        // Released and disabled are part 0; pressed part 1; highlight the
        // third part when there is one, else part 1 again.
        const long expected[4] = { 0, 1, c.parts == 3 ? 2 : 1, 0 };
        for (long picture = 0; picture < 4; ++picture) {
            CBitmap* bitmap = game->pictures[picture];
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->width, 128u);
            EXPECT_EQ(bitmap->height, 168u);
            // One column near each edge and one in the middle, all inside 0 to 127, so a part cut
            // at the wrong offset shows up at either side.
            for (long x : { 5l, 64l, 120l }) {
                TRGBA got{}, want{};
                bitmap->GetPixel(x, 100, &got);
                source.GetPixel(expected[picture] * 128 + x, 100, &want);
                EXPECT_EQ(got.r, want.r) << c.file << " picture " << picture << " x " << x;
                EXPECT_EQ(got.g, want.g) << c.file << " picture " << picture << " x " << x;
                EXPECT_EQ(got.b, want.b) << c.file << " picture " << picture << " x " << x;
            }
        }
        if (c.parts == 2) {
            EXPECT_EQ(game->parts[2], nullptr);
        }
    }
    // Only the mode-1 game has a preview; an uninstalled game no pictures.
    EXPECT_EQ(m_menu->GetGame(2)->mode, 1);
    // Index 4 is d, the first game after the four installed ones f, c, e and a.
    EXPECT_EQ(m_menu->GetGame(4)->pictures[0], nullptr);
}

TEST_F(CMenuTest, TextsAreCutToTheirBuffers)
{
    // The temporary string lives until the end of the full expression, so its pointer is still
    // good while Names copies it. The installed name has 49 characters, so the game counts as
    // available only if its own name matches at that length.
    Load("long.txt", Names({ std::string(49, 'n').c_str() }));
    const TGameInfo* game = m_menu->GetGame(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->available, 1);
    EXPECT_EQ(std::string(game->module), std::string(49, 'm'));
    EXPECT_EQ(std::string(game->showName), std::string(49, 's'));
}

TEST_F(CMenuTest, AMissingItemOrAnUnknownModeFailsTheLoad)
{
    // One complete entry of a mode 1 game, which needs the two preview lines as well. The position
    // in the list matters: write takes index 5 to be the mode line.
    const std::vector<std::string> lines = { "    module = a", "    name = A", "    id = 1000",
                                             "    respath = xrs/a.xrs", "    order = 1", "    mode = 1",
                                             "    iconbm = pics/lobby/qj.bmp", "    iconsize = 128, 168",
                                             "    iconPreView = pics/lobby/qj_preview.bmp",
                                             "    iconPreSize = 360, 110" };
    // Writes the entry without line skip, or with another mode when one is given. A skip of -1
    // matches no index and leaves every line in. The stream closes when the lambda returns, so the
    // file is complete before the menu reads it.
    auto write = [&](long skip, const char* mode) {
        std::ofstream out("games.txt");
        out << "{ = Game\n";
        for (long i = 0; i < static_cast<long>(lines.size()); ++i)
            if (i != skip)
                out << (i == 5 && mode ? std::string("    mode = ") + mode : lines[static_cast<size_t>(i)]) << "\n";
        out << "}\n";
    };
    const auto names = Names({ "A" });
    // The whole entry has to load first; otherwise the failures below could come from something
    // other than the line left out.
    write(-1, nullptr);
    CMenu whole;
    ASSERT_EQ(whole.LoadGames("games.txt", &names, nullptr), 1) << glb->error.GetError(nullptr);
    // Ten lines give ten loads, each with a new menu and exactly one line missing.
    for (long skip = 0; skip < static_cast<long>(lines.size()); ++skip) {
        write(skip, nullptr);
        CMenu menu;
        EXPECT_EQ(menu.LoadGames("games.txt", &names, nullptr), 0) << "without " << lines[static_cast<size_t>(skip)];
    }
    for (const char* mode : { "3", "-1" }) {
        write(-1, mode);
        CMenu menu;
        EXPECT_EQ(menu.LoadGames("games.txt", &names, nullptr), 0) << "mode " << mode;
    }
    // An uninstalled game's pictures are not even looked at.
    {
        // The inner block closes the stream before the load. Only "A" is installed, so this list
        // offers no installed game at all, and the load still returns 1.
        std::ofstream out("games.txt");
        out << "{ = Game\n module = b\n name = B\n id = 1\n respath = x\n order = 1\n mode = 0\n"
               " iconbm = pics/none.bmp\n iconsize = 1, 1\n}\n";
    }
    CMenu lazy;
    EXPECT_EQ(lazy.LoadGames("games.txt", &names, nullptr), 1);
    CMenu missingFile;
    EXPECT_EQ(missingFile.LoadGames("nothing.txt", &names, nullptr), 0);
}

// The ids are not in one run: indices 0 to 4 are 220 to 224, and from index 5 on they continue at
// 3500. Index 14 is therefore 3500 + 14 - 5 = 3509. Both directions are checked on the same pairs.
TEST_F(CMenuTest, ButtonIdsAndIndices)
{
    const long ids[] = { 220, 221, 222, 223, 224, 3500, 3501, 3509 };
    const long indices[] = { 0, 1, 2, 3, 4, 5, 6, 14 };
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(CMenu::ButtonId(indices[i]), ids[i]);
        EXPECT_EQ(CMenu::ButtonIndex(ids[i]), indices[i]);
    }
}

// Five of seven games show, so 3 is the highest first game of a full page. With a step of 3,
// forward from 1 would reach 4 and is held at 3, and back from 3 would reach 0 and is held at 1.
// Without MENU_DATA the step is 1. In mode 4 direction 0 also moves forward.
TEST_F(CMenuTest, PagingWalksThePages)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    struct TCase {
        const char* data;
        std::vector<long> directions;
        std::vector<long> firsts;
    };
    const TCase cases[] = {
        // 7 < 1 + 3 + 5 - 1: the last page begins at game 3.
        { "MENU_MODE = 2\nMENU_DATA = 3", { 1, 0, 1, 1, 0 }, { 3, 1, 3, 3, 1 } },
        { "MENU_MODE = 2", { 1, 1, 0, 0 }, { 2, 3, 2, 1 } },
        // Mode 4 goes forward only and comes back to the first page.
        { "MENU_MODE = 4\nMENU_DATA = 2", { 1, 1, 0, 1 }, { 3, 1, 3, 1 } },
    };
    for (const TCase& c : cases) {
        // The menu is shared by the cases, so the first game is set back before each new lobby
        // window.
        m_menu->SetFirst(1);
        Lobby(c.data);
        std::vector<long> firsts;
        for (long direction : c.directions) {
            m_menu->Scroll(direction);
            // Paging has no frames to play: the step reports 0, finished, at once, and
            // RestoreButtons can follow directly.
            EXPECT_EQ(m_menu->ScrollStep(), 0) << c.data;
            m_menu->RestoreButtons();
            firsts.push_back(m_menu->GetFirst());
        }
        EXPECT_EQ(firsts, c.firsts) << c.data;
    }
}

// Button n shows the game at index first - 1 + n. After the scroll the first game is 3, so button
// 0 has index 2 and button 4 has index 6, the last game; that is why the forward arrow goes off
// and the back arrow comes on.
TEST_F(CMenuTest, PagingPutsTheGamesOnTheButtonsAndTheArrowsFollow)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    Lobby("MENU_MODE = 2\nMENU_DATA = 3");
    EXPECT_EQ(State(kMenuBack), XGUI_DISABLED);
    EXPECT_EQ(State(kMenuForward), XGUI_RELEASED);
    m_menu->Scroll(1);
    m_menu->RestoreButtons();
    EXPECT_EQ(State(kMenuBack), XGUI_RELEASED);
    EXPECT_EQ(State(kMenuForward), XGUI_DISABLED);
    // Button 0 shows the third game.
    CControlBase* button = m_window->GetCtrl(220);
    EXPECT_EQ(button->GetLook().bitmaps[0], m_menu->GetGame(2)->pictures[0]);
    EXPECT_EQ(m_window->GetCtrl(224)->GetLook().bitmaps[0], m_menu->GetGame(6)->pictures[0]);
}

// A step of 5 puts game 6 first, so only buttons 220 and 221 have games and 222 would need game 8.
// It is disabled and loses its bitmap flag, which has to come back with the next page. The back
// arrow stays off, as this mode does not go back.
TEST_F(CMenuTest, ModeFourStripsTheButtonsOfTheShortLastPage)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    Lobby("MENU_MODE = 4\nMENU_DATA = 5");
    EXPECT_EQ(State(kMenuBack), XGUI_DISABLED);
    m_menu->Scroll(1);
    m_menu->RestoreButtons();
    EXPECT_EQ(m_menu->GetFirst(), 6);
    EXPECT_EQ(State(222), XGUI_DISABLED);
    EXPECT_EQ(m_window->GetCtrl(222)->GetFlags() & CNTRL_HASBITMAP, 0);
    EXPECT_EQ(State(kMenuBack), XGUI_DISABLED);
    // Back on the first page every button has its pictures again.
    m_menu->Scroll(1);
    m_menu->RestoreButtons();
    EXPECT_EQ(m_menu->GetFirst(), 1);
    EXPECT_NE(m_window->GetCtrl(222)->GetFlags() & CNTRL_HASBITMAP, 0);
    EXPECT_EQ(State(222), XGUI_RELEASED);
}

// Compares the strip's position with the curve at each step. Forward starts at the base and moves
// down by one spacing; backward starts one spacing lower and moves up. Mode 6 takes its base from
// the first number, 64, and mode 1 from the second, 100. For a curve entry of 50 and a spacing of
// 136 the shift is 68, and a forward strip stands at 64 - 68 = -4.
TEST_F(CMenuTest, StripScrollsFollowTheEasingCurveFrameByFrame)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    struct TCase {
        const char* data;
        long direction;
        long startFirst;
        long base;
        long sign;
        long endFirst;
    };
    const TCase cases[] = {
        { "MENU_MODE = 6\nMENU_DATA = 64, 132, 64, 132, 736, 300, 136", 1, 1, 64, -1, 2 },
        { "MENU_MODE = 6\nMENU_DATA = 64, 132, 64, 132, 736, 300, 136", 0, 3, 64 - 136, 1, 2 },
        { "MENU_MODE = 1\nMENU_DATA = 40, 100, 40, 100, 200, 500, 80", 1, 2, 100, -1, 3 },
        { "MENU_MODE = 1\nMENU_DATA = 40, 100, 40, 100, 200, 500, 80", 0, 2, 100 - 80, 1, 1 },
    };
    for (const TCase& c : cases) {
        m_menu->SetFirst(c.startFirst);
        Lobby(c.data);
        // Taken back from the base: 64 and -72 belong to the strip with spacing 136, 100 and 20 to
        // the one with 80. A new case with another base needs this line changed too.
        const long spacing = c.base == 64 || c.base == 64 - 136 ? 136 : 80;
        m_menu->Scroll(c.direction);
        // The first game changes in Scroll itself, before a single frame is drawn; the animation
        // only catches up with it.
        EXPECT_EQ(m_menu->GetFirst(), c.endFirst);
        ASSERT_EQ(m_menu->HideButtons(), 1);
        EXPECT_EQ(State(220), XGUI_DISABLED);
        EXPECT_EQ(m_menu->DrawScroll(), 1);
        // First pass of the timer, from which the ticks below are counted.
        xUpdateObjTimers();
        // No tick is due until 20 ms have passed.
        EXPECT_EQ(m_menu->ScrollStep(), 2);
        for (long k = 0; k < CMenu::kEaseSteps; ++k) {
            Tick();
            const long result = m_menu->ScrollStep();
            EXPECT_EQ(m_menu->GetPosition(), c.base + c.sign * (CMenu::kEase[k] * spacing / 100))
                << c.data << " step " << k;
            EXPECT_EQ(result, k < CMenu::kEaseSteps - 1 ? 1 : 0) << c.data << " step " << k;
            // The step above has used up the tick, so a second call without new time must not move
            // the strip; after the last step it stays at 0.
            EXPECT_EQ(m_menu->ScrollStep(), k < CMenu::kEaseSteps - 1 ? 2 : 0);
            m_menu->DrawScroll();
        }
        Tick();
        EXPECT_EQ(m_menu->ScrollStep(), 0);
        m_menu->RestoreButtons();
        EXPECT_EQ(State(220), XGUI_RELEASED);
        EXPECT_NE(m_window->GetCtrl(220)->GetFlags() & CNTRL_HASBITMAP, 0);
        // GetFirst counts from 1 and GetGame from 0, hence the - 1.
        EXPECT_EQ(m_window->GetCtrl(220)->GetLook().bitmaps[0], m_menu->GetGame(c.endFirst - 1)->pictures[0]);
    }
}

// Forward from 3 is the far end, since 3 + 5 - 1 = 7 is the last game, and back from 1 is the near
// end. Scroll must leave the first game alone and start no animation, so even after a tick the
// step reports 0.
TEST_F(CMenuTest, AStripAtItsEndDoesNotMove)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    for (long direction : { 1l, 0l }) {
        m_menu->SetFirst(direction ? 3 : 1);
        Lobby("MENU_MODE = 6\nMENU_DATA = 64, 132, 64, 132, 736, 300, 136");
        m_menu->Scroll(direction);
        EXPECT_EQ(m_menu->GetFirst(), direction ? 3 : 1);
        xUpdateObjTimers();
        Tick();
        EXPECT_EQ(m_menu->ScrollStep(), 0);
        EXPECT_EQ(m_menu->IsAnimating(), 0);
    }
}

TEST_F(CMenuTest, AnimatedButtonsRunTheirFramesOneAfterTheOther)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    // Four frames cut from the arrows; buttons 0 and 1 travel 8 and 4.
    Lobby("MENU_MODE = 3\nMENU_DATA = 4, 8, 4\nMENU_NO_OF_SCROLLSTEPS = 2\n"
          "MENU_ANIMATION = pics/lobby/arrows.bmp\nMENU_ANIMATION_DELAY = 30\n"
          "MENU_ANIMATION_DATA = 0, 0, 36, 56, 36, 0, 36, 56, 72, 0, 36, 56, 108, 0, 36, 56",
          2);
    // Two buttons are visible here, and the first game goes from 1 to 3, so the page changes
    // completely.
    m_menu->Scroll(1);
    EXPECT_EQ(m_menu->GetFirst(), 3);
    xUpdateObjTimers();
    EXPECT_EQ(m_menu->ScrollStep(), 2);
    // Button 1 starts when button 0 reaches frame (2 - 1) / 2 x 3 = 1;
    // ping-pong turns each at frame 0 and stops it at frame 3.
    const std::vector<std::pair<long, long>> frames = { { 2, 3 }, { 1, 2 }, { 0, 1 }, { 1, 0 },
                                                        { 2, 1 }, { 3, 2 }, { 3, 3 } };
    // Both buttons start at frame 3. Button 0 runs 2, 1, 0, 1, 2, 3 and then waits; button 1 does
    // the same one tick later. The six ticks of one run plus that delay make seven rows, and the
    // step reports 1 for each of them. The ticks are 30 ms to match MENU_ANIMATION_DELAY.
    for (size_t i = 0; i < frames.size(); ++i) {
        Tick(30);
        EXPECT_EQ(m_menu->ScrollStep(), 1) << "tick " << i;
        m_menu->DrawScroll();
        EXPECT_EQ(m_menu->GetFrameIndex(0), frames[i].first) << "tick " << i;
        EXPECT_EQ(m_menu->GetFrameIndex(1), frames[i].second) << "tick " << i;
    }
    // By now button 1 has finished its travel and must be back at the x of 200 which the script
    // gave it.
    long x = 0, y = 0;
    m_window->GetCtrl(221)->GetPos(x, y);
    EXPECT_EQ(x, 200);
    // The eighth tick has no frame left, so the step reports 0, and button 0 carries the picture
    // of game 3.
    Tick(30);
    EXPECT_EQ(m_menu->ScrollStep(), 0);
    EXPECT_EQ(m_window->GetCtrl(220)->GetLook().bitmaps[0], m_menu->GetGame(2)->pictures[0]);
}

// Runs both values of iconPreMode over a list with one game of mode 1 on button 220 and one of
// mode 0 on button 221. With 0 the preview follows highlight events; with 1 it belongs to the
// first game of the page and ignores the pointer.
TEST_F(CMenuTest, PreviewFollowsThePointerOverATableGame)
{
    for (long preMode : { 0l, 1l }) {
        {
            std::ofstream out("games.txt");
            out << "{ = General\n iconPreMode = " << preMode << "\n}\n"
                << "{ = Game\n module = t\n name = T\n id = 1000\n respath = x\n order = 1\n mode = 1\n"
                   " iconbm = pics/lobby/qj.bmp\n iconsize = 128, 168\n iconPreView = pics/lobby/qj_preview.bmp\n"
                   " iconPreSize = 360, 110\n}\n"
                << "{ = Game\n module = u\n name = U\n id = 2000\n respath = y\n order = 2\n mode = 0\n"
                   " iconbm = pics/lobby/qj.bmp\n iconsize = 128, 168\n}\n";
        }
        const auto names = Names({ "T", "U" });
        m_menu = std::make_unique<CMenu>();
        ASSERT_EQ(m_menu->LoadGames("games.txt", &names, nullptr), 1);
        Lobby("MENU_MODE = 2");
        CControlBase* preview = m_window->GetCtrl(kMenuPreview);
        if (preMode == 0) {
            EXPECT_EQ(m_menu->IsPreviewOnHighlight(), 1);
            // The pointer over the table game shows its preview, leaving hides it.
            m_menu->GuiEvent(kGuiHighlighted, 2000, 220, 0);
            EXPECT_EQ(State(kMenuPreview), XGUI_RELEASED);
            ASSERT_NE(preview->GetLook().bitmaps[0], nullptr);
            EXPECT_EQ(preview->GetLook().bitmaps[0]->width, 360u);
            // Losing the highlight on 221 must not hide the preview that belongs to 220; only the
            // event of its own button does.
            m_menu->GuiEvent(kGuiHighlightLost, 2000, 221, 0);
            EXPECT_EQ(State(kMenuPreview), XGUI_RELEASED);
            m_menu->GuiEvent(kGuiHighlightLost, 2000, 220, 0);
            EXPECT_EQ(State(kMenuPreview), XGUI_HIDDEN);
            // A game without a preview shows none.
            m_menu->GuiEvent(kGuiHighlighted, 2000, 221, 0);
            EXPECT_EQ(State(kMenuPreview), XGUI_HIDDEN);
        } else {
            EXPECT_EQ(m_menu->IsPreviewOnHighlight(), 0);
            EXPECT_EQ(m_menu->ShowFirstPreview(), 1);
            EXPECT_EQ(State(kMenuPreview), XGUI_RELEASED);
            // The pointer changes nothing; a page without a table game first hides it.
            m_menu->GuiEvent(kGuiHighlightLost, 2000, 220, 0);
            EXPECT_EQ(State(kMenuPreview), XGUI_RELEASED);
            // Makes the mode 0 game the first one. The change shows on the preview once
            // RestoreButtons has run.
            m_menu->SetFirst(2);
            m_menu->RestoreButtons();
            EXPECT_EQ(State(kMenuPreview), XGUI_HIDDEN);
        }
        // The window is taken down before the next round replaces the menu and builds another.
        // After the last round the pointer is empty, which TearDown checks for.
        m_window->Destroy();
        m_window.reset();
    }
}

}

// Stands after the unnamed namespace, whose fixture is still visible in the same source file. The
// first slide, up to -318, is started by the lobby setup itself; only the way back to 50 is asked
// for with MoveGamesWindow.
TEST_F(CMenuTest, ModeFiveSlidesTheGamesWindowUpAndBack)
{
    Load("seven.txt", Names({ "A", "B", "C", "D", "E", "F", "G" }));
    // The games window 3200 at (100, 50) with a button for each of the seven
    // games: its background at y 20, the first game button at y 40, the
    // last one (3501) at y 200 and 168 high: the window
    // becomes 200 + 168 + 40 - 20 = 388 high and slides between y 50 and
    // 50 + 20 - 388 = -318 in 388 / 7 = 55 steps.
    const std::string games = R"(
{ = Defines
    IDW_GAMES = 3200
    IDC_GAMESBKG = 3202
    IDC_G5 = 3500
    IDC_G6 = 3501
}
{ = Window, IDW_GAMES
    Create = "", 100, 50, 600, 400, 0
    { = Static, IDC_GAMESBKG
        Create = "", 0, 20, 600, 380, 0
    }
    { = Button, IDC_G0
        Create = "", 10, 40, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G1
        Create = "", 120, 80, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G2
        Create = "", 230, 120, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G3
        Create = "", 340, 140, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G4
        Create = "", 450, 160, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G5
        Create = "", 10, 180, 100, 168, XKEY_NONE, 0
    }
    { = Button, IDC_G6
        Create = "", 120, 200, 100, 168, XKEY_NONE, 0
    }
}
)";
    Lobby("MENU_MODE = 5", 5, games);
    CDialog* window = m_menu->GetGamesWindow();
    ASSERT_NE(window, nullptr);
    long x = 0, y = 0;
    const long targets[] = { -318, 50 };
    for (long target : targets) {
        if (target == 50) {
            ASSERT_EQ(m_menu->MoveGamesWindow(), 1);
        }
        ASSERT_EQ(window->GetPos(x, y), 1);
        const long from = y;
        // 27 of about 55 steps: the window must have left its start and not yet be at its target.
        for (int step = 0; step < 27; ++step)
            Tick();
        ASSERT_EQ(window->GetPos(x, y), 1);
        EXPECT_EQ(x, 100);
        EXPECT_TRUE(y != from && y != target) << "half way: " << y;
        // Together 67 ticks, more than the 55 steps, so this also shows that the window stays at
        // its target once it is there.
        for (int step = 0; step < 40; ++step)
            Tick();
        ASSERT_EQ(window->GetPos(x, y), 1);
        EXPECT_EQ(y, target);
    }
}
