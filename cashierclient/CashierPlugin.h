#pragma once
// What the cashier plug-in's exports do. The host loads the plug-in in
// mode 2 (DynamicLibraryInheritCorekit first, so that the plug-in works on
// the host's process globals), then calls CashierInit with its music, its
// log flag and the argument list, CashierTicker once per pass of its loop
// until it returns 0, and CashierExit. One application exists between
// CashierInit and CashierExit; a second CashierInit meanwhile fails.

class CMilesMusic;
struct SGlobals;
struct SSysGlobals;

long xCashierInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void* errorSlot);
// 1 when the cashier runs; 0 after its exception was reported.
long xCashierInit(CMilesMusic* music, long logFlag, long count, char** list);
// 1 while the cashier runs, 0 once it has finished (or none runs).
long xCashierTicker();
// Ends and frees the application and clears the current error. 1.
long xCashierExit();
