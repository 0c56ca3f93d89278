#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process globals. One SGlobals and one SSysGlobals exist per process;
// the program's start-up code makes them and publishes them through glb and
// sglb, and every module of the process (plug-ins included) works on those.
//
// Widths: every value the system calls long or unsigned long is 32 bits wide
// (int32_t / uint32_t), as on 32-bit Windows; a 64-bit long never holds
// such a value in a record, a file or a packet. Functions still take and
// return `long` where only the value matters.

#include <cstdint>

#include "corekit/CError.h"

struct SSysGlobals;

class CKeyboardBase;
class CMouseBase;
class CMemory;
class CPicTypeList;
class CScreenBaseList;
class CWinCtrl;
class CLList;
class CScreenBase;
class CWindow;
class CStatic;
class CButton;
class CObjPool;

using TDebugOutFn = void (*)(char* text);
using TLoadDataFn = void (*)();
using TWaitFn = void (*)(unsigned long ms);

constexpr int kAppNameSize = 160;
constexpr int kGlobalFlagCount = 4096;

struct SGlobals {
    SGlobals();
    SGlobals(const SGlobals&) = delete;
    SGlobals& operator=(const SGlobals&) = delete;

    char appName[kAppNameSize];
    TDebugOutFn dbgStdOut;
    TDebugOutFn dbgLvlOut;
    int32_t stdDebug;
    uint32_t debugLevel;
    CKeyboardBase* keyboard;
    CMouseBase* mouse;
    uint16_t jpegNaturalOrder[80];
    uint8_t* jpegRangeTable;
    uint8_t* jpegRangeCentre;
    int32_t jpegUsers;
    CError error;
    char errorText[kErrorTextSize];
    CMemory* memory;
    CPicTypeList* picTypes;
    CScreenBaseList* screens;
    CWinCtrl* winCtrl;
    CLList* msgSysList;
    uint8_t* paletteLookup15;
    uint16_t* squares;
    CScreenBase* activeScreen;
    uint16_t palette16[256];
    CWindow* msgBoxWindow;
    CStatic* defaultStatic;
    CButton* defaultButton;
    int32_t msgBoxResult;
    int32_t minFrameTime;
    int32_t updateTime;
    float updateCarry;
    int32_t updateTicks;
    uint32_t lastFrameTime;
    CLList* activeTimers;
    CLList* pendingTimers;
    int16_t redShift, redLoss, greenShift, greenLoss, blueShift, blueLoss;
    uint16_t* colour555Table;
    uint16_t* alphaTable;
    uint16_t* alphaRows[65536];
    uint16_t shadeCube[262144];
    uint16_t* shadeRows[65536];
    uint16_t shadowTable[65536];
    int32_t mul9216[32], mul96[32], mul1[32], mul9313[32];
    int16_t shadeMade;
    uint8_t clamp768[768];
    uint32_t crcTable[256];
    uint32_t crcTablePoly;
    uint32_t fileCrcTable[256];
    uint32_t fileCrcTablePoly;
    uint8_t byteOrder;
    uint8_t userWantsToQuit;
    // The end was asked by what cannot hear a question (a terminate signal,
    // a window gone or never shown): it stays asked until the program ends.
    uint8_t quitUnasked;
    uint8_t skipValidation;
    uint32_t uidCounter;
    TLoadDataFn loadDataCallback;
    uint8_t globalVars[kGlobalFlagCount];
    int32_t debugScreen;
    int32_t waitMode;
    const char* allocFile;
    int32_t allocLine;
    int32_t maxWaitSet;
    int32_t maxWait;
    int32_t offlineLog;
    CLList* objPools;
    CObjPool* listNodePool;
    CObjPool* avlNodePool;
    TWaitFn waitCallback;
};

// Set by the program's start-up code only; null before and after.
extern SGlobals* glb;
extern SSysGlobals* sglb;
extern void* ThisInstance;

// Default output hooks: append to "DbgStd.txt" / "DbgLevel.txt" and stderr.
void xDefaultDbgStdOut(char* text);
void xDefaultDbgLvlOut(char* text);

// Shared objects of the globals (see xGlobals.cpp for the order).
long xCreateGlobals();
void xFreeGlobals();
// Start and stop of the platform side: picture types, screens, keyboard,
// mouse and the main window.
long xInit(int argc, char* argv[]);
void xExit();

char* GetApplicationName();
void SetApplicationName(const char* name);
void xShowVersionInfo(const char* name, const char* date);
void xShowVersionInfoCorekit();

COREKIT_PUBLIC_END
