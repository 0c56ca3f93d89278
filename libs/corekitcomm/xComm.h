#pragma once
// The process calls of the communication library, and the certificates its
// links use. Programs call xCommStartup once after xInit and xCommClosedown
// before xExit; a plug-in calls xCommDllSetGlobals first in its entry.
//
// Every link is TLS 1.3. A client checks the server's certificate against
// the trust store set here (the system's store when none is set) and against
// the host name or address it connects to. Listening servers present the
// certificate set here unless they are given their own.

struct SGlobals;
struct SSysGlobals;

// 1 on success; 0 with the reason in the current error (missing globals).
long xCommStartup(SGlobals* globals, SSysGlobals* sysGlobals);
long xCommDllSetGlobals(SGlobals* globals, SSysGlobals* sysGlobals);
// Frees the packets still held for nodes that never appeared; nodes and
// links stay their owners'.
long xCommClosedown();

// The certificates a client trusts: a PEM file (its name through the file
// layer's resolver), or PEM text. Null or empty returns to the system's store.
long xCommSetTrustFile(const char* path);
long xCommSetTrustPem(const char* pem);
// The default certificate chain and private key of listening servers.
long xCommSetServerCertificateFiles(const char* certFile, const char* keyFile);
long xCommSetServerCertificatePem(const char* certPem, const char* keyPem);
