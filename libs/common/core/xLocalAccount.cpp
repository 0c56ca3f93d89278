/*
 * Finds the local account's password in the settings store, makes a new one, or reads it from the
 * script, in that order. xLocalAccountPassword makes the choice and hands the last case to
 * xGetLocalAccountPassword, which works on a script already loaded. Both empty the caller's buffer
 * once it is accepted, so a later failure leaves an empty string there and no partial password.
 */
#include "common/core/xLocalAccount.h"

#include <cstring>

#include "corekit/CKCBL.h"
#include "corekit/ansi/xSystem.h"
#include "corekit/win/xSystemStore.h"
#include "corekit/xErrorf.h"
#include "corekit/xRandom.h"

namespace {

constexpr const char* kUserDatabase = "c2user.db";

bool Fits(const char* text)
{
    const size_t length = std::strlen(text);
    return length > 0 && length <= static_cast<size_t>(kMaxLocalAccountPassword);
}

} // namespace

long xGetLocalAccountPassword(CKCBL* script, char* buffer, long size)
{
    if (!script || !buffer || size <= kMaxLocalAccountPassword)
        return xErrorf("%s", "xGetLocalAccountPassword: No script or buffer");
    buffer[0] = '\0';
    script->MainChunk();
    if (!script->FindSubChunk("Data") || !script->EnterChunk()) {
        // A failed search also goes back to the main chunk, so the caller finds the script in the
        // same place on every path from here.
        script->MainChunk();
        return xErrorf("xGetLocalAccountPassword: No \"Data\" chunk in %s", kLocalAccountScript);
    }
    char password[kMaxLocalAccountPassword + 1] = {};
    const long read = script->GetItem(kLocalAccountPasswordItem, KSTRING, sizeof(password), password, KEND);
    script->MainChunk();
    if (!read || password[0] == '\0')
        return xErrorf("xGetLocalAccountPassword: %s is missing, empty or longer than %ld characters",
                       kLocalAccountPasswordItem, kMaxLocalAccountPassword);
    std::memcpy(buffer, password, std::strlen(password) + 1);
    return 1;
}

long xLocalAccountPassword(char* buffer, long size)
{
    if (!buffer || size <= kMaxLocalAccountPassword)
        return xErrorf("%s", "xLocalAccountPassword: No buffer");
    buffer[0] = '\0';
    // One byte more than the longest password needs: a text of 21 characters has room here and is
    // then turned down by Fits, which sends the call on to the next source.
    char stored[kMaxLocalAccountPassword + 2] = {};
    if (xStoreReadString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, stored, sizeof(stored))
        && Fits(stored)) {
        std::memcpy(buffer, stored, std::strlen(stored) + 1);
        std::memset(stored, 0, sizeof(stored));
        return 1;
    }
    if (!xFileExists(kUserDatabase)) {
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        char made[kLocalAccountPasswordLength + 1] = {};
        // The bound is 62, the number of letters and digits; the 1 taken off is the array's
        // terminating zero, which must not end up inside a password.
        for (long i = 0; i < kLocalAccountPasswordLength; ++i)
            made[i] = kLetters[xRand(sizeof(kLetters) - 1)];
        if (!xStoreWriteString(EStoreRoot::CurrentUser, kLocalAccountStoreKey, kLocalAccountStoreValue, made)) {
            std::memset(made, 0, sizeof(made));
            return 0;
        }
        // Copies 17 bytes, the 16 characters and their zero; the size check at the top guarantees
        // room for 21.
        std::memcpy(buffer, made, sizeof(made));
        std::memset(made, 0, sizeof(made));
        return 1;
    }
    CKCBL script;
    if (!script.Load(kLocalAccountScript))
        return xErrorf("xLocalAccountPassword: Unable to read %s", kLocalAccountScript);
    return xGetLocalAccountPassword(&script, buffer, size);
}
