// The lobby's "Add games" in the real program: it starts the installer
// beside the casino (the staged one here), whose window comes up on its
// first page.
#include "CasinoXvfbFixture.h"

namespace {

using namespace casino_xvfb;

class LobbyInstallerXvfbTest : public CasinoXvfbTest {
protected:
    void TearDown() override
    {
        // The installer runs on by itself: its window is closed.
        Tool({ "search", "--name", "^Casino Installer$", "windowclose" });
        CasinoXvfbTest::TearDown();
    }
};

TEST_F(LobbyInstallerXvfbTest, AddGamesStartsTheInstaller)
{
    Start();
    std::vector<uint8_t> window;
    ToTheLobby(window);
    Click(695, 520);
    EXPECT_EQ(Tool({ "search", "--sync", "--name", "^Casino Installer$" }), 0) << "no installer window";
}

} // namespace
