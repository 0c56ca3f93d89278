/*
 * Makes the client's chat client from the process script's strings, starts it, and turns its
 * connect answers into the kChat results that the client's steps use. xStartClientChat has to
 * succeed first: the other calls fetch the chat from the client and give up when it is null. Both
 * logins run through one helper and differ in the casino name they fall back to and in their join
 * and wait flags.
 */
#include "xClientChat.h"

#include <memory>
#include <new>

#include "CClientSteps.h"
#include "CMainClient.h"
#include "common/chat/CChatClient.h"
#include "common/core/xConnectAnswers.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"
#include "xClientSystem.h"

namespace {

constexpr const char* kDefaultLobby = "Lobby";
constexpr const char* kDefaultCasino = "PrimaryCasino";

// Null without a loaded process script; the callers treat null as a missing string and choose
// their own fallback.
const char* ScriptString(long id)
{
    CResData* script = ClientScript();
    return script ? script->GetResString(id) : nullptr;
}

void ShowFailure(const char* text)
{
    ClientMessageBox(kChatErrorTitle, text, 0);
}

// A pending answer is kept apart from a failure, so the caller can try again on a later pass; an
// answer that is neither connected nor pending counts as failed.
long Login(CMainClient& client, const char* casino, long join, long dontWait)
{
    CChatClient* chat = client.GetChat();
    if (!chat)
        return kChatNone;
    const TLoginRecord& login = client.GetLoginRecord();
    switch (chat->Connect(login.userId, login.nick.c_str(), login.countryCode.c_str(), casino, join, dontWait,
                          xChatLobbyChannel())) {
    case kChatConnected:
        return kChatLoggedIn;
    case kChatConnectPending:
        return kChatWaiting;
    default:
        return kChatFailed;
    }
}

} // namespace

void xStartClientChat(CMainClient& client)
{
    // Any earlier chat is dropped before the new one is tried, so each early return below leaves
    // the client without chat.
    client.SetChat(nullptr);
    // The ignore texts are the script's; the chat client checks that each is
    // a plain text with one "%s" before it prints with it.
    std::unique_ptr<CChatClient> chat(
        new (std::nothrow) CChatClient(ScriptString(kChatIgnoredString), ScriptString(kChatUnignoredString)));
    if (!chat) {
        xErrorf("%s", kChatCreateFailedText);
        ShowFailure(kChatCreateFailedText);
        return;
    }
    const TProxySetting& proxy = client.GetProxies().Get(EProxyKey::Chat);
    if (!xConnectServerAddress(client.GetChatHost(), client.GetChatPort())) {
        xErrorf("xStartClientChat: No usable chat server address (port %ld)", client.GetChatPort());
        ShowFailure(kChatStartFailedText);
        return;
    }
    // The new chat is still held locally here, so a failed start destroys it on return; only a
    // started one is handed to the client.
    if (!chat->Startup(client.GetChatHost(), client.GetChatPort(), proxy.use, proxy.crypt,
                       proxy.host ? proxy.host->c_str() : "", proxy.port)) {
        ShowFailure(kChatStartFailedText);
        return;
    }
    client.SetChat(std::move(chat));
}

long xConnectClientChat(CMainClient& client)
{
    const char* casino = ScriptString(kChatCasinoString);
    return Login(client, casino ? casino : "", 1, 0);
}

const char* xChatLobbyChannel()
{
    const char* channel = ScriptString(kChatLobbyString);
    // An empty string counts as missing too, so the channel name is never empty.
    return channel && *channel ? channel : kDefaultLobby;
}

long xChatToLobby(CMainClient& client)
{
    CChatClient* chat = client.GetChat();
    return chat ? chat->ChangeChannel(xChatLobbyChannel()) : 0;
}

long xChatLoginAgain(CMainClient& client)
{
    const char* casino = ScriptString(kChatCasinoString);
    // A pending answer gives 0 here, the same as a failure.
    return Login(client, casino ? casino : kDefaultCasino, 0, 1) == kChatLoggedIn ? 1 : 0;
}
