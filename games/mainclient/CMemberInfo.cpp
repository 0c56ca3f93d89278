/*
 * Runs the member data form of the client, from opening the dialog to getting the profile stored
 * by the server. Open builds the window and picks the first state; Start then repeats Pass until
 * it yields a result. Window callbacks and received packets mostly just change m_state, and the
 * switch in Pass does the work that belongs to the new state. The m_old members hold the profile
 * as loaded, while their plain counterparts hold what is entered, so changes can be told apart.
 * The xMemberForm functions are the shared building blocks: message, pump, loop, request and
 * answer.
 */
#include "CMemberInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CChangeNamePass.h"
#include "CMainClient.h"
#include "CUPServer.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CCombobox.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CMultiEdit.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekit/xRandom.h"
#include "corekitcomm/CCommNode.h"
#include "corekitcomm/CCommRemoteClient.h"
#include "db/CDBConn.h"
#include "db/c2dbRecords.h"
#include "xClientStartup.h"
#include "xClientSystem.h"
#include "common/core/xLocalAccount.h"
#include "xMemberDates.h"

namespace {

// These numbers are string ids in the client script. The first names the icon strip's file, and
// the others are refusal texts that CheckEntries hands to Refuse.
constexpr long kPlayerIconsString = 10511;
constexpr long kNickTooShort = 10509;
constexpr long kNoFirstName = 10501;
constexpr long kNoLastName = 10514;
constexpr long kNoAddress = 10502;
constexpr long kNoPostalCode = 10503;
constexpr long kNoCity = 10504;
constexpr long kNoCountry = 10505;
constexpr long kNoPhone = 10507;
constexpr long kNoEmail = 10508;
constexpr long kBadBirthDate = 10513;
constexpr long kNumericNick = 10512;
// Booked by WriteLocalFile, and only after CreateUser has succeeded for a new account.
constexpr double kForFunStartCash = 5000.0;

// The personal fields that play for fun keeps locked without GETUSERINFOFROMFILE.
constexpr long kPersonalFields[] = {kMemberFirstName, kMemberMiddleName, kMemberLastName, kMemberAddress1,
                                    kMemberAddress2,  kMemberAddress3,   kMemberPostalCode, kMemberCity,
                                    kMemberState,     kMemberPhone,      kMemberEmail,     kMemberCountry};

// Null is accepted, so callers may pass the result of a control lookup straight on.
void Redraw(CControlBase* control)
{
    if (!control)
        return;
    control->Invalidate();
    control->Validate();
}

// An empty text passes as all digits, because the loop finds nothing to object to. Callers that
// need at least one digit must test for empty themselves, as CheckEntries does for the nick.
bool AllDigits(const std::string& text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Text that is too long is cut to size - 1 characters and still terminated: "abcdefghij" in an 8
// byte field becomes "abcdefg". The fixed "%s" format keeps a percent sign typed by the player
// from being read as a format.
void Store(char* field, size_t size, const std::string& text)
{
    std::snprintf(field, size, "%s", text.c_str());
}

// A missing string becomes an empty one, since a std::string must not be built from a null
// pointer.
std::string Text(CKCBL* packet, long index)
{
    const char* text = packet->GetString(index);
    return text ? text : "";
}

} // namespace

// The record starts zeroed. The allocation may yield null instead of throwing, which is why
// SendInformation tests m_record before filling it.
CMemberInfo::CMemberInfo() : m_record(new (std::nothrow) c2dbUser{}) {}

// Both windows were created with this object as their callback data, so they are destroyed while
// its members still exist.
CMemberInfo::~CMemberInfo()
{
    if (m_confirmWindow)
        m_confirmWindow->Destroy();
    if (m_window)
        m_window->Destroy();
    // The password leaves no copy behind in freed memory.
    std::fill(m_password.begin(), m_password.end(), '\0');
    if (m_record)
        std::memset(m_record.get(), 0, sizeof(c2dbUser));
}

// Null counts as an empty code but still sets m_campaignSet, and that flag stops SendInformation
// from reading the campaign file. To have an effect the call must come before the form is sent.
void CMemberInfo::SetCampaignCode(const char* code)
{
    m_campaign = code ? code : "";
    m_campaignSet = true;
}

// The fallback covers both a client without a script and a script without this string.
const char* CMemberInfo::ResString(long id, const char* fallback)
{
    CResData* script = ClientScript();
    const char* text = script ? script->GetResString(id) : nullptr;
    return text ? text : fallback;
}

std::string xMemberFormEntry(CDialog* window, long id)
{
    // A multi-line box keeps what the player wrote in its lines, not in the
    // control's text buffer.
    if (auto* box = dynamic_cast<CMultiEdit*>(window ? window->GetCtrl(id) : nullptr)) {
        std::string written = box->GetWrittenText();
        // The text is cut to what a buffer of this size could hold with its terminator: with a
        // limit of 100, anything of 100 characters or more is shortened to 99. A limit of zero or
        // less means no cut.
        const long limit = box->GetTextBufferSize();
        if (limit > 0 && written.size() >= static_cast<size_t>(limit))
            written.resize(static_cast<size_t>(limit - 1));
        return written;
    }
    char* text = window ? window->GetTextBuffer(id, 0) : nullptr;
    const long size = window ? window->GetTextBufferSize(id) : 0;
    if (!text || size <= 0)
        return {};
    // The length is bounded by the buffer size, so a buffer filled to its last byte without a
    // terminator is not read past its end.
    return std::string(text, strnlen(text, static_cast<size_t>(size)));
}

// A caller-supplied show function replaces the client's own box entirely. Without one the call
// blocks: it keeps running xHandler until the box is closed or the player wants to quit. The
// network is not served by this loop itself, unlike in xMemberFormPump.
void xMemberFormShow(const std::function<void(const char* title, const char* text)>& show, const char* title,
    const char* text)
{
    if (show) {
        show(title, text);
        return;
    }
    if (ClientMessageBox(title, text, 0))
        while (ClientMessageBoxOpen() && !xDoUserWantToQuit())
            xHandler();
}

// Does one round of housekeeping for a form: framework first, then the server object and the
// remote link, either of which may be null. A result of 0 means the player wants to quit and
// nothing was processed; 1 means the form may go on.
long xMemberFormPump(CUPServer* upServer, CCommRemoteClient* link)
{
    if (xDoUserWantToQuit())
        return 0;
    xHandler();
    if (upServer)
        upServer->Process();
    if (link)
        link->NonBlockedHandler();
    return 1;
}

// Negative results mean "not finished yet", so a pass function returns -1 to be called again and 0
// or more to end the loop with that value. Each pass has to pump the framework itself, because
// nothing here does.
long xMemberFormRun(const std::function<long()>& pass)
{
    for (;;) {
        const long result = pass();
        if (result >= 0)
            return result;
    }
}

// A text passed in takes precedence over textId, which is only looked up when text is null. Title
// or text that cannot be found is shown as an empty string.
void xMemberFormShowString(const std::function<void(const char* title, const char* text)>& show, long titleId,
    long textId, const char* text)
{
    CResData* script = ClientScript();
    const char* title = script ? script->GetResString(titleId) : nullptr;
    if (!text)
        text = script ? script->GetResString(textId) : nullptr;
    xMemberFormShow(show, title ? title : "", text ? text : "");
}

// Translates a button release in the given window into a new state. OK leads to okState, while
// Cancel and Close both lead to cancelState. Releases from other windows or other controls leave
// the state alone and make no click.
void xMemberFormPress(long type, long windowId, long controlId, long formWindow, long okState, long cancelState,
    const std::function<void()>& click, long& state)
{
    if (type != kGuiReleased || windowId != formWindow)
        return;
    long pressed = -1;
    if (controlId == kMemberOk)
        pressed = okState;
    else if (controlId == kMemberCancel || controlId == kMemberClose)
        pressed = cancelState;
    // The value -1 marks a control that was not recognised, so the states passed in must not be
    // negative, or their button would be ignored.
    if (pressed < 0)
        return;
    if (click)
        click();
    state = pressed;
}

// Needs a valid window and node, as neither is tested. The form is disabled before the request
// goes out, so it cannot be pressed again while the answer is awaited; enabling it again is left
// to the caller. The packet is sent only if both the start and the item succeeded.
void xMemberFormAsk(CDialog* window, CCommNode* node, const char* request, const std::string& userName,
    const std::string& password)
{
    window->Enable(0);
    if (node->SendInit() && node->NewItem(request, KSTRING, userName, KSTRING, password, KEND))
        node->SendVIVUPacket();
}

// Handles at most one packet per call and returns at once when none is there, so it can be called
// in every pass. Packets without the named request item are received and released without calling
// either function.
void xMemberFormAnswer(CCommNode* node, const char* request, bool countries, const std::function<void()>& success,
    const std::function<void(CKCBL* packet)>& refused)
{
    if (!node->IsDataAvailable() || !node->RecvVIVUPacket())
        return;
    if (countries)
        CCountryList::ScanNode();
    // The packet belongs to the node and is released by RecvVIVUFree below, so a refused handler
    // must copy whatever text it wants to keep.
    CKCBL* packet = node->GetRecvKCBL();
    packet->RestartMode(1);
    if (packet->FindItem(request)) {
        if (packet->FindItem("Success"))
            success();
        else
            refused(packet);
    }
    node->RecvVIVUFree();
}

// The characters are overwritten before clear, because clear by itself only sets the length to
// zero and may leave the old text in the buffer.
void xMemberFormWipe(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

void CMemberInfo::Show(const char* title, const char* text)
{
    xMemberFormShow(m_show, title, text);
}

// Shows why an entry was turned down and puts the form back to kWait, so the player can correct it
// and press OK again. The framework's message box is used only on request and only when no show
// function is set; otherwise the text goes through Show.
void CMemberInfo::Refuse(long stringId, bool frameworkBox)
{
    const char* title = ResString(kMemberTitleString);
    const char* text = ResString(stringId);
    if (frameworkBox && !m_show) {
        xMessageBox(const_cast<char*>(title), const_cast<char*>(text), 0);
    } else {
        Show(title, text);
    }
    m_state = kWait;
}

std::string CMemberInfo::Entry(long id) const
{
    return xMemberFormEntry(m_window.get(), id);
}

// Counterpart of Entry: multi-line boxes take their text through their own buffer call, other
// controls through the window. Without a window the text is dropped.
void CMemberInfo::PutEntry(long id, const std::string& text)
{
    if (!m_window)
        return;
    if (auto* box = dynamic_cast<CMultiEdit*>(m_window->GetCtrl(id))) {
        // SetTextBuffer is given a writable, terminated character array, which c_str cannot
        // provide.
        std::vector<char> lines(text.begin(), text.end());
        lines.push_back('\0');
        box->SetTextBuffer(lines.data(), 0);
        return;
    }
    m_window->PutText(id, text.c_str());
}

void CMemberInfo::SetChecked(long id, bool on)
{
    CControlBase* control = m_window ? m_window->GetCtrl(id) : nullptr;
    if (!control)
        return;
    if (on)
        control->SetFlag(CNTRL_CHECKED);
    else
        control->RemoveFlag(CNTRL_CHECKED);
    Redraw(control);
}

// A control that does not exist counts as not checked. CheckEntries treats kMemberOption
// differently and therefore reads its flags directly.
bool CMemberInfo::IsChecked(long id) const
{
    CControlBase* control = m_window ? m_window->GetCtrl(id) : nullptr;
    return control && (control->GetFlags() & CNTRL_CHECKED);
}

void CMemberInfo::SetEnabled(long id, bool on)
{
    CControlBase* control = m_window ? m_window->GetCtrl(id) : nullptr;
    if (!control)
        return;
    control->SetState(on ? XGUI_RELEASED : XGUI_DISABLED);
    Redraw(control);
}

// Prepares the icon bitmaps and then the dialog with its country list. The order matters, as the
// icon sizes read first give the size of m_iconBitmap. Failure is reported as 0, or as the result
// of xErrorf, which Open takes for failure in the same way.
long CMemberInfo::Build()
{
    CResData* script = ClientScript();
    const char* stripFile = script ? script->GetResString(kPlayerIconsString) : nullptr;
    if (!ReadPlayerIconStrip(script, m_icons))
        return 0;
    if (!stripFile)
        return 0;
    m_strip.reset(new (std::nothrow) CBitmap());
    m_iconBitmap.reset(new (std::nothrow) CBitmap());
    if (!m_strip || !m_iconBitmap || !m_strip->Load(stripFile, 0)
        || !m_iconBitmap->CreateRGB(m_icons.width, m_icons.height, 24, 8, 8, 8, 16, 8, 0, 0))
        return xErrorf("CMemberInfo: Unable to load the player icons %s", stripFile);
    // Both bitmaps are brought to the format of the active screen; without an active screen they
    // stay as loaded and created.
    if (glb->activeScreen) {
        glb->activeScreen->MakeScreenFormat(m_strip.get(), 1);
        glb->activeScreen->MakeScreenFormat(m_iconBitmap.get(), 1);
    }
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window)
        return xErrorf("%s", "CMemberInfo: No memory for the form");
    // The window passes this object back to WinCallback as its data, so the object must stay at
    // the same address for as long as the window exists.
    if (!m_window->Create(script, kMemberWindow, WinCallback, 0, this)) {
        m_window.reset();
        return 0;
    }
    if (auto* countries = dynamic_cast<CCombobox*>(m_window->GetCtrl(kMemberCountry))) {
        // One buffer is reused for each country name, so the combobox gets the text kept by the
        // window rather than a pointer to this array, which the next round overwrites. The entries
        // follow the index order of CCountryList, and FillForm relies on that when it selects a
        // country.
        char name[CCountryList::kNameSize];
        for (long i = 0; CCountryList::GetCountryName(i, name) == CCountryList::kFound; ++i)
            countries->Add(m_window->KeepText(name));
        // No country is chosen until the player or the stored profile chooses one.
        countries->SetSelected(0);
    }
    SetChecked(kMemberOption, m_option != 0);
    ApplyLocks();
    m_state = kWait;
    return 1;
}

// Only ever disables controls. Open, ReadUserInfo and ReadPacket call it after enabling the
// window, so the locks have the last word. The name and password button is for existing members
// with a link, and without a link the personal fields stay locked unless the profile came from the
// local file.
void CMemberInfo::ApplyLocks()
{
    if (!m_window)
        return;
    if (!(m_link && !m_newMember))
        SetEnabled(kMemberNamePass, false);
    if (!m_link && !m_fromFile)
        for (long id : kPersonalFields)
            SetEnabled(id, false);
}

// Stores the connection data, builds the form and chooses the first state. A new member can type
// at once, after an optional fill from the local file. An existing member gets a disabled form
// until ReadUserInfo has received the stored profile.
long CMemberInfo::Open(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
                       const char* userName, const char* password, bool newMember)
{
    if (!node)
        return xErrorf("%s", "CMemberInfo::Start: No node");
    m_node = node;
    m_link = link;
    m_click = std::move(click);
    m_upServer = upServer;
    m_newMember = newMember;
    // Name and password are cut to 99 characters, and null becomes an empty string.
    m_userName = userName ? std::string(userName, strnlen(userName, 99)) : std::string();
    m_password = password ? std::string(password, strnlen(password, 99)) : std::string();
    if (!Build())
        return 0;
    m_window->Enable(0);
    // Build fails when there is no script, so the pointer can be used here without a test.
    CResData* script = ClientScript();
    if (!script->EnterDataChunk())
        return xErrorf("%s", "CMemberInfo::Start: Couldn't find datachunk in res script.");
    bool flag = false;
    // The member is changed only when the item is in the script; otherwise it keeps its earlier
    // value.
    if (script->GetItem("NICKMAYNOTBENNUMERIC", KBOOL, &flag, KEND))
        m_nickMayNotBeNumeric = flag;
    if (script->GetItem("RANDOMNEWUSERICON", KBOOL, &flag, KEND))
        m_randomNewUserIcon = flag;
    if (!script->ExitDataChunk())
        return xErrorf("%s", "CMemberInfo::Start: Couldn't exit data chunk.");
    if (newMember) {
        flag = false;
        // GETUSERINFOFROMFILE is looked up from the start of the main chunk, after the data chunk
        // with the nick and icon settings has been left. A missing item counts as false.
        script->MainChunk();
        script->FirstItem();
        m_fromFile = script->GetItem("GETUSERINFOFROMFILE", KBOOL, &flag, KEND) && flag;
        m_state = m_fromFile ? kFromFile : kWait;
        m_window->Enable(1);
        DrawIcon(m_randomNewUserIcon);
    } else {
        m_state = kGetInfo;
    }
    ApplyLocks();
    return 1;
}

// Blocks until the form is finished. The result is 1 when the data was stored and 0 when opening
// failed, the player cancelled or quit, or an answer did not come in time.
long CMemberInfo::Start(CCommRemoteClient* link, CCommNode* node, CUPServer* upServer, std::function<void()> click,
                        const char* userName, const char* password, bool newMember)
{
    if (!Open(link, node, upServer, std::move(click), userName, password, newMember))
        return 0;
    return xMemberFormRun([this] { return Pass(); });
}

// Counts passes, not time. With a limit of 3, the calls that find the counter at 0, 1 and 2 return
// -1 and the next one reports the failure. Each state that sends a request must set m_counter to 0
// first, or the wait starts with the count of the previous one.
long CMemberInfo::Waited(const char* title, const char* text)
{
    if (m_counter++ < static_cast<long>(ClientValues().networkMaxTimeout))
        return -1;
    Show(title, text);
    m_state = kFailed;
    return 0;
}

// Performs one step of the form and returns -1 while it is still running. Packets are read before
// the switch, so a state set by an answer is acted on in the same pass and an answer arriving at
// the limit still beats the time-out.
long CMemberInfo::Pass()
{
    if (!xMemberFormPump(m_upServer, m_link))
        return 0;
    ReadPacket();
    switch (m_state) {
    case kGetInfo:
        if (m_node->SendInit() && m_node->NewItem("GetUserInfo", KEND))
            m_node->SendVIVUPacket();
        m_counter = 0;
        m_state = kAnswer;
        break;
    case kConfirm:
        // WinCallback only notes the button, 1 for yes and 2 for no; the window is taken down
        // here, outside its own callback. The note is cleared so that the next confirmation does
        // not start with an old answer.
        if (m_confirmation) {
            m_state = m_confirmation == 1 ? kSend : kWait;
            m_confirmation = 0;
            if (m_confirmWindow)
                m_confirmWindow->Destroy();
            m_confirmWindow.reset();
        }
        break;
    case kNamePass:
        m_state = kWait;
        // The same condition as in ApplyLocks is tested again, so the dialog does not open for a
        // new member or without a link even if the state was set.
        if (m_link && !m_newMember) {
            CChangeNamePass change;
            change.SetShow(m_show);
            if (change.Start(m_link, m_node, m_upServer, m_click, m_userName.c_str(), m_password.c_str())) {
                // The new name and password replace the old ones here because SetUserInfo sends
                // both along with the profile.
                if (change.GetNewUserName())
                    m_userName = change.GetNewUserName();
                if (change.GetNewPassword())
                    m_password = change.GetNewPassword();
            }
        }
        break;
    case kCheck:
        // CheckEntries leaves kCheck through Refuse when an entry is turned down, and Decide picks
        // the next state when all is well, so the check runs once for each press of OK.
        if (CheckEntries(TodayDate()))
            Decide();
        break;
    case kSend:
        // The form stays disabled while the answer is awaited; ReadPacket enables it again if the
        // server refuses the data. The result of SendInformation is not used, so a packet that
        // could not be sent ends in the time-out of kAnswer.
        m_window->Enable(0);
        SendInformation();
        m_counter = 0;
        m_state = kAnswer;
        break;
    case kAnswer:
        return Waited("INFO", "Unable to get user information");
    case kStored:
        return 1;
    case kFailed:
    case kCancelled:
        return 0;
    case kFromFile:
        FillFromFile();
        m_state = kWait;
        break;
    case kAgeCheck: {
        const TDate today = TodayDate();
        // Reached only with a link, where CheckEntries has already insisted on a real birth date
        // that has passed, so the age can be computed directly.
        const long age = CompletedYears(today, m_birthYear, m_birthMonth, m_birthDay);
        if (m_node->SendInit() && m_node->NewItem("AgeVerification", KLONG, age, KEND))
            m_node->SendVIVUPacket();
        m_counter = 0;
        m_state = kAgeAnswer;
        break;
    }
    case kAgeAnswer:
        return Waited("INFO ", "Unable to do age verification");
    default:
        break;
    }
    return -1;
}

// Serves both the form and the confirmation window, which is why OK, Cancel and Close also test
// the window id. Apart from the icon buttons and the gender switch it only records what was
// pressed and leaves the work to Pass.
void CMemberInfo::WinCallback(long type, long windowId, long controlId, long, void* data)
{
    auto* form = static_cast<CMemberInfo*>(data);
    if (!form)
        return;
    // The event names the box that lost its check mark, so the gender is the opposite one:
    // unchecking male gives 1, which is female. The icon returns to 0 because the icon number
    // counts within the row of the chosen gender.
    if (type == kGuiUncheckedEvent && windowId == kMemberWindow
        && (controlId == kMemberMale || controlId == kMemberFemale)) {
        form->m_gender = controlId == kMemberMale ? 1 : 0;
        form->m_icon = 0;
        form->DrawIcon(false);
        return;
    }
    if (type != kGuiReleased)
        return;
    // Every released control except the two confirmation buttons triggers the click function,
    // whether or not the switch below handles it.
    if (controlId != kConfirmYes && controlId != kConfirmNo && form->m_click)
        form->m_click();
    switch (controlId) {
    case kMemberOk:
        if (windowId == kMemberWindow)
            form->m_state = kCheck;
        break;
    case kMemberCancel:
    case kMemberClose:
        if (windowId == kMemberWindow)
            form->m_state = kCancelled;
        break;
    case kMemberIconBack:
        if (form->m_icon > 0)
            --form->m_icon;
        form->DrawIcon(false);
        break;
    case kMemberIconNext: {
        // The last icon is the last of the other row.
        const long own = form->m_gender == 1 ? form->m_icons.female : form->m_icons.male;
        // Icon numbers run through the gender's own row and on into the other one. With 10 own
        // icons and 4 others, the highest number is 13.
        if (form->m_icon < own + form->m_icons.other - 1)
            ++form->m_icon;
        form->DrawIcon(false);
        break;
    }
    case kMemberNamePass:
        form->m_state = kNamePass;
        break;
    case kConfirmYes:
        form->m_confirmation = 1;
        break;
    case kConfirmNo:
        form->m_confirmation = 2;
        break;
    default:
        break;
    }
}

void CMemberInfo::DrawIcon(bool random)
{
    // A random icon is drawn using the number of male icons as the limit; with no such icons the
    // current number is kept.
    if (random && m_icons.male > 0) {
        xSeedRandomizer(static_cast<long>(xGetTime()));
        m_icon = static_cast<long>(xRand(static_cast<uint32_t>(m_icons.male)));
    }
    // The number may come from a stored profile, so a negative one is raised to the first icon.
    if (m_icon < 0)
        m_icon = 0;
    CControlBase* control = m_window ? m_window->GetCtrl(kMemberIcon) : nullptr;
    ShowPlayerIcon(control, m_strip.get(), m_iconBitmap.get(), m_icons, m_gender, m_icon, false);
}

// Tests the form and copies it into the members, returning 1 only if everything was accepted. With
// a link, all required fields and a valid birth date are demanded; without one, entries may be
// blank. The text members are overwritten before the date is tested, so a refusal there leaves
// them changed, but the m_old members are not touched.
long CMemberInfo::CheckEntries(const TDate& today)
{
    const bool online = m_link != nullptr;
    const std::string nick = Entry(kMemberNick);
    if (online) {
        // Each row gives the control, the fewest characters accepted and the refusal text. The
        // rows are tested in order and the first failure ends the check, so the player sees one
        // message at a time. A nick needs two characters and a birth year four.
        const struct {
            long id;
            size_t least;
            long refusal;
        } required[] = {{kMemberNick, 2, kNickTooShort},      {kMemberFirstName, 1, kNoFirstName},
                        {kMemberLastName, 1, kNoLastName},    {kMemberAddress1, 1, kNoAddress},
                        {kMemberPostalCode, 1, kNoPostalCode}, {kMemberCity, 1, kNoCity},
                        {kMemberCountry, 1, kNoCountry},      {kMemberPhone, 1, kNoPhone},
                        {kMemberEmail, 1, kNoEmail},          {kMemberBirthYear, 4, kBadBirthDate}};
        for (const auto& field : required) {
            std::string text;
            // The country is picked from a list, so its text comes from the selected entry; no
            // selection gives an empty text and is refused.
            if (field.id == kMemberCountry) {
                auto* box = m_window ? dynamic_cast<CCombobox*>(m_window->GetCtrl(kMemberCountry)) : nullptr;
                CControlBase* chosen = box ? box->GetSelectedControl() : nullptr;
                text = chosen && chosen->GetText() ? chosen->GetText() : "";
            } else {
                text = Entry(field.id);
            }
            if (text.size() < field.least) {
                Refuse(field.refusal);
                return 0;
            }
        }
    }
    // This rule holds with and without a link. The empty nick is tested separately because
    // AllDigits accepts it.
    if (m_nickMayNotBeNumeric && (nick.empty() || AllDigits(nick))) {
        Refuse(kNumericNick, true);
        return 0;
    }
    m_firstName = Entry(kMemberFirstName);
    m_middleName = Entry(kMemberMiddleName);
    m_lastName = Entry(kMemberLastName);
    m_address1 = Entry(kMemberAddress1);
    m_address2 = Entry(kMemberAddress2);
    m_address3 = Entry(kMemberAddress3);
    m_postalCode = Entry(kMemberPostalCode);
    m_city = Entry(kMemberCity);
    m_stateName = Entry(kMemberState);
    m_phone = Entry(kMemberPhone);
    m_email = Entry(kMemberEmail);
    m_nick = nick;
    m_profile = Entry(kMemberProfile);
    // Cleared first, so that a country without a known code does not keep the code from an earlier
    // check or from the loaded profile.
    m_countryCode.clear();
    if (auto* box = m_window ? dynamic_cast<CCombobox*>(m_window->GetCtrl(kMemberCountry)) : nullptr) {
        CControlBase* chosen = box->GetSelectedControl();
        char code[CCountryList::kCodeSize] = {};
        if (chosen && chosen->GetText() && CCountryList::GetISOCode(chosen->GetText(), code) == CCountryList::kFound)
            m_countryCode = code;
    }
    const std::string yearText = Entry(kMemberBirthYear);
    if (!AllDigits(yearText) && online) {
        Refuse(kBadBirthDate);
        return 0;
    }
    // The year field holds four characters: a year is 0 to 9999.
    m_birthYear = 0;
    // Builds the year digit by digit, so "1985" gives 1, 19, 198, 1985. Without a link other
    // characters are possible, and reading stops at the first of them: "19x5" gives 19. The limit
    // inside the loop also keeps a long run of digits from overflowing.
    for (char c : yearText) {
        if (c < '0' || c > '9')
            break;
        m_birthYear = m_birthYear * 10 + (c - '0');
        if (m_birthYear > 9999)
            break;
    }
    if (m_birthYear > 9999)
        m_birthYear = 0;
    CControlBase* month = m_window ? m_window->GetCtrl(kMemberBirthMonth) : nullptr;
    CControlBase* day = m_window ? m_window->GetCtrl(kMemberBirthDay) : nullptr;
    m_birthMonth = month ? month->GetSelected() : 0;
    m_birthDay = day ? day->GetSelected() : 0;
    const bool storeAge = IsChecked(kMemberStoreAge);
    const bool calendar = IsCalendarDate(m_birthYear, m_birthMonth, m_birthDay) != 0;
    const bool future = CompareWithToday(today, m_birthYear, m_birthMonth, m_birthDay) > 0;
    // An age is computed only from a real date that has passed; online every
    // birth date must be one.
    if ((online || storeAge) && (!calendar || future)) {
        Refuse(kBadBirthDate);
        return 0;
    }
    CControlBase* option = m_window ? m_window->GetCtrl(kMemberOption) : nullptr;
    // The option counts as set when the form has no such box, and otherwise follows its check
    // mark.
    m_option = !option || (option->GetFlags() & CNTRL_CHECKED) ? 1 : 0;
    char date[64];
    // The date is eight characters, year, month and day, so 7 March 1985 becomes "19850307". A
    // shorter year is padded with spaces, not zeros. The remainders keep each part within its
    // width, and the second call copies no more than eight characters.
    std::snprintf(date, sizeof(date), "%4ld%02ld%02ld", m_birthYear % 10000, m_birthMonth % 100, m_birthDay % 100);
    std::snprintf(m_birthDate, sizeof(m_birthDate), "%.8s", date);
    m_age = storeAge ? CompletedYears(today, m_birthYear, m_birthMonth, m_birthDay) : 0;
    // Male is 0 and anything else is stored as 1, matching WinCallback and FillForm.
    m_gender = IsChecked(kMemberMale) ? 0 : 1;
    return 1;
}

// Compares only name, address and country, the data shown for confirmation. A changed phone,
// email, nick or profile text does not count. ReadUserInfo turns blank placeholders into empty
// strings, so that an untouched optional field compares equal here.
bool CMemberInfo::ProfileUnchanged() const
{
    return m_firstName == m_oldFirstName && m_middleName == m_oldMiddleName && m_lastName == m_oldLastName
        && m_address1 == m_oldAddress1 && m_address2 == m_oldAddress2 && m_address3 == m_oldAddress3
        && m_postalCode == m_oldPostalCode && m_city == m_oldCity && m_stateName == m_oldState
        && m_countryCode == m_oldCountryCode;
}

// Chooses between sending at once and asking first. Without a link, or when an existing member
// left name and address as they were, the data goes straight to kSend.
void CMemberInfo::Decide()
{
    if (!m_link) {
        m_state = kSend;
        return;
    }
    if (!m_newMember && ProfileUnchanged()) {
        m_state = kSend;
        return;
    }
    // The identity step comes before the confirmation, and cancelling it keeps the confirmation
    // from opening. Either failure returns to the form with the entries still in place. What the
    // step puts in m_idVer is sent later by SendInformation.
    if (RunIdVer(ClientScript(), m_idVer) == kIdVerCancelled || !OpenConfirmation()) {
        m_state = kWait;
        return;
    }
    m_state = kConfirm;
}

long CMemberInfo::OpenConfirmation()
{
    m_confirmWindow.reset(new (std::nothrow) CDialog());
    if (!m_confirmWindow)
        return xErrorf("%s", "No memory for confirmation dialog");
    if (!m_confirmWindow->Create(ClientScript(), kConfirmWindow, WinCallback, 0, this)) {
        m_confirmWindow.reset();
        return xErrorf("%s", "Couldn't create confirmation dialog");
    }
    std::string text = m_firstName;
    // A middle name is set between commas: "Ann", "May" and "Lee" give "Ann, May, Lee", while
    // without one the line is "Ann Lee".
    if (!m_middleName.empty())
        text += ", " + m_middleName + ",";
    text += " " + m_lastName + "\n";
    for (const std::string* line : {&m_address1, &m_address2, &m_address3})
        if (!line->empty())
            text += *line + "\n";
    // With a state, the city has its own line and the postal code follows the state; without one,
    // the postal code stands in front of the city.
    if (!m_stateName.empty())
        text += m_city + "\n" + m_stateName + " " + m_postalCode + "\n";
    else
        text += m_postalCode + " " + m_city + "\n";
    char country[CCountryList::kNameSize] = {};
    CCountryList::GetCountryName(m_countryCode.c_str(), country);
    text += country;
    for (long id : {kConfirmText1, kConfirmText2})
        m_confirmWindow->PutText(id, text.c_str());
    return 1;
}

// Fills the record for the built-in local account from the checked entries, so CheckEntries must
// have run before. The name is the fixed account name, not m_userName. Starting from an empty
// record leaves fields not set here, such as the cash, at zero.
void CMemberInfo::FillRecord(c2dbUser& record)
{
    record = c2dbUser{};
    Store(record.userName, sizeof(record.userName), kLocalAccountName);
    // The built-in account's password is the install's own; a record
    // written here without it would lock the account.
    char password[kMaxLocalAccountPassword + 1] = {};
    if (xLocalAccountPassword(password, sizeof(password)))
        Store(record.password, sizeof(record.password), password);
    // The local copy of the password is cleared as soon as the record has it.
    std::memset(password, 0, sizeof(password));
    Store(record.firstName, sizeof(record.firstName), m_firstName);
    Store(record.middleName, sizeof(record.middleName), m_middleName);
    Store(record.lastName, sizeof(record.lastName), m_lastName);
    Store(record.address1, sizeof(record.address1), m_address1);
    Store(record.address2, sizeof(record.address2), m_address2);
    Store(record.address3, sizeof(record.address3), m_address3);
    Store(record.postalCode, sizeof(record.postalCode), m_postalCode);
    Store(record.city, sizeof(record.city), m_city);
    Store(record.state, sizeof(record.state), m_stateName);
    Store(record.countryCode, sizeof(record.countryCode), m_countryCode);
    Store(record.phone, sizeof(record.phone), m_phone);
    Store(record.email, sizeof(record.email), m_email);
    Store(record.nick, sizeof(record.nick), m_nick);
    Store(record.profileText, sizeof(record.profileText), m_profile);
    Store(record.birthDate, sizeof(record.birthDate), m_birthDate);
    record.gender = static_cast<int32_t>(m_gender);
    record.age = static_cast<int32_t>(m_age);
    record.icon = static_cast<int32_t>(m_icon);
    record.optionFlag = static_cast<int32_t>(m_option);
    record.id = 0;
}

// Works on the record that FillRecord has just filled and blanks the personal fields in it.
// SendInformation builds its packet from the members, so the blanking does not affect what the
// server gets. Database failures are reported through xErrorf and do not stop the sending.
void CMemberInfo::WriteLocalFile()
{
    c2dbUser& record = *m_record;
    // The play-money file is no place for a real-money member's personal
    // data: it takes the player's nick, country, profile, birth date,
    // gender, icon and option only.
    for (char* field : {record.firstName, record.middleName, record.lastName, record.address1, record.address2,
                        record.address3, record.postalCode, record.city, record.state, record.phone, record.email})
        field[0] = '\0';
    CDBConn db;
    if (!db.Init())
        return;
    long ok = 0;
    long id = 0;
    long found = 0;
    if (m_newMember) {
        // A new account gets its first play money as a logged booking; an
        // account that exists already keeps its balance.
        const bool created = db.CreateUser(&record, 0, 0, 0, &ok) && ok;
        if (!created)
            xErrorf("%s", "CMemberInfo::SendInformation() - Failed to create user!");
        // The id is looked up even if creation failed, but cash is booked only when the account
        // was created in this call, so an account that was already there is not topped up.
        if (!db.GetUserId(kLocalAccountName, &id, &found) || !found)
            xErrorf("%s", "CMemberInfo::SendInformation() - Failed to get user ID!");
        else if (created && !(db.IncUserCash(id, kForFunStartCash, CUPServer::kTopUpLogCode, &ok, 0) && ok))
            xErrorf("%s", "CMemberInfo::SendInformation() - Failed to set user cash!");
    } else if (!db.GetUserId(kLocalAccountName, &id, &found) || !found) {
        xErrorf("%s", "CMemberInfo::SendInformation() - Failed to get user ID!");
    } else {
        record.id = static_cast<int32_t>(id);
        // FillRecord left the cash at zero, so the stored balance is read back into the record
        // before it is passed to UpdateUserInfo. If the balance cannot be read, the update is
        // skipped.
        if (!db.GetUserCash(id, &record.cash, &ok))
            xErrorf("%s", "CMemberInfo::SendInformation() - Failed to get amount of user cash!");
        else if (!db.UpdateUserInfo(id, &record, &ok) || !ok)
            xErrorf("%s", "CMemberInfo::SendInformation() - Failed to to update user info!");
    }
    db.Exit();
}

// Packs the checked entries into one SetUserInfo item and returns 1 only if it was built and sent.
// The values carry no names, only types and positions, so their order is part of the protocol and
// must not be changed on this side alone.
long CMemberInfo::SendInformation()
{
    if (!m_node || !m_record || !m_node->SendInit())
        return 0;
    FillRecord(*m_record);
    const TIdVer& id = m_idVer;
    long added = 0;
    if (m_newMember) {
        // A customer number that cannot be read is sent as 0. The answer may bring a number, which
        // ReadPacket then saves.
        if (!ReadCustomerNumber())
            SetCustomerNumber(0);
        const unsigned long customer = static_cast<unsigned long>(GetCustomerNumber());
        // The campaign file is read only if SetCampaignCode was not called. The length is bounded
        // in case the buffer comes back without a terminator.
        if (!m_campaignSet) {
            char campaign[kCampaignBufferSize] = {};
            ReadCampaignFile(campaign);
            m_campaign.assign(campaign, strnlen(campaign, sizeof(campaign)));
        }
        if (m_link && m_fromFile)
            WriteLocalFile();
        added = m_node->NewItem("SetUserInfo", KSTRING, m_userName, KSTRING, m_password, KSTRING, m_firstName, KSTRING,
                                m_middleName, KSTRING, m_lastName, KSTRING, m_address1, KSTRING, m_address2, KSTRING,
                                m_address3, KSTRING, m_postalCode, KSTRING, m_city, KSTRING, m_stateName, KSTRING,
                                m_countryCode, KSTRING, m_phone, KSTRING, m_email, KSTRING, m_nick, KSTRING,
                                m_profile, KSTRING, m_empty, KSTRING, m_campaign, KSTRING, m_birthDate, KLONG,
                                m_gender, KLONG, m_age, KLONG, m_icon, KULONG, customer, KBOOL, m_option != 0, KLONG,
                                id.kind, KSTRING, id.date, KSTRING, id.firstName, KSTRING, id.secondName, KEND);
    } else {
        if (m_link && m_fromFile)
            WriteLocalFile();
        // An existing member's item leaves out m_empty, the campaign and the customer number, so
        // positions after the profile text differ from those in the item for a new member.
        added = m_node->NewItem("SetUserInfo", KSTRING, m_userName, KSTRING, m_password, KSTRING, m_firstName, KSTRING,
                                m_middleName, KSTRING, m_lastName, KSTRING, m_address1, KSTRING, m_address2, KSTRING,
                                m_address3, KSTRING, m_postalCode, KSTRING, m_city, KSTRING, m_stateName, KSTRING,
                                m_countryCode, KSTRING, m_phone, KSTRING, m_email, KSTRING, m_nick, KSTRING,
                                m_profile, KSTRING, m_birthDate, KLONG, m_gender, KLONG, m_age, KLONG, m_icon, KBOOL,
                                m_option != 0, KLONG, id.kind, KSTRING, id.date, KSTRING, id.firstName, KSTRING,
                                id.secondName, KEND);
    }
    return added && m_node->SendVIVUPacket() ? 1 : 0;
}

// Month and day outside their range fall back to the first entry, and a year of 0 is shown as an
// empty field. Callers must have a window.
void CMemberInfo::SelectBirthDate()
{
    if (CControlBase* month = m_window->GetCtrl(kMemberBirthMonth)) {
        month->SetSelected(m_birthMonth >= 1 && m_birthMonth <= 12 ? m_birthMonth : 1);
        Redraw(month);
    }
    if (CControlBase* day = m_window->GetCtrl(kMemberBirthDay)) {
        day->SetSelected(m_birthDay >= 1 && m_birthDay <= 31 ? m_birthDay : 1);
        Redraw(day);
    }
    PutEntry(kMemberBirthYear, m_birthYear ? std::to_string(m_birthYear) : std::string());
}

// Shows the loaded profile. Name and address come from the m_old members, which the entered values
// are later compared with, and the rest comes from the members that have just been loaded.
void CMemberInfo::FillForm()
{
    if (!m_window)
        return;
    PutEntry(kMemberFirstName, m_oldFirstName);
    PutEntry(kMemberMiddleName, m_oldMiddleName);
    PutEntry(kMemberLastName, m_oldLastName);
    PutEntry(kMemberAddress1, m_oldAddress1);
    PutEntry(kMemberAddress2, m_oldAddress2);
    PutEntry(kMemberAddress3, m_oldAddress3);
    PutEntry(kMemberPostalCode, m_oldPostalCode);
    PutEntry(kMemberCity, m_oldCity);
    PutEntry(kMemberState, m_oldState);
    PutEntry(kMemberPhone, m_phone);
    PutEntry(kMemberEmail, m_email);
    PutEntry(kMemberNick, m_nick);
    PutEntry(kMemberProfile, m_profile);
    if (CControlBase* box = m_window->GetCtrl(kMemberCountry)) {
        char name[CCountryList::kNameSize] = {};
        long position = 0;
        // The stored code is turned into a name and the name is searched in the list to get its
        // place. Place 0 means no country, so the entry with index 2 is selected as 3, and an
        // unknown code selects nothing.
        if (CCountryList::GetCountryName(m_countryCode.c_str(), name) == CCountryList::kFound) {
            char other[CCountryList::kNameSize];
            for (long i = 0; CCountryList::GetCountryName(i, other) == CCountryList::kFound; ++i)
                if (std::strcmp(other, name) == 0) {
                    position = i + 1;
                    break;
                }
        }
        box->SetSelected(position);
        Redraw(box);
    }
    SetChecked(m_gender == 0 ? kMemberMale : kMemberFemale, true);
    SetChecked(m_gender == 0 ? kMemberFemale : kMemberMale, false);
    SelectBirthDate();
    SetChecked(kMemberOption, m_option != 0);
    SetChecked(kMemberStoreAge, m_age >= 2);
    PutEntry(kMemberAge, m_age >= 2 && m_age <= 129 ? std::to_string(m_age) : std::string());
    DrawIcon(false);
}

// Loads the local account's profile into the members and shows it. If the account is not found or
// cannot be read, the form is still filled from the members as they are; if the database does not
// open, the form is left alone.
void CMemberInfo::FillFromFile()
{
    CDBConn db;
    if (!db.Init())
        return;
    long id = 0;
    long found = 0;
    if (!db.GetUserId(kLocalAccountName, &id, &found)) {
        xErrorf("%s", "Failed to get UserID");
    } else if (found) {
        c2dbUser* record = m_record.get();
        if (db.GetUserInfo(id, &record, nullptr)) {
            m_oldFirstName = record->firstName;
            m_oldMiddleName = record->middleName;
            m_oldLastName = record->lastName;
            m_oldAddress1 = record->address1;
            m_oldAddress2 = record->address2;
            m_oldAddress3 = record->address3;
            m_oldPostalCode = record->postalCode;
            m_oldCity = record->city;
            m_oldState = record->state;
            m_phone = record->phone;
            m_email = record->email;
            m_nick = m_oldNick = record->nick;
            m_countryCode = m_oldCountryCode = record->countryCode;
            m_profile = record->profileText;
            m_gender = record->gender;
            m_age = record->age;
            m_icon = record->icon;
            SplitDateText(record->birthDate, m_birthYear, m_birthMonth, m_birthDay);
        }
        // The needed fields have been copied into members by now, so the record is wiped instead
        // of keeping a second copy of the account's data.
        std::memset(m_record.get(), 0, sizeof(c2dbUser));
    }
    FillForm();
    db.Exit();
}

// Takes over the profile from a UserInfo item. The numbers are the positions of the values in that
// item and must match the order in which the server packs them. Afterwards the form is filled,
// enabled and locked again where needed.
void CMemberInfo::ReadUserInfo(CKCBL* packet)
{
    if (!m_window) {
        m_state = kFailed;
        return;
    }
    m_oldFirstName = Text(packet, 0);
    m_oldMiddleName = Text(packet, 1);
    // A leading blank stands for an empty value here and in the state field; the second and third
    // address lines are emptied only if they are exactly one blank.
    if (!m_oldMiddleName.empty() && m_oldMiddleName[0] == ' ')
        m_oldMiddleName.clear();
    m_oldLastName = Text(packet, 2);
    m_oldAddress1 = Text(packet, 3);
    m_oldAddress2 = Text(packet, 4);
    if (m_oldAddress2 == " ")
        m_oldAddress2.clear();
    m_oldAddress3 = Text(packet, 5);
    if (m_oldAddress3 == " ")
        m_oldAddress3.clear();
    m_oldPostalCode = Text(packet, 6);
    m_oldCity = Text(packet, 7);
    m_oldState = Text(packet, 8);
    if (!m_oldState.empty() && m_oldState[0] == ' ')
        m_oldState.clear();
    m_countryCode = m_oldCountryCode = Text(packet, 9);
    m_phone = Text(packet, 10);
    m_email = Text(packet, 11);
    m_nick = m_oldNick = Text(packet, 12);
    m_profile = Text(packet, 13);
    SplitDateText(packet->GetString(14), m_birthYear, m_birthMonth, m_birthDay);
    long account = 0;
    packet->GetLong(15, &account);
    packet->GetLong(16, &m_gender);
    packet->GetLong(17, &m_age);
    packet->GetLong(18, &m_icon);
    bool option = true;
    // If the item has no such value, m_option keeps what it had.
    if (packet->GetBool(19, &option))
        m_option = option ? 1 : 0;
    long kind = 0;
    // The identity data is taken over only if its kind is present, so an item that ends earlier
    // leaves m_idVer unchanged.
    if (packet->GetLong(20, &kind)) {
        m_idVer.SetKind(kind);
        m_idVer.SetDate(packet->GetString(21));
        m_idVer.SetFirstName(packet->GetString(22));
        m_idVer.SetSecondName(packet->GetString(23));
    }
    FillForm();
    char number[128];
    if (!m_link) {
        std::snprintf(number, sizeof(number), "OFFLINE");
    } else {
        const char* prefix = ClientScript() ? ClientScript()->GetResString(kAccountPrefixString) : nullptr;
        if (prefix)
            std::snprintf(number, sizeof(number), "%s%ld", prefix, account);
        else
            std::snprintf(number, sizeof(number), "%ld", account);
    }
    PutEntry(kMemberAccount, number);
    m_window->Enable(1);
    ApplyLocks();
    m_state = kWait;
}

// Takes at most one packet per pass and lets its item decide the next state. An age answer ends
// the form, a SetUserInfo answer leads on or back to the form, and UserInfo fills it. Other
// packets leave the state as it is.
void CMemberInfo::ReadPacket()
{
    if (!m_node || !m_node->IsDataAvailable() || !m_node->RecvVIVUPacket())
        return;
    CKCBL* packet = m_node->GetRecvKCBL();
    packet->RestartMode(1);
    if (packet->FindItem("AgeVerification")) {
        bool checked = false;
        bool allowed = false;
        packet->GetBool(0, &checked);
        packet->GetBool(1, &allowed);
        m_ageChecked = checked;
        m_ageAllowed = allowed;
        if (checked && !allowed) {
            const char* text = packet->GetString(2);
            Show(ResString(kMemberTitleString), text ? text : "Unable to get 'age denied' message.");
        }
        // The form ends as stored even if the age was refused, because the profile was accepted
        // before. The outcome remains in m_ageChecked and m_ageAllowed.
        m_state = kStored;
    } else if (packet->FindItem("SetUserInfo")) {
        if (packet->FindItem("Success")) {
            unsigned long customer = 0;
            if (packet->GetULong(0, &customer)) {
                SetCustomerNumber(static_cast<long>(customer));
                if (!WriteCustomerNumber())
                    Show(ResString(kMemberTitleString), "Unable to save DEZ");
            }
            // The change flags are set only for an existing member, as a new one has no earlier
            // country or nick on the server to compare with.
            if (!m_newMember) {
                m_countryChanged = m_countryCode != m_oldCountryCode ? 1 : 0;
                m_nickChanged = m_nick != m_oldNick ? 1 : 0;
            }
            // The age is verified only with a link; without one, the stored profile completes the
            // form.
            m_state = m_link ? kAgeCheck : kStored;
        } else {
            const char* text = packet->FindItem("Message") ? packet->GetString(0) : nullptr;
            Show(ResString(kMemberTitleString), text ? text : "Unable to get error message");
            // A refusal does not end the form. It is enabled again with the player's entries still
            // in it, and ApplyLocks restores the locks afterwards.
            m_state = kWait;
            if (m_window)
                m_window->Enable(1);
            ApplyLocks();
        }
    } else if (packet->FindItem("UserInfo")) {
        ReadUserInfo(packet);
    }
    SetChecked(kMemberOption, m_option != 0);
    SetChecked(kMemberStoreAge, m_age != 0);
    // Released last, since the texts shown above are still read from the packet.
    m_node->RecvVIVUFree();
}
