// The process globals: construction, the shared objects that hang from them,
// and the start and stop of the platform side.
#include <cstdio>
#include <cstring>
#include <new>

#include "corekit/CLList.h"
#include "corekit/CObjPool.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CJPGPic.h"
#include "corekit/ansi/CMemory.h"
#include "corekit/ansi/CPicTypeList.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/base/CScreenBaseList.h"
#include "corekit/gui/CButton.h"
#include "corekit/gui/CStatic.h"
#include "corekit/gui/CWinCtrl.h"
#include "corekit/gui/CWindow.h"
#include "corekit/win/CBMPPic.h"
#include "corekit/win/CDibScreen.h"
#include "corekit/win/CDxScreen.h"
#include "corekit/win/CKeyboard.h"
#include "corekit/win/CMouse.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/win/xPlatform.h"
#include "corekit/xHandler.h"
#include "corekit/xShade.h"

// Builds and tears down the objects hanging from the two global records, in two layers.
// xCreateGlobals makes the shared registries and default controls, then xInit adds picture types,
// screens, input devices and the main window; xExit undoes the second layer and xFreeGlobals the
// first. Both records must exist before xInit or xExit runs, since neither checks for null. Freed
// fields are set to null, so later teardown steps can pass over them.
SGlobals* glb = nullptr;
SSysGlobals* sglb = nullptr;
void* ThisInstance = nullptr;

namespace {

// Maps a coefficient's place in JPEG zigzag order to its place in the 8 by 8 block read row by
// row: entry 2 is 8, the first column of the second row.
const uint16_t s_jpegNaturalOrder[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// The records of timer and broadcast subscriptions are the lists' own.
void FreeSubscriptionList(CLList*& list)
{
    // The pointer comes by reference, so the field in the globals itself becomes null; the records
    // go before the list that leads to them.
    if (!list)
        return;
    list->KillAllData();
    delete list;
    list = nullptr;
}

// The pool list normally goes with xExit; the node pools outlive every list
// of the globals and go last, with the blocks waiting in them. Lists that
// outlive the globals give their nodes straight back to the system heap.
void FreeNodePools()
{
    // Null after a normal xExit, which makes this delete do nothing; xHandler creates the list on
    // demand, so it can be set here if a pass ran later or xExit did not run.
    delete glb->objPools;
    glb->objPools = nullptr;
    // The field is cleared before the pool is deleted, so code that looks for a pool during the
    // deletion finds none.
    CObjPool* pool = glb->avlNodePool;
    glb->avlNodePool = nullptr;
    delete pool;
    pool = glb->listNodePool;
    glb->listNodePool = nullptr;
    delete pool;
}

} // namespace

SGlobals::SGlobals()
{
    // Plain record: everything starts as zero, then the few defaults.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // The memset also wiped the error member, which was constructed before this body began, so it
    // is constructed again in place.
    new (&error) CError();
    std::strcpy(appName, "Noname");
    dbgStdOut = xDefaultDbgStdOut;
    dbgLvlOut = xDefaultDbgLvlOut;
    std::memcpy(jpegNaturalOrder, s_jpegNaturalOrder, sizeof(s_jpegNaturalOrder));
    // Sixteen spare entries all point at the last coefficient, so an index that runs past 63, up
    // to 79, still lands inside the 64-entry block.
    for (int i = 64; i < 80; ++i)
        jpegNaturalOrder[i] = 63;
}

long xCreateGlobals()
{
    glb->memory = XNEW((std::nothrow) CMemory());
    glb->picTypes = XNEW((std::nothrow) CPicTypeList());
    glb->screens = XNEW((std::nothrow) CScreenBaseList());
    glb->winCtrl = XNEW((std::nothrow) CWinCtrl());
    glb->squares = static_cast<uint16_t*>(xAllocMem(257 * sizeof(uint16_t), __FILE__, __LINE__));
    if (glb->squares) {
        // The largest square stored is 255 * 255 = 65025, which still fits in 16 bits.
        for (int i = 0; i < 256; ++i)
            glb->squares[i] = static_cast<uint16_t>(i * i);
    }
    glb->msgBoxWindow = XNEW((std::nothrow) CWindow());
    glb->defaultStatic = XNEW((std::nothrow) CStatic());
    glb->defaultButton = XNEW((std::nothrow) CButton());
    // Nothing is released on failure: whatever was made stays in glb, where xFreeGlobals can free
    // it and pass over the null fields.
    if (!glb->memory || !glb->picTypes || !glb->screens || !glb->winCtrl || !glb->squares)
        return xError_Func(kErrOutOfMemory, nullptr, 0);
    return 1;
}

void xFreeGlobals()
{
    if (!glb)
        return;
    if (glb->msgBoxWindow) {
        glb->msgBoxWindow->Destroy();
        delete glb->msgBoxWindow;
        glb->msgBoxWindow = nullptr;
    }
    delete glb->defaultStatic;
    glb->defaultStatic = nullptr;
    delete glb->defaultButton;
    glb->defaultButton = nullptr;
    if (glb->squares) {
        xFreeMem(glb->squares, __FILE__, __LINE__);
        glb->squares = nullptr;
    }
    // The shade and 5-5-5 tables live as long as the process's globals.
    DeleteShade();
    delete glb->screens;
    glb->screens = nullptr;
    delete glb->picTypes;
    glb->picTypes = nullptr;
    delete glb->winCtrl;
    glb->winCtrl = nullptr;
    // Lists must go before FreeNodePools at the end, because their nodes may belong to the pools
    // deleted there.
    FreeSubscriptionList(glb->activeTimers);
    FreeSubscriptionList(glb->pendingTimers);
    FreeSubscriptionList(glb->msgSysList);
    if (glb->memory) {
        delete glb->memory;
        glb->memory = nullptr;
    }
    FreeNodePools();
}

// Objects that already exist are kept. A failure returns at once and leaves the earlier steps in
// place; xExit tests the window, its DC and the class separately, so it can undo a start that
// stopped halfway.
long xInit(int /*argc*/, char* /*argv*/[])
{
    // Each picture type registers itself; JPEG first.
    if (!sglb->jpegPicType)
        sglb->jpegPicType = XNEW((std::nothrow) CJPGPic());
    if (!sglb->bmpPicType)
        sglb->bmpPicType = XNEW((std::nothrow) CBMPPic());
    if (!sglb->dibScreen)
        sglb->dibScreen = XNEW((std::nothrow) CDibScreen());
    if (!sglb->dxScreen)
        sglb->dxScreen = XNEW((std::nothrow) CDxScreen());
    if (!glb->mouse)
        glb->mouse = XNEW((std::nothrow) CMouse());
    if (!glb->keyboard)
        glb->keyboard = XNEW((std::nothrow) CKeyboard());
    if (!sglb->jpegPicType || !sglb->bmpPicType || !sglb->dibScreen || !sglb->dxScreen || !glb->mouse
        || !glb->keyboard)
        return xError_Func(kErrOutOfMemory, __FILE__, __LINE__);

    if (!xPlatRegisterClass(glb->appName, xWindowProc))
        return xErrorTxt_Func("RegisterClass failed", nullptr, 0);
    // Serves as a flag that tells xExit there is a class to unregister.
    sglb->windowClass = 1;

    sglb->mainWindow = xPlatCreateWindow(glb->appName, 0, 0, 1, 1);
    if (!sglb->mainWindow)
        return 0;
    xPlatShowWindowCmd(sglb->mainWindow, XSW_SHOWDEFAULT);
    xPlatUpdateWindow(sglb->mainWindow);

    sglb->mainDC = xPlatGetDC(sglb->mainWindow);
    if (!sglb->mainDC)
        return 0;

    // Screens that cannot work on this machine leave the registry.
    for (CScreenBase** screen : {&sglb->dxScreen, &sglb->dibScreen}) {
        if (!*screen)
            continue;
        // A usable screen collects its video modes and stays. The loop walks the addresses of the
        // fields, so dropping a screen below also clears it in sglb; losing both does not make
        // xInit fail.
        if ((*screen)->ScreenAvailable()) {
            (*screen)->GetVideoModes();
            continue;
        }
        // Taken out of the registry before the delete, or the registry would keep a pointer to a
        // destroyed screen.
        if (glb->screens)
            glb->screens->Unregister(*screen);
        delete *screen;
        *screen = nullptr;
    }

    if (!xPlatCRuntimeAvailable()) {
        xPlatMessageBox("Missing 'msvcrt.dll'.", "No C runtime");
        return 0;
    }
    return 1;
}

void xExit()
{
    if (sglb->winsockStarted)
        sglb->winsockStarted = 0;
    // The order matters: the DC belongs to the window and the window to its class, so they are
    // released in the reverse order of their creation in xInit.
    if (sglb->mainWindow) {
        if (sglb->mainDC) {
            xPlatReleaseDC(sglb->mainWindow, sglb->mainDC);
            sglb->mainDC = nullptr;
        }
        xPlatDestroyWindow(sglb->mainWindow);
        sglb->mainWindow = nullptr;
    }
    if (sglb->windowClass) {
        xPlatUnregisterClass();
        sglb->windowClass = 0;
    }
    delete sglb->jpegPicType;
    sglb->jpegPicType = nullptr;
    delete sglb->bmpPicType;
    sglb->bmpPicType = nullptr;
    delete sglb->dibScreen;
    sglb->dibScreen = nullptr;
    delete sglb->dxScreen;
    sglb->dxScreen = nullptr;
    delete glb->mouse;
    glb->mouse = nullptr;
    delete glb->keyboard;
    glb->keyboard = nullptr;
    if (glb->paletteLookup15) {
        xFreeMem(glb->paletteLookup15, __FILE__, __LINE__);
        glb->paletteLookup15 = nullptr;
    }
    delete glb->objPools;
    glb->objPools = nullptr;
    // Comes after the window is destroyed, because xWindowProc creates the list anew when it finds
    // none, and a message arriving after an earlier release would leave a new list behind.
    xFreeWinMsgList();
}

char* GetApplicationName()
{
    // Hands out the buffer inside glb, not a copy, so a later SetApplicationName changes the text
    // the caller sees.
    return glb->appName;
}

void SetApplicationName(const char* name)
{
    // A name that does not fit with its terminating zero is ignored, not shortened, and the old
    // name stays. xInit passes the name to the window class and the main window, so it must be set
    // before then to appear there.
    if (!name || std::strlen(name) >= static_cast<size_t>(kAppNameSize))
        return;
    std::strcpy(glb->appName, name);
}

void xShowVersionInfo(const char* name, const char* date)
{
    if (!name || !date)
        return;
    // Kept as a hook: the programs report their versions through it, and it
    // shows nothing by itself.
    char* buffer = static_cast<char*>(xAllocMem(1024, __FILE__, __LINE__));
    if (!buffer)
        return;
    // Longer text is cut at 1023 characters plus the terminating zero.
    std::snprintf(buffer, 1024, "%s (%s)\n", name, date);
    xFreeMem(buffer, __FILE__, __LINE__);
}

void xShowVersionInfoCorekit()
{
    xShowVersionInfo("Version Info: Corekit v2.4", "Oct  4 2001, 12:26:26");
}
