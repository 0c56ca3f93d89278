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
//   GAME       a game: inherits and exports xMain, which writes its
//              arguments to game_call.txt in the working folder and returns
//              the number in game_result.txt (1 without the file)
//   CASHIER    a cashier: CashierInit writes its arguments to
//              cashier_call.txt and refuses when cashier_refuse.txt exists;
//              CashierTicker runs twice; CashierExit notes that it ran
//   CASHIERPART  a cashier without CashierExit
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

#if defined(MC_PLUGIN_GAME) || defined(MC_PLUGIN_CASHIER) || defined(MC_PLUGIN_CASHIERPART)
#include <fstream>
#define MC_PLUGIN_INHERITS
#endif

#if defined(MC_PLUGIN_INHERIT) || defined(MC_PLUGIN_NOMAIN) || defined(MC_PLUGIN_REFUSE) || defined(MC_PLUGIN_INHERITS)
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

#if defined(MC_PLUGIN_GAME)
PLUGIN_EXPORT long xMain(long playerId, long tableId, void* chat, void* link, char* userName, void* music,
                         void* serverMsg, long flags)
{
    std::ofstream out("game_call.txt");
    out << playerId << "\n" << tableId << "\n" << (chat ? "chat" : "no chat") << "\n" << (link ? "link" : "no link")
        << "\n" << (userName ? userName : "(null)") << "\n" << (music ? "music" : "no music") << "\n"
        << (serverMsg ? "record" : "no record") << "\n" << flags << "\n" << (s_globals ? "globals" : "no globals")
        << "\n";
    long result = 1;
    std::ifstream in("game_result.txt");
    if (in)
        in >> result;
    return result;
}
#endif

#if defined(MC_PLUGIN_CASHIER) || defined(MC_PLUGIN_CASHIERPART)
namespace {
long s_ticks = 0;
}

PLUGIN_EXPORT long CashierInit(void* music, long logFlag, long count, char** words)
{
    std::ofstream out("cashier_call.txt");
    out << (music ? "music" : "no music") << "\n" << logFlag << "\n" << count << "\n";
    for (long i = 0; i < count; ++i)
        out << "[" << words[i] << "]\n";
    out << (words[count] ? "not terminated" : "terminated") << "\n";
    s_ticks = 0;
    return std::ifstream("cashier_refuse.txt") ? 0 : 1;
}

PLUGIN_EXPORT long CashierTicker()
{
    return ++s_ticks < 3 ? 1 : 0;
}
#endif

#if defined(MC_PLUGIN_CASHIER)
PLUGIN_EXPORT long CashierExit()
{
    std::ofstream("cashier_exit.txt") << s_ticks << "\n";
    return 1;
}
#endif
