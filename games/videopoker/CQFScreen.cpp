#include "CQFScreen.h"

#include <utility>

#include "CQFClientMachine.h"
#include "CQFFeltCards.h"
#include "corekit/xErrorf.h"

namespace {

const std::vector<long> kQfWinButtons[4] = { {}, { 160 }, { 161 }, { 220, 221, 222, 223, 224, 186, 184, 183, 185 } };
constexpr long kBetLampsMiddle = 300;
constexpr long kBetLampsLeft = 320;
constexpr long kHoldLampsMiddle = 162;
constexpr long kCardTurnSample = 3;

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
}

CQFScreen::~CQFScreen()
{
    m_cards.reset();
    m_picture.reset();
}

long CQFScreen::Init(CResData* script)
{
    if (!CMachineScreen::Init(script))
        return 0;
    m_picture = std::make_unique<CQFFeltCards>(m_background);
    if (!m_picture->Create(script)) {
        m_picture.reset();
        xErrorf("%s", "CQFScreen::InitCards(), unable to create cards!");
        return xErrorf("%s", "CQFScreen::Init(), unable to init cards!");
    }
    m_cards = std::make_unique<CQFCards>(this, m_picture.get(), m_picture->GetDefaultTurn(), m_picture->GetTurnDelay());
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

void CQFScreen::ShowHoldLamps(long placement, long show)
{
    for (long card = 0; card < kQfHandCards; ++card)
        if (const long lamp = HoldLamp(placement, card))
            Visible(lamp, show && m_holds[card] ? 1 : 0);
}

long CQFScreen::SetPosition(long placement)
{
    // What the old place showed of this machine goes with it.
    ShowHoldLamps(m_placement, 0);
    for (long id : kQfWinButtons[m_placement >= 0 && m_placement < 4 ? m_placement : 0])
        Visible(id, 0);
    CMachineScreen::SetPosition(placement);
    if (m_cards)
        m_cards->SetView(placement);
    ShowHoldLamps(placement, 1);
    return 1;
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
    if (keepAll) {
        if (m_cards)
            m_cards->SetHolds(m_holds);
        for (long& hold : m_holds)
            hold = 0;
    }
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

long CQFScreen::ToggleHold(long card)
{
    if (card < 0 || card >= kQfHandCards)
        return 0;
    m_holds[card] = m_holds[card] ? 0 : 1;
    if (const long lamp = HoldLamp(m_placement, card))
        Visible(lamp, m_holds[card]);
    return 1;
}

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
