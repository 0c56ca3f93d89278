/*
 * Keeps the process-wide settings of the library in one SCommState: whether it is started, the
 * limits, the certificates clients trust and the servers' own certificate. The setters that can
 * refuse do so before they change anything, so the earlier setting stays in force. The settings do
 * not depend on the started flag and stay through xCommClosedown.
 */
#include "corekitcomm/xComm.h"

#include "corekit/SGlobals.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/win/SSysGlobals.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommRouter.h"
#include "corekitcomm/xCommState.h"

namespace {

long CheckGlobals(const char* who, SGlobals* globals, SSysGlobals* sysGlobals)
{
    if (!globals || !sysGlobals)
        return xErrorf("%s: the process globals are missing", who);
    // One copy of the framework serves the whole process: the globals handed
    // over must be the ones it already works on.
    if (globals != glb || sysGlobals != sglb)
        return xErrorf("%s: the globals handed over are not the process's globals", who);
    return 1;
}

} // namespace

// Made by the first call, so static constructors may use it before main.
SCommState& xCommState()
{
    // Never destroyed: nodes and links may outlive static destruction.
    static SCommState* state = new SCommState;
    return *state;
}

long xCommStartup(SGlobals* globals, SSysGlobals* sysGlobals)
{
    if (!CheckGlobals("xCommStartup", globals, sysGlobals))
        return 0;
    xCommState().started = true;
    sysGlobals->winsockStarted = 1;
    return 1;
}

long xCommDllSetGlobals(SGlobals* globals, SSysGlobals* sysGlobals)
{
    return CheckGlobals("xCommDllSetGlobals", globals, sysGlobals);
}

long xCommClosedown()
{
    CCommRouter::Get().FreeHeld();
    xCommState().started = false;
    // Without globals there is no flag to lower, and closing still succeeds.
    if (sglb)
        sglb->winsockStarted = 0;
    return 1;
}

long xCommSetLimits(const TCommLimits& limits)
{
    // 0 does not switch these two off, as it does firstPacketMs and silentLinkMs.
    if (limits.idleLimitMs == 0 || limits.heldLifetimeMs == 0)
        return xErrorf("xCommSetLimits: a time limit of 0 ms");
    xCommState().limits = limits;
    return 1;
}

TCommLimits xCommGetLimits()
{
    return xCommState().limits;
}

long xCommSetTrustFile(const char* path)
{
    TTlsTrust& trust = xCommState().trust;
    trust.pem.clear();
    // With no path both strings are empty, which selects the system's store.
    trust.file = path && *path ? xResolveFileName(path) : std::string();
    return 1;
}

long xCommSetTrustPem(const char* pem)
{
    TTlsTrust& trust = xCommState().trust;
    trust.file.clear();
    // A std::string cannot be assigned from a null pointer.
    trust.pem = pem ? pem : "";
    return 1;
}

long xCommSetServerCertificateFiles(const char* certFile, const char* keyFile)
{
    if (!certFile || !*certFile || !keyFile || !*keyFile)
        return xErrorf("xCommSetServerCertificateFiles: a certificate file and a key file are needed");
    TTlsIdentity& identity = xCommState().serverIdentity;
    // Empties all four fields, so texts from an earlier call do not stay beside the new files.
    identity = TTlsIdentity {};
    identity.certFile = xResolveFileName(certFile);
    identity.keyFile = xResolveFileName(keyFile);
    return 1;
}

long xCommSetServerCertificatePem(const char* certPem, const char* keyPem)
{
    if (!certPem || !*certPem || !keyPem || !*keyPem)
        return xErrorf("xCommSetServerCertificatePem: a certificate and a key are needed");
    TTlsIdentity& identity = xCommState().serverIdentity;
    // Likewise drops file names set earlier.
    identity = TTlsIdentity {};
    identity.certPem = certPem;
    identity.keyPem = keyPem;
    return 1;
}
