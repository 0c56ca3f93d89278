#pragma once
// The client table of video poker: the shared machine client table with
// five-card machines (CQFClientMachine), bets of one to five coins, and the
// hold buttons of the player's own machine.

#include "common/game/machine/CMachineClientTable.h"

class CQFClientMachine;

class CQFClientTable : public CMachineClientTable {
public:
    CQFClientTable();

    const char* GetOptionsFileName() override { return "./xrs/qf_options.xrs"; }
    const char* GetMainResFileName() override { return "./xrs/qf_main.xrs"; }

    long Press(long control) override;
    long DisableMachineButtons() override;

    CQFClientMachine* QfMachine(long index);
    // The money-in animations of the table's script, for the screens.
    long MoneyInStyle() const { return m_moneyInStyle; }
    const long* MoneyInIds() const { return m_moneyInIds; }
    const long* LeftMoneyInIds() const { return m_leftMoneyInIds; }

protected:
    std::unique_ptr<CMachineClientMachine> NewMachine(long index) override;
    long GameBroadcastNames(const char** names, long max) override;
};
