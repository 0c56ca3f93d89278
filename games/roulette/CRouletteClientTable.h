#pragma once
// The player's half of a roulette table, as far as the plug-in's entry needs
// it: the variant operations that tell the American, European and French
// tables apart (their scripts, pockets, pictures and animation frames), with
// which the entry finds the limits script of its local server table.
//
// The table's play (the layout, the wheel, the chips and the windows) is not
// part of this build: ClientInit refuses to start, so the plug-in's entry
// ends with failure once the variant and its local server table are known.

#include "GameTables.h"
#include "common/table/client/CClientTableBase.h"

class CRouletteLayout;

class CRouletteClientTable : public CClientTableBase {
public:
    CRouletteClientTable();

    // Variant operations, in slot order.
    // Once a loop pass, before the table's own pass: the French table's
    // windows of call bets and neighbours.
    virtual void VariantHandler() { }
    virtual long GetStraightPosition(long number) const;
    virtual long GetPocketCount() const { return m_variant->pockets; }
    virtual long GetSampleCount() const { return m_variant->sampleCount; }
    virtual long GetTablePictureId() const { return 10300; }
    virtual long GetLayoutMapId() const { return 10301; }
    virtual const char* GetOptionsScript() const { return m_variant->optionsScript; }
    virtual const char* GetMainScript() const { return m_variant->mainScript; }
    virtual const char* GetLimitsScript() const { return m_variant->limitsScript; }
    virtual long PreInitTable() { return 1; }
    virtual long GetSpinFrameCount() const { return m_variant->spinFrames; }
    virtual long GetDropFrameCount(long direction) const;

    const TWqVariant& Variant() const { return *m_variant; }

    // The table base's operations.
    long GetSlotCount() override { return kWqSeats; }
    const char* GetTableType() override { return m_variant->tableType; }
    long CreatePlayerGame(long, unsigned long) override { return 1; }
    long DeletePlayerGame(long) override { return 1; }
    long ZeroTable() override { return 1; }
    long ClientInit() override;
    long ClientExit() override { return 1; }
    long SetRoundTimer(long, long) override { return 1; }
    long UpdatePlayerIcons() override { return 1; }
    long GameHandler() override { return 1; }
    long AnimHandler() override { return 1; }
    long RecvTableInfo() override { return 1; }
    long FinishBet() override { return 1; }
    long RecvGameSpecData() override { return 1; }
    long HandleDeallocate(long, unsigned long) override { return 1; }
    long HandleAllocate(long, unsigned long, long) override { return 1; }
    long HandleReconnectEnd() override { return 1; }
    long BetHandler() override { return 1; }
    long CheckIncomingBetData() override { return 1; }
    long HandleTimeLeft(long) override { return 1; }
    long IsSlotLimitReached() override { return 1; }
    long EnableSlotAllocButtons() override { return 1; }
    long DisableSlotAllocButtons() override { return 1; }
    long ShowTableGUI(long) override { return 1; }

protected:
    explicit CRouletteClientTable(EWqVariant variant);

private:
    const TWqVariant* m_variant;
    const CRouletteLayout* m_layout;
};

class CEuroRouletteClientTable : public CRouletteClientTable {
public:
    CEuroRouletteClientTable()
        : CRouletteClientTable(EWqVariant::European)
    {
    }
};

class CFrenchRouletteClientTable : public CRouletteClientTable {
public:
    CFrenchRouletteClientTable()
        : CRouletteClientTable(EWqVariant::French)
    {
    }
};

// The client table of a variant, new'd (the caller deletes it); null when
// there is no memory.
CRouletteClientTable* xWqNewClientTable(EWqVariant variant);
