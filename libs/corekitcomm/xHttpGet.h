#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// One GET request to a web server that waits for its answer, for small
// reports such as the installer's tracker. Only http and https addresses
// are taken (no redirects to anything else); https verifies the server's
// certificate with the trust the links use (xCommState). The request is
// HTTP/1.1 with the Host header the address gives.

#include <cstddef>
#include <string>

// 1 when the server answered (whatever its status; the status into status
// when given), 0 with the reason in the current error. The answer's body,
// cut to maxBody bytes, into body when given. The whole exchange takes at
// most timeoutMs.
long xHttpGet(const char* url, long timeoutMs, long* status = nullptr, std::string* body = nullptr,
    size_t maxBody = 0);

COREKITCOMM_PUBLIC_END
