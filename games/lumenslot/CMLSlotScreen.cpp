/*
 * Builds the windows of the table screen and keeps them in step with the table's seats. Create
 * loads the card strip first, because every display is given a pointer to it, then the windows and
 * the player icons; Destroy takes them down in an order that respects those loans. Refresh asks
 * the table which seat belongs to each window, shows or hides the displays and passes on to the
 * allocation window's texts, buttons and icons, which are redrawn on change. A cash-out runs
 * beside this on two timers: one moves the small windows, the other holds the pause before they
 * sink.
 */
#include "CMLSlotScreen.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "CMLSlotClient.h"
#include "common/core/xMoney.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "xLumenSlotReelStrip.h"

namespace {

// The windows' parts (0: none): counters' strings, pay table and rows,
// reels, hold lamps, own buttons, the coins' tray, the strings of the coin,
// bill and handle animations, the base of the buttons mirroring another
// player's, the marquee's light shows.
const TQ7WindowSpec kLargeSpec { kQ7LargeWindow, 12010, 1400, 1410, 1470, kQ7CtlHoldFirst, 1, 0, 12100, 12101, 12120, 0,
    CMLSlotDisplay::kAllAnimators };
// The money going in shows on the left and the centre machine of others.
const TQ7WindowSpec kSmallSpecs[3] = {
    { 1100, 12000, 0, 0, 1270, 0, 0, 0, 12109, 12110, 0, 0, 0 },
    { 1500, 12010, 1600, 1610, 1670, 1646, 0, kQ7CashoutTray, 12111, 12112, 0, 1582, CMLSlotDisplay::kAllAnimators },
    { 1700, 12000, 1800, 1810, 1870, 0, 0, 0, 0, 0, 0, 0, 1 << CMLSlotDisplay::kThird },
};
// The allocation window's controls of small window k.
constexpr long kTakeButton = 1014;
// Each of these constants is the control of window 0, and window k adds k: the names are 1026 to
// 1028 and the cash texts 1029 to 1031. The groups lie side by side, so a fourth window would run
// into the next group.
constexpr long kNameText = 1026;
constexpr long kCashText = 1029;
// The allocation window's controls of small window k: icon, frame, think
// bubble.
constexpr long kIconCtl = 1017;
constexpr long kFrameCtl = 1023;
constexpr long kBubbleCtl = 1020;
constexpr long kIconSheetString = 10400;
constexpr long kMaxIconSide = 200;
constexpr long kMaxIcons = 100;
// How far the windows rise around a cash-out (pixels).
constexpr const char* kSlideHeight = "SCROLLDOWNHEIGHT";
constexpr long kMaxSlideHeight = 400;
// The cash-out sign's blink (ms).
constexpr const char* kSignBlink = "LOWSIGN_BLINKDELAY";
constexpr long kMaxBlinkMs = 10000;

} // namespace

CMLSlotScreen::CMLSlotScreen(CMLSlotClient* table)
    : m_table(table)
{
    m_slideTimer.SetTick([this] { SlideTick(); });
    // The pause timer stops itself before anything else, so one pause gives one Return; the
    // sinking itself is then driven by the slide timer.
    m_returnTimer.SetTick([this] {
        m_returnTimer.Stop();
        m_slide.Return();
        m_slideTimer.Start(CMLSlotSlide::kTickMs);
    });
}

CMLSlotScreen::~CMLSlotScreen()
{
    Destroy();
}

// Stops at the first part that fails and leaves the earlier ones standing. m_mainMade and
// m_allocMade record how far it came, so that Destroy takes down just the dialogs that were made.
long CMLSlotScreen::Create(CResData* script, TWinCallback callback)
{
    std::vector<long> cards = m_table->ReelCards();
    if (!xCreateQ7ReelStrip(script, cards, &m_strip, &m_cardHeight))
        return 0;
    if (!m_main.Create(script, kQ7MainWindow, callback, 0, m_table))
        return xErrorf("%s", "CMLSlotScreen::Create: Unable to create main window.");
    m_mainMade = 1;
    // The hall stays behind the machines when it is clicked.
    m_main.SetFlag(XWIN_STAYBEHIND);
    if (!m_alloc.Create(script, kQ7AllocWindow, callback, 0, m_table))
        return xErrorf("%s", "CMLSlotScreen::Create: Unable to create allocation window.");
    m_allocMade = 1;
    static const char* const kFailures[3] = { "CMLSlotScreen::Create: Unable to create left remote player window.",
        "CMLSlotScreen::Create: Unable to create middle remote player window.",
        "CMLSlotScreen::Create: Unable to create right remote player window." };
    m_large = std::make_unique<CMLSlotDisplay>(kLargeSpec, m_table);
    if (!m_large->Create(script, callback, m_strip.get(), m_cardHeight))
        return xErrorf("%s", "CMLSlotScreen::Create: Unable to create player window.");
    for (long k = 0; k < 3; ++k) {
        m_small[k] = std::make_unique<CMLSlotDisplay>(kSmallSpecs[k], m_table);
        if (!m_small[k]->Create(script, callback, m_strip.get(), m_cardHeight))
            return xErrorf("%s", kFailures[k]);
        // The resting place is read once, before any slide can move the window; PlaceWindows
        // measures every offset from it.
        m_small[k]->Dialog().GetPos(m_restX[k], m_restY[k]);
    }
    long height = 0;
    long blink = 0;
    const bool entered = script->EnterDataChunk();
    const bool got = entered && script->FindItem(kSlideHeight) && script->GetLong(0, &height);
    const bool gotBlink = entered && script->FindItem(kSignBlink) && script->GetLong(0, &blink);
    script->ExitDataChunk();
    // A height of 0 is accepted, while the blink below must be at least 1 ms. Either value missing
    // or out of range fails the whole screen.
    if (!got || height < 0 || height > kMaxSlideHeight)
        return xErrorf("CMLSlotScreen::GetParams: Couldn't find '%s'.", kSlideHeight);
    if (!gotBlink || blink <= 0 || blink > kMaxBlinkMs)
        return xErrorf("CMLSlotDisplay::GetParams(), couldn't get %s", kSignBlink);
    m_signBlinkMs = static_cast<unsigned long>(blink);
    m_slide.SetHeight(height);
    if (!CreateIcons(script))
        return xErrorf("CMLSlotScreen::Create: Unable to create player icons. %s", glb->error.GetError(nullptr));
    return 1;
}

// Reads the icon measures, loads the sheet and binds the three icons. The order of kItems matters:
// the first two entries are sizes (1 to 200) and the last three are counts (0 to 100), and the
// bounds and the layout below go by that position.
long CMLSlotScreen::CreateIcons(CResData* script)
{
    static const char* const kItems[5] = { "PLAYERICON_WIDTH", "PLAYERICON_HEIGHT", "MALEPLAYERICONS_COUNT",
        "FEMALEPLAYERICONS_COUNT", "OTHERPLAYERICONS_COUNT" };
    long values[5] = {};
    if (!script->EnterDataChunk())
        return xErrorf("%s", "CMLSlotScreen::GetParams: Couldn't find 'PLAYERICON_WIDTH'.");
    for (long i = 0; i < 5; ++i) {
        if (!script->FindItem(kItems[i]) || !script->GetLong(0, &values[i])
            || values[i] < (i < 2 ? 1 : 0) || values[i] > (i < 2 ? kMaxIconSide : kMaxIcons)) {
            script->ExitDataChunk();
            return xErrorf("CMLSlotScreen::GetParams: Couldn't find '%s'.", kItems[i]);
        }
    }
    script->ExitDataChunk();
    const char* file = script->GetResString(kIconSheetString, nullptr);
    if (!file)
        return xErrorf("%s", "CMLSlotScreen::GetParams: Couldn't find 'STR_PLAYERICONS_FILENAME'.");
    m_iconSheet = std::make_unique<CBitmap>();
    if (!m_iconSheet->Load(file, 0))
        return xErrorf("%s", "CMLSlotScreen::CreatePlayerIcons: Unable to load player icons bitmap.");
    std::copy(values + 2, values + 5, m_iconCounts);
    m_icons = std::make_unique<CPlayerIcon[]>(3);
    const TQ7IconLayout layout { values[0], values[1], values[2], values[3], values[4] };
    for (long k = 0; k < 3; ++k) {
        if (!xQ7InitPlayerIcon(m_icons[k], m_alloc, k, m_iconSheet.get(), layout))
            return 0;
        // The taken entry is 0 or 1 in UpdateIcons, so -2 can never match and the first update
        // draws every icon.
        std::fill(std::begin(m_iconShown[k]), std::end(m_iconShown[k]), -2);
    }
    return 1;
}

// The steps run in order and the first failure ends the chain, which may leave the icon partly
// bound; CreateIcons passes the 0 on and Create fails with it.
long xQ7InitPlayerIcon(CPlayerIcon& icon, CDialog& alloc, long k, CBitmap* sheet, const TQ7IconLayout& layout)
{
    // The name, cash and offer are the allocation window's own (UpdateAlloc).
    if (!icon.Init(alloc.GetCtrl(kBubbleCtl + k), alloc.GetCtrl(kIconCtl + k), alloc.GetCtrl(kFrameCtl + k),
            alloc.GetCtrl(kNameText + k), alloc.GetCtrl(kCashText + k), nullptr, 1)
        || !icon.InitIconBitmap(sheet, layout.width, layout.height, layout.male, layout.female, layout.other, 1)
        || !icon.SetBubble(0) || !icon.SetPlayMode(0))
        return xErrorf("%s", "CMLSlotScreen::CreatePlayerIcons: Couldn't init player icon bitmap.");
    return 1;
}

// Works out seat, taken, kind and number for each window and touches the icon only when one of the
// four differs from what was last drawn.
void CMLSlotScreen::UpdateIcons()
{
    if (!m_icons)
        return;
    for (long k = 0; k < 3; ++k) {
        const long seat = m_table->WindowToSeat(k);
        const long taken = seat >= 0 && m_table->IsSeatInUse(seat) ? 1 : 0;
        // A window without a seat uses index 0 just to keep the conversion valid; taken is 0 then,
        // so neither list is read. The size checks cover lists that are shorter than the seat
        // number.
        const size_t at = static_cast<size_t>(seat < 0 ? 0 : seat);
        const long kind = taken && at < m_table->iconFlags.size() ? m_table->iconFlags[at] : 0;
        const long number = CPlayerIcon::WrapNumber(kind,
            taken && at < m_table->picIndexes.size() ? m_table->picIndexes[at] : 0, m_iconCounts[0], m_iconCounts[1],
            m_iconCounts[2]);
        const long now[4] = { seat, taken, kind, number };
        if (std::equal(now, now + 4, m_iconShown[k]))
            continue;
        std::copy(now, now + 4, m_iconShown[k]);
        CPlayerIcon& icon = m_icons[k];
        icon.SetPlayMode(taken);
        // Nobody at a machine is waited for: the bubble stays out of sight.
        icon.SetBubble(0);
        // An icon the sheet does not hold leaves the frame empty.
        if (taken && !icon.SetIcon(kind, number, 0))
            if (CControlBase* picture = m_alloc.GetCtrl(kIconCtl + k))
                picture->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    }
}

void CMLSlotScreen::StartCashoutSlide(long coins)
{
    // Kept in a member because the drop may start many ticks later, from SlideTick.
    m_slideCoins = coins;
    m_small[1]->BlinkCashoutSign(m_signBlinkMs);
    // With the windows already up, a pause from an earlier cash-out may still be running; it is
    // stopped so that the windows do not sink under the new coins.
    if (m_slide.Start() == CMLSlotSlide::EEvent::kUp) {
        // Standing up already: the coins fall at once.
        m_returnTimer.Stop();
        m_table->StartCoinDrop(m_slideCoins);
        return;
    }
    m_slideTimer.Start(CMLSlotSlide::kTickMs);
}

// Does nothing unless the windows are fully up, so a call during the rise or the fall cannot start
// a pause.
void CMLSlotScreen::StartReturnTimer()
{
    if (m_slide.IsUp())
        m_returnTimer.Start(CMLSlotSlide::kPauseMs);
}

void CMLSlotScreen::SlideTick()
{
    const CMLSlotSlide::EEvent event = m_slide.Tick();
    // The windows are placed before the event is handled, so they stand at their final offset when
    // the coins start to fall or the screen is refreshed.
    PlaceWindows();
    if (event == CMLSlotSlide::EEvent::kUp) {
        m_slideTimer.Stop();
        m_table->StartCoinDrop(m_slideCoins);
    } else if (event == CMLSlotSlide::EEvent::kDown) {
        m_slideTimer.Stop();
        m_small[1]->BlinkCashoutSign(0);
        // Redrawn so that the large window can take the centre again, provided the table no longer
        // reports the cash-out as busy.
        Refresh();
    }
}

void CMLSlotScreen::PlaceWindows()
{
    if (!m_mainMade)
        return;
    // Counts from the resting position, not the present one, so repeated calls add no drift. A
    // smaller y is higher: rest 300 and offset 40 give 260.
    for (long k = 0; k < 3; ++k)
        if (m_small[k])
            m_small[k]->Dialog().SetPos(m_restX[k], m_restY[k] - m_slide.GetOffset());
}

// The timers go first, since their ticks use the windows. The displays go before the strip and the
// icons before the sheet, because they were lent those bitmaps. With the flags and pointers
// cleared, a second call, such as the destructor's after an explicit one, finds no window left to
// destroy.
void CMLSlotScreen::Destroy()
{
    m_slideTimer.Stop();
    m_returnTimer.Stop();
    m_large.reset();
    for (auto& window : m_small)
        window.reset();
    // The icons give their controls' pictures back first.
    m_icons.reset();
    if (m_allocMade)
        m_alloc.Destroy();
    if (m_mainMade)
        m_main.Destroy();
    m_allocMade = 0;
    m_mainMade = 0;
    m_strip.reset();
    m_iconSheet.reset();
}

void CMLSlotScreen::Show(long show)
{
    // Stored even before the windows exist, and ahead of Refresh, which returns at once while
    // m_shown is 0.
    m_shown = show ? 1 : 0;
    if (!m_mainMade)
        return;
    if (show) {
        m_main.ShowWindow();
        m_alloc.ShowWindow();
        Refresh();
        return;
    }
    m_large->Show(0);
    for (auto& window : m_small)
        window->Show(0);
    m_alloc.HideWindow();
    m_main.HideWindow();
}

// Matches shown windows only, since a hidden one can still carry the seat it was last bound to.
// During a cash-out the player's own seat is therefore found in the small centre window, not the
// large one.
CMLSlotDisplay* CMLSlotScreen::WindowOf(long seat)
{
    if (!m_mainMade || seat < 0)
        return nullptr;
    if (m_large->IsShown() && m_large->GetSeat() == seat)
        return m_large.get();
    for (auto& window : m_small)
        if (window->IsShown() && window->GetSeat() == seat)
            return window.get();
    return nullptr;
}

void CMLSlotScreen::Refresh()
{
    if (!m_mainMade || !m_shown)
        return;
    // From the cash-out on, the centre shows the small window with the
    // coins' tray.
    const long own = m_table->IsCashoutBusy() ? -1 : m_table->GetOwnSeat();
    for (long k = 0; k < 3; ++k) {
        const long seat = m_table->WindowToSeat(k);
        const bool large = k == 1 && own >= 0;
        CMLSlotDisplay& window = *m_small[k];
        window.Show(seat >= 0 && !large ? 1 : 0);
        if (window.IsShown())
            window.Update(seat);
    }
    m_large->Show(own >= 0 ? 1 : 0);
    if (m_large->IsShown())
        m_large->Update(own);
    UpdateAlloc();
}

// A seat that no window shows at the moment is passed over silently.
void CMLSlotScreen::ShowWin(long seat)
{
    if (CMLSlotDisplay* window = WindowOf(seat))
        window->ShowWin();
}

void CMLSlotScreen::UpdateAlloc()
{
    UpdateIcons();
    for (long k = 0; k < 3; ++k) {
        const long seat = m_table->WindowToSeat(k);
        if (CControlBase* take = m_alloc.GetCtrl(kTakeButton + k)) {
            // Holding a machine, the player sees no offer of another.
            if (seat < 0 || m_table->GetOwnSeat() >= 0) {
                // The state is compared first so that a button already hidden is not drawn again
                // on every refresh.
                if (take->GetPendingState() != XGUI_HIDDEN) {
                    take->SetState(XGUI_HIDDEN);
                    take->Validate();
                }
            } else {
                xQ7SetEnabled(take, m_table->IsButtonEnabled(kTakeButton + k));
            }
        }
        std::string name;
        std::string cash;
        if (seat >= 0) {
            name = m_table->SeatName(seat);
            CMLSlotClientPlayer* p = m_table->Player(seat);
            // Cash appears only for a seat in use, and a negative amount is shown as 0.
            if (p && m_table->IsSeatInUse(seat))
                cash = m_table->FormatCash(p->cash < 0 ? 0.0 : xCents(p->cash));
        }
        if (name != m_texts[k]) {
            m_texts[k] = name;
            CDialog::PutText(m_alloc.GetCtrl(kNameText + k), name.c_str());
        }
        // m_texts holds the three names at 0 to 2 and the three cash texts at 3 to 5; both are
        // compared first to spare the redraw.
        if (cash != m_texts[3 + k]) {
            m_texts[3 + k] = cash;
            CDialog::PutText(m_alloc.GetCtrl(kCashText + k), cash.c_str());
        }
    }
}
