#include "corekit/xHandler.h"

#include <algorithm>
#include <new>
#include <vector>

#include "corekit/CLList.h"
#include "corekit/CObjPool.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CTimer.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBase.h"
#include "corekit/win/CMiles.h"
#include "corekit/win/CMilesMusic.h"
#include "corekit/win/CWinMsg.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xLoopRest.h"

// The registrations of window messages, in registration order.
struct TWinMsgReg {
    CWinMsg* object;
    uint32_t message;
};
struct TWinMsgList {
    std::vector<TWinMsgReg> regs;
};

namespace {

constexpr int32_t kMaxElapsed = 250;
// The longest wait at rest. Steps that only compare the clock (the games'
// state machines, a count-down shown once a second) come at most this late,
// which a player does not see; whatever announces its deadline (object
// timers, xSetXHandlerMaxWaitTime) ends the wait on time.
constexpr int32_t kLongestRest = 100;
// Passes in a row that must find nothing to do before the loop rests: the
// frames right after a change keep their pace.
constexpr int32_t kQuietPassesBeforeRest = 2;

struct TRestWatch {
    bool mayRest = false; // for this pass only
    uint32_t work = 0; // bumped by xNoteLoopWork
    uint32_t frames = 0; // bumped by xNoteFrameShown
    long holds = 0;
    // What the previous pass saw where it slept.
    uint32_t workSeen = 0;
    uint32_t framesSeen = 0;
    const CScreenBase* screenSeen = nullptr;
    int32_t quietPasses = 0;
};
TRestWatch s_rest;

// How long this pass may wait at rest (0: keep to the frame). Called once a
// pass, where the loop sleeps.
int32_t RestLength(bool delivered, int32_t elapsed)
{
    const CScreenBase* screen = glb->activeScreen;
    const uint32_t frames = s_rest.frames;
    const bool quiet = !delivered && s_rest.holds == 0 && glb->waitMode == 0 && screen
        && screen == s_rest.screenSeen && frames == s_rest.framesSeen && s_rest.work == s_rest.workSeen;
    s_rest.screenSeen = screen;
    s_rest.framesSeen = frames;
    s_rest.workSeen = s_rest.work;
    s_rest.quietPasses = quiet ? std::min(s_rest.quietPasses + 1, kQuietPassesBeforeRest) : 0;
    if (!s_rest.mayRest || s_rest.quietPasses < kQuietPassesBeforeRest || !xPlatInputWakes())
        return 0;
    long rest = kLongestRest - elapsed;
    if (glb->maxWaitSet == 1)
        rest = std::min<long>(rest, glb->maxWait);
    const long due = xObjTimersNextDue();
    if (due >= 0)
        rest = std::min(rest, due);
    return static_cast<int32_t>(std::max(rest, 0L));
}

TWinMsgList* WinMsgList()
{
    if (!sglb)
        return nullptr;
    if (!sglb->winMsgList)
        sglb->winMsgList = new (std::nothrow) TWinMsgList();
    return sglb->winMsgList;
}

bool IsRegistered(const TWinMsgList& list, CWinMsg* object, uint32_t message)
{
    return std::any_of(list.regs.begin(), list.regs.end(),
                       [&](const TWinMsgReg& r) { return r.object == object && r.message == message; });
}

// Pools that trim give back one surplus block per delay, once per pass.
void xServeObjPools()
{
    if (!glb->objPools) {
        glb->objPools = XNEW((std::nothrow) CLList());
        if (!glb->objPools)
            return;
    }
    CLList* pools = glb->objPools;
    for (pools->First(); pools->Exists(); pools->Next())
        static_cast<CObjPool*>(pools->Get())->Handler();
}

} // namespace

// --- timing -------------------------------------------------------------------

unsigned long xGetTime()
{
    return xPlatGetTime();
}

void xSleep(unsigned long ms)
{
    xPlatSleep(static_cast<uint32_t>(ms));
}

unsigned long xTimeDiff(unsigned long start, unsigned long end)
{
    uint32_t s = static_cast<uint32_t>(start);
    uint32_t e = static_cast<uint32_t>(end);
    if (e >= s)
        return e - s;
    return static_cast<uint32_t>(e - s - 1u);
}

void SetMinimumFrameTime(long ms)
{
    glb->minFrameTime = static_cast<int32_t>(ms);
}

void SetUpdateTime(long ms)
{
    glb->updateTime = static_cast<int32_t>(ms);
}

// --- main loop ----------------------------------------------------------------

long xHandler()
{
    xUpdateObjTimers();

    // Present the frame drawn during the last pass (the screen sends the
    // draw broadcast first), then deliver every message.
    if (glb->activeScreen)
        glb->activeScreen->FlipPage();
    TWinMessage msg;
    bool delivered = false;
    while (xPlatPeekMessage(&msg)) {
        delivered = true;
        if (msg.message == XWM_QUIT) {
            if (sglb->mainDC) {
                xPlatReleaseDC(sglb->mainWindow, sglb->mainDC);
                sglb->mainDC = nullptr;
            }
            s_rest.mayRest = false;
            return static_cast<int32_t>(msg.wParam);
        }
        xPlatDispatch(msg);
    }

    // The loop never counts more than 250 ms for one pass, so a stall (a
    // debugger, a slow disk) does not turn into a burst of catch-up ticks.
    uint32_t now = xPlatGetTime();
    if (static_cast<int32_t>(glb->lastFrameTime) < static_cast<int32_t>(now - kMaxElapsed))
        glb->lastFrameTime = now - kMaxElapsed;
    if (static_cast<int32_t>(glb->lastFrameTime) > static_cast<int32_t>(now))
        glb->lastFrameTime = now;
    int32_t elapsed = static_cast<int32_t>(now - glb->lastFrameTime);

    if (glb->minFrameTime != 0) {
        int32_t wait = glb->minFrameTime - elapsed;
        const int32_t rest = RestLength(delivered, elapsed);
        if (rest > wait && rest > 1) {
            xPlatWaitForInput(static_cast<uint32_t>(rest));
        } else if (wait > 1) {
            if (glb->maxWaitSet == 1 && glb->maxWait < wait)
                wait = glb->maxWait;
            if (glb->waitMode != 0 && glb->waitCallback)
                glb->waitCallback(static_cast<unsigned long>(wait));
            else
                xSleep(static_cast<unsigned long>(wait));
        }
    }
    glb->lastFrameTime = xPlatGetTime();

    if (glb->updateTime != 0) {
        double x = static_cast<double>(elapsed) + static_cast<double>(glb->updateCarry);
        glb->updateTicks = static_cast<int32_t>(x / glb->updateTime);
        glb->updateCarry = static_cast<float>(x - static_cast<double>(glb->updateTicks) * glb->updateTime);
    } else {
        glb->updateTicks = 0;
    }

    // The screen may have changed during the pass. Its input broadcast starts
    // the next frame, whose drawing the screen restores first.
    if (glb->activeScreen)
        glb->activeScreen->ClearBuffer();

    if (sglb->music)
        sglb->music->Ticker();
    // The sound kit lets an output device that has been silent for a while
    // rest (its audio thread wakes for every buffer while the device is
    // open, even when nothing sounds); a sound started later opens it again.
    if (CMiles::m_bWaveDeviceOK && CMilesApi::AIL_serve)
        CMilesApi::AIL_serve();

    glb->maxWait = 0;
    glb->maxWaitSet = 0;
    s_rest.mayRest = false;

    xServeObjPools();
    return 0;
}

void xSetXHandlerMaxWaitTime(long ms)
{
    if (ms < 0)
        ms = 20;
    if (glb->maxWaitSet != 1) {
        glb->maxWait = static_cast<int32_t>(ms);
        glb->maxWaitSet = 1;
    } else if (ms < glb->maxWait) {
        glb->maxWait = static_cast<int32_t>(ms);
    }
}

void xSetXHandlerMayRest()
{
    s_rest.mayRest = true;
}

void xNoteFrameShown()
{
    ++s_rest.frames;
}

uint32_t xFramesShown()
{
    return s_rest.frames;
}

void xNoteLoopWork()
{
    ++s_rest.work;
}

uint32_t xLoopWorkNoted()
{
    return s_rest.work;
}

void xHoldLoopRest(long delta)
{
    s_rest.holds = std::max(0L, s_rest.holds + delta);
}

void xSetXHandlerWaitMode(long mode)
{
    glb->waitMode = static_cast<int32_t>(mode);
}

void SetWaitTimeOrSocketsCallback(void (*callback)(unsigned long ms))
{
    if (glb)
        glb->waitCallback = callback;
}

void DefaultWaitTimeOrSocketsCallback(unsigned long ms)
{
    xSleep(ms);
}

void SetLoadDataCallback(void (*callback)())
{
    if (glb)
        glb->loadDataCallback = callback;
}

void DefaultLoadDataCallback()
{
}

long xDoUserWantToQuit()
{
    return glb ? (glb->userWantsToQuit || glb->quitUnasked) : 0;
}

long xDoQuitUnasked()
{
    return glb ? glb->quitUnasked : 0;
}

void xSetQuitUnasked()
{
    if (!glb)
        return;
    glb->quitUnasked = 1;
    glb->userWantsToQuit = 1;
}

void xSetUserWantToQuit(unsigned char value)
{
    if (glb)
        glb->userWantsToQuit = value;
}

// --- window messages ------------------------------------------------------------

long CWinMsg::WinMsgHandler(XHWND, uint32_t, uint32_t, int32_t)
{
    return 0;
}

CWinMsg::~CWinMsg()
{
    UnRegisterWinMsgAll(this);
}

long RegisterWinMsg(CWinMsg* object, unsigned long message)
{
    TWinMsgList* list = WinMsgList();
    if (!list)
        return 0;
    uint32_t number = static_cast<uint32_t>(message);
    if (IsRegistered(*list, object, number))
        return 1;
    try {
        list->regs.push_back({object, number});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

void UnRegisterWinMsg(CWinMsg* object, unsigned long message)
{
    if (!sglb || !sglb->winMsgList)
        return;
    auto& regs = sglb->winMsgList->regs;
    auto it = std::find_if(regs.begin(), regs.end(), [&](const TWinMsgReg& r) {
        return r.object == object && r.message == static_cast<uint32_t>(message);
    });
    if (it != regs.end())
        regs.erase(it);
}

void UnRegisterWinMsgAll(CWinMsg* object)
{
    if (!sglb || !sglb->winMsgList)
        return;
    auto& regs = sglb->winMsgList->regs;
    regs.erase(std::remove_if(regs.begin(), regs.end(), [&](const TWinMsgReg& r) { return r.object == object; }),
               regs.end());
}

void xFreeWinMsgList()
{
    if (!sglb)
        return;
    delete sglb->winMsgList;
    sglb->winMsgList = nullptr;
}

long xWindowProc(XHWND window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    TWinMsgList* list = WinMsgList();
    bool handled = false;
    long result = 0;
    if (message == XWM_CLOSE) {
        // wParam 1: no one can answer a question about it.
        if (wParam == kCloseUnasked)
            xSetQuitUnasked();
        xSetUserWantToQuit(1);
        handled = true;
    }
    if (list) {
        // A handler may register or remove receivers while a message is being
        // delivered: walk a snapshot, and skip any receiver that was removed
        // meanwhile (it may already be destroyed).
        std::vector<TWinMsgReg> snapshot;
        for (const TWinMsgReg& r : list->regs)
            if (r.message == message)
                snapshot.push_back(r);
        for (const TWinMsgReg& r : snapshot) {
            if (!IsRegistered(*list, r.object, r.message))
                continue;
            long value = r.object->WinMsgHandler(window, message, wParam, lParam);
            handled = true;
            if (result == 0)
                result = value;
        }
    }
    if (handled)
        return result;
    return xPlatDefWindowProc(window, message, wParam, lParam);
}

// --- priority ---------------------------------------------------------------------

long xGetPriority(long& out)
{
    out = 50;
    return 1;
}

long xSetPriority(long /*value*/)
{
    return 1;
}

long xIncPriority(long n)
{
    long value = 0;
    xGetPriority(value);
    xSetPriority(std::clamp(value + n, 0L, 100L));
    return 1;
}

long xDecPriority(long n)
{
    long value = 0;
    xGetPriority(value);
    xSetPriority(std::clamp(value - n, 0L, 100L));
    return 1;
}
