// The machine client table's set-up, pictures, layout, scrolling and
// closing; the running table is in CMachineClientTableEvents.cpp.
#include "common/game/machine/CMachineClientTable.h"

#include <iterator>

#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "common/game/machine/xMachineRow.h"
#include "common/options/COptions.h"
#include "common/table/CPlayerConnection.h"
#include "common/table/client/CClientCreateTable.h"
#include "common/table/panel/CPanel.h"
#include "common/table/panel/CPlayerIcon.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CSampleContainer.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"

namespace {

// Callers return this result as their own failure value and test it with !, so it has to stay
// zero. The text goes through "%s", so a percent sign in it is printed and not read as a format.
long Fail(const char* text)
{
    return xErrorf("%s", text);
}

// The screen lamps, hidden when the window is made.
constexpr long kLamps[][2] = { { 311, 319 }, { 331, 339 }, { 301, 303 }, { 321, 323 }, { 328, 328 } };
// Each player icon's five controls in CPlayerIcon::Init's order: left,
// middle, right.
constexpr long kIconControls[3][5]
    = { { 145, 140, 180, 127, 175 }, { 147, 142, 182, 129, 177 }, { 146, 141, 181, 128, 176 } };
// The panel's chat window.
constexpr long kPanelChatWindow = CPanel::kChatDlg;
// Names of sign pictures in the main script, in the order of m_coinIndex: index 0 takes the first,
// index 3 the last. AssembleBackBuffer checks the index before it looks here.
const char* const kCoinSigns[4] = { "Value_25Cent", "Value_50Cent", "Value_1Dollar", "Value_5Dollar" };

} // namespace

// Each machine's set holds eight sounds (a game may have more), and a
// machine sounds from its side of the view at full volume.
CMachineClientTable::CMachineClientTable(const TMachineClientSpec& spec)
    : CMachineRowTable({ 8, { 64, 0 } })
    , m_spec(spec)
{
}

// The machines hold a plain pointer to this table, and their screens were set up from its script
// and samples, so they go while those members still exist.
CMachineClientTable::~CMachineClientTable()
{
    DestroyMachines();
}

const char* CMachineClientTable::GetTableType()
{
    return m_spec.table->tableType;
}

// Gives null for a seat outside the row, and for any seat while no machines are made. Layout and
// scrolling rely on this when they ask for a neighbour beyond the end of the row.
CMachineClientMachine* CMachineClientTable::Machine(long index)
{
    if (index < 0 || index >= static_cast<long>(m_machines.size()))
        return nullptr;
    return m_machines[static_cast<size_t>(index)].get();
}

// A seat that is taken starts from a cleared machine. A seat without a machine still counts as
// success, and the second argument is not used.
long CMachineClientTable::CreatePlayerGame(long seat, unsigned long)
{
    if (CMachineClientMachine* machine = Machine(seat))
        machine->Clear();
    return 1;
}

// Leaving a seat clears its machine in the same way as taking it, so nothing of the last player's
// game stays on it.
long CMachineClientTable::DeletePlayerGame(long seat)
{
    return CreatePlayerGame(seat, 0);
}

// --- start-up --------------------------------------------------------------------------

long CMachineClientTable::ClientInit()
{
    currentChip = 1;
    if (tableCreator) {
        const char* options = GetOptionsFileName();
        if (options)
            tableCreator->SetOptionsFile(options);
    }
    // A table with a screen shows itself from its script; a bot's plays
    // without a window on the constructor's defaults.
    const bool gui = !botMode && glb && glb->activeScreen;
    if (gui) {
        if (!ClientGUIInit())
            return Fail("CVZClientTable::ClientInit(), unable to init client GUI!");
        // Needs the script and the window from ClientGUIInit: the values come out of the one, and
        // the player icons are tied to controls of the other.
        if (!ClientGetParams())
            return Fail("CVZClientTable::ClientInit(), unable to get client parameters!");
    }
    // Set before CreateMachines, whose layout asks for the view. The script may have changed
    // m_startMachine just above; without a window it still has its default.
    m_shownMachine = m_startMachine;
    if (gui) {
        // The slide steps were read by ClientGetParams, so the panel cannot be made earlier.
        // m_panelMade is set only after Init succeeds, and ClientExit calls the panel's Exit only
        // then.
        if (!panel || !panel->Init(&m_mainScript, this, m_panelSlideSteps, SlotMachineWinCallback))
            return 0;
        m_panelMade = 1;
        if (tableHidden)
            panel->Hide();
    }
    // Has to come before CreateMachines, which picks a sample set out of m_samples by machine
    // index without checking that it is there.
    if (!ClientInitSound())
        return Fail("CVZClientTable::ClientInit(), unable to init client sound!");
    if (!CreateMachines())
        return Fail("CVZClientTable::ClientInit(), unable to create machines!");
    // Comes after the machines, because drawing the background also lets the machines draw onto
    // it.
    if (gui && !ClientLoadBitmaps())
        return Fail("CVZClientTable::ClientInit(), unable to load client bitmaps!");
    SetSamplePans(m_startMachine);
    for (auto& machine : m_machines)
        machine->Clear();
    DisableMachineButtons();
    if (gui) {
        panel->SetChipValues(1, 2, 3, 4, 0);
        if (CDialog* chat = panel->GetDialog(kPanelChatWindow)) {
            long x = 0;
            chat->GetPos(x, m_panelHomeY);
            // Row 600 is the first one below the 600 rows of the table's picture, so the chat
            // window starts out of sight. Its own height was kept in m_panelHomeY the line before,
            // while its x stays as it was.
            chat->SetPos(x, 600);
        }
        if (const char* currency = m_mainScript.GetResString(10800, nullptr)) {
            // The translator keeps the pattern by reference.
            m_currency = currency;
            m_translate.SetCurrency(m_currency.c_str());
        }
        ClientInitScroll();
        UpdatePlayerIcons();
        SetMsgBoxCallback(SlotMachineWinCallback);
        xHandler();
    }
    return 1;
}

long CMachineClientTable::ClientGUIInit()
{
    const char* name = GetMainResFileName();
    if (!name || !m_mainScript.Load(name))
        return Fail("CVZClientTable::ClientGUIInit(), unable to find main res file!");
    // This flag and m_windowMade record how far the set-up came, so that ClientGuiExit undoes just
    // the steps that were done.
    m_scriptLoaded = 1;
    if (!m_mainWindow.Create(&m_mainScript, kMachineMainWindow, SlotMachineWinCallback, 0, this))
        return Fail("CVZClientTable::ClientGUIInit(), unable to create main window!");
    m_windowMade = 1;
    // The hall of machines lies under the panel's windows, and the chat box
    // stands in front of it from the start: a click on a machine (a look
    // along the row, a cash-out) must not lift the hall over an options
    // window or a user list that is up.
    m_mainWindow.SetFlag(XWIN_STAYBEHIND);
    // Nothing of the table shows before the table does: while a new table's
    // coin value is chosen the screen behind that window is the join table,
    // darkened from what the screen shows then.
    if (tableHidden)
        m_mainWindow.HideWindow();
    // A game can bring its own lamp ranges. A bare pointer carries no length, so the count must
    // come from the same source as the ranges: from the spec for its own, from the array size for
    // kLamps.
    const long(*lamps)[2] = m_spec.startLamps ? m_spec.startLamps : kLamps;
    const long ranges = m_spec.startLamps ? m_spec.startLampRanges : static_cast<long>(std::size(kLamps));
    for (long range = 0; range < ranges; ++range)
        for (long id = lamps[range][0]; id <= lamps[range][1]; ++id)
            SetControlVisible(id, 0);
    return 1;
}

// Reads the table's figures from the script's data chunk. The chunk is entered here and must be
// left on every way out, so a new early return needs either ExitDataChunk or a failed need(),
// which leaves it itself.
long CMachineClientTable::ClientGetParams()
{
    CResData& s = m_mainScript;
    if (!s.EnterDataChunk())
        return Fail("Couldn't find datachunk in res script");
    // For values the table cannot do without. On failure it reports the error and leaves the data
    // chunk itself, so its callers just return 0 and must not call ExitDataChunk again.
    const auto need = [&s](const char* name, long* out, const char* missing) {
        if (s.FindItem(name) && s.GetLong(0, out))
            return true;
        s.ExitDataChunk();
        xErrorf("%s", missing);
        return false;
    };
    // For optional switches: a missing or unreadable item leaves the value as it was.
    const auto flag = [&s](const char* name, long* out) {
        bool value = false;
        if (s.FindItem(name) && s.GetBool(0, &value))
            *out = value ? 1 : 0;
    };
    // Takes a line of numbers whole or not at all: they are gathered in values first, so a bad
    // third number does not leave the first two in out. The count may not exceed the four places
    // of values. Unlike need, it leaves the data chunk to the caller.
    const auto longs = [&s](const char* name, long* out, long count) {
        if (!s.FindItem(name) || s.GetNumStrings() < count)
            return false;
        long values[4] = {};
        for (long i = 0; i < count; ++i)
            if (!s.GetLong(i, &values[i]))
                return false;
        for (long i = 0; i < count; ++i)
            out[i] = values[i];
        return true;
    };
    long width = 0, height = 0, male = 0, female = 0;
    // The chain stops at the first failure, so one error is reported and the data chunk is left
    // once.
    if (!need("PLAYERICONS_WIDTH", &width, "Couldn't find picture width")
        || !need("PLAYERICONS_HEIGHT", &height, "Couldn't find picture height")
        || !need("PLAYERICONS_MALE", &male, "Couldn't find picture number of male pictures")
        || !need("PLAYERICONS_FEMALE", &female, "Couldn't find picture number of female pictures")
        || !need("PANEL_ANIMFRAMES", &m_panelSlideSteps, "Couldn't get panel anim frames"))
        return 0;
    long start = 1;
    // A start machine that is missing, unreadable or outside 0 to kMachineSeats - 1 is passed
    // over, and m_startMachine keeps its default.
    if (s.FindItem("START_MACHINE") && s.GetLong(0, &start) && start >= 0 && start < kMachineSeats)
        m_startMachine = start;
    flag("CYCLE_BET", &m_cycleBet);
    flag("AUTO_BETMAX", &m_autoBetMax);
    flag("SHOWOTHERUSERSCASH", &m_showOthersCash);
    const char* iconFile = s.GetResString(10400, nullptr);
    // Loaded before CreatePlayerIcons, which hands this one picture to the icons it makes.
    m_iconPicture = std::make_unique<CBitmap>();
    if (!iconFile || !m_iconPicture->Load(iconFile, 0)) {
        s.ExitDataChunk();
        return Fail("CVZClientTable::ClientGetParams(), unable to load bitmap!");
    }
    if (!CreatePlayerIcons(width, height, male, female, m_showOthersCash)) {
        s.ExitDataChunk();
        return 0;
    }
    // Two x, y pairs: the first sign stands at places 0 and 1, the second, which is not drawn in
    // every view, at places 2 and 3.
    if (!longs("CoinValueSignPos", m_coinSignPos, 4)) {
        s.ExitDataChunk();
        return Fail("Couldn't find Coinvalue sign cordinates");
    }
    // Two x, y pairs again: AssembleBackBuffer puts the left half of the bucket picture at places
    // 0 and 1, and the right half at places 2 and 3.
    if (!longs("CoinBucketsPos", m_coinBucketPos, 4)) {
        s.ExitDataChunk();
        return Fail("Couldn't find coinbuttons cordinates");
    }
    if (!need("DefaultChip", &m_defaultChip, "Couldn't find data on default chip"))
        return 0;
    m_coinIndex = 0;
    // Runs inside the data chunk entered above. It must not leave the chunk itself, because both
    // the failure path here and the normal end below do so.
    if (!ReadOptionalParams()) {
        s.ExitDataChunk();
        return 0;
    }
    flag("TransparentSides", &m_transparentSides);
    // A coordinate of -1 counts as not given, even when the line itself could be read.
    for (long pos : m_coinSignPos)
        if (pos == -1) {
            s.ExitDataChunk();
            return Fail("Couldn't find Coinvalue sign cordinates");
        }
    if (!s.ExitDataChunk())
        return Fail("Couldn't exit data chunk");
    if (const char* url = s.GetResString(10520, nullptr))
        m_helpUrl = url;
    if (const char* text = s.GetResString(10521, nullptr))
        m_helpError = text;
    return 1;
}

// Expects the caller to have entered the data chunk. Only a broken ChipValues line makes it fail;
// other lines that are missing or unreadable leave the defaults in force.
long CMachineClientTable::ReadOptionalParams()
{
    CResData& s = m_mainScript;
    // Like the reader of the same name in ClientGetParams, but a line that is short or unreadable
    // is silently passed over. It too holds four numbers at most.
    const auto longs = [&s](const char* name, long* out, long count) {
        if (!s.FindItem(name) || s.GetNumStrings() < count)
            return;
        long values[4] = {};
        for (long i = 0; i < count; ++i)
            if (!s.GetLong(i, &values[i]))
                return;
        std::copy(values, values + count, out);
    };
    // Without the line the panel keeps the built-in chips; a broken one
    // would make a chip put in other money than its picture shows.
    if (s.FindItem("ChipValues") && !xReadMachineChipValues(s, "CMachineClientTable::ReadOptionalParams:", m_chipValues))
        return 0;
    if (s.FindItem("DefaultAnimationFlag"))
        s.GetLong(0, &m_moneyInStyle);
    longs("MoneyInAnimations", m_moneyInIds, 4);
    longs("MoneyInLeftAnimations", m_leftMoneyInIds, 4);
    longs("MoneyInSounds", m_moneyInSamples, 4);
    long value = 0;
    // The setters are called only for a number that was really read, so without the line the
    // table's own limit stands.
    if (s.FindItem("MAXROUNDSBEFOREMSG") && s.GetLong(0, &value))
        SetMaxRoundMsgData(value);
    if (s.FindItem("CASHIERMSGTIME") && s.GetLong(0, &value))
        SetDepositMsgData(value);
    return 1;
}

// Makes one icon for each window of the row from its line in kIconControls. The main window must
// exist, since the icons work on its controls.
long CMachineClientTable::CreatePlayerIcons(long width, long height, long male, long female, long showOthersCash)
{
    m_icons.clear();
    for (long i = 0; i < kMachineRowWindows; ++i) {
        auto icon = std::make_unique<CPlayerIcon>();
        const long* ids = kIconControls[i];
        // Only the middle icon (i is 1) gets the button for taking a machine; the side icons get
        // null for it.
        CControlBase* join = i == 1 ? m_mainWindow.GetCtrl(kCtlTakeMachine) : nullptr;
        if (!icon->Init(m_mainWindow.GetCtrl(ids[0]), m_mainWindow.GetCtrl(ids[1]), m_mainWindow.GetCtrl(ids[2]),
                m_mainWindow.GetCtrl(ids[3]), m_mainWindow.GetCtrl(ids[4]), join, showOthersCash)
            || !icon->InitIconBitmap(m_iconPicture.get(), width, height, male, female, 0, 0))
            return Fail("CVZClientTable::CreatePlayerIcons(), unable to init icon bitmaps!");
        icon->SetBubble(0);
        icon->SetPlayMode(0);
        m_icons.push_back(std::move(icon));
    }
    return 1;
}

void CMachineClientTable::DestroyPlayerIcons()
{
    m_icons.clear();
}

// Can be called again: the old machines go first. Machine i gets sample set i, and without a
// window it gets no screen at all.
long CMachineClientTable::CreateMachines()
{
    DestroyMachines();
    for (long i = 0; i < kMachineSeats; ++i) {
        // The machine is in the list before its screen is set up, so one that fails there is still
        // owned and goes with the others in DestroyMachines.
        m_machines.push_back(NewMachine(i));
        if (Gui() && !m_machines.back()->ClientInitScreen(&m_mainScript, m_samples[static_cast<size_t>(i)].get()))
            return Fail("CVZClientTable::CreateMachines(), unable to init slotscreen in machine!");
    }
    return LayoutMachines();
}

// The one place where CreateMachines gets its machines from, so a game with its own machine class
// supplies it here. The machine is lent this table and keeps its seat as its index.
std::unique_ptr<CMachineClientMachine> CMachineClientTable::NewMachine(long index)
{
    return std::make_unique<CMachineClientMachine>(this, index);
}

void CMachineClientTable::DestroyMachines()
{
    m_machines.clear();
}

long CMachineClientTable::ClientLoadBitmaps()
{
    const char* names[4] = {};
    // Strings 10500 to 10503 name, in this order, the machines' background, the left side, the
    // right side and the coin buckets. The last one is required only when the spec asks for
    // buckets.
    for (long i = 0; i < 4; ++i)
        names[i] = m_mainScript.GetResString(10500 + i, nullptr);
    if (!names[0])
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load string for machine background bitmap!");
    if (!names[1] || !names[2])
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load string for bush background bitmap!");
    m_machinesBackground = std::make_unique<CBitmap>();
    m_leftSide = std::make_unique<CBitmap>();
    m_rightSide = std::make_unique<CBitmap>();
    m_coinBuckets = std::make_unique<CBitmap>();
    if (!m_machinesBackground->Load(names[0], 0))
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load machines background bitmap!");
    if (!m_leftSide->Load(names[1], 0))
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load left bush background bitmap!");
    if (!m_rightSide->Load(names[2], 0))
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load right bush background bitmap!");
    // A game without buckets keeps a null pointer here, and AssembleBackBuffer takes that as the
    // sign to draw none.
    if (!m_spec.coinBuckets)
        m_coinBuckets.reset();
    else if (!names[3] || !m_coinBuckets->Load(names[3], 0))
        return Fail("CVZClientTable::ClientLoadBitmaps(), could not load coinbuckets bitmap!");
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        for (CBitmap* picture :
            { m_machinesBackground.get(), m_leftSide.get(), m_rightSide.get(), m_coinBuckets.get() })
            if (picture)
                screen->MakeScreenFormat(picture, 1);
    // Put together for a hidden table too, so that the picture is ready when the table shows.
    if (!AssembleBackBuffer())
        return Fail("CVZClientTable::ClientLoadBitmaps(), unable to assemble back buffer!");
    // A hidden table draws its hall when it shows.
    if (!tableHidden)
        DrawBackground();
    return 1;
}

long CMachineClientTable::ClientUnLoadBitmaps()
{
    m_machinesBackground.reset();
    m_leftSide.reset();
    m_rightSide.reset();
    m_backBuffer.reset();
    m_coinBuckets.reset();
    return 1;
}

// Builds the whole hall picture for the present view. It has to run again after the view or the
// coin value changes, and DrawBackground then brings it to the screen.
long CMachineClientTable::AssembleBackBuffer()
{
    if (!m_machinesBackground || !m_leftSide || !m_rightSide || (m_spec.coinBuckets && !m_coinBuckets))
        return Fail("CVZClientTable::AssembleBackBuffer(), error in bitmap pointers!");
    // The buffer is made once and used again for later views; the full background drawn over it
    // below wipes what the last view left there.
    if (!m_backBuffer) {
        m_backBuffer = std::make_unique<CBitmap>();
        if (!m_backBuffer->CreateRGB(800, 600, 24, 8, 8, 8, 16, 8, 0, 0))
            return Fail("CVZClientTable::AssembleBackBuffer(), could not set up background bitmap!");
    }
    const long view = GetViewMachine();
    m_backBuffer->Blt(m_machinesBackground.get(), 0, 0, 0, 0, 800, 600, 0, 0, 0);
    if (view == 0)
        m_backBuffer->Blt(m_leftSide.get(), 0, 0, 0, 0, -1, -1, m_transparentSides, 0, 0);
    if (view == 3)
        m_backBuffer->Blt(
            m_rightSide.get(), 0, 0, 800 - static_cast<long>(m_rightSide->width), 0, -1, -1, m_transparentSides, 0, 0);
    const long bucketWidth = m_coinBuckets ? static_cast<long>(m_coinBuckets->width) : 0;
    const long bucketHeight = m_coinBuckets ? static_cast<long>(m_coinBuckets->height) : 0;
    // The bucket picture holds two halves, and a view shows one of them. With a picture 200 wide,
    // view 1 takes 97 columns from column 103 on, skipping three past the middle, and view 2 takes
    // the 100 columns from column 0.
    if (m_coinBuckets && view == 1) {
        const long from = bucketWidth / 2 + 3;
        m_backBuffer->Blt(m_coinBuckets.get(), from, 0, m_coinBucketPos[2], m_coinBucketPos[3], bucketWidth - from,
            bucketHeight, 1, 0, 0);
    } else if (m_coinBuckets && view == 2) {
        m_backBuffer->Blt(
            m_coinBuckets.get(), 0, 0, m_coinBucketPos[0], m_coinBucketPos[1], bucketWidth / 2, bucketHeight, 1, 0, 0);
    }
    // An index outside 0 to 3 gives no sign and ends in the error below, instead of reading past
    // kCoinSigns.
    CBitmap* sign = m_coinIndex >= 0 && m_coinIndex < 4 ? m_mainScript.GetBm(kCoinSigns[m_coinIndex]) : nullptr;
    if (!sign)
        return Fail("CVZClientTable::AssembleBackBuffer(), could not get bitmap for coinvalue!");
    m_backBuffer->Blt(sign, 0, 0, m_coinSignPos[0], m_coinSignPos[1], -1, -1, 1, 0, 0);
    // The second sign is left out at view 3, where the right side picture was drawn above.
    if (view < 3)
        m_backBuffer->Blt(sign, 0, 0, m_coinSignPos[2], m_coinSignPos[3], -1, -1, 1, 0, 0);
    if (CScreenBase* screen = glb ? glb->activeScreen : nullptr)
        if (!screen->MakeScreenFormat(m_backBuffer.get(), 1))
            return Fail("CVZClientTable::AssembleBackBuffer(), unable to make screen bitmap!");
    return 1;
}

// Does nothing without a screen or before the back buffer is made. The order matters: the hall
// goes down first, the machines draw on top of it, and only then is the finished picture cached.
void CMachineClientTable::DrawBackground()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!screen || !m_backBuffer)
        return;
    if (screen->SetPersistent(1) == 1 && screen->SetPersistentMode(1) == 1) {
        screen->DrawBitmapPersistent(m_backBuffer.get(), 0, 0, 0, 0, 800, 600, 0, 0);
        for (auto& machine : m_machines)
            machine->DrawOnBackground();
        screen->CachePersistentBitmap();
    }
}

// --- layout and scrolling --------------------------------------------------------------

long CMachineClientTable::GetOwnMachine()
{
    if (!playerConnection)
        return -1;
    for (long seat = 0; seat < kMachineSeats && HasSeat(seat); ++seat)
        if (playerConnection[seat] && playerConnection[seat]->playerId == playerId && playerId != 0)
            return seat;
    return -1;
}

// The layout and the back buffer both take their view from here, so machines and background agree
// on which seat is in the middle.
long CMachineClientTable::GetViewMachine()
{
    return xMachineViewSeat(GetOwnMachine(), m_shownMachine);
}

// Puts the machine of the view in the middle and its neighbours at the sides. It reads the view
// itself, so the seat or m_shownMachine must be up to date before the call.
long CMachineClientTable::LayoutMachines()
{
    // Everything goes off the window first, so a machine that was left and moves to the middle
    // never shares a place with the one that stood there.
    for (auto& machine : m_machines)
        machine->SetPosition(kScreenOffWindow);
    SetControlVisible(351, 0);
    SetControlVisible(352, 0);
    const long view = GetViewMachine();
    // The middle place first, then the sides.
    static constexpr struct {
        long window;
        long placement;
    } kPlaces[] = { { kMachineRowMiddle, kScreenMiddle }, { kMachineRowMiddle - 1, kScreenLeft },
        { kMachineRowMiddle + 1, kScreenRight } };
    for (const auto& place : kPlaces)
        if (CMachineClientMachine* machine = Machine(xMachineRowSeat(place.window, view, kMachineSeats)))
            machine->SetPosition(place.placement);
    // Beyond either end of the row the side picture stands where a machine
    // would: no lamp of that place stays lit on it.
    CMachineClientMachine* any = Machine(0);
    // A machine's screen knows the lamps of its own game, so it is asked first; the common list
    // serves when there is no screen.
    const CMachineScreen* screen = any ? any->GetScreen() : nullptr;
    // 0 stands for a side that has a machine. View 0 clears the left place, the last seat clears
    // the right one, and a view between them clears neither.
    for (const long place : { view == 0 ? kScreenLeft : 0L, view == kMachineSeats - 1 ? kScreenRight : 0L })
        for (long lamp : screen ? screen->Lamps(place) : CMachineScreen::PlaceLamps(place))
            SetControlVisible(lamp, 0);
    for (auto& machine : m_machines) {
        machine->RefreshAnimations();
        machine->UpDateCounters(0);
    }
    return 1;
}

// Only a watcher can scroll, and only where another machine follows: with machine 0 shown, down is
// off and up is on. These limits match the range check in Scroll.
long CMachineClientTable::UpdateScrollButtons()
{
    if (GetOwnMachine() < 0) {
        // Showing the panel redraws every window of the screen: only when
        // it is hidden, and only at a table that shows.
        if (panel && m_panelMade && !tableHidden && panel->IsHidden())
            panel->Show();
        SetMachineButton(kCtlScrollDown, m_shownMachine > 0);
        SetMachineButton(kCtlScrollUp, m_shownMachine < kMachineSeats - 1);
    } else {
        SetMachineButton(kCtlScrollUp, 0);
        SetMachineButton(kCtlScrollDown, 0);
    }
    return 1;
}

long CMachineClientTable::SetSamplePans(long view)
{
    PlaceSoundSets(view);
    return 1;
}

// The row moves left, so the next higher seat comes to the middle: from machine 1 the view goes to
// machine 2.
long CMachineClientTable::ScrollLeft()
{
    return Scroll(1, "CVZClientTable::ScrollLeft(), tried to scroll to non existing machine!",
        "CVZClientTable::ScrollLeft(), could not assemble backbuffer!");
}

// The opposite way: from machine 2 the view goes to machine 1.
long CMachineClientTable::ScrollRight()
{
    return Scroll(-1, "CVZClientTable::ScrollRight(), tried to scroll to non existing machine!",
        "CVZClientTable::ScrollRight(), could not assemble backbuffer!");
}

long CMachineClientTable::Scroll(long step, const char* beyond, const char* assemble)
{
    CMachineClientTable& table = *this;
    // A player at his machine does not look along the row.
    if (table.GetOwnMachine() >= 0)
        return 1;
    // The target is checked before anything changes, so a scroll beyond the end leaves the view,
    // the sound and the buttons as they were.
    const long target = table.GetShownMachine() + step;
    if (target < 0 || target >= kMachineSeats)
        return Fail(beyond);
    // Win flashes are stopped while the machines still have their old places; the wins are shown
    // again at the new places at the end.
    for (long i = 0; i < kMachineSeats; ++i)
        if (CMachineClientMachine* machine = table.Machine(i))
            if (machine->GetScreen())
                machine->GetScreen()->StopWinFlash();
    // Set before the calls that follow, because the buttons, the layout and the back buffer all
    // work from it.
    table.m_shownMachine = target;
    table.SetSamplePans(target);
    table.UpdateScrollButtons();
    table.LayoutMachines();
    // With the panel's right window up, the machine that has just come to the right place stops
    // its cash-out. At the last seat there is no such machine, and Machine gives null.
    if (table.panel && table.HasWindow() && table.panel->IsRightDlgUp())
        if (CMachineClientMachine* right = table.Machine(target + 1))
            right->StopCashout();
    if (table.HasWindow()) {
        if (!table.AssembleBackBuffer())
            return Fail(assemble);
        table.DrawBackground();
    }
    // Moving the machines and redrawing the hall does not bring back their lit lamps, so the win
    // and the bet are shown again from the figures each machine keeps.
    for (long i = 0; i < kMachineSeats; ++i)
        if (CMachineClientMachine* machine = table.Machine(i))
            if (CMachineScreen* screen = machine->GetScreen()) {
                screen->ShowWin(machine->GetWinId());
                screen->ShowBetLamps(machine->GetBet());
            }
    return table.UpdatePlayerIcons();
}

// --- closing ---------------------------------------------------------------------------

long CMachineClientTable::ClientExit()
{
    CScreenBase* screen = glb ? glb->activeScreen : nullptr;
    if (!tableHidden && screen && Gui()) {
        screen->SetScreenToPersistentGrey();
        xHandler();
    }
    for (auto& samples : m_samples) {
        const unsigned long loop = static_cast<unsigned long>(m_spec.loopSample);
        // One Stop may not end a loop that was started more than once, so it is repeated while the
        // sample plays. The limit of 100 tries keeps the exit from hanging on a sound that does
        // not stop.
        for (int i = 0; i < 100 && samples->IsPlaying(loop); ++i)
            samples->Stop(loop);
    }
    if (musicObj)
        musicObj->Stop();
    m_iconPicture.reset();
    DestroyPlayerIcons();
    DestroyMachines();
    // A failed scroll exit is remembered and returned at the end, so the rest of the table is
    // still released.
    long result = 1;
    if (Gui() && !ClientExitScroll())
        result = Fail("CVZClientTable::ClientExit(), failed to exit client scroll");
    if (panel && m_panelMade) {
        panel->Exit();
        m_panelMade = 0;
    }
    ClientUnLoadBitmaps();
    ClientGuiExit();
    m_samples.clear();
    return result;
}

// Clears each flag as it goes, so it can be called twice or after a ClientGUIInit that stopped
// halfway. The window goes before the script it was created from.
long CMachineClientTable::ClientGuiExit()
{
    if (m_windowMade) {
        m_mainWindow.Destroy();
        m_windowMade = 0;
    }
    if (m_scriptLoaded) {
        m_mainScript.Free();
        m_scriptLoaded = 0;
    }
    return 1;
}

// The pointer leads into the table's own string, so it is good only while the table lives and
// m_helpUrl is unchanged. The same holds for the error text below.
const char* CMachineClientTable::GetHelpURL()
{
    return m_helpUrl.c_str();
}

const char* CMachineClientTable::GetHelpErrText()
{
    return m_helpError.c_str();
}
