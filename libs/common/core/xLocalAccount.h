#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The built-in local account of play for fun: the client logs in with it and
// the installer's pre-registration creates it in c2user.db. Its user name is
// fixed. Its password is the install's own: a random one made when the
// account is about to be made for the first time, kept in the player's
// settings store (outside the working folder and its checked files, readable
// by the player only), where the client and the installer both find it.
// Only an account that already stands without such a password (made with
// the built-in one) goes on with the built-in setting, the item
// LOCAL_ACCOUNT_PASSWORD of the "Data" chunk of xrs/common.xrs (the script
// the client and the installer share), e.g.
//   LOCAL_ACCOUNT_PASSWORD = "quillpod"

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

// Where the install's password is kept (the user's settings store).
constexpr const char* kLocalAccountStoreKey = "Software\\Dez\\Casino";
constexpr const char* kLocalAccountStoreValue = "LocalAccountPassword";
// Length of a made password: letters and digits from the cryptographic
// generator.
constexpr long kLocalAccountPasswordLength = 16;

// The local account's password into a buffer of at least
// kMaxLocalAccountPassword + 1 bytes, in this order: the install's own from
// the settings store; none there and no c2user.db in the working folder (the
// account is still to be made): a new random one, stored first; else the
// built-in setting of xrs/common.xrs. 1, or 0 with the reason in the current
// error (a password that could not be stored is not handed out: an account
// made with it could not be opened again).
long xLocalAccountPassword(char* buffer, long size);

COMMON_PUBLIC_END
