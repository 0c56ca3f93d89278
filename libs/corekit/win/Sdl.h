#pragma once
// The one place that includes SDL. Only files of libs/corekit/win/ include it.
#include <SDL.h>
