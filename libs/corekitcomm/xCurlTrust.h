#pragma once
// The trust of the links (xCommState: a PEM text or a file of authorities)
// handed to a transfer of the transfer library, for the FTP client and the
// one-shot GET alike. Inside the communication library only.

// handle is the library's easy handle. False when an option was refused.
bool xCurlUseCommTrust(void* handle);
