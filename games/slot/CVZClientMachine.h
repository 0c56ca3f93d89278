#pragma once
// One machine of the three-reel slot as a client sees it: the shared
// machine client (credits, bet, money insert, spin, cash-out and the
// server's broadcasts on its screen) drawn by the slot's own screen
// (CVZScreen).

#include <memory>

#include "common/game/machine/CMachineClientMachine.h"

class CVZClientMachine : public CMachineClientMachine {
public:
    using CMachineClientMachine::CMachineClientMachine;

protected:
    std::unique_ptr<CMachineScreen> NewScreen(CSampleContainer* samples) override;
};
