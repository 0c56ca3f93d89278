#pragma once
// The program's only way to load other modules at run time: game plug-ins
// and the cashier plug-in, each addressed by a small id while it is loaded.
//
// A module is named without extension; the name may not hold a '.' (nor a
// folder separator). Module "QJ" is the file "qj.so" in the program's module
// folder, else (a module the installer added) in the player's working folder
// once the program chose it; loaded by its absolute path and never found
// through any other search order. A module found nowhere is named in the
// program's log.
//
// Modes:
//   kLibraryModePlain    loaded, nothing called
//   kLibraryModeInit     DynamicLibraryInitCorekit (error slot) after loading
//                        and DynamicLibraryExitCorekit (error slot) before
//                        unloading, each non-zero when it succeeded
//   kLibraryModeInherit  DynamicLibraryInheritCorekit (glb, sglb, error slot)
//                        after loading, non-zero when the plug-in now works
//                        on the host's process globals (every game plug-in
//                        and the cashier export it)
//
// Ids start at 1 and go up with every successful load; an id is never given
// out twice in a run, also after its library was freed or a load failed.
//
// Error slot: on failure each call stores a pointer to a constant text there
// (or leaves the text that a failing init, inherit or exit call of the
// library stored); on success the slot stays as it was. The calls show and
// record nothing else. A null slot is allowed.

struct SGlobals;
struct SSysGlobals;

constexpr long kLibraryModePlain = 0;
constexpr long kLibraryModeInit = 1;
constexpr long kLibraryModeInherit = 2;

// The exports that the modes call.
using TDynamicLibraryInit = long (*)(const char** error);
using TDynamicLibraryExit = long (*)(const char** error);
using TDynamicLibraryInherit = long (*)(SGlobals* globals, SSysGlobals* sysGlobals, const char** error);

// The new library's id; 0 on failure, when nothing of the attempt is kept
// (a library already loaded is unloaded again).
long LoadDynamicLibrary(const char* moduleName, long mode, const char** error);
// The address of the library's export of that name; null on failure. The
// caller casts it to the function's type.
void* GetLibraryFunction(long id, const char* functionName, const char** error);
// 1 when the library was found, its exit call (mode 1) succeeded and it was
// unloaded. A mode 1 library without the exit export stays loaded and listed;
// otherwise the library leaves the list whatever the exit call returned.
long FreeDynamicLibrary(long id, const char** error);
