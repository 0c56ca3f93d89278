/*
 * Runs one login from start to end and either copies its results into the client's login record or
 * shows the reason for the failure. The one-argument form makes a CLogin from the client's options
 * and passes it to the other form, which does the work. The record is written only after a
 * successful login.
 */
#include "xLoginStep.h"

#include "CLogin.h"
#include "CMainClient.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CResData.h"
#include "corekit/xHandler.h"
#include "xClientSystem.h"

namespace {

constexpr long kTitleString = 10400;
constexpr long kNoAccountString = 10404;

// Holds the caller until the box is closed or the player wants to quit; xHandler keeps the program
// running meanwhile.
void Tell(const char* title, const char* text)
{
    if (ClientMessageBox(title ? title : "", text ? text : "", 1))
        while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
            xHandler();
}

} // namespace

long LoginStep(CMainClient& client)
{
    CLogin login(client.GetOptions());
    return LoginStep(client, login);
}

long LoginStep(CMainClient& client, CLogin& login)
{
    CResData* script = ClientScript();
    // Cleared first, so that an error code found after a failed login comes from this attempt and
    // not from earlier work.
    glb->error.Clear();
    // The link is passed in real-money mode only; other modes log in with a null link.
    const int loggedIn = login.Start(client.GetMode() == kModeRealMoney ? client.GetLink() : nullptr,
                                     client.GetInfoNode().GetNode(), client.GetLocalUserProcess(),
                                     [&client] { client.PlaySample(kSampleClick, 0); }, script);
    if (!loggedIn) {
        // A cancel or a quit request needs no word; anything else does.
        const bool cancelled = login.GetState() == CLogin::kCancelled && glb->error.GetErrCode() == 0;
        if (!cancelled && !xDoUserWantToQuit()) {
            const char* title = script ? script->GetResString(kTitleString) : nullptr;
            const char* text = login.GetAccountMissing() && script ? script->GetResString(kNoAccountString)
                                                                    : glb->error.GetError(nullptr);
            Tell(title, text);
        }
        return 0;
    }
    TLoginRecord& record = client.GetLoginRecord();
    record.userName = login.GetUserName();
    record.password = login.GetPassword();
    record.nick = login.GetNick();
    record.countryCode = login.GetCountryCode();
    record.userId = login.GetUserId();
    record.cash = login.GetCash();
    record.gender = login.GetGender();
    record.icon = login.GetIcon();
    record.vipLevel = login.GetVipLevel();
    record.unfinishedGame = login.GetUnfinishedGame();
    record.message = login.GetMessage();
    record.alertMessage = login.GetAlertMessage();
    // The client keeps its own copy of this value beside the record, so both are set together.
    client.SetUnfinishedGame(record.unfinishedGame);
    return 1;
}
