#pragma once
// The framework's shared libraries compile with hidden symbols: calls inside
// a library bind directly and its helpers stay its own. What a header of the
// library declares is the interface other modules and plug-ins link against,
// so every header opens a region of default visibility while its own library
// is being built:
//
//   #pragma once
//   #include "corekit/xExport.h"
//   COREKIT_PUBLIC_BEGIN
//   ... declarations ...
//   COREKIT_PUBLIC_END
//
// For every other module the region is empty, so a plug-in built with hidden
// symbols exports none of the framework's declarations itself. Inline
// functions keep their one copy per process as before (no hidden inlines):
// a static inside one is the same object in every module.

#if defined(COREKIT_BUILDING_COREKIT)
#define COREKIT_PUBLIC_BEGIN _Pragma("GCC visibility push(default)")
#define COREKIT_PUBLIC_END _Pragma("GCC visibility pop")
#else
#define COREKIT_PUBLIC_BEGIN
#define COREKIT_PUBLIC_END
#endif

#if defined(COREKIT_BUILDING_COREKITCOMM)
#define COREKITCOMM_PUBLIC_BEGIN _Pragma("GCC visibility push(default)")
#define COREKITCOMM_PUBLIC_END _Pragma("GCC visibility pop")
#else
#define COREKITCOMM_PUBLIC_BEGIN
#define COREKITCOMM_PUBLIC_END
#endif
