// The exports of the cashier plug-in "cashier", and nothing else.
#include "CashierPlugin.h"

// C linkage keeps the exported names unmangled, so they can be looked up by their plain names;
// default visibility keeps them exported even when the build hides symbols by default.
#define CASHIER_EXPORT extern "C" __attribute__((visibility("default")))

CASHIER_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot)
{
    return xCashierInheritCorekit(globals, sysGlobals, errorSlot);
}

CASHIER_EXPORT long CashierInit(CMilesMusic* music, long logFlag, long count, char** list)
{
    return xCashierInit(music, logFlag, count, list);
}

CASHIER_EXPORT long CashierTicker()
{
    return xCashierTicker();
}

CASHIER_EXPORT long CashierExit()
{
    return xCashierExit();
}
