// dlopen, dlsym and dlclose behind the framework's library calls.
#include "corekit/win/xLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

// A copy, because the text dlerror returns may be overwritten by the next call of the dl family. A
// later success does not clear it.
std::string s_lastError;

void NoteError()
{
    const char* reason = dlerror();
    s_lastError = reason ? reason : "";
}

} // namespace

void* xPlatLoadLibrary(const char* path)
{
    if (!path || path[0] != '/') {
        s_lastError = "not an absolute path";
        return nullptr;
    }
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        NoteError();
    return library;
}

void* xPlatGetLibrarySymbol(void* library, const char* name)
{
    if (!library || !name)
        return nullptr;
    // Drops an error left by an earlier call, so that NoteError reports this lookup; an export
    // whose address is itself null then leaves an empty reason.
    dlerror();
    void* address = dlsym(library, name);
    if (!address)
        NoteError();
    return address;
}

long xPlatFreeLibrary(void* library)
{
    if (!library)
        return 0;
    if (dlclose(library) != 0) {
        NoteError();
        return 0;
    }
    return 1;
}

const char* xPlatLibraryError()
{
    return s_lastError.c_str();
}
