#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The one place that includes SDL. Only files of libs/corekit/win/ include it.
#include <SDL.h>

COREKIT_PUBLIC_END
