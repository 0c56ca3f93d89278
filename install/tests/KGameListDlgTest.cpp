// The game list page over an off-screen screen with the staged installer
// script: how each module's box starts (forced, installed, default), which
// list each box puts its module in (forced modules apart, removal only of
// modules the server still lists), the labels' size and time texts and the
// sum, and the two selection buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "InstallScriptTest.h"
#include "InstallerGlobals.h"
#include "KGameListDlg.h"
#include "common/versions/CFVModuleHandler.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CCheckbox.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "modstatus.h"

namespace {

// A module of the game list; status: "1" installed, "0" not, null missing
// from modstatus.lst.
struct TModuleRow {
    const char* name;
    long forced;
    long defaultInstall;
    const char* status;
    bool serverKnows;
    long packedSize;
};

class KGameListDlgTest : public CInstallScriptTest {
protected:
    void TearDown() override
    {
        Close();
        CInstallScriptTest::TearDown();
    }

    // The page and its modules gone, for the next case.
    void Close()
    {
        m_page.reset();
        for (auto* list : { &m_install, &m_removal, &m_forced })
            list->RemoveAll(EArrayDelete::Yes);
        m_indirect.RemoveAll(EArrayDelete::Yes);
        m_games.RemoveAll(EArrayDelete::Yes);
        m_server = std::make_unique<CFVModuleHandler>();
    }
    // The page over the modules, its boxes made and set (InitDialog).
    void Open(const std::vector<TModuleRow>& rows)
    {
        Close();
        std::ofstream status(kModStatusFile);
        for (const TModuleRow& row : rows) {
            auto* module = new GamestxtCFVModule;
            module->SetModName(row.name);
            module->SetModForcedDownload(row.forced);
            module->SetDefaultInstall(row.defaultInstall);
            module->SetModPackedFileSize(row.packedSize);
            m_games.Append(module);
            if (row.status)
                status << "modstatus = " << row.name << ", " << row.status << "\n";
            if (row.serverKnows) {
                const std::string packed = std::string(row.name) + ".zpk";
                ASSERT_EQ(
                    m_server->AddModule(row.name, "", "", packed.c_str(), row.packedSize, 0, CFVModule::kModeNormal, 0),
                    1)
                    << glb->error.GetError(nullptr);
            }
        }
        status.close();
        m_page = std::make_unique<KGameListDlg>(
            m_server.get(), &m_games, [this] { return m_speed; }, &m_install, &m_removal, &m_forced, &m_indirect);
        ASSERT_EQ(m_page->CreateGUI(), 1) << glb->error.GetError(nullptr);
        ASSERT_EQ(m_page->InitDialog(), 1) << glb->error.GetError(nullptr);
    }
    // The box of the module of that name.
    CCheckbox* Box(const char* name)
    {
        for (long i = 0; i < m_page->BoxCount(); ++i)
            if (std::string(m_games.GetAt(i)->GetModName()) == name)
                return m_page->GetBox(i);
        return nullptr;
    }
    bool Ticked(const char* name)
    {
        CCheckbox* box = Box(name);
        return box && box->GetState() == kGuiChecked;
    }
    void Tick(const char* name, bool on)
    {
        CCheckbox* box = Box(name);
        ASSERT_NE(box, nullptr) << name;
        box->SetState(on ? kGuiChecked : kGuiUnchecked);
    }
    // A box's label without the fill characters.
    std::string Label(const char* name)
    {
        CCheckbox* box = Box(name);
        std::string text = box && box->GetText() ? box->GetText() : "";
        text.erase(std::remove(text.begin(), text.end(), '\x0b'), text.end());
        return text;
    }
    static std::vector<std::string> Names(const TArray<GamestxtCFVModule>& list)
    {
        std::vector<std::string> names;
        for (GamestxtCFVModule* module : list)
            names.emplace_back(module->GetModName());
        std::sort(names.begin(), names.end());
        return names;
    }
    long State(long id) { return m_page->GetCtrl(id)->GetState(); }

    std::unique_ptr<CFVModuleHandler> m_server = std::make_unique<CFVModuleHandler>();
    TGameModuleArray m_games { 1 };
    TArray<GamestxtCFVModule> m_install, m_removal, m_forced;
    TArray<SFVersionDownloadItem> m_indirect;
    long m_speed = 0;
    std::unique_ptr<KGameListDlg> m_page;
};

TEST_F(KGameListDlgTest, EachBoxStartsFromItsModulesStatusAndDefault)
{
    const struct {
        const char* what;
        std::vector<TModuleRow> rows;
        std::vector<const char*> ticked;
    } kCases[] = {
        // Nothing installed yet: the forced and the default modules are
        // ticked.
        { "a fresh casino",
            { { "core", 1, 0, "0", true, 1000 }, { "qj", 0, 1, "0", true, 1000 }, { "vq", 0, 0, "0", true, 1000 },
                { "wq", 0, 1, nullptr, true, 1000 } },
            { "core", "qj", "wq" } },
        // Installed (the forced module and one more): only what is installed
        // stays ticked; a default module is no longer offered.
        { "an installed casino",
            { { "core", 1, 0, "1", true, 1000 }, { "qj", 0, 1, "1", true, 1000 }, { "vq", 0, 1, "0", true, 1000 },
                { "wq", 0, 0, "0", true, 1000 } },
            { "core", "qj" } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Open(c.rows));
        for (const TModuleRow& row : c.rows) {
            const bool expected = std::find_if(c.ticked.begin(), c.ticked.end(), [&](const char* name) {
                return std::string(name) == row.name;
            }) != c.ticked.end();
            EXPECT_EQ(Ticked(row.name), expected) << row.name;
            // Only a forced module's box takes no input.
            EXPECT_EQ((Box(row.name)->GetFlags() & CNTRL_READONLY) != 0, row.forced != 0) << row.name;
        }
    }
}

TEST_F(KGameListDlgTest, TheBoxesFillTheListsAForcedModuleApartARemovalOnlyOfWhatTheServerLists)
{
    ASSERT_NO_FATAL_FAILURE(Open({ { "core", 1, 0, "0", true, 1000 }, { "qj", 0, 0, "1", true, 2000 },
        { "vq", 0, 0, "1", false, 3000 }, { "wq", 0, 0, "0", true, 4000 }, { "qk", 0, 0, "1", true, 5000 } }));
    Tick("qj", false); // installed, listed by the server: removed
    Tick("vq", false); // installed, the server no longer lists it: stays
    Tick("wq", true); // not installed: installed
    ASSERT_EQ(m_page->UpdateSumWindow(), 1);
    EXPECT_EQ(Names(m_forced), (std::vector<std::string> { "core" }));
    EXPECT_EQ(Names(m_install), (std::vector<std::string> { "wq" }));
    EXPECT_EQ(Names(m_removal), (std::vector<std::string> { "qj" }));
    // The sum counts what comes down: the forced module and the new one.
    EXPECT_EQ(std::string(m_page->GetTextBuffer(kGameListSum, 0)), "Total: 5 KB");
}

TEST_F(KGameListDlgTest, LabelsShowTheSizeAndInstalledOrTheTimeOnceASpeedIsKnown)
{
    const struct {
        const char* what;
        long speed;
        std::vector<std::string> labels; // core, qj, vq, wq
        const char* sum;
    } kCases[] = {
        { "no speed measured yet", 0, { "core120 KB", "qj2 KBInstalled", "vq61 KB", "wq1,500 KB" }, "Total: 120 KB" },
        { "1000 bytes a second", 1000,
            { "core120 KB2 min 00 s", "qj2 KBInstalled", "vq61 KB1 min 01 s", "wq1,500 KB25 min 00 s" },
            "Total: 120 KB\t2 min 00 s" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        m_speed = c.speed;
        ASSERT_NO_FATAL_FAILURE(Open({ { "core", 1, 0, "0", true, 120000 }, { "qj", 0, 0, "1", true, 2000 },
            { "vq", 0, 0, "0", true, 61000 }, { "wq", 0, 0, "0", true, 1500000 } }));
        ASSERT_EQ(m_page->Refresh(), 1);
        const char* names[] = { "core", "qj", "vq", "wq" };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Label(names[i]), c.labels[i]) << names[i];
        EXPECT_EQ(std::string(m_page->GetTextBuffer(kGameListSum, 0)), c.sum);
    }
}

// The size and time texts are formats of the script: one that asks for
// other values than the page gives is not used, the page's own is.
TEST_F(KGameListDlgTest, FormatsOfTheScriptThatDoNotFitTheirValuesAreNotUsed)
{
    std::ifstream in(kInstallScriptFile, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::pair<std::string, std::string> kChanges[] = {
        { "\"Total: %s KB\"", "\"Total: %s %s %n KB\"" },
        { "\"%ld min %02ld s\"", "\"%s min %ld s\"" },
        { "\"%ld s\"", "\"%ld %ld %ld s\"" },
    };
    for (const auto& [from, to] : kChanges) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    CResData script;
    ASSERT_EQ(script.Import(text.data()), 1) << glb->error.GetError(nullptr);
    g_installScript = &script;
    m_speed = 1000;
    ASSERT_NO_FATAL_FAILURE(Open({ { "core", 1, 0, "0", true, 120000 }, { "vq", 0, 0, "0", true, 61000 },
        { "qk", 0, 0, "0", true, 30000 } }));
    ASSERT_EQ(m_page->Refresh(), 1);
    EXPECT_EQ(Label("core"), "core120 KB2 min 00 s");
    EXPECT_EQ(Label("qk"), "qk30 KB30 s");
    EXPECT_EQ(std::string(m_page->GetTextBuffer(kGameListSum, 0)), "Total: 120 KB\t2 min 00 s");
    Close();
    g_installScript = m_script.get();
}

TEST_F(KGameListDlgTest, TheSelectionButtonsFollowTheSelection)
{
    const struct {
        const char* what;
        std::vector<TModuleRow> rows;
        long selectAll, defaultSelection;
    } kCases[] = {
        { "everything installed and ticked", { { "core", 1, 0, "1", true, 1000 }, { "qj", 0, 1, "1", true, 1000 } },
            XGUI_DISABLED, XGUI_DISABLED },
        { "the default selection of a fresh casino",
            { { "core", 1, 0, "0", true, 1000 }, { "qj", 0, 1, "0", true, 1000 }, { "vq", 0, 0, "0", true, 1000 } },
            XGUI_RELEASED, XGUI_DISABLED },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Open(c.rows));
        m_page->SetTextOnButton();
        EXPECT_EQ(State(kGameListSelectAll), c.selectAll);
        EXPECT_EQ(State(kGameListDefault), c.defaultSelection);
    }
    // Away from the default selection, the default button comes back; with
    // every box ticked, select all goes.
    ASSERT_NO_FATAL_FAILURE(
        Open({ { "core", 1, 0, "0", true, 1000 }, { "qj", 0, 1, "0", true, 1000 }, { "vq", 0, 0, "0", true, 1000 } }));
    ASSERT_EQ(m_page->SelectAll(), 1);
    EXPECT_EQ(State(kGameListSelectAll), XGUI_DISABLED);
    EXPECT_EQ(State(kGameListDefault), XGUI_RELEASED);
}

} // namespace
