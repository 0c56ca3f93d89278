#include "corekit/xWholeFile.h"

#include "corekit/ansi/CFile.h"

long xReadFile(const char* path, void* buffer, unsigned long length)
{
    CFile file;
    return file.Open(path, kFileRead) && file.Read(buffer, length) ? 1 : 0;
}

long xWriteFile(const char* path, const void* data, unsigned long length)
{
    CFile file;
    // Buffered bytes that cannot be handed on are a failed write too.
    if (!file.Open(path, kFileWrite) || !file.Write(data, length) || !file.Flush())
        return 0;
    return 1;
}
