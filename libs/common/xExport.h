#pragma once
// The table framework's library compiles with hidden symbols, like the
// framework's own (corekit/xExport.h): calls inside it bind directly and its
// helpers stay its own. What a header of libs/common declares is the
// interface that the client, the game plug-ins and the tests link against,
// so every header opens a region of default visibility while common itself
// is being built:
//
//   #pragma once
//   #include "common/xExport.h"
//   COMMON_PUBLIC_BEGIN
//   ... declarations ...
//   COMMON_PUBLIC_END
//
// For every other module the region is empty (scripts/check-style.sh checks
// that no header lacks it).

#if defined(COMMON_BUILDING_COMMON)
#define COMMON_PUBLIC_BEGIN _Pragma("GCC visibility push(default)")
#define COMMON_PUBLIC_END _Pragma("GCC visibility pop")
#else
#define COMMON_PUBLIC_BEGIN
#define COMMON_PUBLIC_END
#endif
