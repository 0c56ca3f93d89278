#pragma once
// Process-wide settings of the communication library (internal).

#include "corekitcomm/xCommNet.h"

struct SCommState {
    TTlsTrust trust;
    TTlsIdentity serverIdentity;
    bool started = false;
};

SCommState& xCommState();
