/*
 * Runs the client's side of choosing a new table's options as a small state machine that moves on
 * by one step per Handler call. It sends a reserve request, loads the options as a dialog for a
 * player or as a file for a bot, sends the chosen values and waits for the server's verdict. The
 * steps share createState, which the dialog's button callback also changes, so a press takes
 * effect on the next Handler pass. Init and SetOptionsFile have to come before the first pass.
 */
#include "common/table/client/CClientCreateTable.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "common/table/client/CClientTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

// A decimal number that is the whole text.
bool ReadDecimal(const char* text, long* value)
{
    // Without this test an empty text would read as 0, since strtoll then stops at the terminator
    // just as it does after a good number.
    if (!text || !*text)
        return false;
    // strtoll sets errno on overflow but does not clear it, so an older error would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text, &end, 10);
    if (errno || *end || read < INT32_MIN || read > INT32_MAX)
        return false;
    *value = static_cast<long>(read);
    return true;
}

} // namespace

CClientCreateTable::~CClientCreateTable()
{
    FreeOptions();
    delete[] optionsFileName;
}

long CClientCreateTable::Init(unsigned long player, CCommNode* given, CClientTableBase* owner, long vip)
{
    // The node and the table are borrowed: they are kept as pointers and not deleted here.
    // Options, bot mode and file name are left as they are; only the handshake goes back to its
    // first step.
    playerId = player;
    node = given;
    table = owner;
    vipLevel = vip;
    createState = 0;
    return 1;
}

long CClientCreateTable::SetBotMode(long flag)
{
    botMode = flag;
    return 1;
}

long CClientCreateTable::SetOptionsFile(const char* path)
{
    const size_t length = std::strlen(path ? path : "");
    // The copy is made before the old name is released, so the old name survives a failed
    // allocation and path may even be the stored name itself.
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return 0;
    std::memcpy(copy, path ? path : "", length + 1);
    delete[] optionsFileName;
    optionsFileName = copy;
    return 1;
}

long CClientCreateTable::SetCreateState(long state)
{
    createState = state;
    return 1;
}

long CClientCreateTable::Exit()
{
    FreeOptions();
    delete[] optionsFileName;
    optionsFileName = nullptr;
    return 1;
}

void CClientCreateTable::HideOptionsForBox()
{
    // The box stands alone; the options script stays until it is answered:
    // the defaults it set (the font) are the box's look, and they go with it.
    if (m_dialogOpen)
        optionsDialog.HideWindow();
}

void CClientCreateTable::TellPlayer(char* title, char* text)
{
    // A bot has nobody to read it.
    if (!botMode && glb && glb->winCtrl && glb->msgBoxWindow)
        xMessageBox(title, text, 0);
}

void CClientCreateTable::FreeOptions()
{
    // The dialog goes before the script it was created from. Flag and pointers are reset, so a
    // second call does nothing; Handler, Exit and the destructor rely on that.
    if (m_dialogOpen) {
        optionsDialog.Destroy();
        m_dialogOpen = false;
    }
    delete optionsScript;
    optionsScript = nullptr;
    delete botOptions;
    botOptions = nullptr;
}

// --- the handshake ------------------------------------------------------------------------

long CClientCreateTable::Handler(long* done, long* leave)
{
    // A player who accepts passes through 0, 1, 2, 3, 4 and back to 0, a bot skips 2, and a cancel
    // or timeout goes from 2 to 5 and then 0. *done and *leave are written only when the handshake
    // ends or the setup fails, so the caller must clear them beforehand.
    switch (createState) {
    case 0:
        // Advanced before the send, so a failed reserve is reported once and not sent again by the
        // next pass.
        createState = 1;
        if (!SendReserve())
            return xErrorf("%s", "Couldn't send reserve to server");
        return 1;
    case 1:
        if (!SetupOptions()) {
            *leave = 1;
            return xErrorf("%s", "Couldn't setup options");
        }
        // A bot has no button to press: its options go at once.
        createState = botMode ? 3 : 2;
        return 1;
    // Waits with no time limit of its own: either OptionsWinCallback moves createState to 3 or 5,
    // or the server's timeout arrives.
    case 2:
        if (TimeOutCame()) {
            createState = 5;
            // The server closes the table without a word: the player who let
            // the options wait is told why he is back at the join table.
            HideOptionsForBox();
            char title[] = "Table options";
            char text[] = "The time to choose the table's options ran out and the table was closed.\n"
                          "Press OK to return to Main Menu";
            TellPlayer(title, text);
        }
        return 1;
    case 3:
        // A failed send leaves the step at 3, so the next pass gathers and sends the options
        // again. The wait for the answer is timed from a successful send.
        if (!SendOptions())
            return 0;
        if (m_dialogOpen)
            optionsDialog.Enable(0);
        m_sentAt = xGetTime();
        createState = 4;
        return 1;
    case 4: {
        long answer = -1;
        if (!RecvAnswer(&answer))
            return 0;
        if (answer == -1) {
            // The difference is taken modulo 2^32, so it survives a wrap of the millisecond clock:
            // sent at 0xFFFFFF00 and read at 0x00000100 gives 0x200, or 512 ms.
            if (static_cast<uint32_t>(xGetTime() - m_sentAt) <= kAnswerWaitMs)
                return 1;
            *done = 1;
            *leave = 1;
            // Step and options are reset before the table is told, so its WaitLimitReached finds
            // no handshake half done.
            createState = 0;
            FreeOptions();
            if (table)
                table->WaitLimitReached("CClientCreateTable::Handler: The server did not answer the options");
            return xErrorf("%s", "CClientCreateTable::Handler: The server did not answer the options");
        }
        createState = 0;
        *done = 1;
        *leave = answer == 1 ? 0 : 1;
        if (answer != 1) {
            HideOptionsForBox();
            char title[] = "Options fault";
            char text[] = "The options were incorrect\nPress OK to return to Main Menu";
            TellPlayer(title, text);
        }
        FreeOptions();
        return 1;
    }
    // Reached by the cancel button or the timeout. It ends the handshake locally and sends nothing
    // to the server.
    case 5:
        *done = 1;
        *leave = 1;
        createState = 0;
        FreeOptions();
        return 1;
    default:
        return xErrorf("CClientCreateTable::Handler: No step %ld", createState);
    }
}

long CClientCreateTable::SendReserve()
{
    if (!node || !node->SendInit())
        return xErrorf("%s", "Couldn't init send of reserve");
    if (!xAddIdRequest(*node, kItemReserve, playerId, nullptr))
        return xErrorf("%s", "VIVU failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "SendVIVU failed");
    return 1;
}

long CClientCreateTable::SetupOptions()
{
    if (!optionsFileName)
        return xErrorf("%s", "Options filename not set in creator class");
    // Drops what an earlier setup left, since the loaders below overwrite the pointers without
    // deleting them. If a loader fails, its partly loaded object stays until the next FreeOptions.
    FreeOptions();
    return botMode ? LoadBotOptions() : CreateOptionsDialog();
}

long CClientCreateTable::LoadBotOptions()
{
    botOptions = new (std::nothrow) CKCBL;
    if (!botOptions)
        return xErrorf("%s", "CClientCreateTable: No memory for the bot options");
    if (!botOptions->Load(optionsFileName))
        return xErrorf("CClientCreateTable: The bot options file %s does not read", optionsFileName);
    // Every line must be "<control id> = <value>", and there may be no more
    // than the table takes.
    long options = 0;
    botOptions->MainChunk();
    for (long more = botOptions->FirstItem(); more && botOptions->ItemExists(); more = botOptions->NextItem(0)) {
        if (botOptions->IsComment())
            continue;
        long id = 0;
        long value = 0;
        if (botOptions->ItemType() != 1 || !ReadDecimal(botOptions->GetKeyword(), &id)
            || !botOptions->GetLong(0, &value))
            return xErrorf("CClientCreateTable: Line %ld of the bot options file %s is no option", options + 1,
                optionsFileName);
        // Counts options without comments and fails at the first one above the limit. Checking the
        // whole file here means that SendOptions, which skips unreadable lines silently, has none
        // to skip.
        if (++options > kMaxBotOptions)
            return xErrorf("CClientCreateTable: The bot options file %s holds more than %ld options",
                optionsFileName, kMaxBotOptions);
    }
    return 1;
}

long CClientCreateTable::CreateOptionsDialog()
{
    optionsScript = new (std::nothrow) CResData;
    if (!optionsScript)
        return xErrorf("%s", "CClientCreateTable: No memory for the options script");
    if (!optionsScript->Load(optionsFileName))
        return 0;
    // Each VIP level has a window of its own: level 2 opens kVipOptionsWindow + 2, while 0 or a
    // negative level opens the common window.
    const long window = vipLevel > 0 ? kVipOptionsWindow + vipLevel : kOptionsWindow;
    if (!optionsDialog.Create(optionsScript, window, OptionsWinCallback, 0, this))
        return 0;
    // Set only once Create has succeeded, because FreeOptions, HideOptionsForBox and ControlAnswer
    // take it as proof that the dialog may be used.
    m_dialogOpen = true;
    return 1;
}

// Receives the creator through the user pointer given to Create. It only records the choice, 3 to
// send or 5 to leave; the sending and the freeing of the dialog are left to Handler, outside the
// dialog's own callback.
void CClientCreateTable::OptionsWinCallback(long event, long, long control, long, void* user)
{
    auto* creator = static_cast<CClientCreateTable*>(user);
    if (!creator || event != 2 || (control != kAcceptButton && control != kCancelButton))
        return;
    if (creator->table)
        creator->table->PlayButtonSound();
    creator->createState = control == kAcceptButton ? 3 : 5;
}

long CClientCreateTable::SendOptions()
{
    // The answers are gathered before the packet is begun, because their number goes into its
    // first item and a failure while gathering then leaves no half-built packet on the node.
    std::vector<std::pair<long, long>> answers;
    if (botMode) {
        botOptions->MainChunk();
        for (long more = botOptions->FirstItem(); more && botOptions->ItemExists(); more = botOptions->NextItem(0)) {
            long id = 0;
            long value = 0;
            if (!botOptions->IsComment() && ReadDecimal(botOptions->GetKeyword(), &id) && botOptions->GetLong(0, &value))
                answers.emplace_back(id, value);
        }
    } else {
        if (!optionsScript)
            return xErrorf("%s", "Couldn't get number of cntrls");
        // The script lists its controls as numbered values: the count at kOptionCountValue, then
        // the ids right after it. A count of 3 reads the ids at +1, +2 and +3; an id of 0 counts
        // as missing and fails the send.
        const long count = optionsScript->GetResValue(kOptionCountValue);
        if (count <= 0 || count > kMaxBotOptions * 10)
            return xErrorf("%s", "Couldn't get number of cntrls");
        for (long i = 1; i <= count; ++i) {
            const long id = optionsScript->GetResValue(kOptionCountValue + i);
            if (!id)
                return xErrorf("%s", "Couldn't get cntrl id");
            long value = 0;
            // A control the dialog does not hold, or one that answers
            // nothing, is left out of the answer (and of its count).
            if (ControlAnswer(id, &value))
                answers.emplace_back(id, value);
        }
    }
    if (!node || !node->SendInit())
        return xErrorf("%s", "Send VIVU failed");
    // This item carries the number of kItemCntrl items that follow. If one of three listed
    // controls gives no answer, it says 2 and two pairs follow.
    if (!node->NewItem(kItemOptionsAnswer, KLONG, static_cast<long>(answers.size()), KEND))
        return xErrorf("%s", "VIVU failed");
    for (const auto& [id, value] : answers)
        if (!node->NewItem(kItemCntrl, KLONG, id, KLONG, value, KEND))
            return xErrorf("%s", "VIVU failed");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "Send VIVU failed");
    return 1;
}

long CClientCreateTable::ControlAnswer(long id, long* value)
{
    // Result 0 leaves *value untouched and means "no answer", which is different from an answer of
    // 0 such as a control's state may be.
    TGuiCtrl* record = m_dialogOpen ? optionsDialog.GetGuiCtrl(id) : nullptr;
    if (!record || !record->control)
        return 0;
    switch (record->type) {
    case kCntrlGroupbox:
        // The id of the checked radio button, -1 when none is.
        *value = record->control->GetSelected();
        return 1;
    case kCntrlCheckbox:
        *value = record->control->GetState();
        return 1;
    default:
        return 0;
    }
}

long CClientCreateTable::RecvAnswer(long* answer)
{
    *answer = -1;
    if (!node)
        return xErrorf("%s", "CClientCreateTable: No node");
    // Reads on past unrelated packets and stops at the first answer, leaving later packets queued.
    // An empty queue is no error: the result is 1 with *answer still -1, and Handler goes on
    // waiting.
    while (node->IsDataAvailable()) {
        if (!node->RecvVIVUPacket())
            continue;
        CKCBL& packet = *node->GetRecvKCBL();
        packet.MainChunk();
        packet.FirstItem();
        // An "Options_TimeOut" that crossed the options sent is not acted on.
        long value = 0;
        // The value is copied out before RecvVIVUFree, after which the packet is no longer used.
        const bool found = packet.FindItem(kItemOptions) && packet.GetItem(kItemAnswer, KLONG, &value, KEND);
        node->RecvVIVUFree();
        if (found) {
            *answer = value;
            return 1;
        }
    }
    return 1;
}

bool CClientCreateTable::TimeOutCame()
{
    // Empties the queue, unlike RecvAnswer, and discards packets of other kinds that arrive while
    // the player chooses. The flag is or-ed so that a later packet cannot undo a timeout already
    // seen; without a node the result is false.
    bool came = false;
    while (node && node->IsDataAvailable()) {
        if (!node->RecvVIVUPacket())
            continue;
        CKCBL& packet = *node->GetRecvKCBL();
        packet.MainChunk();
        packet.FirstItem();
        came |= packet.FindItem(kItemOptionsTimeOut) != 0;
        node->RecvVIVUFree();
    }
    return came;
}
