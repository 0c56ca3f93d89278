#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The global flags: 4095 booleans (index 1 to 4095) in the process globals
// that the animation conditions of the resource scripts test and set. All
// are false at start.

// 1 when flag n is set / clear; 0 otherwise and for a bad index.
long GlobalVar_IsTrue(long n);
long GlobalVar_IsFalse(long n);
// A bad index changes nothing.
void GlobalVar_SetTrue(long n);
void GlobalVar_SetFalse(long n);

COREKIT_PUBLIC_END
