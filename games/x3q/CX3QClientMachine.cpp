#include "CX3QClientMachine.h"

#include "CX3QClientTable.h"
#include "CX3QScreen.h"
#include "common/game/machine/CMachineScreen.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

namespace {

long Fail(const char* text)
{
    return xErrorf("%s", text);
}

} // namespace

CX3QClientMachine::CX3QClientMachine(CX3QClientTable* table, long index)
    : CMachineClientMachine(table, index)
{
}

long CX3QClientMachine::BetOne()
{
    // Never while a spin is out or no hand can be played: the spin carries
    // the bet the server books.
    if (m_state != kMachinePlaying || m_spinning)
        return 1;
    if (m_credits > 0 && m_bet < kX3qMaxBet) {
        --m_credits;
        ++m_bet;
    } else if (m_bet == kX3qMaxBet) {
        m_credits += kX3qMaxBet - 1;
        m_bet = 1;
    }
    return SendBet();
}

long CX3QClientMachine::RepeatBet()
{
    if (m_state != kMachinePlaying || m_spinning || m_lastBet < 1 || m_lastBet > kX3qMaxBet
        || m_credits + m_bet < m_lastBet)
        return 0;
    m_credits += m_bet - m_lastBet;
    m_bet = m_lastBet;
    return SendBet();
}

long CX3QClientMachine::SendBet()
{
    if (m_screen) {
        m_screen->StopWinFlash();
        m_screen->ShowBetLamps(m_bet);
    }
    UpDateButtons();
    if (!UpDateCounters(0))
        return Fail("CX3QClientMachine::BetOneClick(), unable to update counters!");
    const TMachineMessage& bet = kX3qMessages[kX3qMessageBet];
    const long values[1] = { m_bet };
    return SendRequest(bet.name, bet.items, values, 1);
}

std::unique_ptr<CMachineScreen> CX3QClientMachine::NewScreen(CSampleContainer* samples)
{
    return std::make_unique<CX3QScreen>(m_table, m_index, kScreenOffWindow, samples, m_table->GetMoneyInStyle(),
        m_table->GetMoneyInIds(), m_table->GetLeftMoneyInIds());
}

void CX3QClientMachine::ShowResult()
{
    // The win sounds first; the lamps of the bet go out before the lights
    // run to the last bet and the win.
    if (m_winId != 0)
        m_screen->PlaySample(kX3qWinSample, 0);
    m_screen->ShowBetLamps(m_bet);
    m_screen->ShowWin(m_winId);
    m_screen->StartWinBtnFlash(m_winId);
}

long CX3QClientMachine::ProcessMessage(CCommNode* node)
{
    const TMachineTableSpec& table = *m_table->Spec().table;
    const char* const names[4] = { table.brcMoneyInsert, kX3qReelSpec.brcSpin, table.brcCashOut, kX3qBrcBet };
    const long which = FindMessage(node, names, 4, ClassName());
    if (which < 0)
        return which == -1 ? 1 : 0;
    if (which == 3)
        return ReadBet(node);
    m_table->RecvExitPlayerData(node);
    // The shared machine reads the others from the packet's start again.
    return CMachineClientMachine::ProcessMessage(node);
}

long CX3QClientMachine::ReadBet(CCommNode* node)
{
    if (IsOwn()) {
        m_table->RecvExitPlayerData(node);
        return 1;
    }
    long bet = 0;
    if (!node->GetRecvKCBL()->GetItem(kX3qItemBet, KLONG, &bet, KEND))
        return Fail("Unable to read VIVU item 'XQ_DATA_CO_BET'!");
    if (!m_table->RecvExitPlayerData(node))
        return Fail("Unable to exit player data!");
    bet = bet < 0 ? 0 : bet > kX3qMaxBet ? kX3qMaxBet : bet;
    // Shown where the player looks: every machine for a spectator, the one
    // left of his own for a player.
    const long own = m_table->GetOwnMachine();
    if (own >= 0 && m_index != own - 1)
        return 1;
    m_shownBet = bet;
    m_shownCredits = m_credits - bet > 0 ? m_credits - bet : 0;
    if (m_screen) {
        m_screen->ShowBetLamps(bet);
        if (!m_screen->SetCounters(bet, m_shownCredits, 0, 0))
            return Fail("CX3QClientMachine::UpDateCounters(), failed to set counters!");
    }
    return 1;
}
