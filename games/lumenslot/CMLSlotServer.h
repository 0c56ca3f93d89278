#pragma once
// The server table of the poker reel machine: four machines
// (CMLSlotServerPlayer), each played on its own, one hand evaluator lent to
// all of them. The reels and the pay table come from the limits script
// (SetResFileName, or SetReelData), before the table is initialised.

#include "CMLSlotHandCalc.h"
#include "GameTables.h"
#include "common/game/machine/CMachineServerTable.h"
#include "common/game/machine/CReelServerTable.h"
#include "xLumenSlotScript.h"

class CMLSlotServer : public CMachineServerTable {
public:
    CMLSlotServer();
    ~CMLSlotServer() override;

    // Reads the reels and the pay table from the limits script; 1, or 0 with
    // "CMLSlotServer:SetResFileName: Error: could not load res file." and
    // the cause.
    long SetResFileName(const char* path);
    void SetReelData(const TQ7ReelData& data) { m_data = data; }
    const TQ7ReelData& ReelData() const { return m_data; }
    CMLSlotHandCalc& Evaluator() { return m_calc; }

    // The reels' stops come from the framework's random numbers (xRand);
    // tests give a draw of their own. Null puts xRand back.
    void SetStopDraw(TStopDraw draw) { m_draw = std::move(draw); }
    const TStopDraw& StopDraw() const { return m_draw; }

    long ServerInit() override;

    long BrCastMoneyInsert(long seat, long inserted, long chip);
    long BrCastBet(long seat);
    // The first-spin broadcasts ("MlSpinFirst", "MlBetMax", "MlOldBet") and
    // the second spin's.
    long BrCastFirstSpin(long seat, const char* name, long handlePull);
    long BrCastSpinAgain(long seat, long handlePull);
    long BrCastHoldChange(long seat, long reel, long hold);
    long BrCastCashOut(long seat);

protected:
    CMachineServerBase* CreateMachine(long seat) override;
    const TMachineMessage* Messages(long* count) const override;
    EMachineAct Act(long message, long seat, const long* values) override;
    EMachineAct ActMoneyInsert(long seat, long credits, long chip) override;
    EMachineAct ActCashOut(long seat, long paid) override;

private:
    long AddStops(CCommNode& node, const char* op, long seat, bool asUnsigned);
    long AddDelays(CCommNode& node, const char* op, long seat);
    long AddFlag(CCommNode& node, const char* op, const char* name, long value);

    TQ7ReelData m_data;
    CMLSlotHandCalc m_calc;
    TStopDraw m_draw;
};
