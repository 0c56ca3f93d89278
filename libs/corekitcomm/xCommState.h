#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// Process-wide settings of the communication library (internal).

#include "corekitcomm/xComm.h"
#include "corekitcomm/xCommNet.h"

struct SCommState {
    TTlsTrust trust;
    TTlsIdentity serverIdentity;
    TCommLimits limits;
    bool started = false;
};

SCommState& xCommState();

COREKITCOMM_PUBLIC_END
