// Plug-ins for the tests of plug-in loading. One source, built once per
// behaviour (MC_PLUGIN_<KIND>):
//   INHERIT    takes the host's globals and keeps them for TestPluginGlobals;
//              exports xMain
//   NOMAIN     as INHERIT without xMain
//   REFUSE     refuses to inherit, with its own text in the error slot
//   INIT       the framework's init and exit calls, both succeeding; the exit
//              call leaves kExitText in the slot to show that it ran
//   NOEXIT     the init call only
//   EXITFAILS  init succeeds, exit fails with its own text
//   INITFAILS  init fails with its own text
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

struct SGlobals;
struct SSysGlobals;

PLUGIN_EXPORT long TestPluginKind()
{
#if defined(MC_PLUGIN_INHERIT)
    return 1;
#elif defined(MC_PLUGIN_NOMAIN)
    return 2;
#elif defined(MC_PLUGIN_REFUSE)
    return 3;
#else
    return 4;
#endif
}

#if defined(MC_PLUGIN_INHERIT) || defined(MC_PLUGIN_NOMAIN) || defined(MC_PLUGIN_REFUSE)
namespace {
SGlobals* s_globals = nullptr;
SSysGlobals* s_sysGlobals = nullptr;
} // namespace

PLUGIN_EXPORT long DynamicLibraryInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, const char** error)
{
#if defined(MC_PLUGIN_REFUSE)
    (void)globals;
    (void)sysGlobals;
    *error = "TestPlugin: refused the host's globals";
    return 0;
#else
    (void)error;
    s_globals = globals;
    s_sysGlobals = sysGlobals;
    return 1;
#endif
}

PLUGIN_EXPORT void TestPluginGlobals(SGlobals** globals, SSysGlobals** sysGlobals)
{
    *globals = s_globals;
    *sysGlobals = s_sysGlobals;
}
#endif

#if defined(MC_PLUGIN_INHERIT)
PLUGIN_EXPORT long xMain(long, long, void*, void*, char*, void*, void*, long flags)
{
    return flags == 6 ? 1 : 0;
}
#endif

#if defined(MC_PLUGIN_INIT) || defined(MC_PLUGIN_NOEXIT) || defined(MC_PLUGIN_EXITFAILS) || defined(MC_PLUGIN_INITFAILS)
PLUGIN_EXPORT long DynamicLibraryInitCorekit(const char** error)
{
#if defined(MC_PLUGIN_INITFAILS)
    *error = "TestPlugin: init failed";
    return 0;
#else
    (void)error;
    return 1;
#endif
}
#endif

#if defined(MC_PLUGIN_INIT) || defined(MC_PLUGIN_EXITFAILS) || defined(MC_PLUGIN_INITFAILS)
PLUGIN_EXPORT long DynamicLibraryExitCorekit(const char** error)
{
#if defined(MC_PLUGIN_EXITFAILS)
    *error = "TestPlugin: exit failed";
    return 0;
#else
    *error = "TestPlugin: exit ran";
    return 1;
#endif
}
#endif
