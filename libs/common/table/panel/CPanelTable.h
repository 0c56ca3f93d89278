#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// What the table panel (CPanel) and its chat box (CChatDisplay) ask of the
// table they serve. The client table implements it: its operations of the
// same names override these, so the panel reaches the game's own versions.
// Tests give the panel a small table of their own.

class CChatClient;

class CPanelTable {
public:
    virtual ~CPanelTable() = default;

    // The player's cash on the table (money of the seat less the bets on it).
    virtual double GetCash() = 0;
    // 1 when GetCash is at least the amount.
    virtual long CheckCash(double amount) = 0;
    // The chip value chosen for betting.
    virtual long SetCurrentChip(long value) = 0;
    virtual long GetCurrentChip() const = 0;

    // The game's answers to the panel's buttons.
    virtual long PlayButtonSound() = 0;
    virtual long RightUpCallback() = 0;
    virtual const char* GetHelpURL() = 0;
    virtual const char* GetHelpErrText() = 0;
    virtual long ShowServerMsg(const char* title, const char* text, long icon) = 0;
    virtual long ExitGame() = 0;
    virtual long FinishBet() = 0;
    virtual long SetOldBet() = 0;
    virtual long OptionsChanged() = 0;
    virtual long SendRequestAnswer(long answer) = 0;
    virtual long RestartToForReal() = 0;

    // Facts about the table. The type code names the panel's options chunk;
    // the chat client is the host's (null without chat) and stays its own.
    virtual long GetPanelTableId() = 0;
    virtual const char* GetPanelTableType() = 0;
    virtual CChatClient* GetPanelChatClient() = 0;
    virtual long IsPanelRealMoney() = 0;
    // The name the player sits under ("" when he holds no seat).
    virtual const char* GetPanelPlayerName() { return ""; }
};

COMMON_PUBLIC_END
