/*
 * Builds a machine's CVZScreen from its table's money-in settings and the reel count in the
 * table's spec.
 */
#include "CVZClientMachine.h"

#include "CVZScreen.h"
#include "common/game/machine/CMachineClientTable.h"

std::unique_ptr<CMachineScreen> CVZClientMachine::NewScreen(CSampleContainer* samples)
{
    return std::make_unique<CVZScreen>(m_table, m_index, kScreenOffWindow, samples, m_table->GetMoneyInStyle(),
        m_table->GetMoneyInIds(), m_table->GetLeftMoneyInIds(), m_table->Spec().reelCount);
}
