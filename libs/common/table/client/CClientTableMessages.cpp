// The client table's boxes and messages: the server message box, the
// max-round and deposit boxes with their answers, the request answer, and
// the small control operations the games use on their dialogs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "common/core/CMessageBox.h"
#include "common/core/TServerMsg.h"
#include "common/table/client/CClientTableBase.h"
#include "common/table/xTableItems.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/gui/CControlBase.h"
#include "corekit/gui/CDialog.h"
#include "corekit/gui/CResData.h"
#include "corekit/gui/xGuiFlags.h"
#include "corekit/xErrorf.h"
#include "corekit/xHandler.h"
#include "corekitcomm/CCommNode.h"

namespace {

// Copies the text into the control's own buffer, cut to its size.
long CopyIntoControl(CControlBase* control, const char* text)
{
    char* buffer = control ? control->GetTextBuffer(1) : nullptr;
    const long size = control ? control->GetTextBufferSize() : 0;
    if (!buffer || size <= 0)
        return 0;
    std::strncpy(buffer, text ? text : "", static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return 1;
}

} // namespace

// --- each pass ----------------------------------------------------------------------------

long CClientTableBase::CheckMessages()
{
    if (!HaveSlot() || IsNotRoundBased())
        CheckServerMsg();
    if (destroyServerMsg) {
        DestroyServerMsg();
        destroyServerMsg = 0;
    }
    const long answer = boxAnswer;
    boxAnswer = 0;
    if (answer == 1) {
        if (realMoney) {
            wantCashier = 1;
            DestroyDepositMsg();
        } else {
            wantRestart = 1;
            DestroyMaxRoundMsg();
        }
        SendLeaveMsg();
    } else if (answer == 2) {
        if (realMoney) {
            DestroyDepositMsg();
            money = -1.0;
        } else {
            DestroyMaxRoundMsg();
        }
    }
    if (realMoney && money >= 0.0 && std::round(money * 100.0) == 0.0 && reconnectEnded
        && static_cast<long>(static_cast<uint32_t>(xGetTime() - reconnectEndTime)) > depositDelay)
        ShowDepositMsg();
    return 1;
}

long CClientTableBase::CheckMaxRound()
{
    if (realMoney)
        return 1;
    if (++roundCount > maxRounds) {
        roundCount = 0;
        ShowMaxRoundMsg();
    }
    return 1;
}

long CClientTableBase::BetweenRounds()
{
    // A table without betting rounds (machines, keno) counts its plays
    // itself, and its draws run on for the other seats.
    if (IsNotRoundBased())
        return 0;
    // Only rounds he played count: a player who watches is asked nothing.
    if (roundPlayed) {
        // The round's end is shown first: the box comes once the table is
        // at rest, as it would have been to take the next round.
        if (animating && !closeRequested)
            return 1;
        roundPlayed = 0;
        CheckMaxRound();
    }
    // A player on his way out is not held: the next round lets him go.
    return maxRoundBox && !closeRequested ? 1 : 0;
}

// --- the server message box ------------------------------------------------------------

long CClientTableBase::CheckServerMsg()
{
    if (!serverMsgRecord || !serverMsgRecord->pending)
        return 1;
    TServerMsg& record = *serverMsgRecord;
    // The record's texts come from outside: read no further than their size.
    const std::string title(record.title, strnlen(record.title, sizeof(record.title)));
    const std::string text(record.text, strnlen(record.text, sizeof(record.text)));
    if (!ShowServerMsg(title.c_str(), text.c_str(), record.icon))
        return 0;
    record.pending = 0;
    return 1;
}

long CClientTableBase::ShowServerMsg(const char* title, const char* text, long icon)
{
    // A game without a callback of its own still shows the box: the
    // server's word and Help's failure must reach the player.
    TWinCallback callback = msgBoxCallback ? msgBoxCallback : ServerMsgCallback;
    if (!serverMsgBox && !CreateBox(&serverMsgBox, kServerMsgWindow, callback)) {
        DestroyServerMsg();
        return xErrorf("%s", "CClientTableBase::ShowServerMsg Couldn't create server msgbox");
    }
    CopyIntoControl(serverMsgBox->GetCtrl(kServerMsgTextCtrl), text);
    CopyIntoControl(serverMsgBox->GetCtrl(kServerMsgTitleCtrl), title);
    CBitmap* strip = messageRes ? messageRes->GetBm("iconBm") : nullptr;
    if (strip) {
        ReleaseIcon();
        serverMsgIcon = xNewMessageIcon(messageRes, ServerMsgIconIndex(icon, static_cast<long>(strip->width)));
        CControlBase* button = serverMsgIcon ? serverMsgBox->GetCtrl(kServerMsgIconCtrl) : nullptr;
        if (button)
            button->SetBitmap(serverMsgIcon, serverMsgIcon, serverMsgIcon, serverMsgIcon);
    }
    return 1;
}

long CClientTableBase::ServerMsgIconIndex(long icon, long stripWidth)
{
    // The record's icon is a byte from the server: one beyond the strip's
    // ten icons, or beyond what the strip holds, takes the first.
    if (icon < 0 || icon >= kServerMsgIconCount || (icon + 1) * kServerMsgIconSize > stripWidth)
        return 0;
    return icon;
}

long CClientTableBase::DestroyServerMsg()
{
    ReleaseIcon();
    DestroyBox(&serverMsgBox);
    if (serverMsgRecord) {
        if (serverMsgRecord->action == kServerMsgLeaveTable) {
            SendLeaveMsg();
        } else if (serverMsgRecord->action == kServerMsgLeaveCasino) {
            SendLeaveMsg();
            serverMsgRecord->leave = 1;
        }
    }
    return 1;
}

long CClientTableBase::WantDestroyServerMsg()
{
    destroyServerMsg = 1;
    return 1;
}

void CClientTableBase::ReleaseIcon()
{
    if (serverMsgBox)
        if (CControlBase* button = serverMsgBox->GetCtrl(kServerMsgIconCtrl))
            button->SetBitmap(nullptr, nullptr, nullptr, nullptr);
    delete serverMsgIcon;
    serverMsgIcon = nullptr;
}

// --- the max-round and deposit boxes ------------------------------------------------------

long CClientTableBase::SetMaxRoundMsgData(long rounds)
{
    maxRounds = rounds;
    return 1;
}

long CClientTableBase::ShowMaxRoundMsg()
{
    if (maxRoundBox)
        return 1;
    if (!CreateBox(&maxRoundBox, kMaxRoundWindow, BoxCallback)) {
        DestroyMaxRoundMsg();
        return xErrorf("%s", "CClientTableBase::ShowMaxRoundMsg Couldn't create msgbox");
    }
    return 1;
}

long CClientTableBase::DestroyMaxRoundMsg()
{
    const bool was = maxRoundBox != nullptr;
    DestroyBox(&maxRoundBox);
    if (was && !botMode)
        xHandler();
    return 1;
}

long CClientTableBase::SetDepositMsgData(long ms)
{
    depositDelay = ms;
    return 1;
}

long CClientTableBase::ShowDepositMsg()
{
    if (depositBox)
        return 1;
    if (!CreateBox(&depositBox, kDepositWindow, BoxCallback)) {
        DestroyDepositMsg();
        return xErrorf("%s", "CClientTableBase::ShowDepositMsg Couldn't create msgbox");
    }
    return 1;
}

long CClientTableBase::DestroyDepositMsg()
{
    DestroyBox(&depositBox);
    return 1;
}

void CClientTableBase::BoxCallback(long event, long, long control, long, void* user)
{
    auto* table = static_cast<CClientTableBase*>(user);
    if (!table || event != 2 || (control != kBoxButtonYes && control != kBoxButtonNo))
        return;
    table->PlayButtonSound();
    table->boxAnswer = control == kBoxButtonYes ? 1 : 2;
}

void CClientTableBase::ServerMsgCallback(long event, long, long control, long, void* user)
{
    auto* table = static_cast<CClientTableBase*>(user);
    if (!table || event != kGuiReleased || control != kServerMsgCloseCtrl)
        return;
    table->PlayButtonSound();
    table->WantDestroyServerMsg();
}

long CClientTableBase::CreateBox(CDialog** box, long window, TWinCallback callback)
{
    if (!messageRes)
        return xErrorf("%s", "CClientTableBase: The message script is not loaded");
    *box = new (std::nothrow) CDialog;
    if (!*box)
        return 0;
    if (!(*box)->Create(messageRes, window, callback, 0, this)) {
        delete *box;
        *box = nullptr;
        return 0;
    }
    return 1;
}

void CClientTableBase::DestroyBox(CDialog** box)
{
    if (!*box)
        return;
    (*box)->Destroy();
    delete *box;
    *box = nullptr;
}

// --- wishes ---------------------------------------------------------------------------------

long CClientTableBase::RestartToForReal()
{
    wantRestart = 1;
    return SendLeaveMsg();
}

long CClientTableBase::SendRequestAnswer(long answer)
{
    if (!requestId)
        return 1;
    const long request = requestId;
    requestId = 0;
    if (!slotAllocNode || !slotAllocNode->SendInit()
        || !xAddRequestAnswer(*slotAllocNode, request, answer, "CClientTableBase::SendRequestAnswer")
        || !slotAllocNode->SendVIVUPacket())
        return 0;
    return 1;
}

// --- control operations for the games' dialogs ---------------------------------------------

long CClientTableBase::DisableBtn(CDialog* dialog, long id)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    return control ? control->SetState(XGUI_DISABLED) : 0;
}

long CClientTableBase::EnableBtn(CDialog* dialog, long id)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    return control ? control->SetState(XGUI_RELEASED) : 0;
}

long CClientTableBase::HideBtn(CDialog* dialog, long id)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (!control)
        return 0;
    control->SetState(XGUI_HIDDEN);
    long x = 0, y = 0, w = 0, h = 0;
    control->GetPos(x, y);
    control->GetSize(w, h);
    if (glb && glb->activeScreen)
        glb->activeScreen->AddClearAreaGui(x, y, x + w, y + h);
    return 1;
}

long CClientTableBase::SetTextBuffer(CDialog* dialog, long id, const char* text)
{
    CControlBase* control = dialog ? dialog->GetCtrl(id) : nullptr;
    if (!control)
        return xErrorf("%s", "Couldn't find control to display text");
    return CopyIntoControl(control, text);
}
