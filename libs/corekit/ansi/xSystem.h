#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// System services: whole files, folders, listings for a folder browser, the
// date, the process and the machine's address. Every name goes through the
// file layer's resolver (xFileName.h): '\' and '/' both separate folders and
// a name is found regardless of case when the exact one is missing.
// Strings returned as new strings come from the framework allocator; the
// caller frees them with xFreeMem.

#include <cstdio>

class CLList;

// --- files -----------------------------------------------------------------
// 1 when the path names a file that can be opened for reading. A missing
// file is an answer, not a failure: the current error is left alone.
long xFileExists(const char* path);
// A file without write permission counts as read-only and is not deleted
// (error 10); every other failure is error 11.
long xFileDelete(const char* path);
// Renames oldName to newName (the new name comes first). An existing file
// of the new name is never replaced. Missing file or folder: error 12;
// every other failure: error 13.
long xFileRename(const char* newName, const char* oldName);
// The size in bytes of a file opened for reading through CFile.
long xFileSize(const char* path, unsigned long* size);
// Copies source to destination (the destination comes first) in blocks of
// 512 bytes, creating the destination's missing folders. Copying a file onto
// itself leaves it as it is.
long xCopyFile(const char* destination, const char* source);
// Makes an existing file readable and writable for its owner.
void xRemoveReadOnly(const char* path);
// The last-write time of an existing file as a 64-bit file time (100 ns
// units since 1601-01-01 UTC) in two 32-bit halves. 0 with error 4 when the
// path names no file.
long xFileGetLastWriteTime(const char* path, unsigned long& low, unsigned long& high);

// Hands the stream's buffered bytes to the system and waits until the disk
// holds everything written to the file; 0 when either step failed.
long xSyncFile(std::FILE* stream);

// --- folders -----------------------------------------------------------------
// Creates every missing folder of the folder part of path, level by level,
// where the file layer will look for the file (a relative path below the
// working folder). Dots and separators at the start of a relative folder
// part are ignored ("..\\..\\x\\f.txt" makes x in the working folder); a ".."
// anywhere else is refused before anything is made, so that no path climbs
// out. The working folder is never changed.
long xCreateDirsForFile(const char* path);
// The working folder in a new string of 257 bytes; null when it does not fit
// or memory runs out.
char* xGetWorkingDirectory();
long xSetWorkingDirectory(const char* path);
// 1 when the path names a folder that could be made the working folder.
long xDoDirectoryExists(const char* path);
// Non-zero when the path names an existing folder.
int xFolderExists(const char* path);
// Mount points stand for drives: the root folder is drive c, the other
// mounted disks follow as d, e, ... in the order of the mount table. For each
// drive from first to last, appends a new string "<mount point>/ (<label>)",
// where a disk without a label reads "Removable Disk", "Fixed Disk",
// "Remote Disk", "Compact Disc" or "Unknown Disk". The list's user frees the
// strings (KillAllData).
void xAddDrives(CLList* list, char first, char last);
// Appends a new string for each entry of folder that matches pattern
// ("*", "*.mp3"; letter case does not matter), sorted by name: files when
// files is set, folders when folders is set (".." among them; "." and hidden
// entries never). withPath puts the folder and a separator in front.
void xAddFolderContent(CLList* list, const char* folder, const char* pattern, int files, int folders, int withPath);

// --- date ----------------------------------------------------------------------
// The local date as "%Y-%m-%d" in a new string of 128 bytes; null when out of memory.
char* xGetDateString();
// The local time's fields as the C library's broken-down time has them
// (month 0-11, year from 1900, weekday 0 Sunday, year day from 0); 1, or 0
// when the local time is not available.
long xGetDateInfo(long& second, long& minute, long& hour, long& day, long& month, long& year, long& weekday,
                  long& yearDay, long& daylightSaving);

// --- process and machine ---------------------------------------------------------
unsigned long xGetProcessId();
// Starts nothing: a = 1, b = 0, result 1.
long TryCreateNewProcess(long& a, long& b);
// The first IPv4 address of the host name as dotted text, in a static buffer
// of 20 bytes; "" when the name or its address cannot be found.
char* xGetMachineIP();

// --- tests only -------------------------------------------------------------------
// Reads the mounted disks from another table in the format of /proc/self/mounts;
// null restores the system's.
void xSetMountTable(const char* path);

COREKIT_PUBLIC_END
