/*
 * Shows one video poker machine on the player's screen: its lamps, signs, attract shows and five
 * cards, for the place where the machine currently stands. Calls from outside set flags such as
 * the holds and the between-hands state, and the lamps are lit from those flags, so a change of
 * place can put out the old lamps and light the new ones without losing the hand. Dealt cards go
 * to m_cards, which works with m_picture and calls back through CardTurnSound and CardsTurned; the
 * latter passes the report on to the site.
 */
#include "CQFScreen.h"

#include <utility>

#include "CQFClientMachine.h"
#include "CQFFeltCards.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

namespace {

// Indexed by place. Entry 0 is empty, and a place outside 0 to 3 is mapped to it, so such a place
// has no buttons to light.
const std::vector<long> kQfWinButtons[4] = { {}, { 160 }, { 161 }, { 220, 221, 222, 223, 224, 186, 184, 183, 185 } };
// A bet lamp's control is the base plus the bet: bet 3 is 303 in the middle and 323 on the left.
constexpr long kBetLampsMiddle = 300;
constexpr long kBetLampsLeft = 320;
constexpr long kHoldLampsMiddle = 162;
constexpr long kCardTurnSample = 3;
// The random steps of the attract shows wait 0 to 40 ticks.
constexpr unsigned long kShowLeast = 0;
constexpr unsigned long kShowGreatest = 40;
const char* const kShowItems[3][2] = { { "PAYTABLE_ANIM", "BUTTONS_ANIM" },
    { "PAYTABLE_LEFT_ANIM", "BUTTONS_LEFT_ANIM" }, { "PAYTABLE_RIGHT_ANIM", "BUTTONS_RIGHT_ANIM" } };
// The row of the shows by place: middle, left, right.
long ShowRow(long placement)
{
    switch (placement) {
    case kScreenMiddle:
        return 0;
    case kScreenLeft:
        return 1;
    case kScreenRight:
        return 2;
    default:
        return -1;
    }
}

} // namespace

CQFScreen::CQFScreen(CMachineScreenSite* site, long machine, CSampleContainer* samples, long moneyInStyle,
    const long* middleMoneyIn, const long* leftMoneyIn, std::function<CBitmap*()> background)
    : CMachineScreen(site, machine, kScreenOffWindow, samples, moneyInStyle, middleMoneyIn, leftMoneyIn, 0)
    , m_background(std::move(background))
{
    m_cashoutReport = kQfReportCashoutDone;
    m_paytableItem = "AttractAnimDelay";
    // Five bets: the left neighbour shows the columns of bets 3 to 5.
    m_betLamps[kScreenLeft] = { kBetLampsLeft, 3, kQfMaxBet };
    m_betLamps[kScreenMiddle] = { kBetLampsMiddle, 1, kQfMaxBet };
    m_play5Timer.SetTick([this] { Play5Tick(); });
}

CQFScreen::~CQFScreen()
{
    // The timer stops first because its tick uses this screen. The cards go before the picture
    // because they hold a plain pointer to it.
    m_play5Timer.Stop();
    m_cards.reset();
    m_picture.reset();
}

long CQFScreen::ReadItems(CResData* script)
{
    // Without the item the logo blinks.
    m_logoAlwaysVisible = 0;
    int always = 0;
    if (script->FindItem("LogoAlwaysVisible") && script->GetBool(0, &always))
        m_logoAlwaysVisible = always ? 1 : 0;
    if (!script->FindItem("Play5Delay") || !script->GetLong(0, &m_play5Delay))
        return xErrorf("%s", "Couldn't find the play 5 delay!\n");
    // Zero or less is refused like a missing item, since the value becomes the period of
    // m_play5Timer.
    if (m_play5Delay <= 0)
        return xErrorf("%s", "Couldn't find the play 5 delay!\n");
    return 1;
}

long CQFScreen::Init(CResData* script)
{
    if (!CMachineScreen::Init(script))
        return 0;
    CDialog* dialog = m_site->GetScreenDialog();
    for (long row = 0; row < 3; ++row)
        for (long which = 0; which < 2; ++which)
            m_shows[row][which].Setup(dialog, script, kShowItems[row][which], kShowLeast, kShowGreatest);
    m_picture = std::make_unique<CQFFeltCards>(m_background);
    if (!m_picture->Create(script)) {
        // Dropping the failed picture leaves m_cards null as well, which is why the other methods
        // test m_cards before they use it.
        m_picture.reset();
        xErrorf("%s", "CQFScreen::InitCards(), unable to create cards!");
        return xErrorf("%s", "CQFScreen::Init(), unable to init cards!");
    }
    m_cards = std::make_unique<CQFCards>(this, m_picture.get(), m_picture->GetDefaultTurn(), m_picture->GetTurnDelay());
    // SetPosition passes over the cards while they do not exist, so they are told the current
    // place here.
    m_cards->SetView(m_placement);
    return 1;
}

long CQFScreen::HoldLamp(long placement, long card)
{
    if (card < 0 || card >= kQfHandCards)
        return 0;
    switch (placement) {
    case kScreenMiddle:
        return kHoldLampsMiddle + card;
    case kScreenLeft:
        return card >= 2 ? 167 + (4 - card) : 0;
    case kScreenRight:
        return card <= 2 ? 170 + (2 - card) : 0;
    default:
        return 0;
    }
}

// With show 0 the place's lamps go out whatever the holds are. The flags stay untouched, so a
// later call with show 1 can light the same holds again, on this place or another.
void CQFScreen::ShowHoldLamps(long placement, long show)
{
    for (long card = 0; card < kQfHandCards; ++card)
        if (const long lamp = HoldLamp(placement, card))
            Visible(lamp, show && m_holds[card] ? 1 : 0);
}

long CQFScreen::BetweenHandsSign(long placement)
{
    switch (placement) {
    case kScreenLeft:
        return 187;
    case kScreenMiddle:
        return 188;
    case kScreenRight:
        return 189;
    default:
        return 0;
    }
}

long CQFScreen::Play5Sign(long placement)
{
    return placement == kScreenMiddle ? 190 : placement == kScreenRight ? 191 : 0;
}

std::vector<long> CQFScreen::Lamps(long placement) const
{
    std::vector<long> lamps = PlaceLamps(placement);
    for (long sign : { BetweenHandsSign(placement), Play5Sign(placement) })
        if (sign)
            lamps.push_back(sign);
    return lamps;
}

// Null for a place without shows (ShowRow gives -1) or a wrong index; callers have to test the
// result.
CControlAnimator* CQFScreen::Show(long placement, long which)
{
    const long row = ShowRow(placement);
    return row >= 0 && (which == 0 || which == 1) ? &m_shows[row][which] : nullptr;
}

// Puts lamps out only if a show has changed something since the last clearing. PaytableTick comes
// here on each tick while there are coins, and without the IsChanged tests it would also put out
// the win and bet lamps of the running game.
void CQFScreen::PutOutShows(long placement)
{
    CControlAnimator* paytable = Show(placement, 0);
    CControlAnimator* buttons = Show(placement, 1);
    if (buttons && buttons->IsChanged()) {
        buttons->ClearChanged();
        for (long id : WinButtons(placement))
            Visible(id, 0);
    }
    if (paytable && paytable->IsChanged()) {
        paytable->ClearChanged();
        // The show lights rows and columns of the place it runs on.
        const long base = WinLampBase(placement);
        // A win lamp is base plus id minus 1: with the middle's base of 310, id 2 is 311 and id 10
        // is 319. A base of 0 means the place has no win lamps, and the loop ends at once.
        for (long id = 2; base && id <= kQfWinRoyalFlush; ++id)
            Visible(base + id - 1, 0);
        for (long bet = 1; bet <= kQfMaxBet; ++bet)
            if (placement == kScreenMiddle)
                Visible(kBetLampsMiddle + bet, 0);
            else if (placement == kScreenLeft && bet >= 3)
                Visible(kBetLampsLeft + bet, 0);
        if (placement == kScreenRight)
            Visible(328, 0);
    }
}

long CQFScreen::SetPosition(long placement)
{
    // What the old place showed of this machine goes with it.
    ShowHoldLamps(m_placement, 0);
    for (long id : kQfWinButtons[m_placement >= 0 && m_placement < 4 ? m_placement : 0])
        Visible(id, 0);
    // A call with the unchanged place leaves the lamps of its running shows alone; only a real
    // move puts them out.
    if (placement != m_placement)
        PutOutShows(m_placement);
    Visible(BetweenHandsSign(m_placement), 0);
    Visible(Play5Sign(m_placement), 0);
    // The old place's lamps have to be out before this call, because the base class takes over the
    // new place here. Play5Tick reads m_placement and so has to come after it.
    CMachineScreen::SetPosition(placement);
    Visible(BetweenHandsSign(placement), m_betweenHands);
    if (m_cards)
        m_cards->SetView(placement);
    Play5Tick();
    ShowHoldLamps(placement, 1);
    return 1;
}

long CQFScreen::StartLogos()
{
    if (!CMachineScreen::StartLogos())
        return 0;
    if (m_play5Delay > 0)
        m_play5Timer.Start(static_cast<unsigned long>(m_play5Delay));
    return 1;
}

long CQFScreen::SetBetweenHands(long on)
{
    m_betweenHands = on ? 1 : 0;
    Visible(BetweenHandsSign(m_placement), m_betweenHands);
    // Lighting this sign is left to the timer's tick. Putting it out is done here, or it could
    // stand on into the hand until the next tick.
    if (!m_betweenHands)
        Visible(Play5Sign(m_placement), 0);
    return 1;
}

void CQFScreen::LogoTick()
{
    const long logo = LogoId(m_placement);
    if (m_logoAlwaysVisible)
        Visible(logo, 1);
    else
        Toggle(logo);
}

void CQFScreen::Play5Tick()
{
    const long sign = Play5Sign(m_placement);
    if (!sign)
        return;
    if (m_betweenHands)
        Toggle(sign);
    else
        Visible(sign, 0);
}

void CQFScreen::PaytableTick()
{
    CControlAnimator* paytable = Show(m_placement, 0);
    CControlAnimator* buttons = Show(m_placement, 1);
    if (!paytable || !buttons)
        return;
    // Coins in the machine end the shows before the failure flag is looked at, so lamps lit by a
    // show that failed later still go out.
    if (Coins() > 0) {
        PutOutShows(m_placement);
        return;
    }
    // A script whose show cannot be played has said why once; the machine
    // goes on without it.
    if (m_showFailed)
        return;
    // If the pay table's show fails, the buttons' show is not stepped either. One failure of
    // either stops both on all places, since m_showFailed is not set back.
    if (!paytable->StepPass() || !buttons->StepPass())
        m_showFailed = 1;
}

const std::vector<long>& CQFScreen::WinButtons(long placement) const
{
    return kQfWinButtons[placement >= 0 && placement < 4 ? placement : 0];
}

long CQFScreen::ShowWin(long winId)
{
    // Win id 1 is a hand that pays nothing: the lamps start at id 2.
    return CMachineScreen::ShowWin(winId >= 2 ? winId - 1 : 0);
}

long CQFScreen::Reset()
{
    for (long& hold : m_holds)
        hold = 0;
    ShowHoldLamps(m_placement, 0);
    if (m_cards)
        m_cards->FinishTurn();
    // A machine left in the middle of a hand has no hand any more.
    SetBetweenHands(1);
    return CMachineScreen::Reset();
}

long CQFScreen::Handler()
{
    if (m_cards)
        m_cards->Handler();
    return 1;
}

long CQFScreen::DealCards(const long* cards, long report, long show)
{
    bool keepAll = true;
    for (long card = 0; card < kQfHandCards; ++card)
        keepAll = keepAll && cards[card] == -1;
    // The cards must get the holds before they are cleared here, or they would see no card held.
    // The hold lamps are not touched, so they stay as they were when the flags go.
    if (keepAll) {
        if (m_cards)
            m_cards->SetHolds(m_holds);
        for (long& hold : m_holds)
            hold = 0;
    }
    // Without cards there is no turn to wait for, so a wanted report is sent at once; otherwise it
    // would not come at all.
    if (m_cards)
        m_cards->Deal(cards, report, show);
    else if (report)
        CardsTurned();
    return 1;
}

long CQFScreen::ShowHolds(long bits)
{
    for (long card = 0; card < kQfHandCards; ++card)
        m_holds[card] = (bits & xQfHoldBit(card)) ? 1 : 0;
    ShowHoldLamps(m_placement, 1);
    return 1;
}

// The flag flips even where the place has no lamp for the card: toggling card 0 on the left lights
// nothing, but a move to the middle then lights lamp 162.
long CQFScreen::ToggleHold(long card)
{
    if (card < 0 || card >= kQfHandCards)
        return 0;
    m_holds[card] = m_holds[card] ? 0 : 1;
    if (const long lamp = HoldLamp(m_placement, card))
        Visible(lamp, m_holds[card]);
    return 1;
}

// Builds the form that ShowHolds takes back: cards 0 and 4 held give 16 + 1 = 17.
long CQFScreen::GetHolds() const
{
    long bits = 0;
    for (long card = 0; card < kQfHandCards; ++card)
        if (m_holds[card])
            bits |= xQfHoldBit(card);
    return bits;
}

void CQFScreen::DrawCards()
{
    if (m_cards)
        m_cards->DrawCards();
}

void CQFScreen::CardTurnSound()
{
    PlaySample(kCardTurnSample, 0);
}

void CQFScreen::CardsTurned()
{
    if (m_site)
        m_site->MachineReport(m_machine, kQfReportCardsTurned);
}
