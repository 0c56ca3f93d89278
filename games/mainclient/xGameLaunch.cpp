#include "xGameLaunch.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "CMainClient.h"
#include "common/chat/CChatClient.h"
#include "corekit/SGlobals.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/gui/CDialog.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"
#include "xDynamicLibrary.h"

namespace {

constexpr unsigned long kClientTimer = 100;

void Flip(long on)
{
    if (glb && glb->activeScreen)
        glb->activeScreen->SetFlipScreen(on);
}

} // namespace

long GameFlags(long realMoney, long created, long restoring, long vipLevel, long tableId, long logFlag)
{
    long flags = 2;
    if (realMoney) {
        const long table = tableId % 1000;
        const long vip = table >= 400 && table <= 499 ? vipLevel << 4 : 0;
        flags = 1 + 2 * (created ? 1 : 0) + 8 * (restoring ? 1 : 0) + vip;
    }
    return flags + 4 * (logFlag ? 1 : 0);
}

long RunGame(CMainClient& client, const char* moduleName, long created)
{
    client.RemoveTimer(kClientTimer);
    // The join table's script, freed on the way here, took the default font,
    // caret and check mark it had set along: the loading window and every
    // window of the game without a font of its own would show no text.
    RestoreClientDefaults();
    std::unique_ptr<CDialog> loading(new (std::nothrow) CDialog());
    if (!loading || !loading->Create(ClientScript(), kLoadingWindow, nullptr, 0, nullptr)) {
        client.AddTimer(kClientTimer);
        return 0;
    }
    xHandler();
    Flip(0);

    const long realMoney = client.GetMode() == kModeRealMoney ? 1 : 0;
    TLoginRecord& login = client.GetLoginRecord();
    const long flags = GameFlags(realMoney, created, client.GetRestoring(), login.vipLevel, client.GetTableId(),
                                 client.GetLogFlag());
    client.SetMode(flags);

    // The nick is lent to the game as a text of its own, so that the game
    // cannot write into the login record.
    std::vector<char> nick(login.nick.begin(), login.nick.end());
    nick.push_back(0);
    // Real money lends the chat to the game with nothing of the lobby's
    // waiting in it; play for fun has none.
    CChatClient* chat = realMoney ? client.GetChat() : nullptr;
    if (chat)
        chat->ClearAllData();

    long result = kGameLeft;
    const char* error = nullptr;
    const long library = moduleName ? LoadDynamicLibrary(moduleName, kLibraryModeInherit, &error) : 0;
    if (!library) {
        Flip(1);
        ClientMessageBox("Error", error ? error : "LoadDynamicLibrary: Unable to load dynamic library", 0);
    } else if (auto gameMain = reinterpret_cast<TGameMain>(GetLibraryFunction(library, "xMain", &error));
               !gameMain) {
        Flip(1);
        ClientMessageBox("Error", error ? error : "", 0);
    } else {
        if (CMilesMusic* music = client.GetMusic())
            music->Stop();
        result = gameMain(login.userId, client.GetTableId(), chat, realMoney ? client.GetLink() : nullptr,
                          nick.data(), client.GetMusic(), client.GetServerMsg(), flags);
    }

    client.SetMode(flags & 1 ? kModeRealMoney : kModeForFun);
    if (result == kGameFailed && client.GetRestoring()) {
        // A game that could not be restored is no fault of the casino's:
        // its stake is settled at the table's side, and the player goes on
        // from the lobby.
        const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
        xWriteProgramLog((std::string("Restored game ") + (moduleName ? moduleName : "?")
            + " failed: " + (reason && *reason ? reason : "no reason given"))
                             .c_str());
        Flip(1);
        ClientMessageBox(kRestoreFailedTitle, kRestoreFailedText, 0);
        result = kGameLeft;
    }
    if (result == kGameFailed) {
        // The box tells the player only that the game failed: the log keeps
        // why, for whoever has to mend the installation.
        const char* reason = glb ? glb->error.GetError(nullptr) : nullptr;
        xWriteProgramLog((std::string("Game ") + (moduleName ? moduleName : "?") + " failed: "
                             + (reason && *reason ? reason : "no reason given"))
                             .c_str());
        Flip(1);
        client.AddTimer(kClientTimer);
        if (ClientMessageBox("Error", kGameErrorText, 1))
            while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
                xHandler();
        loading->Destroy();
        FreeDynamicLibrary(library, &error);
        return 0;
    }
    if (result == kGameRestart)
        client.SetRestartFlag(1);
    else if (result == kGameCashier)
        client.SetOpenCashier(1);

    loading->Destroy();
    loading.reset();
    if (library && !FreeDynamicLibrary(library, &error))
        ClientMessageBox("Error", error ? error : "", 0);
    client.AddTimer(kClientTimer);
    return 1;
}

std::vector<std::string> CashierArguments(const char* host, long port, const char* proxyText, const char* userName,
                                          const char* password)
{
    std::vector<std::string> words;
    words.push_back(host ? host : "");
    words.push_back(std::to_string(port));
    // The proxy text is one word whatever it holds; without one there is no word.
    if (proxyText && *proxyText)
        words.push_back(proxyText);
    words.push_back(std::string("-u:") + (userName ? userName : ""));
    words.push_back(std::string("-p:") + (password ? password : ""));
    return words;
}

CCashierPlugin::~CCashierPlugin()
{
    Exit();
}

long CCashierPlugin::Start(const char* moduleName, CMilesMusic* music, long logFlag,
                           const std::vector<std::string>& words)
{
    Exit();
    const char* error = nullptr;
    m_library = LoadDynamicLibrary(moduleName, kLibraryModeInherit, &error);
    if (!m_library)
        return xErrorf("%s", error ? error : "LoadDynamicLibrary: Unable to load dynamic library");
    m_init = reinterpret_cast<TCashierInit>(GetLibraryFunction(m_library, "CashierInit", &error));
    m_ticker = reinterpret_cast<TCashierTicker>(GetLibraryFunction(m_library, "CashierTicker", &error));
    m_exit = reinterpret_cast<TCashierExit>(GetLibraryFunction(m_library, "CashierExit", &error));
    if (!m_init || !m_ticker || !m_exit) {
        xErrorf("%s", error ? error : "GetLibraryFunction: Unable to find the function");
        FreeDynamicLibrary(m_library, &error);
        m_library = 0;
        m_init = nullptr;
        m_ticker = nullptr;
        m_exit = nullptr;
        return 0;
    }
    // The cashier gets its own copies of the words; they are freed after the
    // call, as the cashier keeps nothing of them.
    std::vector<std::vector<char>> copies;
    std::vector<char*> list;
    for (const std::string& word : words) {
        copies.emplace_back(word.begin(), word.end());
        copies.back().push_back(0);
    }
    for (std::vector<char>& copy : copies)
        list.push_back(copy.data());
    list.push_back(nullptr);
    const long started = m_init(music, logFlag, static_cast<long>(words.size()), list.data());
    for (std::vector<char>& copy : copies)
        std::memset(copy.data(), 0, copy.size());
    if (!started) {
        FreeDynamicLibrary(m_library, &error);
        m_library = 0;
        m_init = nullptr;
        m_ticker = nullptr;
        m_exit = nullptr;
        return xErrorf("%s", kCashierFailedText);
    }
    return 1;
}

long CCashierPlugin::Ticker()
{
    return m_ticker ? m_ticker() : 0;
}

void CCashierPlugin::Exit()
{
    if (!m_library)
        return;
    if (m_exit)
        m_exit();
    const char* error = nullptr;
    FreeDynamicLibrary(m_library, &error);
    m_library = 0;
    m_init = nullptr;
    m_ticker = nullptr;
    m_exit = nullptr;
}
