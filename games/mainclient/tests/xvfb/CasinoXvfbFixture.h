#pragma once
// The program casino in a real X window under a test's own Xvfb: a working
// folder of the test's own beside the staged data, the program started in
// it, frames of its window, clicks and the program's end.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ClientXvfbFolder.h"
#include "corekit/testing/xvfb/GoldenPicture.h"
#include "corekit/testing/xvfb/XvfbProgram.h"
#include "corekit/testing/xvfb/XvfbSession.h"

namespace casino_xvfb {

namespace fs = std::filesystem;

constexpr int kScreenMs = 60000;
// Two frames this far apart that are the same show a window standing still.
constexpr int kStandGapMs = 300;
// How long a golden picture is taken again until the window matches it.
constexpr int kGoldenMs = 20000;
// How often a file or the account is read again while a test waits for it.
constexpr int kPollMs = 200;
// Seconds the loopback peers wait for a client before they end by
// themselves. They count from their own start, so the wait outlasts the
// test's for the client's window and for its first screen: a client slow
// to start under load must still find them.
inline const std::string kPeersIdleSeconds = std::to_string(2 * kScreenMs / 1000);
constexpr long kWidth = 800;
constexpr long kHeight = 600;

inline int Tool(std::vector<std::string> args)
{
    return XdoTool(std::move(args));
}

// A pixel of the launcher's "Play for fun" button, of the lobby's wooden
// band and of the first game button (blackjack's red), and of the options
// window's plate once it has slid up.
constexpr long kGoldX = 298, kGoldY = 416;
constexpr long kWoodX = 60, kWoodY = 30;
constexpr long kTileX = 80, kTileY = 160;
constexpr long kPlateX = 215, kPlateY = 470;
// The room digit's gold plate of a join table.
constexpr long kRoomDigitX = 400, kRoomDigitY = 20;
// The member form (the new member's and the profile's): a point of its
// title bar above the lobby, its nick field and its OK button.
constexpr long kFormTitleX = 300, kFormTitleY = 70;
constexpr int kFormTitle[3] = { 16, 54, 34 };
constexpr long kFormNickX = 600, kFormNickY = 135;
constexpr long kFormOkX = 525, kFormOkY = 487;
// The felt of the real-money login window, beside its lower left corner.
constexpr long kLoginFeltX = 215, kLoginFeltY = 385;
constexpr int kLoginFelt[3] = { 26, 74, 50 };

// A rectangle of the window: left, top, width and height.
struct TCut {
    long x, y, w, h;
};

// What paints over the parts of a frame that move for ever before frames
// are compared (empty: nothing).
using THide = std::function<void(std::vector<uint8_t>&)>;

// The news line scrolls all the time: its band is painted over before a
// frame is compared.
inline void HideNews(std::vector<uint8_t>& window)
{
    for (long y = 548; y < 580; ++y)
        for (long x = 20; x < 780; ++x) {
            uint8_t* p = &window[static_cast<size_t>((y * kWidth + x) * 3)];
            p[0] = 16;
            p[1] = 72;
            p[2] = 44;
        }
}

class CasinoXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!m_server.Start(reason))
            GTEST_SKIP() << "Xvfb cannot start: " << reason;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = MakeClientXvfbFolder("casino_xvfb_" + name);
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

#ifdef MC_TEST_PLUGINS
    // The built-in play-money account, made in the folder before the program
    // starts (by the test program built with the client's tests), as the
    // installer's pre-registration makes it, its nick the account's name:
    // play for fun then logs straight in. Without it (m_withAccount false)
    // the first login opens the new member's form.
    void CreateAccount(const char* nick = "quorvel")
    {
        ASSERT_EQ(RunOnce({ std::string(MC_TEST_PLUGINS) + "/forfun_game_program", "--create-account", nick }), 0)
            << "the play-money account was not made";
    }
#endif
    bool m_withAccount = true;

    // The new member's form once it stands (its frame in `window`), then
    // the nick typed into its field and its OK.
    void RegisterAtTheForm(const char* nick, std::vector<uint8_t>& window)
    {
        ASSERT_NO_FATAL_FAILURE(Settled(kFormTitleX, kFormTitleY, kFormTitle[0], kFormTitle[1], kFormTitle[2], window));
        Click(kFormNickX, kFormNickY);
        ASSERT_EQ(Tool({ "type", "--delay", "80", nick }), 0);
        Click(kFormOkX, kFormOkY);
    }

    void Start(const std::string& program = std::string(CASINO_STAGE_DIR) + "/casino")
    {
#ifdef MC_TEST_PLUGINS
        if (m_withAccount && !fs::exists(m_folder + "/c2user.db")) {
            ASSERT_NO_FATAL_FAILURE(CreateAccount());
        }
#endif
        m_pid = SpawnInFolder(m_folder, { program });
        ASSERT_GT(m_pid, 0);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
    }

    // The program's window, cut from the screen (the window sits in the
    // middle of the screen), once the pixel at (x, y) of the window is near
    // the colour.
    bool WaitForWindow(long x, long y, int r, int g, int b, std::vector<uint8_t>& window, std::string& reason)
    {
        return WaitForWindowPixel(kWidth, kHeight, { x, y, r, g, b }, window, m_left, m_top, reason, kScreenMs,
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The window once the pixel at (x, y) is no longer near the colour.
    bool WaitUntilNot(long x, long y, int r, int g, int b, std::vector<uint8_t>& window, std::string& reason)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!CenteredWindowShot(kWidth, kHeight, window, m_left, m_top, reason))
                return false;
            const uint8_t* p = &window[(y * kWidth + x) * 3];
            if (std::abs(p[0] - r) >= 24 || std::abs(p[1] - g) >= 24 || std::abs(p[2] - b) >= 24)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        reason = "the screen did not change";
        return false;
    }

    // The window once it stands still: two frames in a row the same after
    // `hide` painted over what moves for ever (the news line unless told),
    // with `showing` given showing that pixel, with `before` given differing
    // from that frame. What slides or is typed in has come to rest, and the
    // program has drawn what it was given to do.
    void Stands(std::vector<uint8_t>& window, const THide& hide = HideNews, const TWindowPixel* showing = nullptr,
        const std::vector<uint8_t>* before = nullptr)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindowToStand(kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, kStandGapMs, hide,
            before, showing))
            << reason;
    }

    // The window once the pixel shows and the window stands with it.
    void StandsShowing(const TWindowPixel& pixel, std::vector<uint8_t>& window, const THide& hide = HideNews)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(pixel.x, pixel.y, pixel.r, pixel.g, pixel.b, window, reason)) << reason;
        ASSERT_NO_FATAL_FAILURE(Stands(window, hide, &pixel));
    }

    // The window once the pixel shows and what moves in has come to rest,
    // the news line painted over.
    void Settled(long x, long y, int r, int g, int b, std::vector<uint8_t>& window)
    {
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ x, y, r, g, b }, window));
    }

    // The window against the golden picture once it stands (showing the
    // pixel when one is given, `hide` applied), taken again until it matches
    // for at most kGoldenMs: on a busy machine a window may stand still a
    // moment between two steps of its drawing. Its last frame in `window`.
    // With `cut` given, only that rectangle of the window is the picture.
    void ExpectGolden(const std::string& name, std::vector<uint8_t>& window, const THide& hide = HideNews,
        const TWindowPixel* showing = nullptr, const TCut* cut = nullptr)
    {
        std::string reason;
        const auto frame = [&](std::vector<uint8_t>& picture) {
            if (!WaitForWindowToStand(kWidth, kHeight, window, m_left, m_top, reason, kScreenMs, kStandGapMs, hide,
                    nullptr, showing))
                return false;
            if (!cut) {
                picture = window;
                return true;
            }
            picture.clear();
            for (long y = cut->y; y < cut->y + cut->h; ++y)
                picture.insert(picture.end(), window.begin() + (y * kWidth + cut->x) * 3,
                    window.begin() + (y * kWidth + cut->x + cut->w) * 3);
            return true;
        };
        const std::string result = CompareGoldenUntilMatch(
            frame, cut ? cut->w : kWidth, cut ? cut->h : kHeight, name, kGoldenMs);
        EXPECT_EQ(result, "") << name << " " << reason;
    }

    // The real-money start against servers on this machine (the casino
    // server's, the chat server's and the cashier's ports), then the login
    // once its window stands: the name typed into its field unless null (a
    // client started again remembers it), the password, "Login".
    void StartAndLogIn(const std::string& casinoPort, const std::string& chatPort, const std::string& cashierPort,
        const char* name, const char* password)
    {
        m_pid = Spawn({ std::string(CASINO_STAGE_DIR) + "/casino", "127.0.0.1", casinoPort, "127.0.0.1", chatPort,
                          "127.0.0.1", cashierPort },
            -1);
        ASSERT_GT(m_pid, 0);
        ASSERT_EQ(Tool({ "search", "--sync", "--name", "^Casino$" }), 0) << "the window did not come";
        ASSERT_NO_FATAL_FAILURE(LogInAs(name, password));
    }

    // The real-money login once it stands: the name typed into its field
    // unless null, the password, "Login".
    void LogInAs(const char* name, const char* password)
    {
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(LoginStands(window));
        if (name) {
            ClickAt(450, 254);
            ASSERT_EQ(Tool({ "type", "--delay", "60", name }), 0);
        }
        ClickAt(450, 291);
        ASSERT_EQ(Tool({ "type", "--delay", "60", password }), 0);
        ClickAt(275, 348);
    }

    // The part of a frame in the rectangle alone: the rest is painted over.
    static THide OnlyArea(const TCut& area)
    {
        return [area](std::vector<uint8_t>& window) {
            PaintOver(window, kWidth, 0, 0, kWidth, area.y);
            PaintOver(window, kWidth, 0, area.y + area.h, kWidth, kHeight);
            PaintOver(window, kWidth, 0, area.y, area.x, area.h);
            PaintOver(window, kWidth, area.x + area.w, area.y, kWidth, area.h);
        };
    }

    // The real-money login window once it stands.
    void LoginStands(std::vector<uint8_t>& window)
    {
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ kLoginFeltX, kLoginFeltY, kLoginFelt[0], kLoginFelt[1], kLoginFelt[2] },
            window));
    }

    // Play for fun from the launcher, until the lobby's games show. With
    // newMember the account does not exist yet: the new member's form comes
    // first and is stored with that nick.
    void ToTheLobby(std::vector<uint8_t>& window, const char* newMember = nullptr)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kGoldX, kGoldY, 233, 204, 134, window, reason)) << reason;
        Click(400, 422);
        if (newMember) {
            ASSERT_NO_FATAL_FAILURE(RegisterAtTheForm(newMember, window));
        }
        ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
        ASSERT_TRUE(WaitForWindow(kTileX, kTileY, 163, 60, 63, window, reason)) << reason;
    }

    // The lobby once it stands again, the pointer off its buttons and its
    // news line left out; the first button shows the game of that colour
    // (blackjack's red unless the strip was scrolled).
    void LobbyStands(std::vector<uint8_t>& window, int r = 163, int g = 60, int b = 63)
    {
        std::string reason;
        ASSERT_TRUE(WaitForWindow(kWoodX, kWoodY, 84, 40, 15, window, reason)) << reason;
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + 400), std::to_string(m_top + 440) }), 0);
        ASSERT_NO_FATAL_FAILURE(Settled(kTileX, kTileY, r, g, b, window));
    }

    // A game's join table once it stands (its room digit's gold plate), the
    // pointer off its buttons and its scrolling text left out.
    void JoinTableStands(std::vector<uint8_t>& window)
    {
        ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left), std::to_string(m_top) }), 0);
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ kRoomDigitX, kRoomDigitY, 200, 154, 60 }, window, HideJoinTableText));
    }
    static void HideJoinTableText(std::vector<uint8_t>& window) { PaintOver(window, kWidth, 470, 535, 330, 30); }

    // A click at (x, y) of the window that stands, then the window once it
    // shows something new and stands: a click that opens a window or a list. The
    // clicked control's surroundings are left out of both frames, so that
    // its own highlight under the pointer is no change (`window` holds the
    // last frame with them painted over).
    void ClickAndStand(long x, long y, std::vector<uint8_t>& window, const THide& hide = HideNews)
    {
        const THide around = [&hide, x, y](std::vector<uint8_t>& frame) {
            if (hide)
                hide(frame);
            PaintOver(frame, kWidth, x - kAroundW / 2, y - kAroundH / 2, kAroundW, kAroundH);
        };
        std::vector<uint8_t> before;
        std::string reason;
        ASSERT_TRUE(CenteredWindowShot(kWidth, kHeight, before, m_left, m_top, reason)) << reason;
        around(before);
        ClickAt(x, y);
        ASSERT_NO_FATAL_FAILURE(Stands(window, around, nullptr, &before));
    }
    // The surroundings of a clicked point that ClickAndStand leaves out.
    static constexpr long kAroundW = 200, kAroundH = 50;

    // The lobby's "Leave", then "Yes" once the question stands (a point of
    // its title band); the program ends.
    void LeaveTheCasino()
    {
        Click(750, 32);
        std::vector<uint8_t> window;
        ASSERT_NO_FATAL_FAILURE(StandsShowing({ 210, 215, 47, 20, 9 }, window));
        Click(345, 372);
    }

    // A click at (x, y) of the window: the pointer comes from 40 pixels to
    // the left, so that the control sees it arrive, and the left button goes
    // down and up. Each step keeps a pause: on a busy machine a press that
    // came with the move, or keys typed right after the release, were lost
    // (the cashier's security code), and no event of the window shows that
    // a control has taken the pointer or the focus.
    void Click(long x, long y) { PressAt(x, y, 40); }
    // The same from 30 pixels to the left.
    void ClickAt(long x, long y) { PressAt(x, y, 30); }
    void PressAt(long x, long y, long fromLeft)
    {
        for (long from : { x - fromLeft, x }) {
            ASSERT_EQ(Tool({ "mousemove", std::to_string(m_left + from), std::to_string(m_top + y) }), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_EQ(Tool({ "mousedown", "1" }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(Tool({ "mouseup", "1" }), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // A program started in the folder with its words (the first its path),
    // its output and error streams on the descriptors given (-1: the test's);
    // its pid, -1 when it did not start.
    pid_t Spawn(const std::vector<std::string>& words, int out, int err = -1)
    {
        return SpawnInFolder(m_folder, words, out, err);
    }

    // Starts a peers' program and reads the first line it prints (its
    // ports), word by word; empty when none came within 30 seconds.
    std::vector<std::string> StartPrinting(const std::vector<std::string>& words, pid_t& pid, int err = -1)
    {
        return SpawnPrinting(m_folder, words, pid, err);
    }

    // Runs the program in the folder with one word and waits for its end: its exit status.
    int RunOnce(const std::string& program, const char* word) { return RunOnce({ program, word }); }
    // The same with the program and all its words.
    int RunOnce(const std::vector<std::string>& words)
    {
        pid_t pid = SpawnInFolder(m_folder, words);
        if (pid < 0)
            return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Lines(const char* name)
    {
        std::ifstream in(m_folder + "/" + name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Waits until the file of the working folder holds at least that many lines.
    bool WaitForLines(const char* name, size_t count, int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Lines(name).size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // The program's exit status, or -1 when it did not end in time.
    int WaitForEnd(int timeoutMs) { return WaitForExit(m_pid, timeoutMs); }

#ifdef MC_TEST_PLUGINS
    // The account's cash in cents, read by the test program beside the
    // running client (built with the client's tests); -1 when it cannot be
    // read.
    long long CashCents()
    {
        const std::string program = std::string(MC_TEST_PLUGINS) + "/forfun_game_program";
        if (RunOnce(program, "--cash") != 0)
            return -1;
        const std::vector<std::string> cash = Lines("cash.txt");
        return cash.size() == 1 ? std::llround(std::stod(cash[0]) * 100) : -1;
    }
    // The cash once it is no longer `before` (a booking came), read again
    // until then for at most a screen's wait; `before` when none came.
    long long CashAfter(long long before)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenMs);
        long long now = CashCents();
        while (now == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            now = CashCents();
        }
        return now;
    }
#endif
    // The balance text at (x, y) of the frame `from` over the one of `to`:
    // the balance is checked against the account, the rest of the screen
    // against the golden picture.
    static void CopyBalance(const std::vector<uint8_t>& from, std::vector<uint8_t>& to, long x, long y)
    {
        for (long row = y; row < y + 20; ++row)
            for (long col = x; col < x + 170; ++col)
                for (long c = 0; c < 3; ++c)
                    to[static_cast<size_t>((row * kWidth + col) * 3 + c)]
                        = from[static_cast<size_t>((row * kWidth + col) * 3 + c)];
    }

    CXvfbSession m_server;
    std::string m_folder;
    pid_t m_pid = -1;
    long m_left = 0;
    long m_top = 0;
};

} // namespace casino_xvfb
