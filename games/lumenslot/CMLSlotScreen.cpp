#include "CMLSlotScreen.h"

#include <string>
#include <vector>

#include "CMLSlotClient.h"
#include "common/core/xMoney.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "xLumenSlotReelStrip.h"

namespace {

// The windows' parts (0: none): counters' strings, pay table and rows,
// reels, hold lamps, own buttons, the coins' tray, the strings of the coin,
// bill and handle animations.
const TQ7WindowSpec kLargeSpec { kQ7LargeWindow, 12010, 1400, 1410, 1470, 1490, 1, 0, 12100, 12101, 12120 };
// The money going in shows on the left and the centre machine of others.
const TQ7WindowSpec kSmallSpecs[3] = {
    { 1100, 12000, 0, 0, 1270, 0, 0, 0, 12109, 12110, 0 },
    { 1500, 12010, 1600, 1610, 1670, 1690, 0, kQ7CashoutTray, 12111, 12112, 0 },
    { 1700, 12000, 1800, 1810, 1870, 0, 0, 0, 0, 0, 0 },
};
// The allocation window's controls of small window k.
constexpr long kTakeButton = 1014;
constexpr long kNameText = 1026;
constexpr long kCashText = 1029;
// How far the windows rise around a cash-out (pixels).
constexpr const char* kSlideHeight = "SCROLLDOWNHEIGHT";
constexpr long kMaxSlideHeight = 400;

} // namespace

CMLSlotScreen::CMLSlotScreen(CMLSlotClient* table)
    : m_table(table)
{
    m_slideTimer.SetTick([this] { SlideTick(); });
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
        m_small[k]->Dialog().GetPos(m_restX[k], m_restY[k]);
    }
    long height = 0;
    const bool got = script->EnterDataChunk() && script->FindItem(kSlideHeight) && script->GetLong(0, &height);
    script->ExitDataChunk();
    if (!got || height < 0 || height > kMaxSlideHeight)
        return xErrorf("CMLSlotScreen::GetParams: Couldn't find '%s'.", kSlideHeight);
    m_slide.SetHeight(height);
    return 1;
}

void CMLSlotScreen::StartCashoutSlide(long coins)
{
    m_slideCoins = coins;
    if (m_slide.Start() == CMLSlotSlide::EEvent::kUp) {
        // Standing up already: the coins fall at once.
        m_returnTimer.Stop();
        m_table->StartCoinDrop(m_slideCoins);
        return;
    }
    m_slideTimer.Start(CMLSlotSlide::kTickMs);
}

void CMLSlotScreen::StartReturnTimer()
{
    if (m_slide.IsUp())
        m_returnTimer.Start(CMLSlotSlide::kPauseMs);
}

void CMLSlotScreen::SlideTick()
{
    const CMLSlotSlide::EEvent event = m_slide.Tick();
    PlaceWindows();
    if (event == CMLSlotSlide::EEvent::kUp) {
        m_slideTimer.Stop();
        m_table->StartCoinDrop(m_slideCoins);
    } else if (event == CMLSlotSlide::EEvent::kDown) {
        m_slideTimer.Stop();
        Refresh();
    }
}

void CMLSlotScreen::PlaceWindows()
{
    if (!m_mainMade)
        return;
    for (long k = 0; k < 3; ++k)
        if (m_small[k])
            m_small[k]->Dialog().SetPos(m_restX[k], m_restY[k] - m_slide.GetOffset());
}

void CMLSlotScreen::Destroy()
{
    m_slideTimer.Stop();
    m_returnTimer.Stop();
    m_large.reset();
    for (auto& window : m_small)
        window.reset();
    if (m_allocMade)
        m_alloc.Destroy();
    if (m_mainMade)
        m_main.Destroy();
    m_allocMade = 0;
    m_mainMade = 0;
    m_strip.reset();
}

void CMLSlotScreen::Show(long show)
{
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

void CMLSlotScreen::ShowWin(long seat)
{
    if (CMLSlotDisplay* window = WindowOf(seat))
        window->ShowWin();
}

void CMLSlotScreen::UpdateAlloc()
{
    for (long k = 0; k < 3; ++k) {
        const long seat = m_table->WindowToSeat(k);
        if (CControlBase* take = m_alloc.GetCtrl(kTakeButton + k)) {
            // Holding a machine, the player sees no offer of another.
            if (seat < 0 || m_table->GetOwnSeat() >= 0) {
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
            if (p && m_table->IsSeatInUse(seat))
                cash = m_table->FormatCash(p->cash < 0 ? 0.0 : xCents(p->cash));
        }
        if (name != m_texts[k]) {
            m_texts[k] = name;
            CDialog::PutText(m_alloc.GetCtrl(kNameText + k), name.c_str());
        }
        if (cash != m_texts[3 + k]) {
            m_texts[3 + k] = cash;
            CDialog::PutText(m_alloc.GetCtrl(kCashText + k), cash.c_str());
        }
    }
}
