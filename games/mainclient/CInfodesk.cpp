/*
 * Runs the infodesk window as a few steps of the client's main state: Step opens it, keeps it
 * drawn, closes it or runs the member form, and returns the state to go to next. Clicks and news
 * do not draw the list themselves; they set the client's state, m_pageChanged or m_listChanged,
 * and UpdateInfodesk acts on the flags in a later step. The list's controls lie in m_rowList, four
 * to a row. The first row belongs to the window, the further rows are made here and must be freed
 * before the window is destroyed.
 */
#include "CInfodesk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "CClientSteps.h"
#include "CMainClient.h"
#include "CMemberInfo.h"
#include "CMenu.h"
#include "common/options/CCountryList.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "xClientChat.h"
#include "xClientSystem.h"

namespace {

constexpr long kPlaceLobbyString = 10090;
constexpr long kPlaceCashierString = 10091;
constexpr long kPlaceInfodeskString = 10092;
constexpr long kPlayerIconsString = 10511;
constexpr long kRowTextSize = 40;
constexpr long kRowParts = 4;

void Redraw(CControlBase* control)
{
    if (!control)
        return;
    control->Invalidate();
    control->Validate();
}

// A control shown or taken off the window, redrawn when that changed.
void Show(CControlBase* control, bool shown)
{
    if (!control)
        return;
    const long state = shown ? XGUI_RELEASED : XGUI_HIDDEN;
    // True when the present state contradicts the wanted one. A hidden control with shown true
    // gives true == true and is changed; a visible one gives false == true and is left alone, so
    // it is not redrawn for nothing.
    if ((control->GetState() == XGUI_HIDDEN) == shown) {
        control->SetState(state);
        Redraw(control);
    }
}

// A row without a player shows no button: a column of dead "Info" buttons
// beside an empty list reads as something broken.
void EmptyRowButton(CControlBase* button)
{
    Show(button, false);
}

} // namespace

CInfodesk::CInfodesk(CMainClient& client, CClientSteps& steps) : m_client(client), m_steps(steps) {}

CInfodesk::~CInfodesk()
{
    if (m_window) {
        // Rows go first, because freeing them takes each one out of the window that still has to
        // exist.
        FreeInfodeskRows();
        m_window->Destroy();
    }
}

void CInfodesk::WinCallback(long type, long windowId, long controlId, long, void* data)
{
    // The pointer that Open handed to the window's Create.
    auto* desk = static_cast<CInfodesk*>(data);
    if (!desk || type != kGuiReleased || windowId != kInfodeskWindow)
        return;
    CMainClient& client = desk->m_client;
    if (controlId == kInfodeskClose) {
        client.PlaySample(kSampleClick, 0);
        client.SetState(kStateClose);
    } else if (controlId == kInfodeskMemberInfo) {
        client.PlaySample(kSampleClick, 0);
        client.SetState(kStateMemberInfo);
    } else if (controlId == kInfodeskBack || controlId == kInfodeskForward) {
        client.PlaySample(kSampleClick, 0);
        desk->ChangeInfodeskPage(controlId == kInfodeskBack ? 1 : 0);
    } else if (controlId >= kInfodeskRowButton && controlId < kInfodeskRowButton + desk->m_rows) {
        // Row buttons are numbered upward from kInfodeskRowButton: with 10 rows the ids 3120 to
        // 3129 are taken, and 3124 asks for row 4.
        client.PlaySample(kSampleClick, 0);
        desk->RequestRowPlayerInfo(controlId - kInfodeskRowButton);
    }
}

unsigned long CInfodesk::Step(unsigned long state)
{
    switch (state) {
    case kStateOpen:
        return Open();
    case kStateShown:
        m_client.StopSample(kSampleLobbyLoop);
        UpdateInfodesk(m_client.GetMode() == kModeRealMoney);
        // Returns the client's state and not simply kStateShown, because UpdateInfodesk sets
        // kStateClose when the user wants to quit, and a fixed value would lose that.
        return m_client.GetState();
    case kStateClose:
        return Close();
    case kStateMemberInfo:
        return MemberInfo();
    default:
        return kStateLobby;
    }
}

unsigned long CInfodesk::Open()
{
    m_steps.ShowLobby(m_client, 0);
    CResData* script = ClientScript();
    m_window.reset(new (std::nothrow) CDialog());
    if (!m_window || !m_window->Create(script, kInfodeskWindow, WinCallback, 0, this)) {
        ClientMessageBox("Error creating infodesk window", "Resource data is missing!", 0);
        m_steps.ShowLobby(m_client, 1);
        m_window.reset();
        return kStateLobby;
    }
    // Without the data chunk both values stay as they were, 0 at first. With 0 rows no row is
    // filled and no row button is accepted.
    if (script->EnterDataChunk()) {
        script->GetItem("INFODESK_NUMLINES", KLONG, &m_rows, KEND);
        script->GetItem("INFODESK_LINESPACE", KLONG, &m_spacing, KEND);
        script->ExitDataChunk();
    }
    // The picture of a player: the strip of the process script.
    const char* stripFile = script->GetResString(kPlayerIconsString);
    m_strip.reset(new (std::nothrow) CBitmap());
    m_picture.reset(new (std::nothrow) CBitmap());
    // The order counts: m_icons is read first, since its width and height size the picture. If one
    // part fails both bitmaps are dropped and the window opens without a player picture.
    if (!ReadPlayerIconStrip(script, m_icons) || !stripFile || !m_strip || !m_picture || !m_strip->Load(stripFile, 0)
        || !m_picture->CreateRGB(m_icons.width, m_icons.height, 24, 8, 8, 8, 16, 8, 0, 0)) {
        m_strip.reset();
        m_picture.reset();
    } else if (glb->activeScreen) {
        glb->activeScreen->MakeScreenFormat(m_strip.get(), 1);
        glb->activeScreen->MakeScreenFormat(m_picture.get(), 1);
    }
    BuildInfodeskRows();
    ShowListOrNote(m_client.GetMode() == kModeRealMoney);
    // Paging starts afresh with both flags down, so the rows are first filled when a user list
    // arrives.
    m_page = 1;
    m_pageChanged = 0;
    m_pageCount = 1;
    m_listChanged = 0;
    m_client.GetInfoNode().SendNavigator(kPlaceInfodesk);
    // Asks for the player's own record, so the details first shown are his own once the answer
    // comes.
    m_client.GetInfoNode().SendGetPlayerInfo(m_client.GetLoginRecord().nick.c_str());
    return kStateShown;
}

unsigned long CInfodesk::Close()
{
    if (m_window) {
        FreeInfodeskRows();
        m_window->Destroy();
        m_window.reset();
        // Sent only when a window was really open; the lobby is shown again in either case.
        m_client.GetInfoNode().SendNavigator(kPlaceLobby);
    }
    m_steps.ShowLobby(m_client, 1);
    m_client.PlaySample(kSampleLobbyLoop, 0);
    return kStateLobby;
}

unsigned long CInfodesk::MemberInfo()
{
    TLoginRecord& login = m_client.GetLoginRecord();
    auto form = std::make_unique<CMemberInfo>();
    CMainClient* client = &m_client;
    // Stays empty when sound is off, so the form gets no click handler.
    std::function<void()> click;
    if (m_client.GetSoundOn())
        click = [client] { client->PlaySample(kSampleClick, 0); };
    const long stored = form->Start(m_client.GetLink(), m_client.GetInfoNode().GetNode(),
                                    m_client.GetLocalUserProcess(), click, login.userName.c_str(),
                                    login.password.c_str(), false);
    // The login record follows the form only when it reports the data as stored; otherwise the old
    // name and password stay in use.
    if (stored) {
        login.gender = form->GetGender();
        login.icon = form->GetIcon();
        login.countryCode = form->GetCountryCode();
        login.userName = form->GetUserName();
        login.password = form->GetPassword();
        if (form->GetCountryChanged() || form->GetNickChanged()) {
            login.nick = form->GetNick();
            TInfoNodeNews news;
            // Makes up a balance answer from the cash already known, so that InfoNews runs its
            // balance part without a packet having come.
            news.haveBalance = true;
            news.cash = login.cash;
            m_steps.InfoNews(m_client, news);
            // The chat shows the player under his new nick and country.
            xChatLoginAgain(m_client);
        }
    }
    // Tested whether or not anything was stored: a checked age that is not allowed ends the client
    // instead of returning to the infodesk.
    if (form->GetAgeChecked() && !form->GetAgeAllowed())
        return kStateQuit;
    // The form was given the same node, so it is gone before the infodesk asks for its own data
    // again.
    form.reset();
    m_client.GetInfoNode().SendNavigator(kPlaceInfodesk);
    m_client.GetInfoNode().SendGetPlayerInfo(login.nick.c_str());
    return kStateShown;
}

void CInfodesk::News(const TInfoNodeNews& news)
{
    if (news.haveUserList) {
        // Only kept here; the next UpdateInfodesk draws it.
        m_users = news.users;
        m_listChanged = 1;
    }
    if (news.havePlayerInfo)
        ShowPlayerInfo(news.playerInfo);
}

void CInfodesk::SetUsers(std::vector<TInfoUser> users)
{
    m_users = std::move(users);
    m_listChanged = 1;
}

CControlBase* CInfodesk::RowControl(long row, long part) const
{
    // Rows lie one after another, so row 2 part 3 is entry 2 * 4 + 3 = 11. A negative row or part
    // would wrap to a huge index, which is why the signs are tested before the index is used.
    const size_t index = static_cast<size_t>(row * kRowParts + part);
    return row >= 0 && part >= 0 && part < kRowParts && index < m_rowList.size() ? m_rowList[index] : nullptr;
}

void CInfodesk::BuildInfodeskRows()
{
    if (!m_window)
        return;
    m_rowList.clear();
    const long firstIds[kRowParts] = {kInfodeskName, kInfodeskSecond, kInfodeskPlace, kInfodeskRowButton};
    long x[kRowParts] = {}, y[kRowParts] = {}, w[kRowParts] = {}, h[kRowParts] = {};
    CControlBase* first[kRowParts] = {};
    for (long i = 0; i < kRowParts; ++i) {
        first[i] = m_window->GetCtrl(firstIds[i]);
        // Leaves m_rowList with fewer than four entries, all of them the window's own.
        // FreeInfodeskRows begins at the fifth, so it deletes none of these.
        if (!first[i])
            return;
        first[i]->GetPos(x[i], y[i]);
        first[i]->GetSize(w[i], h[i]);
        m_rowList.push_back(first[i]);
    }
    EmptyRowButton(first[3]);
    for (long row = 1; row < m_rows; ++row) {
        // The further rows are the first one moved down: with a spacing of 20, row 3 sits 60 below
        // it.
        const long dy = m_spacing * row;
        for (long i = 0; i < 3; ++i) {
            auto* text = new (std::nothrow) CStatic();
            if (!text)
                return;
            text->Create(const_cast<char*>(""), x[i], y[i] + dy, w[i], h[i], 0);
            text->Copy(first[i]);
            // Place and size are set again after Copy, so that the control stands in its own row
            // whatever Copy took over from the first.
            text->SetPos(x[i], y[i] + dy);
            text->SetSize(w[i], h[i]);
            // Each text needs a buffer of its own, as UpdateInfodesk writes a different player
            // into every row. On failure the control is not yet in the window or the list, so it
            // is deleted here and the rows built so far remain.
            if (!text->AllocBuffer(kRowTextSize)) {
                delete text;
                return;
            }
            m_window->AddCntrl(text);
            m_rowList.push_back(text);
        }
        auto* button = new (std::nothrow) CButton();
        if (!button)
            return;
        button->Create(kInfodeskRowButton + row, const_cast<char*>(first[3]->GetText()), x[3], y[3] + dy, w[3], h[3],
                       0, 0);
        button->Copy(first[3]);
        button->SetPos(x[3], y[3] + dy);
        button->SetSize(w[3], h[3]);
        EmptyRowButton(button);
        m_window->AddCntrl(button);
        m_rowList.push_back(button);
    }
}

void CInfodesk::FreeInfodeskRows()
{
    // Skips the first row, whose controls came with the window and are not this class's to delete.
    for (size_t i = kRowParts; i < m_rowList.size(); ++i) {
        CControlBase* control = m_rowList[i];
        if (!control)
            break;
        // Taken out of the window before the delete, or the window would keep a pointer to a dead
        // control.
        if (m_window)
            m_window->RemoveCntrl(control);
        control->Destroy();
        delete control;
    }
    m_rowList.clear();
    // The players go with the rows, so a reopened infodesk does not begin with an old list.
    m_users.clear();
}

long CInfodesk::UpdateInfodesk(bool chat)
{
    // In play for fun chat is false and nothing is drawn, but the quit test below still runs.
    if (chat && m_window && (m_pageChanged || m_listChanged)) {
        m_pageChanged = 0;
        m_listChanged = 0;
        // At least 1, because it divides the number of users below.
        const long rows = std::max(1L, m_rows);
        const long users = static_cast<long>(m_users.size());
        // Rounds up: with 10 rows, 20 users give 19 / 10 + 1 = 2 pages and 21 give 20 / 10 + 1 =
        // 3. An empty list still has one page.
        m_pageCount = users > 0 ? (users - 1) / rows + 1 : 1;
        // A list that has become shorter can leave the player beyond the last page.
        if (m_page > m_pageCount)
            m_page = m_pageCount;
        // Index of the page's first user: page 3 with 10 rows starts at 20.
        long next = (m_page - 1) * rows;
        for (long row = 0; row < m_rows; ++row) {
            CControlBase* button = RowControl(row, 3);
            if (next < users) {
                const TInfoUser& user = m_users[static_cast<size_t>(next++)];
                if (button) {
                    button->SetState(XGUI_RELEASED);
                    Redraw(button);
                }
                CDialog::PutText(RowControl(row, 0), user.name);
                CDialog::PutText(RowControl(row, 1), user.second);
                CDialog::PutText(RowControl(row, 2), GetPlaceText(user.place));
            } else {
                for (long part = 0; part < 3; ++part)
                    CDialog::PutText(RowControl(row, part), "");
                EmptyRowButton(button);
            }
        }
    }
    if (xDoUserWantToQuit()) {
        m_client.SetState(kStateClose);
        return 1;
    }
    return 0;
}

long CInfodesk::ChangeInfodeskPage(long back)
{
    // Stops at both ends, so a click on the first or last page draws nothing. The page count is
    // the one from the last drawing.
    if (back && m_page > 1) {
        --m_page;
        m_pageChanged = 1;
    } else if (!back && m_page < m_pageCount) {
        ++m_page;
        m_pageChanged = 1;
    }
    return m_page;
}

long CInfodesk::RequestRowPlayerInfo(long row)
{
    if (m_client.GetState() != kStateShown)
        return 0;
    CControlBase* name = RowControl(row, 0);
    // Asks for the name as drawn in the row, so the answer is about the player the user clicked
    // even if a newer list waits to be drawn.
    const char* text = name ? name->GetText() : nullptr;
    if (!text)
        return 0;
    return m_client.GetInfoNode().SendGetPlayerInfo(text);
}

const char* CInfodesk::GetPlaceText(long code) const
{
    CResData* script = ClientScript();
    auto string = [script](long id, const char* fallback) {
        const char* text = script ? script->GetResString(id) : nullptr;
        return text ? text : fallback;
    };
    if (code == 0 || code == 1)
        return string(kPlaceLobbyString, "Lobby");
    if (code == 2)
        return string(kPlaceCashierString, "Cashier");
    if (code == 3)
        return string(kPlaceInfodeskString, "Infodesk");
    // Catches negative codes and 4 to 999, which name no place. From 1000 up the code is a game's:
    // 1005 looks up the menu entry 1005000.
    if (code < 1000)
        return "???";
    CMenu* menu = m_client.GetMenu();
    const char* name = menu ? menu->GetShowName(code * 1000) : nullptr;
    return name ? name : "???";
}

void CInfodesk::ShowPlayerInfo(const TPlayerInfo& info)
{
    // An answer can arrive after the infodesk has moved to another state; it is then dropped.
    if (m_client.GetState() != kStateShown || !m_window)
        return;
    m_playerInfo = info;
    CDialog::PutText(m_window->GetCtrl(kInfodeskNick), info.nick);
    if (m_window->GetTextBufferSize(kInfodeskAge) >= 10) {
        char age[16] = {};
        // An age outside 2 to 129, such as the default 0, leaves the text empty, and the empty
        // text hides the label further down.
        if (info.age >= 2 && info.age <= 129)
            std::snprintf(age, sizeof(age), "%lu", static_cast<unsigned long>(info.age));
        CDialog::PutText(m_window->GetCtrl(kInfodeskAge), age);
    }
    char country[CCountryList::kNameSize] = {};
    // An unknown country code counts as not given: the name is emptied and its label hidden.
    if (CCountryList::GetCountryName(info.countryCode, country) != CCountryList::kFound)
        country[0] = '\0';
    CDialog::PutText(m_window->GetCtrl(kInfodeskCountry), country);
    // A detail the player did not give shows no label beside nothing.
    const char* age = m_window->GetTextBuffer(kInfodeskAge, 0);
    Show(m_window->GetCtrl(kInfodeskAgeLabel), age && *age);
    Show(m_window->GetCtrl(kInfodeskCountryLabel), country[0] != '\0');
    CDialog::PutText(m_window->GetCtrl(kInfodeskProfile), info.profile);
    ShowPlayerIcon(info.gender, info.icon);
}

void CInfodesk::ShowListOrNote(bool list)
{
    if (!m_window)
        return;
    const long listIds[] = { kInfodeskPlayersHeading, kInfodeskWhereHeading, kInfodeskBack, kInfodeskForward };
    for (long id : listIds)
        Show(m_window->GetCtrl(id), list);
    // The opposite of the list's controls, so the note and the headings are not shown together.
    Show(m_window->GetCtrl(kInfodeskAlone), !list);
}

void CInfodesk::ShowPlayerIcon(long gender, long icon)
{
    // The bitmaps passed on are null when Open could not load or make them.
    CControlBase* control = m_window ? m_window->GetCtrl(kInfodeskPicture) : nullptr;
    ::ShowPlayerIcon(control, m_strip.get(), m_picture.get(), m_icons, gender, icon, true);
}
