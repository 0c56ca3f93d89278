// The blackjack table in a real X window, play for fun: the client table
// with its window, panel, cards and chips and the local server table in
// this process, played through mouse clicks (xdotool): a chip chosen on the
// panel, a seat taken by a click on its betting circle, bet done, a hit, a
// double and a split, each round settled. The frames of a dealt hand and of
// a settlement must equal the golden pictures (tests/xvfb/data/gui/), which
// were looked at before they were kept; the time meter is left out of the
// comparison (it follows the real clock). A player who closes the window
// while the box of every few rounds stands open leaves, and the table comes
// down under the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CBlackJackClientTable.h"
#include "CBlackJackClientView.h"
#include "CBlackJackServerTable.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/panel/CPanel.h"
#include "common/table/xTableItems.h"
#include "common/testing/CCheatDeck.h"
#include "common/testing/CScriptedDB.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbSession.h"
#include "corekit/testing/xvfb/XvfbWindowTest.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"
#include "corekitcomm/xComm.h"
#include "feltview/CCardTable.h"

namespace {

constexpr int kWaitMs = 20000;
constexpr long kTableId = 1011;

// Card ids from their values; a value met again takes the next suit.
std::vector<long> Cards(const std::string& text)
{
    static const std::string kValues = "A23456789TJQK";
    std::vector<long> ids;
    int seen[13] = {};
    for (char c : text) {
        const size_t value = kValues.find(c);
        if (value != std::string::npos)
            ids.push_back(static_cast<long>(seen[value]++ % 4 * 13 + value));
    }
    return ids;
}

// While it lives, programs are looked for in a folder that holds only the
// one the window tests drive the mouse with: no browser can start.
class TNoBrowser {
public:
    TNoBrowser()
    {
        const char* path = std::getenv("PATH");
        m_saved = path ? path : "";
        m_folder = std::filesystem::absolute("nobrowser").string();
        std::filesystem::create_directories(m_folder);
        std::string rest = m_saved;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string dir = rest.substr(0, colon);
            rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
            const std::filesystem::path tool = std::filesystem::path(dir) / "xdotool";
            std::error_code error;
            if (!dir.empty() && std::filesystem::exists(tool, error)) {
                std::filesystem::remove(std::filesystem::path(m_folder) / "xdotool", error);
                std::filesystem::create_symlink(tool, std::filesystem::path(m_folder) / "xdotool", error);
                break;
            }
        }
        setenv("PATH", m_folder.c_str(), 1);
    }
    ~TNoBrowser() { setenv("PATH", m_saved.c_str(), 1); }
    TNoBrowser(const TNoBrowser&) = delete;
    TNoBrowser& operator=(const TNoBrowser&) = delete;

private:
    std::string m_saved;
    std::string m_folder;
};

class BlackJackXvfbTest : public CXvfbWindowTest {
protected:
    // The game runs on the real clock here: its waits are the player's.
    BlackJackXvfbTest()
        : CXvfbWindowTest({ "XvfbBlackJack", { "xrs", "pics", "fonts", "sounds", "music" }, "sans12.xbf", true })
    {
    }
    void SetUp() override
    {
        CXvfbWindowTest::SetUp();
        if (!Ready())
            return;
        std::filesystem::create_directory_symlink(std::filesystem::path(CASINO_STAGE_DIR) / "xrs", "Xrs");
        ASSERT_EQ(xCommDllSetGlobals(glb, sglb), 1);
        m_player = xCreateTestUser("Ann", 1000);
        ASSERT_NE(m_player, 0u);
    }

    void TearDown() override
    {
        if (m_client) {
            m_client->ExitTable();
            m_client.reset();
        }
        if (m_serverStarted)
            m_table.ExitTable();
        CXvfbWindowTest::TearDown();
    }

    void StartTable(const std::string& cards)
    {
        static const long kBetLimits[kQjBetLimits] = { 5, 500, 10, 1000, 25, 2500 };
        static const long kTimeLimits[kQjTimeLimits] = { 20, 40 };
        m_table.SetBetLimits(kBetLimits);
        m_table.SetTimeLimits(kTimeLimits);
        m_table.SetShoe(new CCheatDeck(Cards(cards)));
        m_table.SetLocalPlayer(m_player);
        ASSERT_EQ(m_table.InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_serverStarted = true;
        m_client = std::make_unique<CBlackJackClientTable>();
        m_client->SetPlayerId(m_player);
        ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
        m_client->SetCreateMode(0);
        m_client->SetUserName("Ann");
        // As the game's loop holds a table for fun between rounds.
        m_table.holdNewRound = [this] { return m_client && m_client->BetweenRounds() != 0; };
    }

    // Game passes (the framework's, the server's, the client's) for ms of
    // real time, or until done() holds.
    bool Run(const std::function<bool()>& done, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done && done())
                return true;
            xHandler();
            if (!m_table.ServerHandler()) {
                ADD_FAILURE() << "server: " << glb->error.GetError(nullptr);
                return false;
            }
            if (!m_client->ClientHandler()) {
                ADD_FAILURE() << "client: " << glb->error.GetError(nullptr);
                return false;
            }
        }
        return done ? done() : true;
    }

    // The tables play on between the steps of a click.
    void Idle(int ms) override { Run(nullptr, ms); }

    bool AtRest() const { return !m_client->animating && !m_table.sleeping; }

    // The panel's bet window stands where the news window scrolls: its
    // "Bet done" face (lit or dark) shows at 316, 577.
    static bool BetWindowShown(const std::vector<uint8_t>& rgb)
    {
        static const uint8_t kFaces[2][3] = { { 104, 52, 24 }, { 62, 52, 46 } };
        const uint8_t* p = &rgb[static_cast<size_t>((577 * 800 + 316) * 3)];
        return std::any_of(std::begin(kFaces), std::end(kFaces),
            [p](const uint8_t* face) { return std::equal(face, face + 3, p); });
    }

    // The frame without the parts that follow the real clock: the time
    // meter, and the scrolling table news while the news window stands at
    // the panel (the bet window's total bet, which stands there in its
    // place, stays in the picture).
    std::vector<uint8_t> StillFrame()
    {
        std::vector<uint8_t> rgb = Frame();
        for (long y = 470; y < 486; ++y)
            std::fill_n(rgb.begin() + (y * 800 + 296) * 3, (504 - 296) * 3, 0);
        if (!BetWindowShown(rgb))
            PaintOver(rgb, 800, 310, 536, 180, 20);
        return rgb;
    }

    // Keeps the frame beside the tests (a look at what came).
    void Dump(const std::string& name) { Keep(StillFrame(), name); }

    void Keep(const std::vector<uint8_t>& rgb, const std::string& name)
    {
        if (FILE* f = std::fopen((std::string(CASINO_SHOTS_DIR) + "/blackjack-" + name + ".ppm").c_str(), "wb")) {
            std::fprintf(f, "P6\n800 600\n255\n");
            std::fwrite(rgb.data(), 1, rgb.size(), f);
            std::fclose(f);
        }
    }

    // Saves the frame for docs/ and compares it with the golden.
    // The game stands still meanwhile: only the framework's passes run, so
    // that the frame shows the moment the test waited for.
    void Shot(const std::string& name)
    {
        PumpUntil([] { return false; }, 300);
        const std::vector<uint8_t> rgb = StillFrame();
        Keep(rgb, name);
        // With the bet window up its total bet stays whole: the amount's
        // lower half holds its cream.
        if (BetWindowShown(rgb)) {
            long amountInk = 0;
            for (long y = 540; y < 552; ++y)
                for (long x = 310; x < 490; ++x) {
                    const uint8_t* p = &rgb[static_cast<size_t>((y * 800 + x) * 3)];
                    amountInk += p[0] > 200 && p[1] > 190 && p[2] > 160;
                }
            EXPECT_GT(amountInk, 0) << name << ": the total bet's amount is covered";
        }
        EXPECT_EQ(CompareGoldenPng(rgb, 800, 600, name), "");
    }

    unsigned long m_player = 0;
    CBlackJackServerTable m_table;
    bool m_serverStarted = false;
    std::unique_ptr<CBlackJackClientTable> m_client;
};

} // namespace

TEST_F(BlackJackXvfbTest, ThreeRoundsByMouseHitDoubleAndSplit)
{
    // Round 1: ten and six against a nine (an eight under it), a hit brings
    // a five. Round 2: six and five against a nine and an eight, doubled
    // with a ten. Round 3: two eights against a nine and a seven, split,
    // a ten on each; the dealer draws a ten.
    StartTable("T6985 6598T 8897TTT");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    Run(nullptr, 500);
    Dump("start");
    // "Sit down" at the middle seat, the 25 chip, the betting circle twice.
    ClickAt(400, 408);
    const bool seated = Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs);
    Dump("seated");
    ASSERT_TRUE(seated);
    // No last bet yet: no rebet offered.
    Run(nullptr, 300);
    EXPECT_FALSE(m_client->panel->RebetShown()) << "a rebet offered with nothing to lay again";
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs))
        << m_client->players[2].bet1 << " chip " << m_client->currentChip << " spot " << m_client->display->SpotAt(400, 368)
        << " allowed " << m_client->IsAllowedToBet() << " anim " << m_client->animating << " st " << m_client->clientState << " fin " << m_client->betFinished << " " << m_client->lastDealerLine;
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 50; }, kWaitMs));
    // Bet done.
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    Shot("blackjack_dealt");
    ClickAt(581, 522); // hit
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJGETWIN && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1050);

    // Round 2: the rebet, bet done, double.
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    // The bet window slides in with its rebet button (a busy machine may
    // still be sliding it when the round is at rest).
    ASSERT_TRUE(Run(
        [&] {
            CDialog* bet = m_client->panel ? m_client->panel->GetDialog(CPanel::kBetDlg) : nullptr;
            CControlBase* rebet = bet ? bet->GetCtrl(CPanel::kRebet) : nullptr;
            return rebet && rebet->GetState() == XGUI_RELEASED;
        },
        kWaitMs));
    Run(nullptr, 500);
    ClickAt(446, 577); // rebet
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 50; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->doubleShown && AtRest(); }, kWaitMs));
    ClickAt(719, 568); // double
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJGETWIN && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1150);

    // Round 3: a split, both hands stand. The rebet used in the last round
    // is offered again, until a chip is laid.
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_TRUE(Run([&] { return m_client->panel->RebetShown(); }, 3000)) << "the rebet once used is gone for good";
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    EXPECT_TRUE(Run([&] { return !m_client->panel->RebetShown(); }, 3000)) << "a rebet offered over a chip laid";
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->splitShown && AtRest(); }, kWaitMs));
    ClickAt(581, 568); // split
    // Each split hand stands when its turn comes.
    for (long stands = 0; stands < 2; ++stands) {
        ASSERT_TRUE(Run(
            [&] {
                return m_client->gameState == QJGETWIN
                    || (m_client->players[2].IsSplit() && m_client->gameState == QJDECIDE && m_client->turnSeat == 2
                        && m_client->hitStandShown && !m_client->actionSent && AtRest());
            },
            kWaitMs));
        if (m_client->gameState == QJGETWIN)
            break;
        ClickAt(719, 522); // stand
    }
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJGETWIN && m_client->animating == 2; }, kWaitMs));
    ASSERT_TRUE(Run([&] { return m_client->animating == 13; }, kWaitMs));
    Shot("blackjack_settled");
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1200);
}

// The table's Options, opened from the panel and answered by its OK, leave
// the table's buttons to the mouse: a double and a stand by clicks, each
// round's outcome in one line over the table, the money after each.
TEST_F(BlackJackXvfbTest, AfterTheTablesOptionsDoubleAndStandAnswerTheMouseAndEachOutcomeReads)
{
    // Round 1: six and five against a nine (an eight under it), doubled
    // with a ten. Round 2: ten and six against a ten and a seven: stand.
    StartTable("6598T T6T7");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    Run(nullptr, 500);
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));

    // Options, up over the user list; its OK sends it back down.
    CPanel* panel = m_client->panel;
    ASSERT_NE(panel, nullptr);
    CDialog* options = panel->GetDialog(CPanel::kOptionsDlg);
    ASSERT_NE(options, nullptr);
    long restX = 0, restY = 0;
    options->GetPos(restX, restY);
    ClickAt(719, 20);
    ASSERT_TRUE(Run([&] { return panel->IsOptionsUp() != 0; }, kWaitMs)) << "Options did not open";
    long x = 0, y = 0;
    ASSERT_TRUE(Run(CameToRest(options, restY, &x, &y), kWaitMs));
    Run(nullptr, 300);
    Shot("blackjack_options");
    // Its Music box lies over a free seat's circle, drawn under the table's
    // see-through window: a click there is the box's alone and asks for no
    // second seat.
    CControlBase* music = options->GetCtrl(420010);
    ASSERT_NE(music, nullptr);
    CBlackJackClientView* view = m_client->display.get();
    long spotX = -1, spotY = -1;
    ASSERT_TRUE(PointOnControlWhere(
        options, 420010,
        [&](long px, long py) { return view->SpotAt(px, py) >= 0 && !m_client->IsOwnSeat(view->SpotAt(px, py)); },
        &spotX, &spotY))
        << "the Music box covers no free seat's circle";
    const long spot = view->SpotAt(spotX, spotY);
    const long musicBefore = music->GetState();
    ClickAt(spotX, spotY);
    ASSERT_TRUE(Run([&] { return music->GetState() != musicBefore; }, kWaitMs)) << "the Music box did not answer";
    Run(nullptr, 500);
    EXPECT_FALSE(m_client->IsOwnSeat(spot)) << "the click on the options window took the seat beneath";
    EXPECT_EQ(m_client->players[spot].bet1, 0);
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000);
    ClickAt(spotX, spotY);
    ASSERT_TRUE(Run([&] { return music->GetState() == musicBefore; }, kWaitMs)) << "the Music box did not answer";
    ClickAt(x + 160, y + 13);
    ASSERT_TRUE(Run([&] { return panel->IsOptionsUp() == 0; }, kWaitMs)) << "OK did not answer";
    ASSERT_TRUE(Run(
        [&] {
            long nowX = 0, nowY = 0;
            options->GetPos(nowX, nowY);
            return nowY == restY;
        },
        kWaitMs))
        << "the options window did not go back";

    // Round 1: the 25 chip, the circle, bet done, Double by a click.
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->doubleShown && AtRest(); }, kWaitMs));
    ClickAt(719, 568); // double
    ASSERT_TRUE(Run([&] { return m_client->players[2].IsDoubled1() != 0; }, kWaitMs)) << "the click on Double was lost";
    ASSERT_TRUE(Run([&] { return !m_client->OutcomeText().empty(); }, kWaitMs));
    EXPECT_EQ(m_client->OutcomeText(), "You win $50.00");
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1050);
    EXPECT_EQ(m_client->OutcomeText(), "You win $50.00") << "the line stays until the next deal";

    // Round 2: Stand by a click.
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    EXPECT_EQ(m_client->OutcomeText(), "") << "the deal takes the last round's line away";
    ClickAt(719, 522); // stand
    ASSERT_TRUE(Run([&] { return !m_client->OutcomeText().empty(); }, kWaitMs)) << "the click on Stand was lost";
    EXPECT_EQ(m_client->OutcomeText(), "You lose $25.00");
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1025);
}

TEST_F(BlackJackXvfbTest, AWindowClosedUnderTheRoundsBoxLeavesAndTheTableComesDownCleanly)
{
    StartTable("T6985");
    // The box that asks every few rounds whether to play on stands open
    // (opened here as it opens after a played round); the player closes
    // the window under it and, with nothing in play, leaves.
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2); }, kWaitMs));
    ASSERT_EQ(m_client->ShowMaxRoundMsg(), 1);
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    ASSERT_EQ(xPlatInjectEvent(sglb->mainWindow, { EPlatEvent::Close }), 1);
    ASSERT_TRUE(Run([&] { return m_client->wantExit != 0; }, kWaitMs));
    ASSERT_NE(m_client->maxRoundBox, nullptr);
    // The game's entry takes the table down now, a frame after its last
    // pass: closing the box runs one more pass after the seats and links
    // are gone.
    xSleep(40);
    EXPECT_EQ(m_client->ExitTable(), 1) << glb->error.GetError(nullptr);
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    m_client.reset();
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000);
}

TEST_F(BlackJackXvfbTest, AClickThatAnswersABoxOverABettingCircleIsTheBoxsAlone)
{
    StartTable("T6985");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));
    ClickAt(150, 560);
    // The panel's "Help" on a machine without a browser: the box gives the
    // game's text and, on a line of its own, the address, all of it inside
    // the box. Its OK lies over the middle seat's betting circle.
    {
        const TNoBrowser noBrowser;
        ClickAt(640 + 6 + 21, 4 + 5 + 12);
        ASSERT_TRUE(Run([&] { return m_client->ServerMsgShowing() != 0; }, kWaitMs)) << "Help showed no box";
    }
    Run(nullptr, 300);
    CControlBase* text = m_client->serverMsgBox->GetCtrl(12);
    ASSERT_NE(text, nullptr);
    const std::string page = (std::filesystem::current_path() / "help" / "blackjack.html").string();
    EXPECT_EQ(std::string(text->GetText()), "The help pages cannot be opened.\n" + page);
    long bx = 0, by = 0, tx = 0, ty = 0, tw = 0, th = 0;
    m_client->serverMsgBox->GetPos(bx, by);
    text->GetPos(tx, ty);
    text->GetSize(tw, th);
    // The text's cream: every column of it lies inside its control, and
    // the address's line holds some.
    const std::vector<uint8_t> shown = Frame();
    long right = -1;
    bool addressLine = false;
    for (long y = by + ty; y < by + ty + th; ++y)
        for (long x = bx; x < bx + 400; ++x) {
            const uint8_t* p = &shown[static_cast<size_t>((y * 800 + x) * 3)];
            if (p[0] < 200 || p[1] < 190 || p[2] < 160)
                continue;
            right = std::max(right, x);
            addressLine |= y >= by + ty + 24;
        }
    EXPECT_TRUE(addressLine) << "no line under the game's text";
    EXPECT_LT(right, bx + tx + tw) << "the text runs past its control";
    // The time meter follows the real clock (the bet window stands over
    // the news line).
    std::vector<uint8_t> still = shown;
    PaintOver(still, 800, 296, 470, 208, 16);
    // The page's file name is the test folder's: the text is checked above.
    PaintOver(still, 800, bx + tx, by + ty, tw, th);
    EXPECT_EQ(CompareGoldenPng(still, 800, 600, "blackjack_help"), "");
    ASSERT_EQ(m_client->display->SpotAt(400, 373), 2);
    ClickAt(400, 373);
    ASSERT_TRUE(Run([&] { return !m_client->ServerMsgShowing(); }, kWaitMs)) << "OK did not answer the box";
    Run(nullptr, 500);
    EXPECT_EQ(m_client->players[2].bet1, 0) << "the click reached the table beneath the box";
    // The circle itself still takes a bet once the box is gone.
    ClickAt(400, 368);
    EXPECT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
}

TEST_F(BlackJackXvfbTest, AClientBackAfterACrashRedrawsTheRoundAtOnceAndPlaysOn)
{
    // Ten and six against a nine (an eight under it); the hit after the
    // crash brings a five and wins.
    StartTable("T6985");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));

    // The client goes down in the middle of the round; the table plays on
    // and the player's new client joins it again.
    m_client->ExitTable();
    m_client.reset();
    m_client = std::make_unique<CBlackJackClientTable>();
    m_client->SetPlayerId(m_player);
    ASSERT_EQ(m_client->InitTable(kTableId, 0, 0, 0, 0), 1) << glb->error.GetError(nullptr);
    m_client->SetCreateMode(0);
    m_client->SetRestoreMode(1);
    m_client->SetUserName("Ann");
    // The replay lays every card and chip where it lies, with no move and
    // no sound: the table is at rest as soon as the replay has ended.
    long moves = 0;
    long sounds = 0;
    ASSERT_TRUE(Run(
        [&] {
            if (m_client->reconnectEnded)
                return true;
            if (m_client->cardTable->IsAnyPolyAnim())
                ++moves;
            if (m_client->display && m_client->display->samples && m_client->display->samples->IsEnabled())
                ++sounds;
            return false;
        },
        kWaitMs));
    EXPECT_EQ(moves, 0) << "a card moved during the replay";
    EXPECT_EQ(sounds, 0) << "samples were on during the replay";
    EXPECT_EQ(m_client->animating, 0) << "no phase waits after the replay";
    EXPECT_DOUBLE_EQ(m_client->players[2].bet1, 25) << "the bet is back on the table";
    EXPECT_EQ(m_client->players[2].CardCount(), 2);
    EXPECT_EQ(m_client->players[kQjDealer].CardCount(), 1);
    EXPECT_TRUE(m_client->holeCardDealt);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    // The arrow bounces over the hand to play (drawn by the game's passes).
    Dump("restored");
    ClickAt(581, 522); // hit
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJGETWIN && AtRest(); }, kWaitMs));
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1025);
}

TEST_F(BlackJackXvfbTest, EveryViewPlacesTheSeatsFromItsNumbersAndItsClickMapHitsItsOwnCircles)
{
    StartTable("T6985");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    CBlackJackClientView& view = *m_client->display;
    const TQjViewData& d = view.data;
    const auto at = [&](CControlBase* control, long x, long y) -> ::testing::AssertionResult {
        if (!control)
            return ::testing::AssertionFailure() << "no control";
        long cx = -1, cy = -1;
        control->GetPos(cx, cy);
        if (cx != x || cy != y)
            return ::testing::AssertionFailure() << "at " << cx << ", " << cy << " instead of " << x << ", " << y;
        return ::testing::AssertionSuccess();
    };
    static const long kValueOrder[16] = { 159, 165, 170, 160, 166, 171, 161, 167, 172, 162, 168, 173, 163, 169, 174, 164 };
    long iconOfSeat0[5][2] = {};
    for (long v : { 0L, 4L, 1L, 3L, 2L }) {
        SCOPED_TRACE("view " + std::to_string(v));
        ASSERT_EQ(view.SetCameraPosition(v), 1) << glb->error.GetError(nullptr);
        EXPECT_EQ(view.View(), v);
        for (long seat = 0; seat < 5; ++seat) {
            SCOPED_TRACE("seat " + std::to_string(seat));
            const long* icon = &d.playerIconCoords[2 * (v * 5 + seat)];
            const long* bubble = &d.thinkBubbleCoords[2 * (v * 5 + seat)];
            const long* insurance = &d.insuranceWindowCoords[2 * (v * 5 + seat)];
            iconOfSeat0[v][0] = d.playerIconCoords[2 * v * 5];
            iconOfSeat0[v][1] = d.playerIconCoords[2 * v * 5 + 1];
            EXPECT_TRUE(at(view.mainWin->GetCtrl(140 + seat), icon[0], icon[1]));
            EXPECT_TRUE(at(view.mainWin->GetCtrl(145 + seat), bubble[0], bubble[1]));
            EXPECT_TRUE(at(view.mainWin->GetCtrl(180 + seat), icon[0] + d.tagOffset[0], icon[1] + d.tagOffset[1]));
            EXPECT_TRUE(at(view.mainWin->GetCtrl(122 + seat), icon[0] + d.tagOffset[0], icon[1] + d.tagOffset[1]));
            EXPECT_TRUE(
                at(view.mainWin->GetCtrl(127 + seat), icon[0] + d.nameTagOffset[0], icon[1] + d.nameTagOffset[1]));
            EXPECT_TRUE(
                at(view.mainWin->GetCtrl(175 + seat), icon[0] + d.cashTagOffset[0], icon[1] + d.cashTagOffset[1]));
            long wx = -1, wy = -1;
            ASSERT_NE(view.insuranceWin[seat], nullptr);
            view.insuranceWin[seat]->GetPos(wx, wy);
            EXPECT_EQ(wx, insurance[0]);
            EXPECT_EQ(wy, insurance[1]);
            // The view's click map names the seat under its betting circle
            // as the view's camera sees it, and nothing between circles.
            EXPECT_EQ(view.SpotAt(view.chipSpot[seat][4][0], view.chipSpot[seat][4][1]), seat);
            if (seat < 4) {
                const long mx = (view.chipSpot[seat][4][0] + view.chipSpot[seat + 1][4][0]) / 2;
                const long my = (view.chipSpot[seat][4][1] + view.chipSpot[seat + 1][4][1]) / 2;
                EXPECT_EQ(view.SpotAt(mx, my), -1) << mx << ", " << my;
            }
        }
        for (long i = 0; i < 16; ++i)
            EXPECT_TRUE(at(view.mainWin->GetCtrl(kValueOrder[i]), d.cardValueCoords[2 * (v * 16 + i)],
                d.cardValueCoords[2 * (v * 16 + i) + 1]))
                << "value text " << kValueOrder[i];
        // The longest value a hand shows, "Black Jack", fits its text whole.
        for (long id : kValueOrder) {
            CControlBase* text = view.mainWin->GetCtrl(id);
            ASSERT_NE(text, nullptr) << id;
            CFont* font = text->GetLook().font;
            ASSERT_NE(font, nullptr) << id;
            long w = 0, h = 0;
            text->GetSize(w, h);
            EXPECT_LE(font->GetTextWidth("Black Jack", 1000, 100, kTextOneLine), w - 2) << "value text " << id;
        }
        EXPECT_EQ(view.dealerValuePos[0], d.cardValueCoords[2 * (v * 16 + 15)]);
        EXPECT_EQ(view.dealerValuePos[1], d.cardValueCoords[2 * (v * 16 + 15) + 1]);
        EXPECT_TRUE(at(view.mainWin->GetCtrl(132), d.timeoutMeterPos[2 * v], d.timeoutMeterPos[2 * v + 1]));
        // The chip piles are drawn top to bottom: every static of a spot
        // higher on the screen comes before those of lower spots.
        std::vector<long> ys;
        for (view.mainWin->CntrlFirst(); view.mainWin->CntrlExists(); view.mainWin->CntrlNext())
            for (long seat = 0; seat < 5; ++seat)
                for (long spot = 0; spot < 9; ++spot)
                    if (view.mainWin->GetCntrl() == static_cast<CControlBase*>(view.chipStatic[seat][spot].get()))
                        ys.push_back(view.chipSpot[seat][spot][1]);
        EXPECT_EQ(ys.size(), 45u);
        EXPECT_TRUE(std::is_sorted(ys.begin(), ys.end()));
        Run(nullptr, 500);
        Shot("blackjack_view" + std::to_string(v));
    }
    // The views differ: each stands behind its own seat.
    EXPECT_NE(iconOfSeat0[0][0], iconOfSeat0[4][0]);
    EXPECT_EQ(view.View(), 2);
}

TEST_F(BlackJackXvfbTest, AnInsuranceStakeStandsOnItsStaticAndItsWinGoesBackToThePlayerOnItsOwn)
{
    // Ten and nine against an ace with a king under it: insurance, the
    // dealer's blackjack.
    StartTable("T9AK");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    CBlackJackClientView& view = *m_client->display;
    EXPECT_TRUE(Run([&] { return view.chipStatic[2][4]->GetState() == XGUI_RELEASED; }, kWaitMs))
        << "the bet stands on its static";
    EXPECT_EQ(view.SpotAmount(2, 4), 25);
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJCLIENTINSURANCE && AtRest(); }, kWaitMs));
    ASSERT_EQ(m_client->OnControl(kQjWindowInsurance + 2, kQjButtonInsuranceYes), 1);
    ASSERT_TRUE(Run([&] { return m_client->players[2].IsInsured() && AtRest(); }, kWaitMs));
    EXPECT_TRUE(Run([&] { return view.insuranceStatic[2]->GetState() == XGUI_RELEASED; }, kWaitMs))
        << "the stake waits on its static";
    // The dealer's blackjack: the insurance is paid, then everything goes
    // back to the player, the insurance first.
    ASSERT_TRUE(Run([&] { return m_client->players[2].insuranceWin > 0; }, kWaitMs));
    EXPECT_DOUBLE_EQ(m_client->players[2].insuranceWin, 25);
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    EXPECT_FALSE(m_client->players[2].IsInsured());
    EXPECT_EQ(view.insuranceStatic[2]->GetState(), XGUI_HIDDEN);
    for (long spot = 0; spot < 9; ++spot)
        EXPECT_EQ(view.chipStatic[2][spot]->GetState(), XGUI_HIDDEN) << spot;
    // The hand is lost, the insurance pays two to one: even.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1000);
}

TEST_F(BlackJackXvfbTest, ALostInsuranceStakeStaysOffTheSeatsCashUntilSettlement)
{
    // Ten and nine against an ace with a five under it: the insurance is
    // lost at the peek; the dealer draws a ten and busts.
    StartTable("T9A5 T");
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJCLIENTINSURANCE && AtRest(); }, kWaitMs));
    ASSERT_EQ(m_client->OnControl(kQjWindowInsurance + 2, kQjButtonInsuranceYes), 1);
    ASSERT_TRUE(Run([&] { return m_client->players[2].IsInsured() && AtRest(); }, kWaitMs));
    CBlackJackClientView& view = *m_client->display;
    const auto cash = [&] { return std::string(view.mainWin->GetTextBuffer(kQjTextCash + 2, 0)); };
    const std::string insured = cash();
    EXPECT_NE(insured.find("962.50"), std::string::npos) << insured;
    // The stake goes to the dealer; the hand is played.
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    EXPECT_EQ(m_client->players[2].IsInsured(), 0);
    EXPECT_EQ(view.insuranceStatic[2]->GetState(), XGUI_HIDDEN);
    EXPECT_EQ(cash(), insured) << "the lost stake is not the player's again";
    ASSERT_EQ(m_client->OnControl(kQjWindowActions, kQjButtonStand), 1);
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && AtRest(); }, kWaitMs));
    // The hand wins 25, the insurance lost 12.50.
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), 1012.5);
    EXPECT_NE(cash().find("1012.50"), std::string::npos) << cash();
}

// The box that comes every few rounds of play money comes after a round
// played, never while the bets run, and stands over the table with its
// text and both buttons; Escape answers it as "Keep playing", and so does a
// tap, which the betting circle beneath never sees. The player stays seated
// and bets on.
TEST_F(BlackJackXvfbTest, TheBoxAfterTheRoundsAnswersToEscapeAndToAClickAndThePlayerPlaysOn)
{
    StartTable("T6985 T6985 T6985");
    m_client->SetMaxRoundMsgData(0);
    ASSERT_TRUE(Run([&] { return m_client->allocState == kAllocOfferSeats; }, kWaitMs));
    ClickAt(400, 408);
    ASSERT_TRUE(Run([&] { return m_client->IsOwnSeat(2) && m_client->clientState == kClientStateCheckBets; }, kWaitMs));
    EXPECT_EQ(m_client->maxRoundBox, nullptr) << "the box came before a round was played";
    ClickAt(150, 560);
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    EXPECT_EQ(m_client->maxRoundBox, nullptr);
    ClickAt(719, 522); // stand
    ASSERT_TRUE(Run([&] { return m_client->maxRoundBox != nullptr; }, kWaitMs)) << "no box after the round played";
    Run(nullptr, 300);
    EXPECT_NE(m_client->clientState, kClientStateCheckBets) << "the bets ran under the box";
    Shot("blackjack_maxround");

    ASSERT_EQ(Tool({ "key", "Escape" }), 0);
    ASSERT_TRUE(Run([&] { return m_client->maxRoundBox == nullptr; }, kWaitMs)) << "Escape did not answer the box";
    EXPECT_TRUE(m_client->IsOwnSeat(2)) << "Escape left the table";
    // The next round's bets open once the box is gone.
    ASSERT_TRUE(Run([&] { return m_client->clientState == kClientStateCheckBets && m_client->IsAllowedToBet(); }, kWaitMs));
    ClickAt(400, 368);
    ASSERT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
    ClickAt(354, 577);
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJDECIDE && m_client->hitStandShown && AtRest(); }, kWaitMs));
    ClickAt(719, 522); // stand
    ASSERT_TRUE(Run([&] { return m_client->gameState == QJGETWIN && AtRest(); }, kWaitMs));

    // The box after this round, dragged so that "Keep playing" lies over
    // the seat's betting circle and answered there by a tap (pressed and
    // released within one frame).
    ASSERT_TRUE(Run([&] { return m_client->maxRoundBox != nullptr; }, kWaitMs)) << "no box after the next round";
    ASSERT_EQ(m_client->display->SpotAt(400, 373), 2);
    ASSERT_TRUE(PutControlAt(m_client->maxRoundBox, kBoxButtonNo, 400, 373));
    Run(nullptr, 300);
    const double cash = xTestUserCash(m_player);
    TapAt(400, 373);
    ASSERT_TRUE(Run([&] { return m_client->maxRoundBox == nullptr; }, kWaitMs)) << "the tap did not answer the box";
    Run(nullptr, 500);
    EXPECT_TRUE(m_client->IsOwnSeat(2));
    EXPECT_EQ(m_client->players[2].bet1, 0) << "the tap reached the table beneath the box";
    EXPECT_DOUBLE_EQ(xTestUserCash(m_player), cash);
    ClickAt(400, 368);
    EXPECT_TRUE(Run([&] { return m_client->players[2].bet1 == 25; }, kWaitMs));
}
