/*
 * Runs the login as a state machine driven by one loop in Start. Each pass lets the local user
 * process and the link work, reads a waiting packet in ReadAnswer and then acts on m_state in
 * Pass. A button release does no more than click and set m_state, so the dialogs and sends happen
 * in the loop and not inside the window's callback. The loop ends at kDone or above, and kDone
 * alone counts as logged in. ReadAnswer and Pass use the node, script and window that Start sets
 * up, so Start has to come first.
 */
#include "CLogin.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "CMainClient.h"
#include "CMemberInfo.h"
#include "CNewMember.h"
#include "CUPServer.h"
#include "common/options/CCountryList.h"
#include "common/options/COptions.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "xClientStartup.h"
#include "xClientSystem.h"
#include "common/core/xLocalAccount.h"

namespace {

constexpr long kTitleString = 10400;
constexpr long kNoUserNameString = 10401;
constexpr long kNoPasswordString = 10402;
constexpr long kLoginFailedString = 10403;

// Overwrites a secret before its memory goes back.
void Wipe(std::string& secret)
{
    // The zeroes come before clear, because clear sets the length to 0 but can leave the
    // characters in the string's memory.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

// Copies at most width characters and turns null into an empty string. strnlen stops at width, so
// 120 characters with a width of 100 give the first 100, and a text without a terminator is not
// read past the width.
std::string Cut(const char* text, size_t width)
{
    return text ? std::string(text, strnlen(text, width)) : std::string();
}

// Searches the whole packet, whatever item is current.
bool Find(CKCBL* packet, const char* keyword)
{
    // The search starts over each time because the packet's items may come in another order than
    // the caller asks for them. After a hit, the packet's Get calls read the found item's fields
    // by index.
    packet->RestartMode(1);
    return packet->FindItem(keyword) != 0;
}

// The built-in account's password, the install's own.
long ReadLocalPassword(std::string& password)
{
    // One byte more than the longest password, for the terminator.
    char buffer[kMaxLocalAccountPassword + 1] = {};
    if (!xLocalAccountPassword(buffer, sizeof(buffer)))
        return 0;
    password = buffer;
    std::memset(buffer, 0, sizeof(buffer));
    return 1;
}

} // namespace

CLogin::CLogin(COptions* options) : m_options(options) {}

CLogin::~CLogin()
{
    if (m_window)
        m_window->Destroy();
    Wipe(m_password);
}

// Lends the new member this login's link, node, server and click sound. The two strings are
// written only on success, so a cancelled form leaves them as they were.
long CLogin::RunNewMember(std::string& userName, std::string& password)
{
    // For fun the new member makes the built-in account with the password
    // this login was refused with; the player still fills in its form.
    CNewMember member;
    if (m_newMemberShow)
        member.SetShow(m_newMemberShow);
    if (m_newMemberForm)
        member.SetRunForm(m_newMemberForm);
    if (!member.Start(m_link, m_node, m_upServer, m_click, m_forFun ? m_password.c_str() : nullptr))
        return 0;
    userName = member.GetUserName();
    password = member.GetPassword();
    return 1;
}

long CLogin::RunIdVer(CResData* script, TIdVer& record)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return static_cast<long>(::RunIdVer(script, record));
}

// Opens the member form with the name and password just accepted, so both must still be held at
// this point. nickChanged may be null; nick is written only when the form succeeds.
long CLogin::RunMemberInfo(std::string& nick, long* nickChanged)
{
    CMemberInfo form;
    if (!form.Start(m_link, m_node, m_upServer, m_click, m_userName.c_str(), m_password.c_str(), false))
        return 0;
    if (nickChanged)
        *nickChanged = form.GetNickChanged();
    nick = form.GetNick();
    return 1;
}

// Turns a button release into the state that Pass acts on next. Other events and other controls
// leave the state alone, and the click sounds only for a button that changes it.
void CLogin::WinCallback(long type, long, long controlId, long, void* data)
{
    auto* login = static_cast<CLogin*>(data);
    if (type != kGuiReleased || !login)
        return;
    long state = -1;
    if (controlId == kLoginOk)
        state = kCheckFields;
    else if (controlId == kLoginNewMember)
        state = kNewMember;
    else if (controlId == kLoginCancel || controlId == kLoginClose)
        state = kCancelled;
    if (state < 0)
        return;
    if (login->m_click)
        login->m_click();
    login->m_state = state;
}

// Makes the window and, where a last user name is stored, fills it in and puts the focus on the
// password. On a 0 after Create the window object still exists; Start drops it.
long CLogin::OpenWindow(CResData* script)
{
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window)
        return xErrorf("%s", "CLogin: No memory for the login window");
    if (!m_window->Create(script, kLoginWindow, WinCallback, m_forFun ? 1 : 0, this)) {
        m_window.reset();
        return 0;
    }
    CControlBase* name = m_window->GetCtrl(kLoginUserName);
    if (!name)
        return xErrorf("%s", "CLogin::CreateMyGUI: Couldn't find edit ctrl for user name.");
    const char* last = m_options ? m_options->GetString(kLastUserNameOption) : nullptr;
    char* buffer = m_window->GetTextBuffer(kLoginUserName, 0);
    const long size = m_window->GetTextBufferSize(kLoginUserName);
    // The strict comparison keeps room for the terminator: a buffer of 20 takes a name of 19
    // characters. A longer name is left out whole, not cut, since a cut name would be a different
    // account.
    if (last && *last && buffer && static_cast<long>(std::strlen(last)) < size) {
        std::strcpy(buffer, last);
        m_window->GetTextBuffer(kLoginUserName, 1);
        m_userName = last;
        CControlBase* password = m_window->GetCtrl(kLoginPassword);
        m_window->SetFocus(password ? password : name);
    } else {
        m_window->SetFocus(name);
    }
    return 1;
}

int CLogin::Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
                  CResData* script)
{
    if (!node)
        return 0;
    m_click = std::move(click);
    m_script = script;
    m_node = node;
    m_link = link;
    m_upServer = upServer;
    // No link means play for fun. This is settled before OpenWindow, which reads it for the
    // window's mode.
    m_forFun = link ? 0 : 1;

    CCountryList::LoadFromRes(script);
    // The list from the script is there at once; the request's answer arrives later as a packet
    // and is picked up by ScanNode in ReadAnswer.
    if (!m_forFun)
        CCountryList::Request(node);
    if (!OpenWindow(script)) {
        m_window.reset();
        return 0;
    }
    // Without memory for the report the login still runs; SendLogin then leaves the MachineInfo
    // item out.
    m_machineInfo.reset(new (std::nothrow) TMachineInfo());
    if (m_machineInfo)
        ::GetMachineInfo(*m_machineInfo);

    if (m_forFun) {
        // Replaces the last real-money name that OpenWindow may have put here.
        m_userName = kLocalAccountName;
        if (!ReadLocalPassword(m_password)) {
            m_window->Destroy();
            m_window.reset();
            return 0;
        }
        // Nobody can press a button of the hidden window, so the first loop pass sends the login
        // by itself.
        m_state = kSend;
    } else {
        // The address goes out ahead of the login. A failure here is not checked: the window waits
        // for the player either way.
        if (m_node->SendInit() && m_node->NewItem("MachineIP", KSTRING, xGetMachineIP(), KEND))
            m_node->SendVIVUPacket();
        m_state = kWaiting;
    }

    // ReadAnswer runs before Pass, so an answer is acted on in the pass that read it.
    while (m_state < kDone) {
        xHandler();
        if (m_upServer)
            m_upServer->Process();
        if (m_link)
            m_link->NonBlockedHandler();
        ReadAnswer();
        Pass(script);
        // Asked last, so a wish to quit wins even over a login that became kDone in this same
        // pass.
        if (xDoUserWantToQuit())
            m_state = kCancelled;
    }

    m_window->Destroy();
    m_window.reset();
    if (m_state != kDone)
        return 0;
    // The name is stored only after a successful real-money login, so neither a refused name nor
    // the built-in account's name is offered next time.
    if (!m_forFun && m_options) {
        m_options->SetString(kLastUserNameOption, m_userName.c_str());
        m_options->Save();
    }
    return 1;
}

// Does one step for the current state and returns. kWaiting falls to the default and does nothing
// until a button or a packet changes the state.
void CLogin::Pass(CResData* script)
{
    switch (m_state) {
    case kCheckFields:
        CheckFields(script);
        break;
    case kSend:
        // The window is disabled so that no second login can be pressed while the first waits for
        // its answer.
        m_window->Enable(0);
        SendLogin();
        m_counter = 0;
        m_state = kAnswer;
        break;
    case kAnswer:
        // Counts loop passes, not time. The old value is compared: with a limit of 3 the passes
        // compare 0, 1, 2 and 3, so the fourth pass times out.
        if (m_counter++ == static_cast<long>(ClientValues().networkMaxTimeout)) {
            // For fun nobody could press the hidden window's button again:
            // an unanswered login ends the login.
            if (m_forFun) {
                xErrorf("%s", "CLogin: The local user process did not answer the login");
                m_state = kCancelled;
                break;
            }
            // The player may try again. ReadAnswer does not look at the state, so a late answer to
            // the first login is still taken.
            m_window->Enable(1);
            m_state = kWaiting;
        }
        break;
    case kNewMember: {
        std::string name;
        std::string password;
        if (RunNewMember(name, password)) {
            // The new account is there, so its name and password replace the old ones and the next
            // pass sends the login again without a button.
            m_accountMissing = 0;
            m_userName = name;
            m_password = password;
            m_state = kSend;
        } else {
            m_state = m_forFun ? kCancelled : kWaiting;
        }
        break;
    }
    case kIdentity:
        // 0 cancels the whole login, 3 sends the confirmed record first, and other results go
        // straight on. No answer to the record is waited for.
        switch (RunIdVer(script, m_idVer)) {
        case 0:
            m_state = kCancelled;
            break;
        case 3:
            SendIdVer();
            m_counter = 0;
            m_state = kLoggedIn;
            break;
        default:
            m_state = kLoggedIn;
            break;
        }
        break;
    case kLoggedIn: {
        // Set first, so that the nick check below only has to change it when the member form is
        // cancelled.
        m_state = kDone;
        if (NickMustChange(script)) {
            std::string nick;
            long changed = 0;
            if (!RunMemberInfo(nick, &changed))
                m_state = kCancelled;
            else if (changed)
                m_nick = nick;
        }
        break;
    }
    default:
        break;
    }
}

// Takes both fields over and moves on to kSend only when neither is empty. The name is tested
// first, so two empty fields bring up the message about the name alone.
void CLogin::CheckFields(CResData* script)
{
    m_userName = Cut(m_window->GetTextBuffer(kLoginUserName, 0), kMaxText);
    m_password = Cut(m_window->GetTextBuffer(kLoginPassword, 0), kMaxText);
    if (m_userName.empty()) {
        Show(script, kNoUserNameString, nullptr);
        m_state = kWaiting;
    } else if (m_password.empty()) {
        Show(script, kNoPasswordString, nullptr);
        m_state = kWaiting;
    } else {
        m_state = kSend;
    }
}

// Shows text when there is one, else the script's string textId. The box gets empty texts rather
// than null when the script or a string is missing.
void CLogin::Show(CResData* script, long textId, const char* text)
{
    const char* title = script ? script->GetResString(kTitleString) : nullptr;
    if (!text && script)
        text = script->GetResString(textId);
    ClientMessageBox(title ? title : "", text ? text : "", 0);
}

// True when the script forbids numeric nicks and the nick holds nothing but digits: "007" must
// change, "a07" may stay. An empty nick has no other character either and so counts as numeric.
bool CLogin::NickMustChange(CResData* script) const
{
    bool numericForbidden = false;
    if (!script || !script->EnterDataChunk())
        return false;
    // The result is kept until ExitDataChunk has run, so the chunk is left on both outcomes.
    if (!script->GetItem("NICKMAYNOTBENNUMERIC", KBOOL, &numericForbidden, KEND))
        numericForbidden = false;
    script->ExitDataChunk();
    if (!numericForbidden)
        return false;
    for (char c : m_nick)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void CLogin::SendLogin()
{
    char campaign[kCampaignBufferSize];
    if (!ReadCampaignFile(campaign))
        campaign[0] = 0;
    // A failed send runs into the answer's time-out.
    if (!m_node->SendInit())
        return;
    // built carries on from item to item: once one cannot be added, the rest are skipped and
    // nothing is sent, so no half-filled login goes out and the time-out ends the wait.
    bool built = m_node->NewItem("Login", KSTRING, m_userName, KSTRING, m_password, KULONG,
                                 static_cast<unsigned long>(GetCustomerNumber()), KEND)
                 != 0;
    if (built && m_machineInfo) {
        const TMachineInfo& info = *m_machineInfo;
        built = m_node->NewItem("MachineInfo", KSTRING, info.system, KSTRING, info.media, KSTRING, info.processor,
                                KSTRING, info.features, KSTRING, info.display, KULONG,
                                static_cast<unsigned long>(info.totalMemory), KULONG,
                                static_cast<unsigned long>(info.freeMemory), KEND)
                != 0;
    }
    if (built)
        built = m_node->NewItem("CampaignInfo", KSTRING, "", KSTRING, campaign, KEND) != 0;
    if (built)
        m_node->SendVIVUPacket();
}

void CLogin::SendIdVer()
{
    if (m_node->SendInit()
        && m_node->NewItem("IdVer", KLONG, m_idVer.kind, KSTRING, m_idVer.date, KSTRING, m_idVer.firstName, KSTRING,
                           m_idVer.secondName, KEND))
        m_node->SendVIVUPacket();
}

void CLogin::ClearPasswordField()
{
    if (m_forFun || !m_window)
        return;
    if (char* field = m_window->GetTextBuffer(kLoginPassword, 0)) {
        const long size = m_window->GetTextBufferSize(kLoginPassword);
        // The whole buffer is zeroed, not just up to the first terminator, so no rest of a longer
        // earlier entry remains.
        if (size > 0)
            std::memset(field, 0, static_cast<size_t>(size));
        m_window->GetTextBuffer(kLoginPassword, 1);
    }
}

// Takes at most one packet per call. Packets without a Login item serve only the country list; a
// Login packet is either a success, which fills the account data, or a refusal.
void CLogin::ReadAnswer()
{
    if (!m_node->IsDataAvailable() || !m_node->RecvVIVUPacket())
        return;
    CKCBL* packet = m_node->GetRecvKCBL();
    CCountryList::ScanNode();
    if (Find(packet, "Login")) {
        if (Find(packet, "AlertMsg"))
            m_alertMessage = Cut(packet->GetString(0), kMaxMessage);
        long vip = 0;
        if (Find(packet, "VipLevel") && packet->GetLong(0, &vip))
            m_vipLevel = vip;
        unsigned long number = 0;
        // The file is written only for a number that is not 0 and differs from the known one, so
        // repeated logins do not rewrite it.
        if (Find(packet, "DEZ") && packet->GetULong(0, &number) && number != 0
            && static_cast<long>(number) != GetCustomerNumber()) {
            SetCustomerNumber(static_cast<long>(number));
            WriteCustomerNumber();
        }
        long id = 0, gender = 0, icon = 0, unfinished = 0;
        double cash = 0.0;
        const char* nick = nullptr;
        const char* country = nullptr;
        const char* message = nullptr;
        // The fields are read in one chain that stops at the first missing one. A Success item
        // with only seven of its eight fields therefore counts as a refusal and changes no account
        // data.
        const bool success = Find(packet, "Success") && packet->GetLong(0, &id) && packet->GetDouble(1, &cash)
                             && (nick = packet->GetString(2)) && (country = packet->GetString(3))
                             && packet->GetLong(4, &gender) && packet->GetLong(5, &icon)
                             && packet->GetLong(6, &unfinished) && (message = packet->GetString(7));
        if (success) {
            m_userId = id;
            m_cash = cash;
            // The texts are copied because the packet they come from is freed at the end of this
            // method.
            m_nick = Cut(nick, kMaxText);
            m_countryCode = Cut(country, kMaxText);
            m_gender = gender;
            m_icon = icon;
            m_unfinishedGame = unfinished;
            m_message = Cut(message, kMaxMessage);
            m_state = kLoggedIn;
            long kind = 0;
            if (Find(packet, "IdVer") && packet->GetLong(0, &kind)) {
                m_idVer = TIdVer{};
                m_idVer.kind = kind;
                // At most size - 1 characters are copied, so the last byte stays as the fresh
                // record above set it and ends the text.
                std::strncpy(m_idVer.date, Cut(packet->GetString(1), sizeof(m_idVer.date) - 1).c_str(),
                             sizeof(m_idVer.date) - 1);
                std::strncpy(m_idVer.firstName, Cut(packet->GetString(2), sizeof(m_idVer.firstName) - 1).c_str(),
                             sizeof(m_idVer.firstName) - 1);
                std::strncpy(m_idVer.secondName,
                             Cut(packet->GetString(3), sizeof(m_idVer.secondName) - 1).c_str(),
                             sizeof(m_idVer.secondName) - 1);
                m_state = kIdentity;
            }
        } else if (m_forFun) {
            // m_password is kept here, unlike below, because RunNewMember makes the account with
            // it.
            m_accountMissing = 1;
            m_state = kNewMember;
        } else {
            // The server's own reason goes first; with null, Show falls back to the script's text.
            const char* reason = Find(packet, "Message") ? packet->GetString(0) : nullptr;
            Show(m_script, kLoginFailedString, reason);
            // The refused password is asked for again, not kept.
            Wipe(m_password);
            m_state = kWaiting;
            m_window->Enable(1);
        }
        ClearPasswordField();
    }
    // Pairs with the successful RecvVIVUPacket above and runs for packets without a login too.
    m_node->RecvVIVUFree();
}
