#pragma once
// The communication library started once for a benchmark program, with the
// process's globals and the certificates of a fresh test authority.

#include "corekit/SGlobals.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekitcomm/testing/TestPki.h"
#include "corekitcomm/xComm.h"

inline void StartCommLibrary()
{
    xEnsureProcessGlobals();
    static bool started = false;
    if (started)
        return;
    started = true;
    xCommStartup(glb, sglb);
    static TTestPki pki = MakeTestPki();
    xCommSetTrustPem(pki.caPem.c_str());
    xCommSetServerCertificatePem(pki.serverCertPem.c_str(), pki.serverKeyPem.c_str());
}
