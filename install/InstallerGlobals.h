#pragma once
// The installer's process-wide values (one set per process, one thread).

#include <cstdint>

class CResData;

// The installer script and the casino's script.
constexpr const char* kInstallScriptFile = "xrs/install.xrs";
constexpr const char* kCommonScriptFile = "xrs/common.xrs";

// Exit actions: what `main` does after the shutdown.
constexpr long kExitNothing = 0;
constexpr long kExitRestartUpdate = 1;
constexpr long kExitStartCasino = 2;
constexpr long kExitSelfUpdateFailed = 3;

// The installer script xrs/install.xrs: made and owned by the start-up,
// deleted by the shutdown; null outside that time.
extern CResData* g_installScript;
// The exit action chosen by the run (kExit...).
extern long g_exitAction;
// The measured download speed, bytes a second (0 until measured).
extern long g_downloadSpeed;
