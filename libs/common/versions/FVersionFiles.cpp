/*
 * Replaces files in two steps: the content goes to a temporary file beside the target, which is
 * then renamed over it. Document saving exports the text to memory and passes it to the byte
 * writer, which opens, optionally restricts, writes, flushes and closes the temporary file before
 * the rename. A failure before the rename leaves the target untouched, and the writer removes its
 * temporary file. Since the temporary name is fixed for each path, two writers of one path would
 * share it.
 */
#include "common/versions/FVersionFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/CFile.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/xErrorf.h"

std::string FVersion_TempName(const char* path)
{
    return std::string(path ? path : "") + ".xtmp";
}

long FVersion_ReplaceFile(const char* target, const char* temp)
{
    if (!target || !temp)
        return xErrorf("FVersion_ReplaceFile: No file name");
    const std::string from = xResolveFileName(temp);
    const std::string to = xResolveFileName(target);
    // Both names are resolved first, so the rename acts on the same paths that
    // FVersion_RemoveQuietly resolves. The error text shows the names as given.
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return xErrorf("FVersion_ReplaceFile: Unable to rename \"%s\" to \"%s\"", temp, target);
    return 1;
}

void FVersion_RemoveQuietly(const char* path)
{
    if (!path)
        return;
    std::error_code ec;
    std::filesystem::remove(xResolveFileName(path), ec);
}

long FVersion_WriteFileAtomic(const char* path, const void* data, unsigned long length, long ownerOnly)
{
    if (!path)
        return xErrorf("FVersion_WriteFileAtomic: No file name");
    const std::string temp = FVersion_TempName(path);
    CFile file;
    if (!file.Open(temp.c_str(), kFileWrite | kFileMakeDirs))
        return 0;
    long ok = 1;
    if (ownerOnly) {
        // Narrowed while still empty, so the content is never readable by others.
        std::error_code ec;
        std::filesystem::permissions(xResolveFileName(temp.c_str()),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace, ec);
        if (ec)
            ok = xErrorf("FVersion_WriteFileAtomic: Unable to restrict access to \"%s\"", temp.c_str());
    }
    if (ok && length > 0)
        ok = file.Write(data, length);
    // Flushing before the rename lets a late write error stop the replacement; the file is then
    // closed on success and failure alike.
    if (ok)
        ok = file.Flush();
    file.Close();
    if (ok)
        ok = FVersion_ReplaceFile(path, temp.c_str());
    if (!ok)
        FVersion_RemoveQuietly(temp.c_str());
    return ok;
}

long FVersion_SaveVivuAtomic(CKCBL& document, const char* path, long ownerOnly)
{
    long size = 0;
    if (!document.ExportSize(&size) || size < 0)
        return 0;
    // The extra byte leaves room for a terminator, and the zero-filled buffer gives strlen an end.
    std::vector<char> text(static_cast<size_t>(size) + 1);
    long written = 0;
    if (!document.Export(text.data(), static_cast<long>(text.size()), &written, 0) || written < 0)
        return 0;
    // An empty document reports its terminator as written; the file stays empty.
    const size_t length = std::min(static_cast<size_t>(written), std::strlen(text.data()));
    return FVersion_WriteFileAtomic(path, text.data(), static_cast<unsigned long>(length), ownerOnly);
}
