/*
 * Defines the installer's shared values; no script is loaded at first.
 */
#include "InstallerGlobals.h"

CResData* g_installScript = nullptr;
long g_exitAction = kExitNothing;
long g_downloadSpeed = 0;
