/*
 * Turns the host's plain calls into calls on one application object, held in s_application. The
 * pointer is set only after Initialize has succeeded, so the ticker and the exit meet either an
 * initialized application or null. Exceptions of type CException end in xCashierInit, which
 * reports them and returns 0.
 */
#include "CashierPlugin.h"

#include <new>

#include "CCashierClientApp.h"
#include "CException.h"
#include "common/game/xTableGameEntry.h"
#include "corekit/SGlobals.h"

namespace {

CCashierClientApp* s_application = nullptr;

} // namespace

long xCashierInheritCorekit(SGlobals* globals, SSysGlobals* sysGlobals, void*)
{
    return xInheritCorekit(globals, sysGlobals);
}

long xCashierInit(CMilesMusic* music, long logFlag, long count, char** list)
{
    try {
        auto* application = new (std::nothrow) CCashierClientApp(logFlag, count, list);
        if (!application)
            throw CException("xMain()", "Out of memory while creating the cashierclient application object.",
                             __FILE__, __LINE__);
        application->SetMusic(music);
        if (!application->Initialize()) {
            // Nothing else owns the object yet, so it must be freed before the throw.
            delete application;
            throw CException("xMain()", "Failed to initialize the cashierclient application object.", __FILE__,
                             __LINE__);
        }
        s_application = application;
    } catch (CException& failure) {
        failure.Report();
        return 0;
    }
    return 1;
}

long xCashierTicker()
{
    return s_application ? s_application->Run() : 0;
}

long xCashierExit()
{
    if (s_application) {
        s_application->Exit();
        delete s_application;
        s_application = nullptr;
    }
    // The exit can also be called when no globals were set, hence the test.
    if (glb)
        glb->error.Clear();
    return 1;
}
