#pragma once
// The built-in local account of play for fun: the client logs in with it and
// the installer's pre-registration creates it in c2user.db. Its user name is
// fixed; its password is a setting that both programs read from the same
// place, the item LOCAL_ACCOUNT_PASSWORD of the "Data" chunk of
// xrs/common.xrs (the script the client and the installer share), e.g.
//   LOCAL_ACCOUNT_PASSWORD = "quillpod"
// A changed setting takes effect for an account made after the change; an
// existing account keeps the password it was made with.

class CKCBL;

constexpr const char* kLocalAccountName = "quorvel";
constexpr const char* kLocalAccountScript = "xrs/common.xrs";
constexpr const char* kLocalAccountPasswordItem = "LOCAL_ACCOUNT_PASSWORD";
// The password must fit the user record's field (20 characters).
constexpr long kMaxLocalAccountPassword = 20;

// The password from a loaded script (a resource script is a VIVU document)
// into a buffer of at least kMaxLocalAccountPassword + 1 bytes. 1, or 0 with
// the reason in the current error when the chunk or the item is missing or
// the value is empty or too long. The script is left at its main chunk.
long xGetLocalAccountPassword(CKCBL* script, char* buffer, long size);
