#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The client half of a private table's creation handshake, run by the client
// table in client state 0 while in create mode: it announces the creator
// ("Reserve"), shows the game's table-options dialog (or, in bot mode, reads
// the options from a bot options file), sends the chosen options
// ("OptionsAnswer" with one "Cntrl" per option) and waits for the server's
// "Options" answer.
//
// Options script (SetOptionsFile): value 20000 is the number N of option
// controls, values 20001 to 20000 + N their control ids; window 110 (169 +
// VIP level at a VIP table) holds them with the buttons 200 (accept) and 201
// (cancel). Bot options file (the same setter in bot mode): VIVU lines
// "<control id> = <value>", at most kMaxBotOptions of them.
//
// Waits: the wait for the player's choice ends with the server's
// "Options_TimeOut" (the player is told, and leaves); the wait for the
// answer to the options sent has a limit of its own (kAnswerWaitMs), which
// ends the handshake with the player told.

#include <string>

#include "corekit/gui/CDialog.h"

class CClientTableBase;
class CCommNode;
class CKCBL;
class CResData;

class CClientCreateTable {
public:
    static constexpr long kMaxBotOptions = 10;
    static constexpr unsigned long kAnswerWaitMs = 60000;
    static constexpr long kOptionsWindow = 110;
    static constexpr long kVipOptionsWindow = 169; // + VIP level
    static constexpr long kAcceptButton = 200;
    static constexpr long kCancelButton = 201;
    static constexpr long kOptionCountValue = 20000;

    CClientCreateTable() = default;
    ~CClientCreateTable();
    CClientCreateTable(const CClientCreateTable&) = delete;
    CClientCreateTable& operator=(const CClientCreateTable&) = delete;

    // The node and the table are not owned.
    long Init(unsigned long player, CCommNode* node, CClientTableBase* table, long vip);
    long SetBotMode(long flag);
    // 0 when out of memory.
    long SetOptionsFile(const char* path);
    long SetCreateState(long state);
    long Exit();

    // One step; 1, or 0 with the current error. *done becomes 1 when the
    // handshake has ended, *leave 1 when the player must leave the table.
    long Handler(long* done, long* leave);

    // The options dialog's window callback (user pointer: the creator).
    static void OptionsWinCallback(long event, long window, long control, long value, void* creator);

    unsigned long playerId = 0;
    CCommNode* node = nullptr;
    long createState = 0;
    CResData* optionsScript = nullptr; // owned while the dialog exists
    CDialog optionsDialog;
    char* optionsFileName = nullptr; // owned
    CClientTableBase* table = nullptr;
    long vipLevel = 0;
    CKCBL* botOptions = nullptr; // owned while loaded
    long botMode = 0;

private:
    long SendReserve();
    long SetupOptions();
    long LoadBotOptions();
    long CreateOptionsDialog();
    long SendOptions();
    // The "Options" answer: 1 and *answer once it came, 1 and *answer -1
    // while it has not.
    long RecvAnswer(long* answer);
    // 1 when an "Options_TimeOut" was waiting (the packets read are gone).
    bool TimeOutCame();
    // The answer of one option control of the dialog: 0 when the control is
    // missing or of a kind that answers nothing.
    long ControlAnswer(long id, long* value);
    // A box the player answers before the handshake goes on; none in bot
    // mode or without the framework's message box.
    void TellPlayer(char* title, char* text);
    void HideOptionsForBox();
    void FreeOptions();

    bool m_dialogOpen = false;
    unsigned long m_sentAt = 0;
};

COMMON_PUBLIC_END
