/*
 * Copies one text item of an already loaded script into the caller's buffer, and leads the script
 * back to its main chunk on each path that has moved it.
 */
#include "xLocalAccount.h"

#include <cstring>

#include "corekit/CKCBL.h"
#include "corekit/xErrorf.h"

long xGetLocalAccountPassword(CKCBL* script, char* buffer, long size)
{
    // A refusal here leaves the buffer untouched; later failures leave it an empty string, because
    // the value is copied only once it is accepted.
    if (!script || !buffer || size <= kMaxLocalAccountPassword)
        return xErrorf("%s", "xGetLocalAccountPassword: No script or buffer");
    buffer[0] = '\0';
    script->MainChunk();
    if (!script->FindSubChunk("Data") || !script->EnterChunk()) {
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
