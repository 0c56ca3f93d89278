#pragma once
#include "corekit/xExport.h"
COREKITCOMM_PUBLIC_BEGIN
// The process calls of the communication library, and the certificates its
// links use. Programs call xCommStartup once after xInit and xCommClosedown
// before xExit; a plug-in calls xCommDllSetGlobals first in its entry.
//
// Every link is TLS 1.3. A client checks the server's certificate against
// the trust store set here (the system's store when none is set) and against
// the host name or address it connects to. Listening servers present the
// certificate set here unless they are given their own.

#include <cstddef>
#include <cstdint>

struct SGlobals;
struct SSysGlobals;

// The limits the library holds every peer to, process-wide. A peer that
// passes one loses its link; the honest peers of the process go on.
struct TCommLimits {
    // A link on which a packet has begun and none has been completed for
    // this long is closed (ms).
    uint32_t idleLimitMs = 60000;
    // Bytes that the unfinished packets of all links may hold together. Each
    // link with an unfinished packet has an equal share of them; when a packet
    // would pass the bound, a link holding more than its share is closed (of
    // several, the one whose bytes stopped coming first), never one within
    // its share.
    size_t unfinishedBytes = 32u << 20;
    // Packets held for node ends that do not exist yet are dropped after
    // this long (ms).
    uint32_t heldLifetimeMs = 60000;
    // Packets and bytes held that way for each link (and for the ends of this
    // process together), and for all links together.
    size_t heldPacketsPerSource = 256;
    size_t heldBytesPerSource = 4u << 20;
    size_t heldBytesOfLinks = 64u << 20;
    // Links a listening server keeps at once; connections beyond are closed
    // as they come. 0: the process's descriptor limit less a reserve of 64.
    size_t maxAcceptedLinks = 0;
    // Of those, the links from one peer address; connections beyond are
    // closed as they come. 0: no bound of its own.
    size_t maxLinksPerAddress = 64;
    // An accepted link whose peer has completed no packet this long after the
    // connection came (TLS handshake included) is closed (ms; 0: no bound).
    uint32_t firstPacketMs = 30000;
    // An accepted link on which no packet has completed for this long is
    // closed (ms). 0, the default: a peer that has spoken may stay silent, as
    // a player's client does while he looks at the lobby.
    uint32_t silentLinkMs = 0;
};

// 1 on success; 0 with the reason in the current error (missing globals).
long xCommStartup(SGlobals* globals, SSysGlobals* sysGlobals);
long xCommDllSetGlobals(SGlobals* globals, SSysGlobals* sysGlobals);
// Frees the packets still held for nodes that never appeared; nodes and
// links stay their owners'.
long xCommClosedown();

// The limits in force (defaults as above until set).
long xCommSetLimits(const TCommLimits& limits);
TCommLimits xCommGetLimits();

// The certificates a client trusts: a PEM file (its name through the file
// layer's resolver), or PEM text. Null or empty returns to the system's store.
long xCommSetTrustFile(const char* path);
long xCommSetTrustPem(const char* pem);
// The default certificate chain and private key of listening servers.
long xCommSetServerCertificateFiles(const char* certFile, const char* keyFile);
long xCommSetServerCertificatePem(const char* certPem, const char* keyPem);

COREKITCOMM_PUBLIC_END
