#include "xDynamicLibrary.h"

#include <string.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xShell.h"
#include "corekit/ansi/xWorkFolder.h"
#include "corekit/win/xLibrary.h"

namespace {

const char* const kNameWithDot = "LoadDynamicLibrary: filename included '.', no extension is allowed";
const char* const kNoMemoryName = "LoadDynamicLibrary: Out of memory, unable to allocate memory for filename";
const char* const kNoMemoryMember =
    "LoadDynamicLibrary: Out of memory, unable to allocate memory for dynamic library list member";
const char* const kCannotLoad = "LoadDynamicLibrary: Unable to load dynamic library";
const char* const kCannotList = "LoadDynamicLibrary: Unable to add dynamic library to list of libraries";
const char* const kInvalidMode = "LoadDynamicLibrary: Invalid library mode";
const char* const kNoFunction = "GetLibraryFunction: Unable to receive pointer to function";
const char* const kNoLibrary = "GetLibraryFunction: Unable to find the specified dynamic library";
const char* const kFreeNoLibrary = "FreeDynamicLibrary: Unable to find specified library (handle)";
const char* const kFreeFailed = "FreeDynamicLibrary: Unable to free dynamic library";

const char* const kModuleSuffix = ".so";

struct TDynamicLibrary {
    long id;
    void* library;
    long mode;
    std::string fileName;
};

// Lives from the first load to the end of the process; libraries still
// listed then are unloaded by the process's end, not by the list.
std::vector<TDynamicLibrary>& Libraries()
{
    static std::vector<TDynamicLibrary> s_libraries;
    return s_libraries;
}

long s_nextId = 1;

void Fail(const char** error, const char* text)
{
    if (error)
        *error = text;
}

// The last text a library's own call left in an error slot, copied: the
// library is unloaded right after a failed call, and its texts with it.
std::string s_libraryText;
constexpr size_t kMaxLibraryText = 1000;

// Calls into the library with the slot; a text it stores there is replaced
// by the loader's copy.
template <class TCall> long CallLibrary(const char** error, TCall call)
{
    const char* local = nullptr;
    const long result = call(&local);
    if (local) {
        s_libraryText.assign(local, strnlen(local, kMaxLibraryText));
        Fail(error, s_libraryText.c_str());
    }
    return result;
}

std::vector<TDynamicLibrary>::iterator Find(long id)
{
    std::vector<TDynamicLibrary>& list = Libraries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->id == id)
            return it;
    return list.end();
}

// A name that could leave the program's folder is no module name.
bool IsModuleName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\')
            return false;
    return true;
}

std::string FileNameOf(const char* name)
{
    std::string file;
    for (const char* c = name; *c; ++c)
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return file + kModuleSuffix;
}

// The program's own modules come first; a module the installer added lives
// only in the player's working folder, looked in once the program chose it
// (never whatever folder the program happens to stand in).
std::string ModulePath(const std::string& fileName)
{
    const std::string folder = xGetProgramModuleFolder();
    const std::string own = folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/") + fileName;
    std::error_code failed;
    if (!own.empty() && std::filesystem::is_regular_file(own, failed))
        return own;
    const std::string work = xGetWorkFolder();
    const std::string added = work.empty() ? std::string() : work + "/" + fileName;
    if (!added.empty() && std::filesystem::is_regular_file(added, failed))
        return added;
    return own;
}

void Unload(std::vector<TDynamicLibrary>::iterator member)
{
    xPlatFreeLibrary(member->library);
    Libraries().erase(member);
}

} // namespace

long LoadDynamicLibrary(const char* moduleName, long mode, const char** error)
{
    if (moduleName && std::strchr(moduleName, '.')) {
        Fail(error, kNameWithDot);
        return 0;
    }
    if (!IsModuleName(moduleName)) {
        Fail(error, kCannotLoad);
        return 0;
    }
    std::string fileName;
    std::string path;
    try {
        fileName = FileNameOf(moduleName);
        path = ModulePath(fileName);
    } catch (const std::bad_alloc&) {
        Fail(error, kNoMemoryName);
        return 0;
    }
    std::vector<TDynamicLibrary>& list = Libraries();
    try {
        list.reserve(list.size() + 1);
    } catch (const std::bad_alloc&) {
        Fail(error, kNoMemoryMember);
        return 0;
    }
    void* library = path.empty() ? nullptr : xPlatLoadLibrary(path.c_str());
    if (!library) {
        // The error keeps its fixed text; the log names the file looked for.
        xWriteProgramLog(("LoadDynamicLibrary: Unable to load " + (path.empty() ? fileName : path)).c_str());
        Fail(error, kCannotLoad);
        return 0;
    }
    const long id = s_nextId++;
    try {
        list.push_back(TDynamicLibrary{id, library, mode, std::move(fileName)});
    } catch (const std::bad_alloc&) {
        xPlatFreeLibrary(library);
        Fail(error, kCannotList);
        return 0;
    }

    long ready = 0;
    if (mode == kLibraryModePlain) {
        ready = 1;
    } else if (mode == kLibraryModeInit) {
        auto init = reinterpret_cast<TDynamicLibraryInit>(GetLibraryFunction(id, "DynamicLibraryInitCorekit", error));
        ready = init ? CallLibrary(error, [init](const char** slot) { return init(slot); }) : 0;
    } else if (mode == kLibraryModeInherit) {
        auto inherit =
            reinterpret_cast<TDynamicLibraryInherit>(GetLibraryFunction(id, "DynamicLibraryInheritCorekit", error));
        ready = inherit ? CallLibrary(error, [inherit](const char** slot) { return inherit(glb, sglb, slot); }) : 0;
    } else {
        Fail(error, kInvalidMode);
    }
    if (ready)
        return id;
    // The init or inherit call may have loaded nothing else; only this
    // attempt's member goes.
    auto member = Find(id);
    if (member != list.end())
        Unload(member);
    return 0;
}

void* GetLibraryFunction(long id, const char* functionName, const char** error)
{
    auto member = Find(id);
    if (member == Libraries().end()) {
        Fail(error, kNoLibrary);
        return nullptr;
    }
    void* address = xPlatGetLibrarySymbol(member->library, functionName);
    if (!address)
        Fail(error, kNoFunction);
    return address;
}

long FreeDynamicLibrary(long id, const char** error)
{
    auto member = Find(id);
    if (member == Libraries().end()) {
        Fail(error, kFreeNoLibrary);
        return 0;
    }
    long exitResult = 1;
    if (member->mode == kLibraryModeInit) {
        auto exitCall = reinterpret_cast<TDynamicLibraryExit>(GetLibraryFunction(id, "DynamicLibraryExitCorekit", error));
        if (!exitCall)
            return 0;
        exitResult = CallLibrary(error, [exitCall](const char** slot) { return exitCall(slot); });
        // The exit call runs code of the plug-in that may load or free other
        // libraries: find the member again.
        member = Find(id);
        if (member == Libraries().end())
            return exitResult ? 1 : 0;
    }
    void* library = member->library;
    Libraries().erase(member);
    const long freed = xPlatFreeLibrary(library);
    if (!exitResult)
        return 0;
    if (!freed) {
        Fail(error, kFreeFailed);
        return 0;
    }
    return 1;
}
