/*
 * Shows a game's join table on the screen and turns the player's clicks into calls on the
 * CJoinTable given to Open. Open loads the game's lobby script, builds the room window, the panel
 * and the player list from it, and fills the setup that CJoinTable::Init takes afterwards; the
 * chat client has to be set before Open, because the panel and the list are built differently
 * without one. Dialog events end in Event, which calls the join table at once or keeps an answer
 * that NoticeAnswered and PollRequestWindow hand over on a later pass. The join table answers
 * through ShowRoom, ListsChanged and the wait and notice calls, and the drawing reads its table
 * and user lists directly, so it must outlive the open view. Close takes everything down and may
 * run again on an empty object.
 */
#include "CJoinTableWindow.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "CMainClient.h"
#include "common/chat/CChatClient.h"
#include "common/options/COptions.h"
#include "common/options/CTranslate.h"
#include "common/options/xMoneyText.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/ansi/xShell.h"
#include "corekit/base/CFont.h"
#include "corekit/base/CMouseBase.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CScrollText.h"
#include "corekit/gui/CSlider.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

// Window 110's controls.
constexpr long kPrevRoom = 150;
constexpr long kNextRoom = 151;
constexpr long kRoomDigit = 160;
constexpr long kPrevRoomText = 161;
constexpr long kNextRoomText = 162;
constexpr long kOptionTable = 188;
// The seven controls 189 to 195 show options 2 to 8 of a table. ShowOptions works out the option
// from the control's number, so the ids must stay consecutive.
constexpr long kFirstOptionText = 189;
constexpr long kLastOptionText = 195;
constexpr long kPlayerPicture = 200;
constexpr long kNick = 201;
constexpr long kBalance = 202;
constexpr long kPlayerList = 300;
constexpr long kPlayerSlider = 301;
// Windows of the join table's own script.
constexpr long kWaitText = 104;
constexpr long kRequestEdit = 231;
// OK and Cancel have the same ids in the request window and in both notices; Event tells them
// apart by the window id.
constexpr long kOk = 101;
constexpr long kCancel = 106;

// Strings and values of the lobby script.
constexpr long kGameNameString = 10000;
constexpr long kPanelScriptString = 11000;
constexpr long kBigPicturesString = 11001;
constexpr long kScrollString = 11002;
constexpr long kChatChannelString = 11003;
constexpr long kHelpString = 12003;
constexpr long kNoBrowserString = 12004;
constexpr long kRoomLabelString = 12005;
constexpr long kVipLabelString = 12006;
constexpr long kRoomsValue = 20006;
constexpr long kTablesValue = 20001;
constexpr long kSeatsValue = 20002;
constexpr long kTypeValue = 20005;
// DrawList and ToggleIgnoreAt both step down the list by this height. If one of them used another
// step, a click would hit a different name than the one drawn there.
constexpr long kListRow = 15;
constexpr long kScreenWidth = 800;
constexpr long kScreenHeight = 600;
// Width of a name in the player list, and where the ignored mark stands.
constexpr long kListNameWidth = 145;
constexpr long kIgnoreMarkX = 110;
// The room picture has one digit, so ShowRoomDigit draws rooms 0 to 9; from room 10 on the last
// digit stays.
constexpr long kMaxDigits = 10;

constexpr const char* kRoomLabel = "Room %ld";
constexpr const char* kVipLabel = "VIP Room";

// The data pointer is the CJoinTableWindow passed as this to the dialogs' Create calls, so the
// object must live as long as its dialogs.
void JoinTableCallback(long type, long windowId, long controlId, long value, void* data)
{
    static_cast<CJoinTableWindow*>(data)->Event(type, windowId, controlId, value);
}

// The panel's callbacks are turned into button events of the panel's own window with value -1, so
// that Event decides in one place between the help and the plain click.
void PanelHelp(void* data)
{
    static_cast<CJoinTableWindow*>(data)->Event(kGuiReleased, kPanelButtonsWindow, kPanelHelp, -1);
}

// Control 0 stands for a panel button other than help; Event answers it with the click sound
// alone.
void PanelClick(void* data)
{
    static_cast<CJoinTableWindow*>(data)->Event(kGuiReleased, kPanelButtonsWindow, 0, -1);
}

// The player's choice in the panel's options: the client's options take it
// (the lobby and the games read them there), and the join table's sound and
// the music follow at once.
void PanelApply(void* data, long music, long sound)
{
    // The join table's own sound is set before the options are looked up, so the choice takes
    // effect here even when there is no client or no options to store it.
    static_cast<CJoinTableWindow*>(data)->SetSound(sound);
    CMainClient* client = CMainClient::Get();
    COptions* options = client ? client->GetOptions() : nullptr;
    if (!options)
        return;
    options->SetBool(kOptionMusicOn, music != 0);
    options->SetBool(kOptionSoundOn, sound != 0);
    options->RefreshWin();
    options->Save();
    client->ApplyOptions();
    if (CMilesMusic* player = client->GetMusic()) {
        if (music)
            player->Resume();
        else
            player->Pause();
    }
}

// Reads count longs of a "Data" item; false when the item or a value is missing.
bool ReadLongs(CResData* script, const char* name, long* out, long count)
{
    // FindItem picks the item that GetNumStrings and GetLong then read. An item with more values
    // than asked for is accepted, and a short one fails before out is touched. When a value in the
    // middle cannot be read, the ones before it are already written, so out counts only after a
    // true result.
    if (!script->FindItem(name))
        return false;
    if (script->GetNumStrings() < count)
        return false;
    for (long i = 0; i < count; ++i)
        if (!script->GetLong(i, &out[i]))
            return false;
    return true;
}

}

CJoinTableWindow::CJoinTableWindow() = default;

CJoinTableWindow::~CJoinTableWindow()
{
    // Close clears the chat client if one is still set. An owner whose chat client may be gone has
    // to call SetChat(nullptr) first, as the destructor of CJoinTableSteps does.
    Close();
}

const char* CJoinTableWindow::GetString(long id, const char* fallback)
{
    // Before Open and after Close there is no script, and the fallback is the answer then too.
    const char* text = m_script ? m_script->GetResString(id) : nullptr;
    return text ? text : fallback;
}

long CJoinTableWindow::Open(const char* resPath, CJoinTable* table, const TJoinPlayer& player, CTranslate* currency,
                            TJoinTableSetup* setup)
{
    // A failure further down returns 0 and leaves what was made so far in place; Close, or the
    // destructor, takes it down. The join table is not started yet at this point: its Init needs
    // the setup filled here.
    if (!resPath || !table || !setup)
        return xErrorf("CJoinTableWindow::Open: No script, join table or setup");
    if (!currency)
        return xErrorf("CJoinTable::Init:Got no translation object.");
    m_table = table;
    m_currency = currency;
    m_player = player;
    // Level 1 and above count as 1 for the room's look and the option texts, a negative level as
    // 0. The setup gets the level as the login gave it, not this one.
    m_vip = std::clamp(player.vipLevel, 0L, 1L);
    m_script = std::make_unique<CResData>();
    if (!m_script->Load(resPath))
        return 0;
    // The join table stands on a persistent layer of its own, cleared, with
    // the whole screen drawn again; the wait greys it.
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        if (screen->SetPersistent(1) && screen->m_persistent) {
            TRGBA black(0, 0, 0);
            black.a = 0;
            screen->m_persistent->Fill(&black);
        }
        screen->AddClearArea(0, 0, kScreenWidth, kScreenHeight);
    }
    xHandler();
    m_window = std::make_unique<CDialog>();
    if (!m_window->Create(m_script.get(), kJoinTableWindow, JoinTableCallback, 0, this))
        return 0;
    // The room fills the screen under the panel's windows: a click on a
    // room arrow must not lift it over the panel's buttons and user count.
    m_window->SetFlag(XWIN_STAYBEHIND);
    // The room window has to exist by now: ReadScript places the player's picture in it, disables
    // its slider and hands it to the room view.
    if (!ReadScript(setup))
        return 0;

    // The panel has a script file of its own, named by the lobby script. The wait, request and
    // notice windows are made from it as well, so it must stay loaded as long as they can open.
    const char* panelFile = m_script->GetResString(kPanelScriptString);
    m_panelScript = std::make_unique<CResData>();
    if (!panelFile || !m_panelScript->Load(panelFile))
        return xErrorf("Couldn't load panel resdata");
    if (!m_panel.Init(m_panelScript.get(), PanelHelp, PanelClick, this))
        return 0;
    // Music and sound count as on when there is no client or no options to ask.
    bool music = true;
    bool sound = true;
    if (CMainClient* client = CMainClient::Get()) {
        if (COptions* options = client->GetOptions()) {
            options->GetBool(kOptionMusicOn, &music);
            options->GetBool(kOptionSoundOn, &sound);
        }
    }
    m_panel.SetApply(PanelApply, music ? 1 : 0, sound ? 1 : 0);
    // Without a chat client this step is skipped and the join table works on: the list then starts
    // with the player himself, and the panel's user count is 1.
    if (m_chat && !m_panel.StartChat(m_chat))
        return 0;

    // The player list's picture, one row of 15 pixels for each name.
    if (CControlBase* list = m_window->GetCtrl(kPlayerList)) {
        long w = 0;
        long h = 0;
        list->GetSize(w, h);
        m_list = std::make_unique<CBitmap>();
        if (w <= 0 || h <= 0 || !m_list->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0))
            return xErrorf("Couldn't get users control");
        if (glb->activeScreen)
            glb->activeScreen->MakeScreenFormat(m_list.get(), 1);
        // The control gets the same picture for its four bitmaps. DrawList afterwards redraws this
        // one picture and validates the control, without setting it again.
        list->SetBitmap(m_list.get(), m_list.get(), m_list.get(), m_list.get());
        // The one added makes room for a row cut off at the bottom: a list 200 pixels high gives
        // 200 / 15 + 1 = 14. DrawList compares this number with the rows it needs to decide
        // whether the slider works.
        m_rows = h / kListRow + 1;
    } else {
        return xErrorf("Couldn't get users control");
    }

    if (m_chat) {
        // The names of the channel left behind are dropped before the change, so that they do not
        // stand in this game's list. A script without a channel name makes Open fail, but only
        // when there is a chat client.
        m_chat->ClearUserList();
        const char* channel = m_script->GetResString(kChatChannelString);
        if (!channel || !m_chat->ChangeChannel(channel))
            return xErrorf("Couldn't get chat channel name");
    }
    // The buffer needs one character more than the name for the closing zero: a nick of 15
    // characters needs 16. When it does not fit, the control keeps its text.
    if (m_window->GetTextBufferSize(kNick) > static_cast<long>(player.nick.size()))
        xPutControlText(m_window.get(), kNick, player.nick);
    ShowBalance(player.balance);
    if (CDialog* scroll = m_panel.GetScrollWindow())
        if (auto* text = dynamic_cast<CScrollText*>(scroll->GetCtrl(kPanelScrollText)))
            if (m_scroller.Init(text))
                m_scroller.AddMessage(m_script->GetResString(kScrollString, const_cast<char*>("")));
    // The timer comes after the window, the list and the panel, since its handler draws into the
    // one and sets the user count of the other.
    if (!AddTimer(kTimerMs))
        return xErrorf("CJoinTableWindow::Open: No timer");
    // A game that just ended leaves page flipping off.
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr) {
        screen->SetFlipScreen(1);
        screen->SetSystemPalette();
    }
    return 1;
}

long CJoinTableWindow::ReadScript(TJoinTableSetup* setup)
{
    const char* name = m_script->GetResString(kGameNameString);
    if (!name)
        return xErrorf("Couldn't get game name");
    setup->gameName = name;
    long rooms = 0;
    for (const auto& [id, out, error] :
         { std::tuple<long, long*, const char*> { kRoomsValue, &rooms, nullptr },
           { kTablesValue, &setup->tablesPerRoom, "Couldn't get number of tables" },
           { kSeatsValue, &setup->seats, "Couldn't get number of seats per table" },
           { kTypeValue, &setup->tableType, "Couldn't get tabletype" } }) {
        *out = m_script->GetResValue(id);
        // A null error text marks the value a script may leave out: rooms of 0 become 3 below. For
        // the other three a 0 counts as missing, so a table type of 0 is refused too.
        if (!*out && error)
            return xErrorf("%s", error);
    }
    setup->rooms = rooms > 0 ? rooms : 3;
    // The upper bound keeps the table buttons inside the id range that Event tests; a table beyond
    // it would have a button whose clicks are ignored.
    if (setup->tablesPerRoom < 1 || setup->tablesPerRoom > kMaxRoomTables)
        return xErrorf("Couldn't get number of tables");
    if (setup->seats < 1 || setup->seats > kMaxTableSeats)
        return xErrorf("Couldn't get number of seats per table");
    // ReadData multiplies by this to size the room view, so it has to be set before the call.
    m_rooms = setup->rooms;
    if (!ReadData(setup))
        return 0;
    // This is known only after ReadData, which takes it from the script's data chunk.
    setup->vipEnable = m_vipEnable;
    setup->vipLevel = m_player.vipLevel;
    setup->userId = m_player.userId;
    setup->balance = m_player.balance;
    // DrawList enables the slider when the list gets too long, but it touches it only with a chat
    // client. Without one the slider stays disabled from here on.
    if (CControlBase* slider = m_window->GetCtrl(301))
        slider->SetState(XGUI_DISABLED);
    return 1;
}

long CJoinTableWindow::ReadData(TJoinTableSetup* setup)
{
    CResData* s = m_script.get();
    s->MainChunk();
    if (!s->EnterDataChunk())
        return xErrorf("Couldn't find datachunk in res script");
    s->RestartMode(1);
    long vip = 0;
    // The item may be missing, which means no VIP room; a number other than 0 becomes 1.
    m_vipEnable = ReadLongs(s, "VIPENABLE", &vip, 1) ? (vip ? 1 : 0) : 0;
    // Two numbers for each seat: a game with 6 seats needs 12 in SEAT_COORDS, and fewer make Open
    // fail.
    std::vector<long> coords(static_cast<size_t>(2 * setup->seats));
    long unused[2] = {};
    TRoomLayout layout;
    if (!ReadLongs(s, "SEAT_COORDS", coords.data(), 2 * setup->seats) || !ReadLongs(s, "DIGIT_SIZE", m_digitSize, 2)
        || !ReadLongs(s, "DIGIT_OFFSET", m_digitOffset, 2))
        return xErrorf("Couldn't get seat coords");
    if (!ReadLongs(s, "TABLENUM_POS", unused, 2))
        return xErrorf("Couldn't get table num pos");
    if (!ReadLongs(s, "JOINICON_POS", layout.joinIcon, 4))
        return xErrorf("Couldn't get join icon pos");
    if (!ReadLongs(s, "PRIVATEICON_POS", layout.privateIcon, 4))
        return xErrorf("Couldn't priv icon pos");
    const struct {
        const char* item;
        long* out;
        const char* error;
    } singles[] = {
        { "PLAYERICONS_WIDTH", &m_bigSize[0], "Couldn't find picture width" },
        { "PLAYERICONS_HEIGHT", &m_bigSize[1], "Couldn't find picture height" },
        { "PLAYERICONS_MALE", &m_bigCounts[0], "Couldn't find picture number of male pictures" },
        { "PLAYERICONS_FEMALE", &m_bigCounts[1], "Couldn't find picture number of female pictures" },
        { "PLAYERICONS_OTHER", &m_bigCounts[2], "Couldn't find picture number of other picture" },
        { "SMALLPLAYERICONS_WIDTH", &layout.smallWidth, "Couldn't find picture width" },
        { "SMALLPLAYERICONS_HEIGHT", &layout.smallHeight, "Couldn't find picture height" },
    };
    // The loop stops at the first item that is missing, so the error names that one.
    // MakePlayerPicture and the layout below rely on these sizes and counts being read.
    for (const auto& single : singles)
        if (!ReadLongs(s, single.item, single.out, 1))
            return xErrorf("%s", single.error);
    if (!ReadLongs(s, "PLAYERLISTCOL", m_listColour, 3))
        return xErrorf("Couldn't get player list color");
    // DrawList uses the four as x positions: 0 for the chat names, and for the player himself when
    // there is no chat, 1 for a game player's table number, 2 for the seated star and 3 for his
    // name.
    if (!ReadLongs(s, "PLAYERLISTOFFSETS", m_listOffsets, 4))
        return xErrorf("Couldn't get player list offsets");
    // Leaves the data chunk entered above before strings and pictures are asked for again.
    s->MainChunk();
    layout.male = m_bigCounts[0];
    layout.female = m_bigCounts[1];
    layout.other = m_bigCounts[2];

    const char* strip = m_script->GetResString(kBigPicturesString);
    // The strip has to be loaded before MakePlayerPicture, which cuts the player's picture out of
    // it.
    m_bigPictures = std::make_unique<CBitmap>();
    if (!strip || !m_bigPictures->Load(strip, 0))
        return xErrorf("CJoinTable: Couldn't load the player pictures");
    if (!MakePlayerPicture(m_player.gender, m_player.icon))
        return 0;
    // The first size counts the tables of the numbered rooms together: 3 rooms with 12 tables give
    // 36.
    if (!m_room.SetSizes(m_rooms * setup->tablesPerRoom, setup->tablesPerRoom, setup->seats)
        || !m_room.SetSeatCoords(coords))
        return xErrorf("Couldn't set seat coords");
    // The room view gets the address of the join table's own list, not a copy made here. That is
    // why ListsChanged can call Update without passing anything, and why the view must be closed
    // before the join table is deleted.
    if (!m_room.Init(&m_table->GetTables(), m_window.get(), m_script.get(), m_vip, layout))
        return xErrorf("Couldn't init room");
    return 1;
}

long CJoinTableWindow::MakePlayerPicture(long gender, long icon)
{
    const long w = m_bigSize[0];
    const long h = m_bigSize[1];
    if (w <= 0 || h <= 0)
        return xErrorf("Couldn't find picture width");
    const long male = std::max(0L, m_bigCounts[0]);
    const long female = std::max(0L, m_bigCounts[1]);
    const long other = std::max(0L, m_bigCounts[2]);
    // A negative icon counts as 0, as negative picture counts do above.
    const long n = std::max(0L, icon);
    long row = 2;
    long index = 0;
    // The strip has a row for male pictures, one for female and one for the others. An icon below
    // the count of the player's own row is taken from there; a higher one goes on into the third
    // row. A gender that is neither 0 nor 1 borrows the male count here but still ends in the
    // third row.
    const long own = gender == 1 ? female : male;
    if ((gender == 0 || gender == 1) && n < own) {
        row = gender;
        index = n;
    } else if (other > 0) {
        // With 10 male and 4 other pictures, icon 12 of gender 0 gives picture 12 - 10 = 2 of the
        // third row, and icon 50 is held at 13 - 10 = 3, the last one. The clamp below catches a
        // player of another gender whose icon is under the count: icon 3 gives -7 and becomes 0.
        index = std::min(n, own + other - 1) - own;
        index = std::clamp(index, 0L, other - 1);
    }
    m_playerPicture = std::make_unique<CBitmap>();
    if (!m_playerPicture->CreateRGB(w, h, 24, 8, 8, 8, 16, 8, 0, 0))
        return xErrorf("CJoinTable: No memory for the player's picture");
    // The pictures stand in a grid with one pixel between them and one at the edge. With pictures
    // of 64 by 64, picture 2 of row 1 starts at x = 2 * 65 + 1 = 131 and y = 65 + 1 = 66.
    m_playerPicture->Blt(m_bigPictures.get(), index * (w + 1) + 1, row * (h + 1) + 1, 0, 0, w, h, 0, 0, 0);
    if (glb->activeScreen)
        glb->activeScreen->MakeScreenFormat(m_playerPicture.get(), 1);
    if (CControlBase* control = m_window->GetCtrl(kPlayerPicture)) {
        CBitmap* p = m_playerPicture.get();
        control->SetBitmap(p, p, p, p);
        control->Validate();
    }
    return 1;
}

long CJoinTableWindow::Close()
{
    // The timers stop first, so that no tick draws into a list or panel that is half taken down.
    // The pointers are tested or reset on the way, so a second Close, as from the destructor,
    // finds nothing left to do.
    RemoveAllTimers();
    m_scroller.Exit();
    // The scroller works on a text control inside the panel's scroll window, so it lets go of it
    // before the panel goes.
    m_scroller.Bind({});
    // The dialogs go before the two scripts they were made from.
    m_request.reset();
    m_notice.reset();
    m_wait.reset();
    m_panel.Exit();
    m_room.Exit();
    if (m_window)
        m_window->Destroy();
    m_window.reset();
    m_panelScript.reset();
    m_script.reset();
    // With no join table set, Event drops what still comes from the room, request and notice
    // windows.
    m_table = nullptr;
    // What the chat received here is the join table's; the lobby and the
    // game start empty.
    if (m_chat)
        m_chat->ClearAllData();
    // The chat client is forgotten here, so it has to be set again before another Open.
    m_chat = nullptr;
    m_list.reset();
    m_rows = 0;
    return 1;
}

void CJoinTableWindow::TimerHandler(unsigned long /*interval*/)
{
    // Without a chat client the player list changes only with the lists.
    if (m_chat && m_chat->GetUserList(1)) {
        DrawList();
        m_panel.SetRoomUsers(m_shownRoom, GetRoomUsers());
    }
}

void CJoinTableWindow::Click()
{
    if (m_sound)
        if (CMainClient* client = CMainClient::Get())
            client->PlaySample(kSampleClick, 0);
}

void CJoinTableWindow::Help()
{
    const char* address = GetString(kHelpString, "");
    if (*address && xShowURL(address))
        return;
    // An empty help address ends here as well as a browser that did not start. The address is part
    // of the text, so the player can open it himself.
    ShowMessage("Failed to find browser", (std::string(GetString(kNoBrowserString, "")) + " " + address).c_str(), 0);
}

void CJoinTableWindow::Event(long type, long windowId, long controlId, long value)
{
    // The panel's events are handled before the join table is tested, as they do not need it.
    // Those with a value other than -1 are swallowed without a sound.
    if (windowId == kPanelButtonsWindow) {
        // The panel's buttons: the click for all of them, the help here.
        if (value == -1 && controlId == kPanelHelp)
            Help();
        else if (value == -1)
            Click();
        return;
    }
    if (!m_table)
        return;
    if (windowId == kJoinTableWindow) {
        // The button's place in the room is its id minus the first id; the join table turns that
        // place into a table number for the room shown.
        const bool table = controlId >= kFirstTableButton && controlId < kFirstTableButton + kMaxRoomTables;
        if (type == kGuiReleased && table) {
            Click();
            // A click while another table waits is refused; the first goes on.
            m_table->ClickTable(controlId - kFirstTableButton);
        } else if (type == kGuiReleased && controlId == kPrevRoom) {
            Click();
            m_table->ClickPreviousRoom();
        } else if (type == kGuiReleased && controlId == kNextRoom) {
            Click();
            m_table->ClickNextRoom();
        } else if (type == kGuiHighlighted && table) {
            ShowOptions(m_table->TableNumber(controlId - kFirstTableButton));
        } else if (type == kGuiHighlightLost && table) {
            // When the mouse moves straight to another table, the new table's options may be up
            // before the old button reports that it lost the mouse. Comparing the numbers keeps
            // that late event from wiping them.
            if (m_table->TableNumber(controlId - kFirstTableButton) == m_optionsTable)
                ClearOptions();
        } else if (type == kGuiSliderChanged && controlId == kPlayerSlider) {
            DrawList();
        } else if (type == kGuiReleased && controlId == kPlayerList && m_chat && glb && glb->mouse) {
            long x = 0;
            long y = 0;
            signed char buttons = 0;
            long left = 0;
            long top = 0;
            // The mouse gives a place on the screen; taking off the list's top makes it a height
            // inside the list. The x does not matter, since a row is hit across its whole width.
            glb->mouse->GetState(&x, &y, &buttons);
            if (CControlBase* list = m_window->GetCtrl(kPlayerList))
                list->GetPos(left, top);
            ToggleIgnoreAt(y - top);
        }
    } else if (windowId == kJoinRequestWindow && type == kGuiReleased) {
        if (controlId == kOk) {
            Click();
            const char* text = m_request ? m_request->GetTextBuffer(kRequestEdit, 0) : nullptr;
            m_requestText.assign(text ? text : "");
            if (m_requestText.size() > static_cast<size_t>(CCreator::kMaxRequestText))
                m_requestText.resize(static_cast<size_t>(CCreator::kMaxRequestText));
            // An empty text counts as a cancel, so Sent comes with something to send. The result
            // is only kept here: PollRequestWindow destroys the window later, not inside the
            // window's own callback.
            m_requestResult = m_requestText.empty() ? ERequestWindow::Cancelled : ERequestWindow::Sent;
        } else if (controlId == kCancel) {
            Click();
            m_requestResult = ERequestWindow::Cancelled;
        }
    } else if ((windowId == kJoinRefusedWindow || windowId == kJoinVipWindow) && type == kGuiReleased
               && (controlId == kOk || controlId == kCancel)) {
        Click();
        // OK and Cancel mean the same for a notice. The flag waits for NoticeAnswered, which
        // closes the window outside its callback.
        m_noticeAnswered = true;
    }
}

void CJoinTableWindow::OpenWait(const char* text)
{
    // The join table stays behind the wait window as a grey picture: the
    // grey copy is made at the next draw, the second pass shows it.
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        screen->SetScreenToPersistentGrey();
    // Both passes run before the wait window is made and the room is hidden, so the grey picture
    // shows the room and the panel but not the wait window.
    xHandler();
    xHandler();
    m_wait = std::make_unique<CDialog>();
    // A wait window that cannot be made does not stop the wait: the room is hidden all the same,
    // and SetWaitText and CloseWait cope with the missing window.
    if (!m_wait->Create(m_panelScript.get(), kJoinWaitWindow, JoinTableCallback, 0, this))
        m_wait.reset();
    else
        SetWaitText(text ? text : "");
    if (m_window)
        m_window->HideWindow();
    m_panel.Hide();
}

void CJoinTableWindow::SetWaitText(const char* text)
{
    if (m_wait)
        xPutControlText(m_wait.get(), kWaitText, text);
}

void CJoinTableWindow::CloseWait()
{
    if (m_wait) {
        m_wait->Destroy();
        m_wait.reset();
    }
    // The room and the panel come back even when there was no wait window, because OpenWait hid
    // them in that case too.
    if (m_window)
        m_window->ShowWindow();
    m_panel.Show();
}

bool CJoinTableWindow::OpenNotice(long window)
{
    // Cleared before the window is made, so that an answer left from an earlier notice does not
    // close this one at once.
    m_noticeAnswered = false;
    m_notice = std::make_unique<CDialog>();
    if (!m_notice->Create(m_panelScript.get(), window, JoinTableCallback, 0, this)) {
        m_notice.reset();
        return false;
    }
    return true;
}

bool CJoinTableWindow::NoticeAnswered()
{
    // True comes once for an answer: the flag is cleared on the way out, and the next call gives
    // false again.
    if (!m_noticeAnswered)
        return false;
    if (m_notice)
        m_notice->Destroy();
    m_notice.reset();
    m_noticeAnswered = false;
    return true;
}

ERequestWindow CJoinTableWindow::PollRequestWindow(std::string* text)
{
    // The missing window is the sign of a first call, which makes it and reports Open or Failed.
    // Since the window is dropped together with its result, a call after Sent or Cancelled would
    // open a new one; the caller has to stop polling at a result other than Open.
    if (!m_request) {
        m_requestResult = ERequestWindow::Open;
        m_request = std::make_unique<CDialog>();
        if (!m_request->Create(m_panelScript.get(), kJoinRequestWindow, JoinTableCallback, 0, this)) {
            m_request.reset();
            return ERequestWindow::Failed;
        }
        return ERequestWindow::Open;
    }
    const ERequestWindow result = m_requestResult;
    if (result == ERequestWindow::Open)
        return result;
    // The caller's text is written only with Sent and keeps its old content otherwise.
    if (result == ERequestWindow::Sent)
        *text = m_requestText;
    m_request->Destroy();
    m_request.reset();
    return result;
}

void CJoinTableWindow::ShowMessage(const char* title, const char* text, long icon)
{
    ClientMessageBox(title, text, icon);
}

void CJoinTableWindow::ShowMessageAndWait(const char* title, const char* text, long icon)
{
    if (!ClientMessageBox(title, text, icon))
        return;
    // Running the program's handler inside the loop keeps the box drawn and answerable while the
    // caller stands still. A 0 from the handler ends the wait even if the box is still open, and a
    // box that could not be opened is not waited for.
    while (ClientMessageBoxOpen() && xHandler()) {
    }
}

void CJoinTableWindow::ShowRoomDigit(long room)
{
    CBitmap* strip = m_script->GetBm("roomDigitsBm");
    CBitmap* digit = m_script->GetBm("roomDigitBm");
    if (!strip || !digit || room < 0 || room >= kMaxDigits)
        return;
    const long w = m_digitSize[0];
    const long h = m_digitSize[1];
    // The offset is both the margin before the first digit and the gap between digits. With digits
    // 20 wide and an offset of 1, room 3 starts at 1 + 21 * 3 = 64.
    const long x = m_digitOffset[0] + (w + m_digitOffset[0]) * room;
    const long y = m_digitOffset[1];
    // A strip too small for the room's digit keeps the last one shown.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > static_cast<long>(strip->width)
        || y + h > static_cast<long>(strip->height) || w > static_cast<long>(digit->width)
        || h > static_cast<long>(digit->height))
        return;
    digit->Blt(strip, x, y, 0, 0, w, h, 0, 0, 0);
    if (CControlBase* control = m_window->GetCtrl(kRoomDigit))
        control->Validate();
}

void CJoinTableWindow::ShowRoom(long room)
{
    if (!m_window)
        return;
    // Kept for the timer, ListsChanged and ShowOptions, which need the room later without being
    // told it.
    m_shownRoom = room;
    CControlBase* next = m_window->GetCtrl(kNextRoom);
    CControlBase* previous = m_window->GetCtrl(kPrevRoom);
    if (next)
        next->SetState(room >= m_rooms ? XGUI_DISABLED : XGUI_RELEASED);
    // Room 0 is the first of all, but it can be reached only when the game has a VIP room; without
    // one, room 1 is where the way back ends.
    if (previous)
        previous->SetState(room == 0 || (room == 1 && !m_vipEnable) ? XGUI_DISABLED : XGUI_RELEASED);
    m_room.SetRoom(room);
    m_room.Update();
    ShowRoomDigit(room);
    // The labels name the rooms on either side. In room 3 of 4 they are rooms 2 and 4; in room 1
    // the one before is the VIP room, or empty when there is none; in the last room the one after
    // is empty.
    std::string before;
    if (room == 1 && m_vipEnable)
        before = GetString(kVipLabelString, kVipLabel);
    else if (room > 1)
        before = xFormatLongs(m_script->GetResString(kRoomLabelString), kRoomLabel, { room - 1 });
    xPutControlText(m_window.get(), kPrevRoomText, before);
    const std::string after
        = room >= m_rooms ? std::string() : xFormatLongs(m_script->GetResString(kRoomLabelString), kRoomLabel, { room + 1 });
    xPutControlText(m_window.get(), kNextRoomText, after);
    DrawList();
    m_panel.SetRoomUsers(room, GetRoomUsers());
}

void CJoinTableWindow::ListsChanged()
{
    m_room.Update();
    // The options on show belong to the table under the mouse, so they are refreshed when its
    // entry may have changed. A private table, or one that is not in the list, keeps the texts it
    // has.
    if (m_optionsTable && m_table)
        if (const TTableInfo* table = CListener::FindTable(m_table->GetTables(), m_optionsTable))
            if (table->options[1] != kAccessPrivate)
                ShowOptions(m_optionsTable);
    DrawList();
    m_panel.SetRoomUsers(m_shownRoom, GetRoomUsers());
}

void CJoinTableWindow::ShowOptions(long number)
{
    m_optionsTable = number;
    // VIP tables are shown counted from 1: number 405 reads VIP 6.
    const std::string label = number >= kFirstVipTable ? "VIP " + std::to_string(number - 399) : std::to_string(number);
    xPutControlText(m_window.get(), kOptionTable, label);
    const TTableInfo* table = m_table ? CListener::FindTable(m_table->GetTables(), number) : nullptr;
    for (long control = kFirstOptionText; control <= kLastOptionText; ++control) {
        const long o = control - kFirstOptionText + 2;
        // The option texts stand in the script in blocks of 100, one block for each option, with
        // the value added. Control 191 shows option 4, so a value of 3 gives 10100 + 200 + 3 =
        // 10303. A table that is not in the list counts as value 0 throughout.
        long id = 10100 + (o - 2) * 100 + (table ? table->options[o] : 0);
        // In the VIP room the second option has texts of its own for a player with VIP level, ten
        // further on: value 2 gives 10212 instead of 10202.
        if (m_shownRoom == 0 && control == kFirstOptionText + 1)
            id += 10 * m_vip;
        const long value = table ? table->options[o] : 0;
        // A value outside 0 to 99 would reach into another option's block, so it shows an empty
        // text.
        const char* text = (value >= 0 && value < 100) ? m_script->GetResString(id) : nullptr;
        xPutControlText(m_window.get(), control, text ? text : "");
    }
}

void CJoinTableWindow::ClearOptions()
{
    // Starts one control earlier than ShowOptions, to clear the table's label along with the
    // option texts.
    for (long control = kOptionTable; control <= kLastOptionText; ++control)
        xPutControlText(m_window.get(), control, "");
    // 0 means that no table's options are shown; ListsChanged tests for it.
    m_optionsTable = 0;
}

long CJoinTableWindow::GetTotalUsers() const
{
    if (!m_chat)
        return 1;
    // This counts rows, not people: someone who is both in the chat and in the game has a row in
    // each part of the list and counts twice. With 5 names in the chat and 3 of them in the game
    // it gives 8, while GetRoomUsers gives 5.
    const std::vector<std::string>* chat = m_chat->GetUserList(0);
    const long users = m_table ? static_cast<long>(m_table->GetUsers().size()) : 0;
    return users + (chat ? static_cast<long>(chat->size()) : 0);
}

long CJoinTableWindow::GetRoomUsers() const
{
    if (!m_chat)
        return 1;
    // The set drops a name that comes from the chat and from the game's list at once, so that a
    // person counts once.
    std::set<std::string> names;
    if (const std::vector<std::string>* chat = m_chat->GetUserList(0))
        for (const std::string& entry : *chat)
            names.insert(CChatClient::GetEntryName(entry));
    if (m_table)
        for (const TGameUser& user : m_table->GetUsers())
            names.insert(std::string(user.name, strnlen(user.name, sizeof(user.name))));
    return static_cast<long>(names.size());
}

long CJoinTableWindow::ListTop() const
{
    const auto* slider = m_window ? dynamic_cast<CSlider*>(m_window->GetCtrl(kPlayerSlider)) : nullptr;
    // Each slider step moves the list up by one row. At 0 the first row starts at y = 1; at 4 it
    // starts at -59, which puts the fifth row at 1. The 1 matters, because DrawList leaves out a
    // row that starts at 0 or above the picture.
    return 1 - kListRow * (slider ? slider->GetValue() : 0);
}

long CJoinTableWindow::ToggleIgnoreAt(long y)
{
    const std::vector<std::string>* users = m_chat ? m_chat->GetUserList(0) : nullptr;
    CFont* font = m_script ? m_script->GetFont("mainFont") : nullptr;
    if (!users || !font)
        return 0;
    // Walks the chat names in the order and from the top that DrawList uses. The game's players
    // further down are not searched, so a click on them changes nothing and gives 0.
    long top = ListTop();
    for (const std::string& entry : *users) {
        const std::string name = CChatClient::GetEntryName(entry);
        // The hit area is as high as the name's text, so a click in a gap below it hits nobody,
        // while the walk still goes on by whole rows.
        const long height = font->GetTextHeight(name.c_str(), static_cast<short>(kListNameWidth), kListRow, 0);
        if (y >= top && y < top + height) {
            if (m_chat->IsIgnored(name.c_str()))
                m_chat->UnIgnore(name.c_str());
            else
                m_chat->Ignore(name.c_str());
            DrawList();
            return 1;
        }
        top += kListRow;
    }
    return 0;
}

void CJoinTableWindow::DrawList()
{
    // The list is drawn anew as a whole: with chat the chat names, a separator row and the game's
    // players; without it the player's own nick and then the game's players.
    if (!m_list || !m_window)
        return;
    TRGBA back(6, 26, 16);
    back.a = 0;
    m_list->Fill(&back);
    CFont* font = m_script->GetFont("mainFont");
    const long height = static_cast<long>(m_list->height);
    // The mask keeps a number from the script within a byte: 300 becomes 44.
    TRGBA own(m_listColour[0] & 0xFF, m_listColour[1] & 0xFF, m_listColour[2] & 0xFF);
    own.a = 0;
    TRGBA plain(246, 236, 214);
    plain.a = 0;
    TRGBA red(230, 40, 40);
    red.a = 0;
    // The font draws a colour only from a copy made for it (made once).
    if (font)
        for (const TRGBA& colour : { own, plain, red })
            font->CreateColor(colour);
    // A row is drawn only while it starts inside the picture.
    const auto inside = [&](long y) { return y > 0 && y < height; };
    const auto text = [&](const char* what, long x, long y, long w, const TRGBA& colour) {
        if (font && inside(y))
            font->Text(m_list.get(), what, static_cast<short>(x), static_cast<short>(y), static_cast<short>(w),
                       kListRow, &colour, nullptr, 0);
    };
    // y may start far above the picture. It still moves on for rows that are not drawn, so the
    // visible ones land in the right place.
    long y = ListTop();
    if (m_chat) {
        if (const std::vector<std::string>* users = m_chat->GetUserList(0)) {
            for (const std::string& entry : *users) {
                const std::string name = CChatClient::GetEntryName(entry);
                text(name.c_str(), m_listOffsets[0], y, kListNameWidth, plain);
                if (m_chat->IsIgnored(name.c_str()))
                    text("X", kIgnoreMarkX, y, 10, red);
                y += kListRow;
            }
        }
        CBitmap* line = m_script->GetBm("playerSepBm");
        if (line && inside(y)) {
            const long w = std::min(static_cast<long>(line->width), static_cast<long>(m_list->width));
            // The separator is cut at the picture's lower edge: in a list 200 high, one that
            // starts at 196 has 4 lines left.
            const long h = std::min(static_cast<long>(line->height), height - y);
            m_list->Blt(line, 0, 0, 0, y, w, h, 0, 0, 0);
        }
        // The row is used up even when the separator has no picture or lies outside, which keeps
        // the players below it in step with the row count used for the slider.
        y += kListRow;
    } else {
        // Without a chat client the list holds the player himself, then the
        // game's players the user process reported.
        text(m_player.nick.c_str(), m_listOffsets[0], y, kListNameWidth, own);
        y += kListRow;
    }
    if (m_table)
        for (const TGameUser& user : m_table->GetUsers()) {
            // A VIP table is written with its number counted from 1 and a V behind it: 412 becomes
            // 13V. Numbers from 500 on are written as they are.
            const std::string number = user.table >= kFirstVipTable && user.table < 500
                ? std::to_string(user.table - 399) + "V"
                : std::to_string(user.table);
            if (user.seated)
                text("*", m_listOffsets[2], y, 10, own);
            text(number.c_str(), m_listOffsets[1], y, 30, own);
            text(user.name, m_listOffsets[3], y, kListNameWidth, own);
            if (m_chat && m_chat->IsIgnored(user.name))
                text("X", kIgnoreMarkX, y, 10, red);
            y += kListRow;
        }
    if (m_chat)
        if (CControlBase* slider = m_window->GetCtrl(kPlayerSlider)) {
            const long total = GetTotalUsers();
            // The one added is the separator's row. In a list 200 pixels high m_rows is 14, so the
            // slider starts to work at 13 names.
            if (total + 1 >= m_rows) {
                if (auto* bar = dynamic_cast<CSlider*>(slider))
                    bar->SetRange(0, total + 1, m_rows);
                slider->SetState(XGUI_RELEASED);
            } else {
                slider->SetState(XGUI_DISABLED);
            }
        }
    if (CControlBase* list = m_window->GetCtrl(kPlayerList))
        list->Validate();
}

void CJoinTableWindow::ShowBalance(double balance)
{
    // A balance control with room for 9 characters or fewer is left alone rather than given a cut
    // amount. The currency object is borrowed from Open's caller and read at each call, so it must
    // live as long as the view.
    if (!m_window || !m_currency || m_window->GetTextBufferSize(kBalance) <= 9)
        return;
    char text[64] = {};
    xCreateMoneyStr(*m_currency, text, sizeof(text), balance);
    xPutControlText(m_window.get(), kBalance, text);
}

void CJoinTableWindow::ShowChatLines()
{
    // One line a pass, as the chat box shows them.
    char* line = m_chat ? m_chat->GetNewLine() : nullptr;
    if (!line)
        return;
    m_panel.UpdateChat(line);
    // The line from GetNewLine belongs to the caller, so it is freed here once the chat box has
    // been given it.
    delete[] line;
}

bool CJoinTableWindow::WantsExit()
{
    return m_panel.WantsExit() != 0;
}

bool CJoinTableWindow::QuitRequested()
{
    return xDoUserWantToQuit() != 0;
}
